/*
 * Builds a campaign through the metadata and repository classes and then checks what reached the
 * disk. The fixture repeats the building steps before each test, so a test may change its campaign
 * without touching another's. The identifier made for the metadata ties the parts together: it
 * names the folder, opens the database and is stored in the sends. One test reopens the campaign
 * through the same classes, while the others also read the database or the metadata file directly,
 * so that a mistake shared by writing and reading code still shows.
 */
#include "CampaignMetadataLayout.h"
#include "CampaignTestSupport.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRepository.h"
#include "core/DateManager.h"
#include "storage/QV_db.h"

#include <QFileInfo>

using namespace campaigntest;

namespace {

const QString kName = QStringLiteral("Spring sale");

// Identifiers come out of the row classes as QVariant, while the setters for references and the
// metadata are given strings. An invalid variant becomes an empty string.
QString text(const QVariant& value)
{
    return value.toString();
}

// Gives the condition only, without WHERE. There are no quotes around %1 because the quoting of
// the identifier is left to db_escape; the kind is a number and goes in as it is.
QString filterOnSend(const QString& sendID, qint64 kind)
{
    return QStringLiteral("Send_ID = %1 AND Kind = %2").arg(QV_db::db_escape(sendID)).arg(kind);
}

// The campaign manager's steps for a new campaign: the metadata (which gives the
// campaign its identifier and folder), the database opened by that identifier, then
// for message A and message B the send's settings, the send, its HTML and text
// contents and the design row of its HTML content; last the sends' identifiers go
// into the metadata, saved again.
std::shared_ptr<CampaignMetadata> createCampaignByTheNewCampaignSteps()
{
    auto metadata = CampaignMetadata::createWithAccountID(kAccount);
    // A null result reaches SetUp, whose assertion then stops the test before its body runs.
    if (!metadata)
        return nullptr;
    // This repository lives only as long as the function; the tests open their own by the same
    // identifier.
    CampaignRepository repository(metadata->getID(), kAccount);
    QStringList sends;
    // Type 0 is message A and type 1 is message B. The order matters, because the identifiers are
    // collected in it and later taken by position.
    for (const qint64 type : {0, 1}) {
        // The settings row comes before the send, which needs its identifier for SendSetting_ID.
        CampaignSendSettingEntity settings;
        settings.setTextualContentKind(2);
        settings.setCopyFromToReplyTo(true);
        settings.setPriority(1);
        settings.setMonitorEvents(1);
        settings.setAuthenticated(true);
        settings.setGoogleAnalyticsActivated(true);
        settings.setUnsubscribeLinkNeeded(true);
        settings.setAdvancedFieldsUsed(0);
        settings.setUseCustomDomain(false);
        // EXPECT and not ASSERT: a failing ASSERT returns without a value, which does not compile
        // in a function that returns one. A failed insert is therefore recorded and the steps go
        // on.
        EXPECT_TRUE(repository.insertSendSetting(settings));

        CampaignSendEntity send;
        send.setType(type);
        // Message A gets kind 1 and message B kind 3, the pairs that the reopening test expects.
        send.setKind(type == 0 ? 1 : 3);
        send.setState(-101);
        send.setRoutingID(QStringLiteral(""));
        // Stands for a send that has not gone out. It is a real date, stored as 0001-01-01
        // 00:00:00.000Z, and not a null column.
        send.setSentDate(DateManager::minDateValue());
        send.setRejectedReason(-1);
        send.setCampaignID(metadata->getID());
        send.setSendSetting_ID(text(settings.ID()));
        EXPECT_TRUE(repository.insertSend(send));

        // Both contents refer to the same send and differ in Kind, 1 for HTML and 0 for text, so a
        // lookup needs the send and the kind together, as in filterOnSend.
        CampaignContentEntity html;
        html.setKind(1);
        html.setSend_ID(text(send.ID()));
        EXPECT_TRUE(repository.insertContent(html));
        CampaignContentEntity plain;
        plain.setKind(0);
        plain.setSend_ID(text(send.ID()));
        EXPECT_TRUE(repository.insertContent(plain));

        CampaignWizardContentEntity design;
        // The design row has no identifier of its own: it takes that of the HTML content, and this
        // shared key is the only link between the two.
        design.setID(html.ID());
        EXPECT_TRUE(repository.insertWizardContent(design));
        sends.append(text(send.ID()));
    }
    // Position 0 is the send of type 0 and position 1 that of type 1, from the order of the loop
    // above.
    metadata->setSendA(sends.at(0));
    metadata->setSendB(sends.at(1));
    metadata->setDisplayName(kName);
    // The setters change the object in memory. Without this save, metadata read again from the
    // folder would lack the two sends and the name.
    EXPECT_TRUE(metadata->saveToMetadata());
    return metadata;
}

class NewCampaign : public CampaignFixture
{
protected:
    void SetUp() override
    {
        // A failed assertion in SetUp makes GoogleTest skip the test body, so the tests can use
        // m_created without a check for null.
        m_created = createCampaignByTheNewCampaignSteps();
        ASSERT_TRUE(m_created);
        m_id = m_created->getID();
        // Put together from the campaigns folder and the identifier, not taken from the metadata's
        // path(), so that comparing the two means something.
        m_folder = campaignsFolder() + QLatin1Char('/') + m_id;
    }
    QString databaseFile() const { return m_folder + QStringLiteral("/Campaign.db"); }
    QString metadataFile() const { return m_folder + QStringLiteral("/.metadata"); }

    // The object that did the creating, kept so that tests can compare its send identifiers with
    // what was stored.
    std::shared_ptr<CampaignMetadata> m_created;
    QString m_id;
    QString m_folder;
};

TEST_F(NewCampaign, ReopensWithItsSendsSettingsContentsAndDesignRows)
{
    EXPECT_EQ(m_id.size(), 22);
    // Looked for before anything is reopened, so that a file made by a later opening cannot
    // satisfy the check.
    EXPECT_TRUE(QFileInfo(databaseFile()).isFile());
    EXPECT_TRUE(QFileInfo(metadataFile()).isFile());

    const auto metadata = CampaignMetadata::withCampaignID(m_id, kAccount);
    ASSERT_TRUE(metadata);
    EXPECT_EQ(metadata->path(), m_folder);
    EXPECT_EQ(metadata->getID(), m_id);
    EXPECT_EQ(metadata->DisplayName(), kName);

    CampaignRepository repository(m_id, kAccount);
    // The later checks all go through this database, so the test stops here if it did not open and
    // prints the reason.
    ASSERT_TRUE(repository.databaseQueue()) << repository.openError().description().toStdString();
    EXPECT_EQ(repository.ID(), m_id);
    EXPECT_EQ(repository.path(), m_folder);
    EXPECT_EQ(repository.databasePath(), databaseFile());

    QList<std::shared_ptr<CampaignSendEntity>> sends;
    ASSERT_TRUE(repository.getAllSend(sends));
    ASSERT_EQ(sends.size(), 2);

    // Pairs the identifiers stored in the metadata with the type and kind written for them. If
    // SendA and SendB were swapped, the first row would find a send of type 1 where 0 is expected.
    const struct
    {
        QString id;
        qint64 type;
        qint64 kind;
    } expected[] = {{metadata->SendA(), 0, 1}, {metadata->SendB(), 1, 3}};
    for (const auto& message : expected) {
        SCOPED_TRACE(message.type);
        // The lookup takes a row object as its key, and only the identifier is filled in.
        CampaignSendEntity key;
        key.setID(message.id);
        const auto send = repository.getSendByPK(key);
        ASSERT_TRUE(send);
        EXPECT_EQ(send->Type(), message.type);
        EXPECT_EQ(send->Kind(), message.kind);
        EXPECT_EQ(send->State(), -101);
        EXPECT_EQ(send->CampaignID(), m_id);
        // Qt treats a null and an empty string as equal, so this comparison accepts either.
        EXPECT_EQ(send->RoutingID(), QStringLiteral(""));
        EXPECT_EQ(send->SentDate(), DateManager::minDateValue());
        EXPECT_EQ(send->RejectedReason(), -1);
        // The building steps set none of these counters, so the zeros come from the defaults of a
        // new send.
        for (const qint64 counter :
             {send->TotalEmailCount(), send->ProgressSentEmailCount(), send->ProgressBounceCount(), send->OpenCount(),
              send->UnsubscribeCount(), send->BounceCount(), send->AbuseCount(), send->Credits()})
            EXPECT_EQ(counter, 0);

        // Follows the identifier stored in the send, which checks the link as well as the settings
        // row.
        CampaignSendSettingEntity settingsKey;
        settingsKey.setID(send->SendSetting_ID());
        const auto settings = repository.getSendSettingByPK(settingsKey);
        ASSERT_TRUE(settings);
        EXPECT_EQ(settings->TextualContentKind(), 2);
        EXPECT_TRUE(settings->CopyFromToReplyTo());
        EXPECT_EQ(settings->Priority(), 1);
        EXPECT_EQ(settings->MonitorEvents(), 1);
        EXPECT_TRUE(settings->Authenticated());
        EXPECT_TRUE(settings->GoogleAnalyticsActivated());
        EXPECT_TRUE(settings->UnsubscribeLinkNeeded());
        EXPECT_FALSE(settings->UseCustomDomain());
        EXPECT_EQ(settings->TrackingDomain(), QStringLiteral(""));
        // Values never set must come back as absent, not as 0 or as some date.
        EXPECT_FALSE(settings->UnsubscriptionKind().has_value());
        EXPECT_FALSE(settings->SplitPercent().has_value());
        EXPECT_FALSE(settings->RequestedSendDate().isValid());

        EXPECT_EQ(repository.countContent(filterOnSend(message.id, 0)), 1);
        const auto html = repository.getFirstContent(filterOnSend(message.id, 1));
        ASSERT_TRUE(html);
        EXPECT_FALSE(html->EditorUsed().has_value());
        // The design row is found by the identifier of the HTML content, as it was written.
        CampaignWizardContentEntity designKey;
        designKey.setID(html->ID());
        EXPECT_TRUE(repository.getWizardContentByPK(designKey));
    }
    // Without a condition the whole table is counted: one design row for each of the two messages.
    EXPECT_EQ(repository.countWizardContent(QString()), 2);
    EXPECT_EQ(repository.countRecipient(QString()), 0);
    EXPECT_EQ(repository.countRecipientField(QString()), 0);
}

TEST_F(NewCampaign, FileHoldsEveryTableWithItsRowClassColumns)
{
    const SqliteReader file(databaseFile());
    // The comparison depends on order. The names are alphabetical, so a new table has to be added
    // here in its place.
    EXPECT_EQ(file.tables(),
              (QStringList{"Attachment",       "Content",   "ExcludeRecipient", "FilterAddress",    "Link",
                           "LinkActivity",     "Object",    "Preview",          "Recipient",        "RecipientField",
                           "RecipientsSource", "Send",      "SendActivity",     "SendItemActivity", "SendPreview",
                           "SendSetting",      "TestEmail", "TestRecipient",    "VersionInfo",      "WizardContent"}));

    // These eighteen schemas and the two recipient tables checked further down account for the
    // twenty tables listed above.
    const EntitySchema* schemas[] = {
        &CampaignSendEntity::entitySchema(),           &CampaignSendSettingEntity::entitySchema(),
        &CampaignContentEntity::entitySchema(),        &CampaignLinkEntity::entitySchema(),
        &CampaignObjectEntity::entitySchema(),         &CampaignAttachmentEntity::entitySchema(),
        &CampaignTestEmailEntity::entitySchema(),      &CampaignTestRecipientEntity::entitySchema(),
        &CampaignSendPreviewEntity::entitySchema(),    &CampaignPreviewEntity::entitySchema(),
        &CampaignRecipientFieldEntity::entitySchema(), &CampaignWizardContentEntity::entitySchema(),
        &CampaignVersionInfoEntity::entitySchema(),    &CampaignRecipientsSourceEntity::entitySchema(),
        &CampaignFilterAddressEntity::entitySchema(),  &CampaignLinkActivityEntity::entitySchema(),
        &CampaignSendActivityEntity::entitySchema(),   &CampaignSendItemActivityEntity::entitySchema()};
    for (const EntitySchema* schema : schemas) {
        SCOPED_TRACE(schema->tableName().toStdString());
        QStringList columns;
        for (const EntityColumn& column : schema->columns())
            columns.append(column.name);
        // Lists are equal only if their order is too, so a column that moved in the table or in
        // the row class fails here.
        EXPECT_EQ(file.columns(schema->tableName()), columns);
        EXPECT_EQ(file.keyColumns(schema->tableName()), schema->primaryKey());
    }
    EXPECT_EQ(CampaignWizardContentEntity::entitySchema().count(), 51);

    // The two recipient tables share one layout, which is spelled out here instead of being taken
    // from a schema.
    const QStringList recipientColumns{"ID",         "Index",         "State",    "LocalPart", "Domain",
                                       "ListOrigin", "ContactOrigin", "Activity", "Picture",   "Send_ID"};
    for (const char* table : {"Recipient", "ExcludeRecipient"}) {
        SCOPED_TRACE(table);
        EXPECT_EQ(file.columns(table), recipientColumns);
        EXPECT_EQ(file.keyColumns(table), QStringList{"ID"});
        EXPECT_EQ(file.notNullColumns(table), (QStringList{"ID", "State"}));
    }
    // group_concat joins the rows into one string, so a new file is expected to hold three version
    // rows and not only the latest.
    EXPECT_EQ(file.value(QStringLiteral("SELECT group_concat(Version) FROM VersionInfo")), QStringLiteral("1,2,3"));
    // SQLite keeps the WAL mode in the database file itself, so this separate connection sees it
    // too.
    EXPECT_EQ(file.value(QStringLiteral("PRAGMA journal_mode")), QStringLiteral("wal"));
}

TEST_F(NewCampaign, MetadataFileReadsBackWithAnIndependentDecoder)
{
    // The handle owns the memory of the decoded objects. It must outlive the array and the
    // references that entry returns.
    const msgpack::object_handle handle = decodeMetadataFile(metadataFile());
    const msgpack::object& array = handle.get();
    ASSERT_EQ(array.type, msgpack::type::ARRAY);
    // Fatal on purpose: entry indexes the array without a bounds check.
    ASSERT_EQ(int(array.via.array.size), kMetadataKeys);
    // The file holds values without their keys, so a value is found by its key's position in the
    // fixed order.
    const auto entry = [&](const char* key) -> const msgpack::object& {
        return array.via.array.ptr[metadataIndex(key)];
    };

    // These fields are stored as names, not numbers. The building steps set none of them on the
    // metadata, so the names are those of its defaults.
    const std::pair<const char*, const char*> names[] = {{"Priority", "LOW"},
                                                         {"State", "DRAFTING"},
                                                         {"SynchronizationKind", "LOCAL"},
                                                         {"TextualContentKind", "TEXTANDHTML"},
                                                         {"MonitorEvents", "HTML"},
                                                         {"SplitTriggerKind", "BESTOPENRATE"},
                                                         {"SplitDelayKind", "DAYS"},
                                                         {"SplitMessageKind", "NONE"},
                                                         {"AdvancedFieldsUsed", "NONE"},
                                                         {"ShownPages", "NONE"},
                                                         {"ShowPages", "NONE"}};
    for (const auto& [key, name] : names)
        EXPECT_EQ(str(entry(key)), name) << key;
    // A choice without a value is stored as nil, not as a name such as NONE.
    for (const char* key : {"ForwardTemplate", "UnsubscriptionKind", "UnsubscriptionTemplate", "WebCopyKind",
                            "PreselectedPredefinedDateRange"})
        EXPECT_EQ(entry(key).type, msgpack::type::NIL) << key;

    EXPECT_EQ(str(entry("SendA")), m_created->SendA().toStdString());
    EXPECT_EQ(str(entry("SendB")), m_created->SendB().toStdString());
    // Comparing each identifier with the file would also pass if both messages had ended up with
    // the same send.
    EXPECT_NE(m_created->SendA(), m_created->SendB());
    EXPECT_EQ(str(entry("DisplayName")), kName.toStdString());
    EXPECT_EQ(str(entry("CreationAuthor_ID")), "acc1");
    EXPECT_EQ(str(entry("ModificationAuthor_ID")), "acc1");
    for (const char* key : {"GoogleAnalyticsSource", "GoogleAnalyticsMedium", "GoogleAnalyticsName"})
        EXPECT_EQ(str(entry(key)), "") << key;

    // Defaults of the metadata, independent of the send settings: GoogleAnalyticsActivated was set
    // to true in both settings rows and is still false here.
    const std::pair<const char*, bool> flags[] = {
        {"Authenticated", true},      {"RemoveDuplicate", true},           {"NeedWebCopy", true},
        {"IsOstrelCampaign", true},   {"GoogleAnalyticsActivated", false}, {"UseCustomDomain", false},
        {"CopyFromToReplyTo", false}, {"UnsubscribeLinkNeeded", false},    {"IsInRecycleBin", false}};
    for (const auto& [key, set] : flags) {
        // The value sits in a union, so its type has to be settled before a member is read.
        ASSERT_EQ(entry(key).type, msgpack::type::BOOLEAN) << key;
        EXPECT_EQ(entry(key).via.boolean, set) << key;
    }
    const std::pair<const char*, std::uint64_t> numbers[] = {
        {"SplitDelay", 1}, {"SplitPercent", 0}, {"MinimumVersionRequired", 1}, {"Count", 0},
        {"TestCount", 0},  {"NormalCount", 0},  {"PreviewCount", 0},           {"CloudVersion", 0}};
    for (const auto& [key, number] : numbers) {
        ASSERT_EQ(entry(key).type, msgpack::type::POSITIVE_INTEGER) << key;
        EXPECT_EQ(entry(key).via.u64, number) << key;
    }
    for (const char* key : {"Blacklists", "Lists", "ListSentDateTest", "Users"}) {
        ASSERT_EQ(entry(key).type, msgpack::type::ARRAY) << key;
        EXPECT_EQ(entry(key).via.array.size, 0u) << key;
    }
    // An empty map, not nil, just as the lists above are empty arrays.
    ASSERT_EQ(entry("RoutingEventsVersions").type, msgpack::type::MAP);
    EXPECT_EQ(entry("RoutingEventsVersions").via.map.size, 0u);
    for (const char* key : {"CreationDate", "ModificationDate"}) {
        ASSERT_EQ(entry(key).type, msgpack::type::POSITIVE_INTEGER) << key;
        // Dates are stored as numbers without a remainder by 1000: 1715938215000 passes,
        // 1715938215250 does not.
        EXPECT_EQ(entry(key).via.u64 % 1000, 0u) << key;
    }
    for (const char* key : {"Subject", "EmailFrom", "SentDate", "SplitWinnerSend", "NotToSyncInCloud", "UseRavensight",
                            "FirstRequestedSendDate"})
        EXPECT_EQ(entry(key).type, msgpack::type::NIL) << key;
}

TEST_F(NewCampaign, CopiedSendDiffersOnlyInIdentifierAndSentDate)
{
    CampaignRepository repository(m_id, kAccount);
    CampaignSendEntity key;
    key.setID(m_created->SendA());
    const auto sendA = repository.getSendByPK(key);
    ASSERT_TRUE(sendA);
    // A routed send, so that the copy has something to reset.
    sendA->setState(-104);
    // Of the three changes only the date is reset in the copy; the state and this total are
    // carried over.
    sendA->setTotalEmailCount(1234);
    sendA->setSentDate(utc(2024, 5, 17, 9, 30, 15, 250));
    // Saved before copying. Otherwise the stored original would keep its old state and total, and
    // the two rows would differ in more columns than the copy causes.
    ASSERT_TRUE(repository.updateSend(*sendA));

    const auto copy = sendA->copy();
    // The copy has its new identifier at once, before it is inserted.
    EXPECT_NE(copy->ID(), sendA->ID());
    EXPECT_EQ(text(copy->ID()).size(), 22);
    EXPECT_EQ(copy->SentDate(), DateManager::minDateValue());
    // The settings row is not duplicated: both sends refer to the same one.
    EXPECT_EQ(copy->SendSetting_ID(), sendA->SendSetting_ID());
    ASSERT_TRUE(repository.insertSend(*copy));

    // The two stored rows, read column by column by a connection of their own.
    const SqliteReader file(databaseFile());
    const QStringList columns = file.columns(QStringLiteral("Send"));
    // SELECT * gives the values in table order, so position i belongs to columns.at(i). A value
    // containing the separator would add a part and fail the size checks below.
    const auto storedRow = [&](const QVariant& id) {
        return file.value(QStringLiteral("SELECT * FROM Send WHERE ID = '%1'").arg(text(id))).split(QLatin1Char('|'));
    };
    const QStringList original = storedRow(sendA->ID());
    const QStringList copied = storedRow(copy->ID());
    ASSERT_EQ(original.size(), columns.size());
    ASSERT_EQ(copied.size(), columns.size());
    QStringList differing;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        if (original.at(i) != copied.at(i))
            differing.append(columns.at(i));
    }
    // The names were collected in table order, which is why ID comes first.
    EXPECT_EQ(differing, (QStringList{"ID", "SentDate"}));
    EXPECT_EQ(copied.at(columns.indexOf(QStringLiteral("SentDate"))), QStringLiteral("0001-01-01 00:00:00.000Z"));
    EXPECT_EQ(copied.at(columns.indexOf(QStringLiteral("TotalEmailCount"))), QStringLiteral("1234"));
    // The two sends of the new campaign and the copy.
    EXPECT_EQ(repository.countSend(QString()), 3);
}

} // namespace
