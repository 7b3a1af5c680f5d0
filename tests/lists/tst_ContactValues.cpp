#include "ListTestSupport.h"
#include "core/EmailAddress.h"
#include "lists/ContactValues.h"
#include "lists/ListContactEntity.h"

#include <QDateTime>

namespace {

// Same type, same value, and for texts the same null-ness (NULL and "" differ in a list).
void expectSameValue(const QVariant& got, const QVariant& expected, const std::string& where)
{
    EXPECT_EQ(got.isValid(), expected.isValid()) << where;
    EXPECT_EQ(got.typeId(), expected.typeId()) << where;
    EXPECT_EQ(got, expected) << where;
    if (expected.typeId() == QMetaType::QString) {
        EXPECT_EQ(got.toString().isNull(), expected.toString().isNull()) << where;
    }
    if (expected.typeId() == QMetaType::QByteArray) {
        EXPECT_EQ(got.toByteArray().isNull(), expected.toByteArray().isNull()) << where;
    }
}

void expectSameValues(const ContactValues& values, const QVariantMap& expected, const std::string& where)
{
    EXPECT_EQ(values.keys().size(), expected.size()) << where;
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        EXPECT_TRUE(values.contains(it.key())) << where << " " << it.key().toStdString();
        expectSameValue(values.value(it.key()), it.value(), where + " " + it.key().toStdString());
    }
}

const QString kA = QStringLiteral("A");
const QString kB = QStringLiteral("B");
const QString kC = QStringLiteral("C");

} // namespace

// Every kind of value comes back as it went in, whatever the value it replaces: a new
// name, a text, a number or a value kept aside.
TEST(ContactValues, EachKindOfValueReadsBackAsItWasStoredOverAnyOther)
{
    const QDateTime date(QDate(2024, 2, 29), QTime(23, 59, 58), Qt::UTC);
    const std::vector<std::pair<const char*, QVariant>> values{
        {"NULL", QVariant()},
        {"null text", QVariant(QString())},
        {"empty text", QVariant(QStringLiteral(""))},
        {"text", QVariant(QStringLiteral("Zoë Ünal 東京 \U0001F600"))},
        {"long text", QVariant(QString(300, u'x'))},
        {"64-bit integer", QVariant(qint64(-9'000'000'000'000'000'000))},
        {"integer", QVariant(int(-42))},
        {"boolean", QVariant(true)},
        {"double", QVariant(-0.125)},
        {"bytes", QVariant(QByteArray("\x00\xff\x01", 3))},
        {"empty bytes", QVariant(QByteArray(""))},
        {"null bytes", QVariant(QByteArray())},
        {"date", QVariant(date)},
    };
    const std::vector<std::pair<const char*, QVariant>> before{
        {"absent", QVariant()},
        {"a short text", QVariant(QStringLiteral("ab"))},
        {"a long text", QVariant(QString(40, u'y'))},
        {"a number", QVariant(qint64(7))},
        {"a date", QVariant(date.addDays(1))},
    };
    for (const auto& [was, old] : before) {
        for (const auto& [kind, value] : values) {
            const std::string where = std::string(kind) + " over " + was;
            ContactValues contact;
            contact.insert(kA, QStringLiteral("left"));
            if (std::string(was) != "absent")
                contact.insert(kB, old);
            contact.insert(kC, qint64(3));
            contact.insert(kB, value);
            expectSameValues(contact, {{kA, QStringLiteral("left")}, {kB, value}, {kC, qint64(3)}}, where);
            EXPECT_EQ(contact.hasValue(kB), value.isValid() && !value.isNull()) << where;
            EXPECT_FALSE(contact.hasValue(QStringLiteral("never stored"))) << where;
            // A copy holds the same, in a block of its own.
            const ContactValues copy = contact;
            contact.insert(kA, QStringLiteral("changed after the copy"));
            expectSameValues(copy, {{kA, QStringLiteral("left")}, {kB, value}, {kC, qint64(3)}}, where + " (copy)");
        }
    }
}

// Texts set again and again, shorter and longer, over numbers and NULLs, land in place,
// after the others or in a block made again: the contact always holds what a map would.
TEST(ContactValues, ASeriesOfEditsLeavesTheSameValuesAsAMap)
{
    struct Edit
    {
        QString key;
        QVariant value;
    };
    const QString kD = QStringLiteral("D");
    const std::vector<Edit> edits{
        {kA, QStringLiteral("user1")},
        {kB, QStringLiteral("d1.example")},
        {kA, QStringLiteral("u")},
        {kA, QStringLiteral("user10")},
        {kC, qint64(5)},
        {kB, QString(100, u'b')},
        {kC, QStringLiteral("five")},
        {kA, QVariant()},
        {kB, QStringLiteral("é")},
        {kD, QStringLiteral("new")},
        {kC, qint64(6)},
        {kA, QStringLiteral("again")},
        {kD, QString()},
        {kB, QString(1000, u'z')},
        {kD, QStringLiteral("")},
        {kA, QStringLiteral("userX")},
    };
    ContactValues contact;
    QVariantMap reference;
    for (size_t i = 0; i < edits.size(); ++i) {
        contact.insert(edits[i].key, edits[i].value);
        reference.insert(edits[i].key, edits[i].value);
        expectSameValues(contact, reference, "after edit " + std::to_string(i));
    }
    EXPECT_EQ(contact.toMap(), reference);
    contact.remove(kB);
    reference.remove(kB);
    expectSameValues(contact, reference, "after the removal");
    contact.remove(kB); // a name not held: nothing changes
    expectSameValues(contact, reference, "after a second removal");

    // One contact filled again and again, as a reader fills it row after row, its
    // identifier cleared then given by the write: the texts no longer used make room.
    for (int row = 0; row < 300; ++row) {
        const std::vector<Edit> fill{{kA, QVariant()},
                                     {kB, QStringLiteral("user%1").arg(row)},
                                     {kC, QStringLiteral("d%1.example").arg(row % 7)},
                                     {kD, QString(row % 40, u'f')},
                                     {kA, QStringLiteral("identifier-%1-0123456789").arg(row)}};
        for (const Edit& edit : fill) {
            contact.insert(edit.key, edit.value);
            reference.insert(edit.key, edit.value);
        }
        expectSameValues(contact, reference, "row " + std::to_string(row));
    }
}

// Contacts that take the same name share the object of their names; a contact read
// from a map holds the map's values, and its names come back in name order.
TEST(ContactValues, ContactsMakingTheSameChangeShareTheirNames)
{
    ContactValues::Builder builder(ContactKeys::make({kA, kB}));
    builder.setText(0, QByteArrayView("x"));
    ContactValues first = builder.take();
    builder.setText(1, QByteArrayView("y"));
    ContactValues second = builder.take();
    // A builder starts each row again with every value NULL.
    expectSameValues(second, {{kA, QVariant()}, {kB, QStringLiteral("y")}}, "second row");

    first.insert(kC, 1);
    second.insert(kC, 2);
    EXPECT_EQ(first.sharedKeys(), second.sharedKeys());
    first.remove(kA);
    second.remove(kA);
    EXPECT_EQ(first.sharedKeys(), second.sharedKeys());
    expectSameValues(first, {{kB, QVariant()}, {kC, 1}}, "first");
    expectSameValues(second, {{kB, QStringLiteral("y")}, {kC, 2}}, "second");

    const QVariantMap map{{kC, QStringLiteral("c")}, {kA, qint64(1)}, {kB, QVariant()}};
    const ListContactEntity fromMap(map);
    EXPECT_EQ(fromMap.toDictionary(), map);
    EXPECT_EQ(fromMap.allKeys(), (QStringList{kA, kB, kC}));
    EXPECT_FALSE(fromMap.isNewContact);
    EXPECT_EQ(ListContactEntity(map).values().sharedKeys(), fromMap.values().sharedKeys());
}

// A 64-bit integer written at a slot reads back as insert stores it, whatever the slot
// held (a text, a number, NULL), and leaves the other values as they were; a slot that
// holds a value kept aside, or no slot at all, is refused and nothing changes.
TEST(ContactValues, AnIntegerWrittenAtItsSlotIsWhatInsertStores)
{
    const QDateTime date(QDate(2024, 2, 29), QTime(23, 59, 58), Qt::UTC);
    struct Case
    {
        const char* held;
        QVariant before;
        bool inPlace;
    };
    const std::vector<Case> cases{
        {"NULL", QVariant(), true},
        {"a null text", QVariant(QString()), true},
        {"a text", QVariant(QStringLiteral("Zoë 東京")), true},
        {"an integer", QVariant(int(-42)), true},
        {"a 64-bit integer", QVariant(qint64(1) << 40), true},
        {"a double", QVariant(0.5), true},
        {"a boolean", QVariant(true), true},
        {"bytes", QVariant(QByteArray("\x00\x01", 2)), true},
        {"a value kept aside", QVariant(date), false},
    };
    for (const Case& c : cases) {
        for (const qint64 value : {qint64(0), qint64(999'999), qint64(-1), qint64(1) << 50}) {
            const std::string where = std::string(c.held) + " <- " + std::to_string(value);
            ContactValues written;
            written.insert(kA, QStringLiteral("left"));
            written.insert(kB, c.before);
            written.insert(kC, qint64(3));
            ContactValues inserted = written;
            const ContactValues untouched = written;
            inserted.insert(kB, QVariant(value));
            EXPECT_EQ(written.setLongLongAt(written.keys().indexOf(kB), value), c.inPlace) << where;
            expectSameValues(written, c.inPlace ? inserted.toMap() : untouched.toMap(), where);
            EXPECT_EQ(written.sharedKeys(), untouched.sharedKeys()) << where;
            for (const qsizetype outside : {qsizetype(-1), written.size()})
                EXPECT_FALSE(written.setLongLongAt(outside, value)) << where << " at " << outside;
        }
    }
}

// The address joined from the held bytes is the one the general rule gives (trimmed
// blanks and tabs, lower case, the "@" only between two parts, null for none), for
// plain ASCII parts as for the others.
TEST(ContactValues, AddressesJoinAsTheGeneralRuleJoinsThem)
{
    const std::vector<std::pair<QVariant, QVariant>> parts{
        {QStringLiteral("Jean"), QStringLiteral("X.FR")},
        {QStringLiteral(" \tjean \t"), QStringLiteral("  x.fr\t")},
        {QStringLiteral("jean"), QStringLiteral("")},
        {QStringLiteral(""), QStringLiteral("x.fr")},
        {QStringLiteral(" "), QStringLiteral("\t")},
        {QVariant(), QVariant()},
        {QString(), QStringLiteral("x.fr")},
        {QStringLiteral("jean"), QVariant()},
        {QStringLiteral("a\nb"), QStringLiteral("x.fr ")},
        {QStringLiteral("Zoë"), QStringLiteral("ÉCOLE.fr")},
        {QStringLiteral("\u00a0jean\u00a0"), QStringLiteral("x.fr")},
        {qint64(42), QStringLiteral("x.fr")},
        {QStringLiteral("jean"), QByteArray("X.fr")},
    };
    for (const auto& [local, domain] : parts) {
        ListContactEntity contact;
        contact.setObject(local, ListContactEntity::kLocalPart());
        contact.setObject(domain, ListContactEntity::kDomain());
        const QString expected = EmailAddress::emailAddressStringFromLocalpart(local.toString(), domain.toString());
        const QString got = contact.email();
        EXPECT_EQ(got, expected) << local.toString().toStdString() << " / " << domain.toString().toStdString();
        EXPECT_EQ(got.isNull(), expected.isNull()) << local.toString().toStdString();
    }
    // A contact without the parts at all.
    EXPECT_TRUE(ListContactEntity(QVariantMap{}).email().isNull());
}
