/*
 * Checks that the campaign database's row classes and the recipient classes give back the values
 * put into them. The table tests loop over rowClasses(): a factory makes each row, setValue fills
 * it by column index, a CampaignRepository stores it and reads it back by primary key.
 * SqliteReader looks at the stored text directly where the entity layer could hide a difference
 * such as NULL against empty. The recipient tests need no database; they compare the map of
 * entries with its other forms: the address, the UTF-8 texts of an export, the packed bytes and
 * the recipients of an arena.
 */
#include "CampaignTestSupport.h"
#include "campaigns/BaseRecipientObject.h"
#include "campaigns/CampaignRepository.h"
#include "campaigns/RecipientArena.h"
#include "core/DateManager.h"
#include "core/UUIDShort.h"

#include <functional>
#include <limits>
#include <memory>

using namespace campaigntest;

namespace {

// Joins a table's schema to the factory of its row class, so that one loop can handle unrelated
// entity types through their common base.
struct RowClass
{
    // Points at the object entitySchema() returns by reference; tests compare this address to
    // recognise one table.
    const EntitySchema* schema;
    BaseRepository::EntityFactory make;
};

// Takes both members from the same T, so a schema can't be paired with the factory of another
// class.
template <typename T> RowClass rowClass()
{
    return {&T::entitySchema(), BaseRepository::entityClass<T>()};
}

// Every table-row class of the campaign database.
QList<RowClass> rowClasses()
{
    // The table tests cover just what is listed here: a new row class needs an entry of its own to
    // be checked by them.
    return {rowClass<CampaignSendEntity>(),           rowClass<CampaignSendSettingEntity>(),
            rowClass<CampaignContentEntity>(),        rowClass<CampaignLinkEntity>(),
            rowClass<CampaignObjectEntity>(),         rowClass<CampaignAttachmentEntity>(),
            rowClass<CampaignTestEmailEntity>(),      rowClass<CampaignTestRecipientEntity>(),
            rowClass<CampaignSendPreviewEntity>(),    rowClass<CampaignPreviewEntity>(),
            rowClass<CampaignRecipientFieldEntity>(), rowClass<CampaignWizardContentEntity>(),
            rowClass<CampaignVersionInfoEntity>(),    rowClass<CampaignRecipientsSourceEntity>(),
            rowClass<CampaignFilterAddressEntity>(),  rowClass<CampaignLinkActivityEntity>(),
            rowClass<CampaignSendActivityEntity>(),   rowClass<CampaignSendItemActivityEntity>()};
}

// A value of the column's type, different for every column.
QVariant sampleValue(const EntityColumn& column, int index)
{
    // Each value differs from what storedDefault() gives for the type, so a column that was
    // silently dropped can't pass. The two boolean kinds show it best: Bool gets true against a
    // default of false, NullableBool gets false against a default of null.
    switch (column.type) {
    case ColumnType::Bool:
        return true;
    case ColumnType::NullableBool:
        return false;
    case ColumnType::Text:
        return QStringLiteral("%1-%2").arg(column.name).arg(index);
    case ColumnType::Integer:
        // Column 3 gives 1003 here and -4 in the nullable case below, so two swapped columns of
        // one type are noticed.
        return qint64(1000 + index);
    case ColumnType::NullableInteger:
        return qint64(-1 - index);
    case ColumnType::NullableDate:
    case ColumnType::Date:
        // The 890 milliseconds check that the fraction of a second is stored too. Column 4 gives
        // 05:06:11.890.
        return utc(2023, 3, 4, 5, 6, 7, 890).addSecs(index);
    case ColumnType::Real:
        return 0.5 + index;
    }
    // Reached only by a type without a case above; the column then gets an invalid value.
    return {};
}

// What a column holds after a new row has been stored and read back.
QVariant storedDefault(ColumnType type)
{
    // Types that can't be null come back as their zero value, even if the new row held nothing for
    // them. The nullable types and Real take the default branch and stay null.
    switch (type) {
    case ColumnType::Bool:
        return false;
    case ColumnType::Text:
        return QStringLiteral("");
    case ColumnType::Integer:
        return qint64(0);
    case ColumnType::Date:
        return DateManager::minDateValue();
    default:
        return {};
    }
}

// Key columns get values of their own, so that rows of one table never collide.
void giveKey(BaseEntity& row, const QString& suffix)
{
    // An integer key is built from the length of the suffix: "-full" gives 105 and "-new" gives
    // 104. Suffixes of equal length would give the same integer key. A text key is the column name
    // with the suffix, such as "ID-full".
    for (const QString& key : row.getPK()) {
        if (row.schema().columns().at(row.schema().indexOf(key)).type == ColumnType::Integer)
            row.setValue(key, qint64(100 + suffix.size()));
        else
            row.setValue(key, key + suffix);
    }
}

// Gives each test a database of its own, so that rows and keys of one test can't meet those of
// another.
class CampaignRows : public CampaignFixture
{
protected:
    void SetUp() override
    {
        // The fresh identifier names a campaign that has no rows yet.
        m_repository = std::make_unique<CampaignRepository>(UUIDShort::UUIDShortString(), kAccount);
        // A fatal failure in SetUp keeps the test body from running, so the tests use the
        // repository without checking it again.
        ASSERT_TRUE(m_repository->databaseQueue());
    }
    std::unique_ptr<CampaignRepository> m_repository;
};

// A full round trip for each table: whatever value the row holds when it is inserted must be read
// back from the same column.
TEST_F(CampaignRows, EveryColumnOfEveryTableKeepsItsValue)
{
    for (const RowClass& rowClass : rowClasses()) {
        const QString table = rowClass.schema->tableName();
        SCOPED_TRACE(table.toStdString());
        const EntityPtr row = rowClass.make();
        EXPECT_EQ(row->getBaseName(), table);
        const QList<EntityColumn>& columns = rowClass.schema->columns();
        for (int i = 0; i < columns.size(); ++i)
            row->setValue(i, sampleValue(columns.at(i), i));
        // Must follow the loop, which has also written sample values into the key columns.
        giveKey(*row, QStringLiteral("-full"));
        ASSERT_TRUE(m_repository->insertBaseObject(*row));

        // The row itself serves as the key, and the factory makes the object that receives the
        // stored columns.
        const EntityPtr stored = m_repository->baseObjectByPK(*row, table, rowClass.make);
        ASSERT_TRUE(stored);
        // Compared with the row and not with sampleValue(), since giveKey() has replaced the key
        // columns in between.
        for (int i = 0; i < columns.size(); ++i)
            EXPECT_EQ(stored->value(i), row->value(i)) << columns.at(i).name.toStdString();
    }
}

// Stores rows nobody has filled in, to pin down what the columns hold when the code sets nothing.
TEST_F(CampaignRows, ANewRowIsStoredWithTheDefaultsOfItsColumnTypes)
{
    for (const RowClass& rowClass : rowClasses()) {
        const QString table = rowClass.schema->tableName();
        SCOPED_TRACE(table.toStdString());
        const EntityPtr row = rowClass.make();
        // Tables keyed by ID get no key here: the row must have its identifier once it is
        // inserted, or the lookup below would not find it. Other keys have no such source and are
        // set by hand.
        if (!row->getPK().contains(QStringLiteral("ID")))
            giveKey(*row, QStringLiteral("-new"));
        ASSERT_TRUE(m_repository->insertBaseObject(*row));

        const EntityPtr stored = m_repository->baseObjectByPK(*row, table, rowClass.make);
        ASSERT_TRUE(stored);
        const QList<EntityColumn>& columns = rowClass.schema->columns();
        for (int i = 0; i < columns.size(); ++i) {
            // Key columns hold an identifier or the value from giveKey(), not the default of their
            // type.
            if (row->getPK().contains(columns.at(i).name))
                continue;
            // Design rows start from the builder's default design; the columns it
            // leaves out, like every column of the other rows, take their type's default.
            const bool design = table == CampaignWizardContentEntity::entitySchema().tableName();
            // A design column that has a value is expected to keep it. One that is still invalid
            // falls through to storedDefault(), so a Text column left out of the design reads back
            // as empty text.
            const QVariant expected =
                design && row->value(i).isValid() ? row->value(i) : storedDefault(columns.at(i).type);
            EXPECT_EQ(stored->value(i), expected) << columns.at(i).name.toStdString();
        }
    }
}

// Follows one Send row from construction to the file: no identifier and no date in memory, a
// 22-character identifier after insertSend(), and non-null defaults on disk.
TEST_F(CampaignRows, ANewSendHoldsZerosAndIsStoredWithAFreshIdentifier)
{
    CampaignSendEntity send;
    EXPECT_FALSE(send.ID().isValid());
    EXPECT_FALSE(send.SentDate().isValid());
    for (const qint64 value : {send.Type(), send.Kind(), send.State(), send.TotalEmailCount(), send.OpenCount(),
                               send.AbuseCount(), send.RejectedReason(), send.Credits()})
        EXPECT_EQ(value, 0);
    ASSERT_TRUE(m_repository->insertSend(send));
    // insertSend() writes the new identifier back into the object it was given, which is how the
    // caller learns it.
    const QString id = send.ID().toString();
    EXPECT_EQ(id.size(), 22);

    const SqliteReader file(m_repository->databasePath());
    // typeof() is asked because an empty text and a NULL must be told apart. The expected string
    // is the eight columns joined by bars: three zeros, "text", the empty CampaignID and
    // RoutingID, the smallest date, and an empty SendSetting_ID after the last bar.
    EXPECT_EQ(file.value(QStringLiteral("SELECT Type, Kind, State, typeof(CampaignID), CampaignID, RoutingID, "
                                        "SentDate, SendSetting_ID FROM Send WHERE ID = '%1'")
                             .arg(id)),
              QStringLiteral("0|0|0|text|||0001-01-01 00:00:00.000Z|"));
}

// Recipient fields are the exception among the tables keyed by ID: they have their identifier from
// construction, while the others stay without one until they are stored.
TEST_F(CampaignRows, OnlyANewRecipientFieldHasAnIdentifierBeforeItIsStored)
{
    const CampaignRecipientFieldEntity first;
    const CampaignRecipientFieldEntity second;
    EXPECT_EQ(first.ID().toString().size(), 22);
    EXPECT_NE(first.ID(), second.ID());
    for (const RowClass& rowClass : rowClasses()) {
        // Skips the exception by the address of its schema, and the tables whose key has no ID
        // column.
        if (rowClass.schema == &CampaignRecipientFieldEntity::entitySchema() ||
            !rowClass.schema->primaryKey().contains(QStringLiteral("ID")))
            continue;
        EXPECT_FALSE(rowClass.make()->ID().isValid()) << rowClass.schema->tableName().toStdString();
    }
}

// Pins the address rule of test recipients: both parts are lower-cased, spaces are kept, and the
// "@" appears only if both parts have text. "Jean" with an empty domain gives "jean", not "jean@".
TEST(CampaignTestRecipient, EmailJoinsTheLowerCasedPartsUntrimmed)
{
    const struct
    {
        QString localPart;
        QString domain;
        QString email;
    } cases[] = {
        {QStringLiteral("Jean.Dupont"), QStringLiteral("Example.ORG"), QStringLiteral("jean.dupont@example.org")},
        {QStringLiteral("Jean"), QStringLiteral(""), QStringLiteral("jean")},
        {QStringLiteral(""), QStringLiteral("Example.org"), QStringLiteral("example.org")},
        {QStringLiteral(""), QStringLiteral(""), QStringLiteral("")},
        {QString(), QString(), QStringLiteral("")},
        {QStringLiteral(" Jean "), QStringLiteral("Example.org "), QStringLiteral(" jean @example.org ")},
    };
    for (const auto& c : cases) {
        CampaignTestRecipientEntity tester;
        tester.setLocalPart(c.localPart);
        tester.setDomain(c.domain);
        EXPECT_EQ(tester.getEmail(), c.email) << c.localPart.toStdString() << " / " << c.domain.toStdString();
        // QString treats null and empty as equal in a comparison, so the check above would accept
        // a null result. Two null parts must still give an empty, non-null text.
        EXPECT_FALSE(tester.getEmail().isNull());
    }
}

// Recipients of a send differ from test recipients in that each part is trimmed before the join. A
// part of spaces alone therefore counts as empty and brings no "@" with it.
TEST(CampaignRecipient, EmailJoinsTheTrimmedLowerCasedParts)
{
    // Setting an invalid value leaves the recipient without that entry, unlike an entry that is
    // present and null.
    const QVariant absent;
    const struct
    {
        // Variants and not strings, since a column can hold another type: the integer 42 must read
        // as "42" in the address.
        QVariant localPart;
        QVariant domain;
        QString email;
    } cases[] = {
        {QStringLiteral(" Jean.Dupont "), QStringLiteral("\tExample.ORG "), QStringLiteral("jean.dupont@example.org")},
        {QStringLiteral("Jean"), absent, QStringLiteral("jean")},
        {absent, QStringLiteral(" Example.org"), QStringLiteral("example.org")},
        {absent, absent, QStringLiteral("")},
        {QStringLiteral("  "), QStringLiteral("\t"), QStringLiteral("")},
        // Beyond ASCII: the no-break space is trimmed, the accents lower-cased.
        {QStringLiteral("\u00A0\u00C9t\u00E9 "), QStringLiteral("Caf\u00C9.FR\u00A0"),
         QStringLiteral("\u00E9t\u00E9@caf\u00E9.fr")},
        {qint64(42), QStringLiteral("Example.org"), QStringLiteral("42@example.org")},
        {QStringLiteral("a\nB"), QStringLiteral("x.org"), QStringLiteral("a\nb@x.org")},
    };
    // Starts with content and is reused for all cases, so emailUtf8() has to replace what the
    // buffer holds and not append to it.
    QByteArray utf8 = "left over";
    for (const auto& c : cases) {
        CampaignRecipientEntity recipient;
        recipient.setObject(c.localPart, QStringLiteral("LocalPart"));
        recipient.setObject(c.domain, QStringLiteral("Domain"));
        EXPECT_EQ(recipient.email(), c.email)
            << c.localPart.toString().toStdString() << " / " << c.domain.toString().toStdString();
        // The export's bytes of the same address.
        recipient.emailUtf8(utf8);
        EXPECT_EQ(utf8, c.email.toUtf8()) << c.email.toStdString();
    }
    // A stored row's NULL parts.
    const CampaignExcludeRecipientEntity stored(
        QVariantMap{{QStringLiteral("LocalPart"), QVariant()}, {QStringLiteral("Domain"), QVariant()}});
    EXPECT_EQ(stored.email(), QStringLiteral(""));
    stored.emailUtf8(utf8);
    // The buffer still held the address of the last case, so an empty address has to clear it.
    EXPECT_TRUE(utf8.isEmpty());
}

// The values an export reads in one pass are the texts the map gives, whatever their kind.
TEST(CampaignRecipient, Utf8ValuesAreTheTextsOfTheColumnsAsked)
{
    const CampaignRecipientEntity recipient(QVariantMap{{QStringLiteral("City"), QStringLiteral("S\u00E8te, 34")},
                                                        {QStringLiteral("Age"), qint64(-7)},
                                                        {QStringLiteral("Score"), 2.5},
                                                        {QStringLiteral("Vip"), true},
                                                        {QStringLiteral("Note"), QVariant()},
                                                        {QStringLiteral("LocalPart"), QStringLiteral("a")}});
    // The request differs from the row on purpose: another order, City twice, a null Note and a
    // Missing column the row does not have. LocalPart is in the row but not asked for.
    const QStringList columns{QStringLiteral("Vip"), QStringLiteral("City"),    QStringLiteral("Note"),
                              QStringLiteral("Age"), QStringLiteral("Missing"), QStringLiteral("Score"),
                              QStringLiteral("City")};
    // utf8Values() takes column keys instead of names; columnKey() turns one into the other.
    QList<int> keys;
    for (const QString& column : columns)
        keys.append(BaseRecipientObject::columnKey(column));
    // These are views and own no bytes, so the recipient and the held arrays must stay alive and
    // unchanged until the last check.
    QList<QByteArrayView> texts;
    QList<QByteArray> held;
    recipient.utf8Values(keys, texts, held);
    ASSERT_EQ(texts.size(), columns.size());
    // The map's own text for the column is the reference, so the number, real and boolean must be
    // written just as QVariant::toString() writes them.
    for (qsizetype i = 0; i < columns.size(); ++i)
        EXPECT_EQ(texts.at(i).toByteArray(), recipient.objectForKeyedSubscript(columns.at(i)).toString().toUtf8())
            << columns.at(i).toStdString();
    EXPECT_EQ(texts.at(1).toByteArray(), QStringLiteral("S\u00E8te, 34").toUtf8());
    // A missing column still takes its place in the result as an empty text. Left out, it would
    // shift Score and the second City by one.
    EXPECT_TRUE(texts.at(4).isEmpty());
}

// A default-constructed recipient starts with four entries, while one built from a row holds that
// row's entries and no added defaults.
TEST(CampaignRecipient, NewAndLoadedRecipientsHoldExactlyTheirEntries)
{
    const CampaignRecipientEntity fresh;
    // The keys come in map order, sorted by name, so the expected list is sorted as well.
    EXPECT_EQ(fresh.data().keys(), (QStringList{"Domain", "ID", "LocalPart", "State"}));
    EXPECT_EQ(fresh.objectForKeyedSubscript(QStringLiteral("ID")).toString().size(), 22);
    EXPECT_EQ(fresh.objectForKeyedSubscript(QStringLiteral("State")), QVariant(qint64(0)));
    EXPECT_EQ(fresh.objectForKeyedSubscript(QStringLiteral("Domain")), QVariant(QStringLiteral("")));
    EXPECT_NE(fresh.objectForKeyedSubscript(QStringLiteral("ID")),
              CampaignRecipientEntity().objectForKeyedSubscript(QStringLiteral("ID")));

    // The null Send_ID counts as an entry here: a null loaded with the row is kept.
    QVariantMap row{{QStringLiteral("ID"), QStringLiteral("r1")}, {QStringLiteral("Send_ID"), QVariant()}};
    CampaignExcludeRecipientEntity loaded(row);
    // Changes the caller's map after construction; the recipient must not see Picture.
    row.insert(QStringLiteral("Picture"), QStringLiteral("p.png"));
    EXPECT_EQ(loaded.data().keys(), (QStringList{"ID", "Send_ID"}));

    // The two objects are of different classes, so the casts give the list one pointer type.
    for (const BaseRecipientObject* recipient :
         {static_cast<const BaseRecipientObject*>(&fresh), static_cast<const BaseRecipientObject*>(&loaded)}) {
        // These hold for the loaded recipient too, although it came with the identifier "r1".
        EXPECT_TRUE(recipient->isNewRecipient());
        EXPECT_TRUE(recipient->isNewExcludedRecipient());
        EXPECT_FALSE(recipient->update());
    }

    // Reads and writes by column name go to the map.
    EXPECT_FALSE(loaded.valueForUndefinedKey(QStringLiteral("NoSuchField")).isValid());
    loaded.setObject(QStringLiteral("Paris"), QStringLiteral("Field0000000000000City"));
    EXPECT_EQ(loaded.valueForUndefinedKey(QStringLiteral("Field0000000000000City")), QVariant(QStringLiteral("Paris")));
    loaded.setObject(qint64(4), QStringLiteral("Index"));
    EXPECT_EQ(loaded.objectForKeyedSubscript(QStringLiteral("Index")), QVariant(qint64(4)));
    // Setting an invalid value removes the entry, even one that was loaded as null.
    loaded.setObject(QVariant(), QStringLiteral("Send_ID"));
    EXPECT_FALSE(loaded.data().contains(QStringLiteral("Send_ID")));
}

// Packs each kind of value alone and reads it back through data(). Where the packer can also take
// stored bytes, both ways must end in identical packed bytes.
TEST(CampaignRecipient, PackedEntriesReadBackAsTheValuesGiven)
{
    using Packer = BaseRecipientObject::Packer;
    struct Case
    {
        const char* name;
        QVariant value;
        // The same entry from stored bytes, where the packer has a way for them.
        std::function<void(Packer&, int key)> stored;
    };
    // Takes more bytes in UTF-8 than it has characters, so a length counted in characters would
    // cut it short.
    const QString accented = QStringLiteral("Zoë Ångström — 東京");
    // The lambdas below hold this array by reference, so it has to outlive the cases.
    const QByteArray accentedUtf8 = accented.toUtf8();
    const QString longText(5000, QLatin1Char('x'));
    const QByteArray longUtf8 = longText.toUtf8();
    const Case cases[] = {
        {"null", QVariant(), [](Packer& p, int key) { p.addNull(key); }},
        {"zero", QVariant(qint64(0)), [](Packer& p, int key) { p.addInteger(key, 0); }},
        {"minus one", QVariant(qint64(-1)), [](Packer& p, int key) { p.addInteger(key, -1); }},
        {"largest", QVariant(std::numeric_limits<qint64>::max()),
         [](Packer& p, int key) { p.addInteger(key, std::numeric_limits<qint64>::max()); }},
        {"smallest", QVariant(std::numeric_limits<qint64>::min()),
         [](Packer& p, int key) { p.addInteger(key, std::numeric_limits<qint64>::min()); }},
        {"empty text", QVariant(QStringLiteral("")), [](Packer& p, int key) { p.addUtf8(key, QByteArrayView("", 0)); }},
        {"accented text", QVariant(accented), [&](Packer& p, int key) { p.addUtf8(key, accentedUtf8); }},
        // Longer than the room a packer starts with.
        {"long text", QVariant(longText), [&](Packer& p, int key) { p.addUtf8(key, longUtf8); }},
        {"real", QVariant(2.5), nullptr},
        {"true", QVariant(true), nullptr},
        {"date", QVariant(QDate(2026, 12, 16)), nullptr},
    };
    const QString fieldName = QStringLiteral("Field0000000000000Pack");
    const int field = BaseRecipientObject::columnKey(fieldName);
    const int id = BaseRecipientObject::columnKey(QStringLiteral("ID"));
    // One packer of each kind for every case in turn: nothing stays from the recipient
    // before.
    Packer byValue;
    Packer byBytes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both packers add the identifier first and the field second; the byte comparison below
        // depends on that same order.
        byValue.add(id, QStringLiteral("r1"));
        byValue.add(field, c.value);
        // take() hands over the bytes and leaves the packer empty, ready for the next case.
        const QByteArray packed = byValue.take();
        // Built from an empty map to avoid the entries a default-constructed recipient starts
        // with, which would make data() differ.
        CampaignRecipientEntity recipient{QVariantMap()};
        recipient.setPacked(packed);
        const QVariantMap expected{{QStringLiteral("ID"), QStringLiteral("r1")}, {fieldName, c.value}};
        EXPECT_EQ(recipient.data(), expected);
        // Variants of different numeric types can compare equal, so the type is checked
        // separately: an integer must not come back as a real.
        EXPECT_EQ(recipient.objectForKeyedSubscript(fieldName).metaType(), c.value.metaType());
        // Empty for the real, the boolean and the date, which are tested by value only.
        if (c.stored) {
            byBytes.addUtf8(id, "r1");
            c.stored(byBytes, field);
            EXPECT_EQ(byBytes.take(), packed);
        }
    }

    // Many entries in one recipient: the room grows and keeps what it held.
    Packer many;
    QVariantMap map;
    for (int i = 0; i < 300; ++i) {
        // The number is padded to 16 digits, so 7 gives "Field0000000000000007Many" and each of
        // the 300 names is distinct.
        const QString name = QStringLiteral("Field%1Many").arg(i, 16, 10, QLatin1Char('0'));
        // Lengths run from 0 to 39 and start over: 41 gives a single "p", and 40 gives an empty
        // text in the middle of the entries.
        const QString value = QString(i % 40, QLatin1Char('a' + i % 26));
        many.add(BaseRecipientObject::columnKey(name), value);
        map.insert(name, value);
    }
    CampaignRecipientEntity manyFields{QVariantMap()};
    manyFields.setPacked(many.take());
    EXPECT_EQ(manyFields.data(), map);
}

// Fills an arena with a mix of sizes, destroys it, and then checks that recipients are intact, can
// be changed one by one, and can be copied beyond the life of the others.
TEST(CampaignRecipient, ArenaRecipientsKeepTheirEntriesAndOutliveTheirArena)
{
    using Packer = BaseRecipientObject::Packer;
    const int id = BaseRecipientObject::columnKey(QStringLiteral("ID"));
    const QString fieldName = QStringLiteral("Field0000000000000Arena");
    const int field = BaseRecipientObject::columnKey(fieldName);
    const QString accented = QStringLiteral("Zoë Ångström — 東京");
    // Larger than a block takes: such a recipient is made alone.
    const QString huge(300 * 1024, QLatin1Char('h'));
    // The entries of recipient i: none at all, an empty text, accented, huge, or plain.
    const auto entriesOf = [&](int i) -> QVariantMap {
        if (i == 0)
            return {};
        // The first matching rule wins: 77 is a multiple of both 11 and 7 and gets the empty text.
        // The huge value goes to 3, 20003 and 40003, since none of them is a multiple of 11 or 7.
        QVariantMap entries{{QStringLiteral("ID"), QStringLiteral("r%1").arg(i)}};
        if (i % 11 == 0)
            entries.insert(fieldName, QStringLiteral(""));
        else if (i % 7 == 0)
            entries.insert(fieldName, accented);
        else if (i % 20000 == 3)
            entries.insert(fieldName, huge);
        else
            entries.insert(fieldName, QStringLiteral("value %1 of several blocks").arg(i));
        return entries;
    };
    // Enough recipients for several blocks, and a load large enough for helpers.
    constexpr int count = 60'000;
    // Declared outside the block below, so that the recipients live on when the arena is destroyed
    // at its end.
    QList<std::shared_ptr<CampaignRecipientEntity>> recipients;
    std::shared_ptr<CampaignExcludeRecipientEntity> excluded;
    {
        RecipientArena arena(count);
        Packer packer;
        for (int i = 0; i < count; ++i) {
            const QVariantMap entries = entriesOf(i);
            for (auto it = entries.cbegin(); it != entries.cend(); ++it)
                packer.add(it.key() == QStringLiteral("ID") ? id : field, it.value());
            // entries() leaves the packer as it is, which lets recipient 7 be made twice from the
            // same entries, once in each class.
            recipients.append(arena.make<CampaignRecipientEntity>(packer.entries()));
            if (i == 7)
                excluded = arena.make<CampaignExcludeRecipientEntity>(packer.entries());
            // entries() does not empty the packer, so without this the next recipient would also
            // hold the entries of this one.
            packer.clear();
        }
    }
    ASSERT_EQ(recipients.size(), count);
    // Runs after the arena is gone. It asserts, so the first wrong recipient stops the test
    // instead of 60,000 failures being printed.
    for (int i = 0; i < count; ++i)
        ASSERT_EQ(recipients.at(i)->data(), entriesOf(i)) << i;
    EXPECT_EQ(excluded->data(), entriesOf(7));
    EXPECT_EQ(recipients.at(0)->packedSize(), 0);
    EXPECT_TRUE(recipients.at(1)->isNewRecipient());

    // A change gives the recipient entries of its own; its neighbours keep theirs.
    recipients[8]->setObject(accented + accented, fieldName);
    // The new text is twice as long as the accented one and replaces a plain value; recipient 9,
    // made right after it, must not change.
    EXPECT_EQ(recipients.at(8)->objectForKeyedSubscript(fieldName), QVariant(accented + accented));
    EXPECT_EQ(recipients.at(9)->data(), entriesOf(9));

    // A copy keeps its entries once every recipient of the arena is gone.
    const CampaignRecipientEntity copy(*recipients.at(14));
    // Covers assignment beside the copy constructor. Recipient 14 holds the accented text, 20003
    // the huge one, so both a shared block and a recipient made alone are copied.
    CampaignRecipientEntity assigned{QVariantMap()};
    assigned = *recipients.at(20003);
    // Releases the last owners of the arena's recipients; only the two copies are left to read.
    recipients.clear();
    excluded.reset();
    EXPECT_EQ(copy.data(), entriesOf(14));
    EXPECT_EQ(assigned.data(), entriesOf(20003));
}

} // namespace
