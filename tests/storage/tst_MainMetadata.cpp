/*
 * Checks MainMetadata against its .metadata file, a Base64 text holding one MessagePack array
 * whose positions follow kLayout. Opening by account ID takes one of three paths: a missing file
 * is created with defaults, a readable one is loaded and left untouched, and a damaged one is
 * moved aside before defaults are written. Tests prepare the file by hand or through
 * saveToMetadata, open it, then compare the getters with the raw content. Several values differ
 * between the two, such as enumerations, which are numbers in memory and names on disk.
 */
#include "MetadataTestSupport.h"
#include "StorageTestSupport.h"
#include "storage/MainMetadata.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

using namespace metadatatest;

namespace {

// The documented layout of the main metadata file: key and type code, in file order.
const std::pair<const char*, int> kLayout[] = {
    {"AddEmailCorrectionOnChanged", 1},
    {"AnnualCreditsExpirationDate", 5},
    {"CloudLatestFullDate", 5},
    {"CloudVersion", 3},
    {"ConnectionDelay", 3},
    {"CreationAuthor_ID", 2},
    {"CreationDate", 5},
    {"CreditsPerMonth", 3},
    {"DisplayName", 2},
    {"DoNotAskedAnalyseRecipients", 1},
    {"DoNotAskedCorrectRecipients", 1},
    {"ExpirationDate", 5},
    {"ForwardLinkTemplate", 7},
    {"IncludeEmailOnChanged", 1},
    {"Informations", 2},
    {"IsInRecycleBin", 0},
    {"MaxUsers", 3},
    {"ModificationAuthor_ID", 2},
    {"ModificationDate", 5},
    {"MonthlyCreditsExpirationDate", 5},
    {"ObjectDomain_ID", 2},
    {"OnlineUpdated", 0},
    {"PreselectedDateRangeEndCampaigns", 5},
    {"PreselectedDateRangeEndSessions", 5},
    {"PreselectedDateRangeStartCampaigns", 5},
    {"PreselectedDateRangeStartSessions", 5},
    {"PreselectedDateRangeStatEnd", 5},
    {"PreselectedDateRangeStatStart", 5},
    {"PreselectedPredefinedDateRange", 7},
    {"PreselectedPredefinedDateRangeCampaigns", 7},
    {"PreselectedPredefinedDateRangeSessions", 7},
    {"RemainingAnnualCredits", 3},
    {"RemainingMonthlyCredits", 3},
    {"SendingDomain_ID", 2},
    {"State", 6},
    {"SynchronizationKind", 6},
    {"TrackingDomain_ID", 2},
    {"UnsubscribeLinkEmailAdmin", 2},
    {"UnsubscribeLinkKind", 7},
    {"UnsubscribeLinkTemplate", 7},
    {"UnsubscriptionLinkURL", 2},
    {"Users", 8},
    {"WebCopyLinkKind", 7},
    {"WebCopyLinkURL", 2},
    {"PrestaShopURL", 2},
    {"PrestaShopKey", 2},
    {"PrestaShopZKID", 2},
    {"NotToSyncInCloud", 1},
    {"MinimumVersionRequired", 4},
};
// 49 entries, the array size expected in a newly written file.
constexpr int kFields = int(std::size(kLayout));

// Turns a field name into its array position, for instance "AnnualCreditsExpirationDate" into 1.
// Callers use the result directly as an index, so the name must be in kLayout; -1 is no valid
// position. The std::string makes == compare the text instead of the pointers.
int indexOf(const char* key)
{
    for (int i = 0; i < kFields; ++i) {
        if (std::string(kLayout[i].first) == key)
            return i;
    }
    return -1;
}

class MainMetadataFile : public MetadataFixture
{
protected:
    QString metadataFile() const { return mainFolder() + QStringLiteral("/.metadata"); }
    // Lists the files that an opening moved aside; an empty list means the file was accepted as it
    // stood.
    QStringList damagedCopies() const
    {
        return QDir(mainFolder()).entryList({QStringLiteral("damaged-*.metadata")}, QDir::Files | QDir::Hidden);
    }
};

TEST_F(MainMetadataFile, DeclaresTheDocumentedLayout)
{
    MainMetadata metadata(QStringLiteral("acc1"));
    const QStringList keys = metadata.getOrderedKeys();
    const QHash<QString, int> types = metadata.getDictionaryTypeFields();
    // With both sizes equal to kFields, the loop below also rules out extra keys and extra types.
    ASSERT_EQ(keys.size(), kFields);
    ASSERT_EQ(types.size(), kFields);
    for (int i = 0; i < kFields; ++i) {
        EXPECT_EQ(keys.at(i), QString::fromLatin1(kLayout[i].first)) << i;
        // The fallback is -1 because 0 is a real type code, as for IsInRecycleBin; a missing type
        // would otherwise pass as 0.
        EXPECT_EQ(types.value(keys.at(i), -1), kLayout[i].second) << kLayout[i].first;
    }
}

TEST_F(MainMetadataFile, FirstOpeningWritesTheDefaults)
{
    // One second of margin, so that a creation date cut to whole seconds still passes: an opening
    // at 12:00:00.700 cut to 12:00:00.000 is later than 11:59:59.700.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
    const auto metadata = MainMetadata::initCurrentMainWithAccountID(QStringLiteral("acc1"));
    ASSERT_TRUE(metadata);
    EXPECT_EQ(metadata->path(), mainFolder());
    EXPECT_EQ(metadata->getID(), QStringLiteral("Main"));
    ASSERT_TRUE(QFileInfo::exists(metadataFile()));

    // Read back by an independent MessagePack reader.
    const msgpack::object_handle handle = decodeFile(metadataFile());
    const msgpack::object& array = handle.get();
    ASSERT_EQ(array.type, msgpack::type::ARRAY);
    ASSERT_EQ(int(array.via.array.size), kFields);
    // Returns a reference into memory owned by handle, which must therefore outlive each use.
    const auto entry = [&](const char* key) -> const msgpack::object& { return array.via.array.ptr[indexOf(key)]; };

    EXPECT_EQ(str(entry("CreationAuthor_ID")), "acc1");
    EXPECT_EQ(str(entry("ModificationAuthor_ID")), "acc1");
    ASSERT_EQ(entry("CreationDate").type, msgpack::type::POSITIVE_INTEGER);
    // Dates are stored as milliseconds with the part below one second cut off, hence a multiple of
    // 1000.
    EXPECT_EQ(entry("CreationDate").via.u64 % 1000, 0u);
    // Enumerations are written by name: the State that the getter returns as 0 stands in the file
    // as "FREEWARE".
    EXPECT_EQ(str(entry("State")), "FREEWARE");
    EXPECT_EQ(str(entry("SynchronizationKind")), "LOCAL");
    ASSERT_EQ(entry("Users").type, msgpack::type::ARRAY);
    // An unset list is an empty array, not nil.
    EXPECT_EQ(entry("Users").via.array.size, 0u);
    ASSERT_EQ(entry("MinimumVersionRequired").type, msgpack::type::POSITIVE_INTEGER);
    EXPECT_EQ(entry("MinimumVersionRequired").via.u64, 1u);
    // Unset numbers of type 3 are written as 0, so the file does not tell "unset" from "zero" for
    // them.
    for (const char* key : {"CloudVersion", "ConnectionDelay", "CreditsPerMonth", "MaxUsers"}) {
        ASSERT_EQ(entry(key).type, msgpack::type::POSITIVE_INTEGER) << key;
        EXPECT_EQ(entry(key).via.u64, 0u) << key;
    }
    for (const char* key : {"IsInRecycleBin", "OnlineUpdated"}) {
        ASSERT_EQ(entry(key).type, msgpack::type::BOOLEAN) << key;
        EXPECT_FALSE(entry(key).via.boolean) << key;
    }
    // Booleans come in two kinds: type 0, like IsInRecycleBin above, is written as false by
    // default, while type 1, like AddEmailCorrectionOnChanged, stays nil so that "unset" differs
    // from "false". Unset texts and dates are nil too.
    for (const char* key : {"AddEmailCorrectionOnChanged", "DisplayName", "ExpirationDate", "SendingDomain_ID",
                            "UnsubscribeLinkKind", "UnsubscribeLinkTemplate", "NotToSyncInCloud"})
        EXPECT_EQ(entry(key).type, msgpack::type::NIL) << key;
    // Optional enumerations whose 0 has a name store that name even when unset.
    EXPECT_EQ(str(entry("WebCopyLinkKind")), "CLOUD");
    EXPECT_EQ(str(entry("ForwardLinkTemplate")), "ORANGE");
    EXPECT_EQ(str(entry("PreselectedPredefinedDateRange")), "PERSONNALISED");

    const QDateTime created = metadata->CreationDate();
    EXPECT_GE(created, before);
    EXPECT_LE(created, QDateTime::currentDateTimeUtc());
    EXPECT_EQ(metadata->MinimumVersionRequired(), 1);
    EXPECT_EQ(metadata->State(), 0);
}

TEST_F(MainMetadataFile, SecondOpeningKeepsValuesAndFile)
{
    auto first = MainMetadata::initCurrentMainWithAccountID(QStringLiteral("acc1"));
    first->setSendingDomain_ID(QStringLiteral("dom-1"));
    first->setUnsubscribeLinkKind(2);
    first->setUnsubscribeLinkTemplate(49);
    first->setPreselectedDateRangeStatStart(QDateTime(QDate(2024, 3, 1), QTime(8, 30), Qt::UTC));
    first->setDoNotAskedAnalyseRecipients(true);
    first->setUsers({QStringLiteral("u1"), QStringLiteral("u2")});
    ASSERT_TRUE(first->saveToMetadata());
    // Taken after the save, so any later difference comes from the second opening.
    const QByteArray bytes = readBytes(metadataFile());
    const QDateTime modified = QFileInfo(metadataFile()).lastModified();

    const auto second = MainMetadata::initCurrentMainWithAccountID(QStringLiteral("acc1"));
    EXPECT_EQ(readBytes(metadataFile()), bytes);
    // The time also catches a rewrite with identical content, which the byte comparison would
    // miss.
    EXPECT_EQ(QFileInfo(metadataFile()).lastModified(), modified);
    EXPECT_EQ(second->SendingDomain_ID(), QStringLiteral("dom-1"));
    EXPECT_EQ(second->UnsubscribeLinkKind(), 2);
    EXPECT_EQ(second->UnsubscribeLinkTemplate(), 49);
    EXPECT_EQ(second->PreselectedDateRangeStatStart(), QDateTime(QDate(2024, 3, 1), QTime(8, 30), Qt::UTC));
    EXPECT_EQ(second->DoNotAskedAnalyseRecipients(), true);
    EXPECT_EQ(second->Users().size(), 2);
    // The first object still holds the milliseconds that the file dropped. If it was created at
    // 10:20:30.456, the second one reads 10:20:30.000, so the 456 are subtracted before comparing.
    EXPECT_EQ(second->CreationDate(), first->CreationDate().addMSecs(-first->CreationDate().time().msec()));

    const msgpack::object_handle handle = decodeFile(metadataFile());
    // The numbers set above appear as names: template 49 as "FLAT_GRAY" and kind 2 as "SHOW".
    EXPECT_EQ(str(handle.get().via.array.ptr[indexOf("UnsubscribeLinkTemplate")]), "FLAT_GRAY");
    EXPECT_EQ(str(handle.get().via.array.ptr[indexOf("UnsubscribeLinkKind")]), "SHOW");
}

TEST_F(MainMetadataFile, OlderFileWithFewerFieldsLoads)
{
    // Written as a version that knew only the first 44 fields (up to WebCopyLinkURL).
    writeBytes(metadataFile(), packedBase64([](auto& pk) {
                   // The header announces 44 and 44 entries follow, so the array is complete
                   // although shorter than kLayout. That separates an older file from a damaged
                   // one, which announces more than it contains.
                   pk.pack_array(44);
                   for (int i = 0; i < 44; ++i) {
                       const std::string key = kLayout[i].first;
                       if (key == "CreationAuthor_ID" || key == "ModificationAuthor_ID")
                           pk.pack(std::string("someone"));
                       else if (key == "State")
                           pk.pack(std::string("PREMIUM"));
                       else if (key == "WebCopyLinkURL")
                           pk.pack(std::string("https://example.com/copy"));
                       else
                           pk.pack_nil();
                   }
               }));
    const QByteArray bytes = readBytes(metadataFile());
    const auto metadata = MainMetadata::initCurrentMainWithAccountID(QStringLiteral("acc1"));
    EXPECT_EQ(readBytes(metadataFile()), bytes); // a valid file is not rewritten
    EXPECT_EQ(metadata->CreationAuthor_ID(), QStringLiteral("someone"));
    // The stored name is turned back into its number: "PREMIUM" is 2.
    EXPECT_EQ(metadata->State(), 2);
    EXPECT_EQ(metadata->WebCopyLinkURL(), QStringLiteral("https://example.com/copy"));
    // Fields beyond the end of the array stay unset and get no defaults: MinimumVersionRequired
    // has no value here, whereas a newly created file stores 1.
    EXPECT_TRUE(metadata->PrestaShopURL().isNull());
    EXPECT_TRUE(metadata->PrestaShopKey().isNull());
    EXPECT_TRUE(metadata->PrestaShopZKID().isNull());
    EXPECT_FALSE(metadata->NotToSyncInCloud().has_value());
    EXPECT_FALSE(metadata->MinimumVersionRequired().has_value());
    EXPECT_EQ(metadata->CloudVersion(), 0); // nil reads as 0
    // A nil date gives a null date, not the start of 1970.
    EXPECT_TRUE(metadata->CreationDate().isNull());
    EXPECT_TRUE(damagedCopies().isEmpty());
}

TEST_F(MainMetadataFile, DamagedFileIsMovedAsideBeforeDefaultsAreWritten)
{
    // dc introduces an array with a two-byte count, and 0031 is 49. The count matches kLayout, so
    // only the missing entries give the damage away.
    const QByteArray damaged = QByteArray::fromHex("dc0031c0c0").toBase64(); // 49 entries announced, 2 present
    writeBytes(metadataFile(), damaged);
    storagetest::LogCapture log;

    const auto metadata = MainMetadata::initCurrentMainWithAccountID(QStringLiteral("acc1"));
    ASSERT_TRUE(metadata);
    const QStringList copies = damagedCopies();
    ASSERT_EQ(copies.size(), 1);
    // The copy keeps the original bytes, so nothing of the damaged file is lost when the defaults
    // take its place.
    EXPECT_EQ(readBytes(mainFolder() + QLatin1Char('/') + copies.first()), damaged);
    EXPECT_EQ(log.count(QVLog::Error, QStringLiteral("DAMAGED FILE")), 1);

    MainMetadata reread(QStringLiteral("acc1"));
    // Reads the replaced file through a fresh object, independent of what the opening left in
    // memory.
    ASSERT_TRUE(reread.loadFromMetadataFile(metadataFile()));
    EXPECT_EQ(reread.CreationAuthor_ID(), QStringLiteral("acc1"));

    // The copy is not taken for a metadata file by the folder walks.
    QStringList found;
    // The copy's name also ends in ".metadata", so a walk that went by the ending alone would list
    // it as well.
    FileSystem::getAllMetadataFromPath(mainFolder(), found);
    EXPECT_EQ(found, QStringList{metadataFile()});
}

TEST_F(MainMetadataFile, EmptyArrayFileIsReplacedToo)
{
    // "kA==" decodes to the single byte 0x90, an empty MessagePack array. It is well formed but
    // holds no field, so it is handled like a damaged file, unlike the shorter one with 44
    // entries.
    writeBytes(metadataFile(), QByteArray("kA=="));
    const auto metadata = MainMetadata::initCurrentMainWithAccountID(QStringLiteral("acc1"));
    EXPECT_EQ(damagedCopies().size(), 1);
    EXPECT_EQ(decodeFile(metadataFile()).get().via.array.size, uint32_t(kFields));
}

TEST_F(MainMetadataFile, NoAccountNoObject)
{
    // A null account ID gives a null pointer, so callers have to test the result before using it.
    EXPECT_EQ(MainMetadata::initCurrentMainWithAccountID(QString()), nullptr);
}

TEST_F(MainMetadataFile, ClearSetsTheAccountDefaults)
{
    // clear takes the author from the account ID given to the constructor, so no file or opening
    // is involved.
    MainMetadata metadata(QStringLiteral("acc9"));
    metadata.setState(2);
    metadata.setUsers({QStringLiteral("x")});
    metadata.clear();
    EXPECT_EQ(metadata.CreationAuthor_ID(), QStringLiteral("acc9"));
    EXPECT_EQ(metadata.ModificationAuthor_ID(), QStringLiteral("acc9"));
    EXPECT_EQ(metadata.MinimumVersionRequired(), 1);
    EXPECT_EQ(metadata.State(), 0);
    EXPECT_TRUE(metadata.Users().isEmpty());
    // In memory the optional enumeration stays without a value, even though a file written from
    // the defaults shows "CLOUD" for it.
    EXPECT_FALSE(metadata.WebCopyLinkKind().has_value());
    // The creation date is set by clear itself, not later by a save.
    EXPECT_TRUE(metadata.CreationDate().isValid());
}

} // namespace
