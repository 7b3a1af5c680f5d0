/*
 * Checks how campaign metadata is laid out, saved to a campaign's folder and loaded again. Most
 * tests create a campaign, set values, save, and reload it by identifier into a second object, so
 * that what they read comes from the file. The file is Base64 text around a MessagePack array with
 * one place per key; some tests decode or write it themselves, so that a mistake shared by the
 * saving and loading code still shows. The failure tests make a creation fail and compare the
 * folders on disk before and after.
 */
#include "CampaignMetadataLayout.h"
#include "CampaignTestSupport.h"
#include "LogCapture.h"
#include "campaigns/CampaignMetadata.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

using namespace campaigntest;

namespace {

// Gives access to the creation steps, with a save that can be made to fail after the
// file has been written.
class ProbeMetadata : public CampaignMetadata
{
public:
    using CampaignMetadata::CampaignMetadata;
    using CampaignMetadata::saveAsNewCampaign;

    // Off at first, so a probe saves like any other metadata until a test turns it on.
    bool refuseAfterSave = false;
    // Returning false makes the save count as failed although the file exists by then, which is
    // the case where the most has to be undone.
    bool after_saveToMetadataFile(const QString&) override { return !refuseAfterSave; }
};

// Adds a view of the campaigns folder to the common fixture, for the tests that check what a
// creation leaves on disk.
class CampaignMetadataFile : public CampaignFixture
{
protected:
    QStringList campaignFolders() const
    {
        // Lists hidden entries and plain files too, so a leftover of any of these kinds is seen. A
        // folder that does not exist gives an empty list.
        QStringList names =
            QDir(campaignsFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::NoSort);
        // The order of an unsorted listing depends on the file system, and the tests compare whole
        // lists.
        names.sort();
        return names;
    }
    // The entry of a key in the campaign's file, decoded independently.
    static msgpack::object_handle decode(const CampaignMetadata& metadata)
    {
        return decodeMetadataFile(metadata.path() + QStringLiteral("/.metadata"));
    }
};

// The file stores values by position and without key names. Moving or inserting a key would make
// existing files read into the wrong fields, so names, order and types are all fixed here.
TEST_F(CampaignMetadataFile, DeclaresTheDocumentedLayout)
{
    const CampaignMetadata metadata(kAccount);
    const QStringList keys = metadata.getOrderedKeys();
    const QHash<QString, int> types = metadata.getDictionaryTypeFields();
    ASSERT_EQ(kMetadataKeys, 83);
    ASSERT_EQ(keys.size(), kMetadataKeys);
    ASSERT_EQ(types.size(), kMetadataKeys);
    for (int i = 0; i < kMetadataKeys; ++i) {
        EXPECT_EQ(keys.at(i), QString::fromLatin1(kMetadataLayout[i].first)) << i;
        // The fallback of -1 makes a key without a declared type fail here instead of reading as
        // type 0.
        EXPECT_EQ(types.value(keys.at(i), -1), kMetadataLayout[i].second) << kMetadataLayout[i].first;
    }
}

// Sets values that differ from the defaults first, so each check shows that clear() really
// replaced something.
TEST_F(CampaignMetadataFile, ClearRestoresTheIdentityDefaultsOnly)
{
    CampaignMetadata metadata(kAccount);
    metadata.setDisplayName(QStringLiteral("Old name"));
    metadata.setSplitDelay(9);
    metadata.setPriority(2);
    metadata.setIsOstrelCampaign(false);
    metadata.setNeedWebCopy(true);
    // One second of slack, so a date cut to whole seconds still counts as not earlier.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
    metadata.clear();

    EXPECT_EQ(metadata.DisplayName(), QStringLiteral(""));
    // The comparison above would accept a null text as well; the name has to be empty but not
    // null.
    EXPECT_FALSE(metadata.DisplayName().isNull());
    EXPECT_EQ(metadata.CreationAuthor_ID(), kAccount);
    EXPECT_EQ(metadata.ModificationAuthor_ID(), kAccount);
    EXPECT_GE(metadata.CreationDate(), before);
    EXPECT_GE(metadata.ModificationDate(), before);
    EXPECT_EQ(metadata.IsOstrelCampaign(), std::optional<bool>(true));
    EXPECT_EQ(metadata.MinimumVersionRequired(), std::optional<qint64>(1));
    EXPECT_EQ(metadata.SynchronizationKind(), 0);
    EXPECT_EQ(metadata.Priority(), 0);
    // A cleared delay is absent and not zero, unlike Priority, which goes back to 0.
    EXPECT_FALSE(metadata.SplitDelay().has_value());
    EXPECT_FALSE(metadata.NeedWebCopy());
    EXPECT_TRUE(metadata.Lists().isEmpty());
}

// Numbers written as names, and what comes back from the file.
TEST_F(CampaignMetadataFile, EnumerationsAreWrittenByNameAndReadBack)
{
    using Value = std::optional<qint64>;
    // Each case goes from a number to the name in the file and back. Flags are joined: 0x5 is 1
    // and 4 and gives "SETTINGS, RECIPIENTS". A number without a name is mostly written as nil, so
    // template 23 comes back absent, but Priority 7 is written as "NORMAL" and comes back as 1.
    const struct
    {
        const char* key;
        Value value;
        const char* name; // null: written as nil
        // Can differ from the value set: SplitDelayKind 5 is written as nil and reads back as 0,
        // not as absent.
        Value readBack;
    } cases[] = {
        {"ShownPages", 0x5, "SETTINGS, RECIPIENTS", 0x5},
        {"ShownPages", 0x400001, "SETTINGS, TESTANDSEND", 0x400001},
        {"UnsubscriptionTemplate", 23, nullptr, std::nullopt},
        {"UnsubscriptionTemplate", 24, "SKEUOMORPHIC_BLUE", 24},
        {"UnsubscriptionTemplate", 64, "EMAIL_BLUE", 64},
        {"UnsubscriptionTemplate", 81, "EMAIL_DARKGREENAPPLE", 81},
        {"UnsubscriptionTemplate", 83, "EMAIL_PURPLEFUCHSIA", 83},
        {"ForwardTemplate", 0, "ORANGE", 0},
        {"ForwardTemplate", std::nullopt, nullptr, std::nullopt},
        {"ForwardTemplate", 22, nullptr, std::nullopt},
        {"WebCopyKind", 1, "USER_WEBSITE", 1},
        {"WebCopyKind", std::nullopt, nullptr, std::nullopt},
        {"UnsubscriptionKind", 3, "USER_WEBSITE", 3},
        {"UnsubscriptionKind", 0, nullptr, std::nullopt},
        {"PreselectedPredefinedDateRange", 99, "NOFILTER", 99},
        {"PreselectedPredefinedDateRange", 0, "PERSONNALISED", 0},
        {"Priority", 2, "HIGH", 2},
        {"Priority", 7, "NORMAL", 1},
        {"MonitorEvents", 3, "HTML, TEXT", 3},
        {"MonitorEvents", 0, "NONE", 0},
        {"State", 3, "SPLIT_WINNER_SELECTED", 3},
        {"SplitDelayKind", 0, "HOURS", 0},
        {"SplitDelayKind", 5, nullptr, 0},
        {"SplitTriggerKind", 2, "BESTCLICKRATE", 2},
        {"SplitMessageKind", 1, "SENDERNAME", 1},
        {"SynchronizationKind", 1, "SHARED", 1},
        {"TextualContentKind", 0, "TEXTONLY", 0},
        {"AdvancedFieldsUsed", 8, "COMPANY", 8},
        {"ShowPages", 4, "ATTACHMENTS", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + (c.value ? std::to_string(*c.value) : std::string("absent")));
        // A new campaign for each case, so no value is carried over from the one before.
        auto metadata = CampaignMetadata::createWithAccountID(kAccount);
        ASSERT_TRUE(metadata);
        metadata->setValue(QString::fromLatin1(c.key), c.value ? QVariant(*c.value) : QVariant());
        ASSERT_TRUE(metadata->saveToMetadata());

        // The handle owns the memory of the decoded objects, so it must stay in scope while the
        // entry below is used.
        const msgpack::object_handle handle = decode(*metadata);
        const msgpack::object& entry = handle.get().via.array.ptr[metadataIndex(c.key)];
        if (c.name)
            EXPECT_EQ(str(entry), c.name);
        else
            EXPECT_EQ(entry.type, msgpack::type::NIL);

        const auto reloaded = CampaignMetadata::withCampaignID(metadata->getID(), kAccount);
        ASSERT_TRUE(reloaded);
        const QVariant read = reloaded->value(QString::fromLatin1(c.key));
        // An invalid value becomes an empty optional before the comparison. A plain toLongLong()
        // would give 0 for it and blur ForwardTemplate 0, a real choice, with no template.
        EXPECT_EQ(read.isValid() ? Value(read.toLongLong()) : Value(), c.readBack);
    }
}

// Builds a metadata file by hand, with only two values and nil everywhere else, to test the reader
// apart from the writer.
TEST_F(CampaignMetadataFile, ShownPagesReadsNamesInAnyCaseOrderAndSpacing)
{
    const QString folder = campaignsFolder() + QStringLiteral("/Handwritten00000000000");
    ASSERT_TRUE(QDir().mkpath(folder));
    const int pages = metadataIndex("ShownPages");
    const int name = metadataIndex("DisplayName");
    msgpack::sbuffer buffer;
    msgpack::packer<msgpack::sbuffer> pk(buffer);
    // The array is declared with one place per key, so the loop must pack exactly one object for
    // each index, nil included.
    pk.pack_array(kMetadataKeys);
    for (int i = 0; i < kMetadataKeys; ++i) {
        if (i == pages)
            pk.pack(std::string(" recipients ,Settings "));
        else if (i == name)
            pk.pack(std::string("Written elsewhere"));
        else
            pk.pack_nil();
    }
    QFile file(folder + QStringLiteral("/.metadata"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(buffer.data(), qsizetype(buffer.size())).toBase64());
    // Closing writes out what is still buffered; the load below opens the file by its path.
    file.close();

    const auto metadata = CampaignMetadata::withPath(file.fileName(), kAccount);
    ASSERT_TRUE(metadata);
    // " recipients ,Settings " holds the flags 4 and 1, whatever the order, case and spaces.
    EXPECT_EQ(metadata->ShownPages(), 0x5);
    EXPECT_EQ(metadata->DisplayName(), QStringLiteral("Written elsewhere"));
    // The file holds no identifier of its own here, so it can only come from the name of the
    // folder.
    EXPECT_EQ(metadata->getID(), QStringLiteral("Handwritten00000000000"));
    EXPECT_EQ(metadata->path(), folder);
    EXPECT_FALSE(metadata->ForwardTemplate().has_value());
}

TEST_F(CampaignMetadataFile, DatesListsAndDictionariesReadBack)
{
    auto metadata = CampaignMetadata::createWithAccountID(kAccount);
    ASSERT_TRUE(metadata);
    // A leap day close to midnight: a shift by a time zone would change the day.
    const QDateTime sent = utc(2024, 2, 29, 23, 59, 58);
    metadata->setSentDate(sent);
    metadata->setRequestedSendDate(utc(2031, 1, 1, 8));
    metadata->setListSentDateTest({qint64(1700000000000), qint64(1700000360000)});
    metadata->setBlacklists({QStringLiteral("0000000000000000000000")});
    metadata->setRoutingEventsVersions({{QStringLiteral("sendA"), qint64(3)}});
    metadata->setSplitWinnerSend(QStringLiteral("winner0000000000000000"));
    metadata->setUseRavensight(true);
    metadata->setTestCount(4);
    ASSERT_TRUE(metadata->saveToMetadata());

    const auto reloaded = CampaignMetadata::withCampaignID(metadata->getID(), kAccount);
    ASSERT_TRUE(reloaded);
    EXPECT_EQ(reloaded->SentDate(), sent);
    EXPECT_EQ(reloaded->RequestedSendDate(), utc(2031, 1, 1, 8));
    EXPECT_EQ(reloaded->ListSentDateTest(), (QVariantList{qint64(1700000000000), qint64(1700000360000)}));
    EXPECT_EQ(reloaded->Blacklists(), QVariantList{QStringLiteral("0000000000000000000000")});
    EXPECT_EQ(reloaded->RoutingEventsVersions().value(QStringLiteral("sendA")).toLongLong(), 3);
    EXPECT_EQ(reloaded->SplitWinnerSend(), QStringLiteral("winner0000000000000000"));
    EXPECT_EQ(reloaded->UseRavensight(), std::optional<bool>(true));
    EXPECT_EQ(reloaded->TestCount(), 4);
    // Compared in whole seconds, since the creation time is the current time and its milliseconds
    // are not part of this check.
    EXPECT_EQ(reloaded->CreationDate().toSecsSinceEpoch(), metadata->CreationDate().toSecsSinceEpoch());
}

TEST_F(CampaignMetadataFile, EachNewCampaignGetsItsOwnIdentifierAndFolder)
{
    const auto first = CampaignMetadata::createWithAccountID(kAccount);
    const auto second = CampaignMetadata::createWithAccountID(kAccount);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->getID().size(), 22);
    EXPECT_EQ(second->getID().size(), 22);
    EXPECT_NE(first->getID(), second->getID());
    EXPECT_EQ(first->path(), campaignsFolder() + QLatin1Char('/') + first->getID());
    // Identifiers sort in no relation to their creation, so the expected list is sorted like the
    // one from campaignFolders().
    QStringList expected{first->getID(), second->getID()};
    expected.sort();
    EXPECT_EQ(campaignFolders(), expected);
    for (const auto& metadata : {first, second})
        EXPECT_TRUE(QFileInfo(metadata->path() + QStringLiteral("/.metadata")).isFile());
}

// A failed load must return null and leave the disk alone: not even the campaigns folder may
// appear.
TEST_F(CampaignMetadataFile, LoadingWhatIsNotThereGivesNothingAndCreatesNothing)
{
    EXPECT_FALSE(CampaignMetadata::withCampaignID(QStringLiteral("NoSuchCampaign00000000"), kAccount));
    EXPECT_FALSE(CampaignMetadata::withCampaignID(QString(), kAccount));
    // An identifier that would lead out of the campaigns folder gives nothing either.
    EXPECT_FALSE(CampaignMetadata::withCampaignID(QStringLiteral("../Main"), kAccount));
    EXPECT_FALSE(CampaignMetadata::withPath(m_home.path() + QStringLiteral("/missing/.metadata"), kAccount));
    EXPECT_FALSE(QFileInfo::exists(campaignsFolder()));
    EXPECT_FALSE(QFileInfo::exists(m_home.path() + QStringLiteral("/missing")));

    // A file that does not decode.
    const LogCapture log;
    const QString damaged = campaignsFolder() + QStringLiteral("/Damaged000000000000000/.metadata");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(damaged).path()));
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The Base64 is valid, so the failure comes from the decoding after it: MessagePack assigns no
    // meaning to the byte 0xC1.
    file.write(QByteArray("\xc1\xc1\xc1").toBase64());
    file.close();
    EXPECT_FALSE(CampaignMetadata::withCampaignID(QStringLiteral("Damaged000000000000000"), kAccount));
    // The capture was set up before the load, so it holds the message the load wrote.
    EXPECT_TRUE(log.has(QVLog::Error, QStringLiteral("[METADATA] ERROR (2) READ MSGPACK FROM METADATA")));
}

// A creation that cannot be saved is reported and leaves nothing behind.
TEST_F(CampaignMetadataFile, AFailedCreationLeavesNoFolderBehind)
{
    // An existing campaign makes the list below non-empty, which also shows that undoing a failed
    // creation does not touch its neighbours.
    const auto existing = CampaignMetadata::createWithAccountID(kAccount);
    ASSERT_TRUE(existing);
    const QStringList before = campaignFolders();

    const struct
    {
        const char* failure;
        std::function<void(ProbeMetadata&)> arrange;
    } cases[] = {
        {"the file is refused once written", [](ProbeMetadata& m) { m.refuseAfterSave = true; }},
        {"a value the file cannot hold", [](ProbeMetadata& m) { m.setLists({QVariant(utc(2024, 1, 1))}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failure);
        ProbeMetadata metadata(kAccount);
        // The steps of a creation are done by hand so that the failure can be arranged between
        // them and the save. Arranged earlier, the value set by the second case could be wiped by
        // clear().
        metadata.clear();
        metadata.setDefaultValuesToMetaData();
        c.arrange(metadata);
        Error error;
        EXPECT_FALSE(metadata.saveAsNewCampaign(&error));
        EXPECT_TRUE(error);
        // The object must not keep the path of a folder that has been removed.
        EXPECT_TRUE(metadata.path().isEmpty());
        EXPECT_EQ(campaignFolders(), before);
    }
    EXPECT_TRUE(CampaignMetadata::withCampaignID(existing->getID(), kAccount));
}

TEST_F(CampaignMetadataFile, AFailedFirstCreationLeavesNoAccountFoldersBehind)
{
    const QString account = FileSystem::pathForKind(DataKind::Campaigns, kAccount);
    // Two levels above the campaigns folder: the parent is the account's folder, and its parent is
    // the data root.
    const QString dataRoot = QFileInfo(QFileInfo(account).path()).path();
    // Made beforehand, so the test can tell the folders the creation adds, which must go, from the
    // one it found, which must stay.
    ASSERT_TRUE(QDir().mkpath(dataRoot));
    ASSERT_FALSE(QFileInfo::exists(QFileInfo(account).path()));

    ProbeMetadata metadata(kAccount);
    metadata.clear();
    metadata.refuseAfterSave = true;
    // The error argument is optional; a failure without one must still clean up.
    EXPECT_FALSE(metadata.saveAsNewCampaign(nullptr));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(account).path()));
    EXPECT_TRUE(QFileInfo(dataRoot).isDir());
}

TEST_F(CampaignMetadataFile, CreationReportsAFolderThatCannotBeMade)
{
    // A plain file where the account's Campaigns folder should be.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(campaignsFolder()).path()));
    // A file with the folder's name makes mkpath fail, whatever the user's rights are.
    QFile blocker(campaignsFolder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.write("not a folder");
    blocker.close();

    Error error;
    EXPECT_FALSE(CampaignMetadata::createWithAccountID(kAccount, &error));
    EXPECT_EQ(error.domain, BaseMetadataObject::errorDomain());
    EXPECT_EQ(error.code, BaseMetadataObject::FolderCreationFailed);
    // The failed creation must leave the blocking file in place.
    EXPECT_TRUE(QFileInfo(campaignsFolder()).isFile());
    EXPECT_FALSE(CampaignMetadata::createWithAccountID(QString()));
}

} // namespace
