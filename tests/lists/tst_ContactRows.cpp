/*
 * Checks that contacts held as compact rows behave like contacts held as maps. ContactValues keeps
 * values by column position against a shared list of names, a contact combines such a row with a
 * map for what the row does not hold, and the repository reads whole lists in that form. The tests
 * climb in that order: single values overwritten in place, then one contact edited and unfolded
 * into a map, then a stored list read both ways, edited and saved.
 */
#include "ListTestSupport.h"
#include "lists/ContactValues.h"
#include "lists/ListContactEntity.h"
#include "lists/ListMetadata.h"
#include "lists/ListRepository.h"
#include "storage/QVDatabase.h"
#include "storage/QVDatabaseQueue.h"

#include <QDateTime>

#include <algorithm>

using namespace listtest;

namespace {

// The position of a name in this list is the index that set(), value() and has() take. The list is
// const and shared, so rows can refer to it without each keeping the names.
std::shared_ptr<const ContactColumns> columns(const QStringList& names)
{
    return std::make_shared<const ContactColumns>(names);
}

// Same type, same value, and for a text the same nullness.
void expectSame(const QVariant& actual, const QVariant& expected, const char* what)
{
    SCOPED_TRACE(what);
    EXPECT_EQ(actual.isValid(), expected.isValid());
    // Compared apart from the value, since QVariant finds an int and a qint64 holding the same
    // number equal.
    EXPECT_EQ(actual.typeId(), expected.typeId());
    EXPECT_EQ(actual, expected);
    if (expected.typeId() == QMetaType::QString) {
        // QString counts a null and an empty text as equal, so a null text read back as "" would
        // pass the comparison above.
        EXPECT_EQ(actual.toString().isNull(), expected.toString().isNull());
    }
}

TEST(ContactValues, EveryKindOfValueReadsBackAsStoredWhateverWasThereBefore)
{
    const struct
    {
        const char* what;
        QVariant value;
    } cases[] = {
        {"NULL", QVariant()},
        {"int", QVariant(42)},
        {"qint64", QVariant(qint64(1) << 40)},
        {"long", QVariant::fromValue(long(-7))},
        {"bool", QVariant(true)},
        {"double", QVariant(2.5)},
        {"empty text", QVariant(QStringLiteral(""))},
        {"null text", QVariant(QString())},
        {"ASCII", QVariant(QStringLiteral("someone@example.com"))},
        {"Latin-1", QVariant(QStringLiteral("Zo\u00e9 M\u00fcller"))},
        {"UTF-16", QVariant(QStringLiteral("\u0141\u00f3d\u017a \u6771\u4eac"))},
        {"long ASCII", QVariant(QString(300, u'x'))},
    };
    // Each value over each other one in the middle column, with no room reserved, so
    // that texts are written in place, after the others and into a grown block.
    for (const auto& before : cases) {
        // Twelve values over twelve give 144 pairs, each value over itself included. "int then
        // long ASCII" has to make room for 300 characters, while "long ASCII then NULL" has to
        // leave none of the old text behind.
        for (const auto& after : cases) {
            SCOPED_TRACE(std::string(before.what) + " then " + after.what);
            ContactValues row(columns({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}), 0);
            ASSERT_TRUE(row.set(0, QStringLiteral("first")));
            ASSERT_TRUE(row.set(1, before.value));
            // Written before column B changes, so the new value of B cannot simply be the last
            // text in the row. Its accent also sets a non-ASCII neighbour beside whatever B holds.
            ASSERT_TRUE(row.set(2, QStringLiteral("\u00e9last")));
            ASSERT_TRUE(row.set(1, after.value));
            // A column set to NULL still counts as present; remove() is what makes has() false.
            EXPECT_TRUE(row.has(1));
            expectSame(row.value(1), after.value, "changed column");
            expectSame(row.value(0), QVariant(QStringLiteral("first")), "column before");
            expectSame(row.value(2), QVariant(QStringLiteral("\u00e9last")), "column after");
            // Copied before the removal, to show that the copy does not share the row's later
            // changes.
            const ContactValues copy = row;
            row.remove(1);
            EXPECT_FALSE(row.has(1));
            expectSame(copy.value(1), after.value, "copy");
        }
    }
}

TEST(ContactValues, ReaderStoresTextAsSQLiteGivesIt)
{
    ContactValues row(columns({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}), 4);
    row.setUtf8(0, QByteArrayView("plain"));
    // The bytes are UTF-8: the ç would fit in Latin-1 but the euro sign does not, so this text
    // needs the wide form when read back.
    row.setUtf8(1, QByteArrayView("Fran\xc3\xa7ois \xe2\x82\xac"));
    row.setUtf8(2, QByteArrayView(""));
    expectSame(row.value(0), QVariant(QStringLiteral("plain")), "ASCII");
    EXPECT_EQ(row.asciiText(0), QByteArrayView("plain"));
    expectSame(row.value(1), QVariant(QStringLiteral("Fran\u00e7ois \u20ac")), "UTF-8");
    // A null view tells the caller that the text is not plain ASCII and must be read through
    // value().
    EXPECT_TRUE(row.asciiText(1).isNull());
    expectSame(row.value(2), QVariant(QStringLiteral("")), "empty text is no NULL");
    // A byte array is no type the row takes. set() reports it by returning false, so callers have
    // to check the result or keep such values elsewhere.
    EXPECT_FALSE(row.set(0, QVariant(QByteArray("blob"))));
    expectSame(row.value(0), QVariant(QStringLiteral("plain")), "refused type leaves the value");
}

// Starts each test with a contact whose values lie in two places: four columns of the row, one of
// them NULL, and a picture in the additional map, as the row refuses byte arrays. Column F1 exists
// but is never given a value.
class CompactContact : public ::testing::Test
{
protected:
    CompactContact()
    {
        ContactValues row(columns({ListContactEntity::kID(), ListContactEntity::kLocalPart(),
                                   ListContactEntity::kDomain(), QStringLiteral("Index"), QStringLiteral("F1")}),
                          0);
        row.set(0, QStringLiteral("id1"));
        row.set(1, QStringLiteral("ann"));
        row.set(2, QStringLiteral("example.com"));
        row.setNull(3);
        contact = ListContactEntity(std::move(row), {{QStringLiteral("Picture"), QByteArray("png")}});
    }

    ListContactEntity contact{QVariantMap()};
};

TEST_F(CompactContact, BehavesAsItsMap)
{
    EXPECT_EQ(contact.email(), QStringLiteral("ann@example.com"));
    EXPECT_TRUE(contact.contains(QStringLiteral("Index")));
    // F1 is a column without a value, so the contact does not contain it, unlike Index, which was
    // set to NULL. That leaves ID, LocalPart, Domain, Index and Picture for the count of 5.
    EXPECT_FALSE(contact.contains(QStringLiteral("F1")));
    EXPECT_TRUE(contact.contains(QStringLiteral("Picture")));
    EXPECT_EQ(contact.count(), 5);

    // The edits cover a key that is no column, a column that had no value, a number over NULL, a
    // removal, and an address that setEmail splits into its two parts.
    contact.setObject(QStringLiteral("new field"), QStringLiteral("F2"));
    contact.setObject(QDateTime(QDate(2026, 1, 2), QTime(3, 4)), QStringLiteral("F1"));
    contact.setObject(qint64(3), QStringLiteral("Index"));
    contact.removeObjectForKey(ListContactEntity::kID());
    contact.setEmail(QStringLiteral("bob@other.org"));

    const QVariantMap expected{
        {ListContactEntity::kLocalPart(), QStringLiteral("bob")},
        {ListContactEntity::kDomain(), QStringLiteral("other.org")},
        {QStringLiteral("Index"), qint64(3)},
        {QStringLiteral("F1"), QDateTime(QDate(2026, 1, 2), QTime(3, 4))},
        {QStringLiteral("F2"), QStringLiteral("new field")},
        {QStringLiteral("Picture"), QByteArray("png")},
    };
    // as_const picks the overload that leaves the contact compact. The plain call further down
    // unfolds it, and made here it would turn the checks that follow into checks of an ordinary
    // map.
    EXPECT_EQ(std::as_const(contact).dictionary(), expected);
    // The keys must come out sorted, as QMap gives them, though they are gathered from the row and
    // from the map.
    EXPECT_EQ(contact.allKeys(), expected.keys());
    EXPECT_EQ(contact.count(), expected.size());
    for (auto it = expected.begin(); it != expected.end(); ++it)
        EXPECT_EQ(contact.objectForKey(it.key()), it.value()) << it.key().toStdString();

    // A copy is a contact of its own.
    ListContactEntity copy = contact;
    copy.setObject(QStringLiteral("changed"), ListContactEntity::kDomain());
    EXPECT_EQ(contact.objectForKey(ListContactEntity::kDomain()), QStringLiteral("other.org"));

    // Unfolded, the map holds everything and stays the contact's values.
    QVariantMap& map = contact.dictionary();
    EXPECT_EQ(map, expected);
    // Without columns the row is no longer in use, so values have a single home. Otherwise the
    // insert through the reference and the setObject below could each miss the other's changes.
    EXPECT_EQ(contact.row().columns(), nullptr);
    map.insert(QStringLiteral("F3"), 1);
    EXPECT_EQ(contact.objectForKey(QStringLiteral("F3")), 1);
    contact.setObject(QStringLiteral("x"), QStringLiteral("F1"));
    EXPECT_EQ(contact.dictionary().value(QStringLiteral("F1")), QStringLiteral("x"));
}

// Gives two readings of the same stored list, one as plain maps and one as compact contacts, so
// that the first can serve as the reference for the second.
class CompactRead : public ListFixture
{
protected:
    void SetUp() override
    {
        m_list = ListMetadata::createWithAccountID(kAccount);
        ASSERT_TRUE(m_list && m_list->saveToMetadata());
        m_repository = std::make_unique<ListRepository>(m_list->getID(), kAccount);
        ASSERT_TRUE(m_repository->databaseQueue());
    }

    QList<QVariantMap> rowsAsMaps()
    {
        QList<QVariantMap> rows;
        m_repository->enumerateContactUsingDictionaryBlock([&](const QVariantMap& row) { rows.append(row); });
        return rows;
    }

    QList<std::shared_ptr<ListContactEntity>> compactRows()
    {
        QList<std::shared_ptr<ListContactEntity>> contacts;
        // EXPECT and not ASSERT, since ASSERT returns without a value and cannot be used in a
        // function that returns a list.
        EXPECT_TRUE(m_repository->enumerateContacts([&](auto contact) { contacts.append(std::move(contact)); }));
        return contacts;
    }

    std::shared_ptr<ListMetadata> m_list;
    std::unique_ptr<ListRepository> m_repository;
};

TEST_F(CompactRead, ReadsWhatTheMapsReadAndWritesItBack)
{
    ListContactFieldEntity field;
    field.setCaption(QStringLiteral("Name"));
    ASSERT_TRUE(m_repository->insertContactField(field));
    const QString name = field.ID().toString();

    const QStringList names{QStringLiteral("Ann"), QStringLiteral("Zo\u00e9"), QStringLiteral("\u6771\u4eac"),
                            QStringLiteral(""), QString()};
    ListRepository::ContactList contacts;
    for (qsizetype i = 0; i < names.size(); ++i) {
        auto contact = std::make_shared<ListContactEntity>();
        contact->setEmail(QStringLiteral("user%1@example.com").arg(i));
        // The null name is stored as NULL and the empty one as an empty text, so the list holds
        // both cases.
        contact->setObject(names.at(i).isNull() ? QVariant() : QVariant(names.at(i)), name);
        contact->setObject(i, QStringLiteral("Index"));
        contacts.append(contact);
    }
    ASSERT_TRUE(m_repository->insertOrReplaceContactBulk(contacts));
    // Plain SQL puts a blob and a real number into the first contact, so the reading also meets a
    // value that a row does not take. The ASSERT leaves just the lambda on failure, not the test.
    m_repository->databaseQueue()->inDatabase([&](QVDatabase& db) {
        ASSERT_TRUE(db.executeUpdate(QStringLiteral("UPDATE Contact SET Picture = X'00FF', Activity = 1.5 "
                                                    "WHERE LocalPart = 'user0'")));
    });

    const QList<QVariantMap> maps = rowsAsMaps();
    const auto read = compactRows();
    // Stops before the loop could index past the shorter list. The comparison by position also
    // needs both readings to return the contacts in the same order.
    ASSERT_EQ(read.size(), maps.size());
    for (qsizetype i = 0; i < maps.size(); ++i)
        EXPECT_EQ(std::as_const(*read.at(i)).dictionary(), maps.at(i)) << i;

    // Edited in place and saved: the longer text, a text where NULL was, and the rest kept.
    for (const auto& contact : read) {
        const QString previous = contact->objectForKey(name).toString();
        // The ł lies outside Latin-1, so even "Ann" has to grow and change to the wide form in its
        // row. For the contact with a NULL name, previous is empty and the suffix alone is stored.
        contact->setObject(previous + QStringLiteral(" \u00e9dit\u00e9 \u0142"), name);
    }
    ASSERT_TRUE(m_repository->saveContacts(read, {}, {}, {}));
    const QList<QVariantMap> saved = rowsAsMaps();
    ASSERT_EQ(saved.size(), maps.size());
    for (qsizetype i = 0; i < saved.size(); ++i) {
        // Starts from the map read before the edit and changes the name alone, so a picture,
        // activity or index lost or altered by the save makes the comparison fail.
        QVariantMap expected = maps.at(i);
        expected.insert(name, expected.value(name).toString() + QStringLiteral(" \u00e9dit\u00e9 \u0142"));
        EXPECT_EQ(saved.at(i), expected) << i;
    }
}

} // namespace
