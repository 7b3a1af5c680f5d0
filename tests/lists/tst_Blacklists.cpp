/*
 * Tests blacklists and the bounce list on files in a temporary home: CSV import and export, the
 * entry tables, the metadata with its counts, the locks on list IDs, and database files that were
 * lost. Data goes in through a repository or a CSV import and is read back, in places by a second
 * route such as the sqlite3 command line program or a plain read of the metadata file. Rows and
 * counts are stored apart, so several tests check that the two agree after a write, on load or
 * after a failure. The export checks need sqlite3 on the search path.
 */
#include "ListTestSupport.h"
#include "LostDatabaseFile.h"
#include "core/DateManager.h"
#include "core/Strings.h"
#include "core/UUIDShort.h"
#include "lists/BlacklistCSVImport.h"
#include "lists/BlacklistImport.h"
#include "lists/BlacklistManager.h"
#include "lists/BlacklistRepository.h"
#include "lists/CSVExport.h"
#include "storage/QVDatabase.h"
#include "storage/QVDatabaseQueue.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>

using namespace listtest;

namespace {

// Replaces the file as a whole, since QSaveFile renames its temporary file on commit; a test may
// thus write the same name again and again. The bytes go out unchanged, without line end
// conversion, so a case decides its own line breaks.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    ASSERT_TRUE(file.commit());
}

// The rows of a CSV file as sqlite3's own CSV reader reads them, each row's fields
// joined by "|".
QStringList readBySqliteCsv(const QString& path)
{
    // The arguments after the database name are run in order. The import creates table t with the
    // first record as column names, so the header is missing from the returned rows. The path
    // stands unquoted in the import command and must not hold spaces.
    QProcess sqlite;
    sqlite.start(QStringLiteral("sqlite3"), {QStringLiteral(":memory:"), QStringLiteral(".import --csv %1 t").arg(path),
                                             QStringLiteral(".mode list"), QStringLiteral("SELECT * FROM t;")});
    EXPECT_TRUE(sqlite.waitForFinished(30000));
    EXPECT_EQ(sqlite.exitCode(), 0) << sqlite.readAllStandardError().toStdString();
    // A row whose fields hold line breaks spans several output lines: read it raw.
    return QString::fromUtf8(sqlite.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

class BlacklistFixture : public ListFixture
{
protected:
    // Fits only while the account has no other blacklist, because it expects exactly one. With
    // none it returns null, and the expectation does not stop the test, so callers that go on to
    // use the pointer should check it.
    std::shared_ptr<BlacklistMetadata> defaultBlacklist()
    {
        const auto all = BlacklistManager::getAllBlacklistMetadataForAccountID(kAccount);
        EXPECT_EQ(all.size(), 1);
        return all.value(0);
    }
    QString file(const QString& name) const { return m_home.path() + u'/' + name; }
};

TEST_F(BlacklistFixture, AFreshAccountHasItsDefaultBlacklistOnDisk)
{
    const auto first = defaultBlacklist();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->getID(), UUIDShort::defaultUUIDShortString());
    EXPECT_EQ(first->DisplayName(), Strings::text(QStringLiteral("Blacklist_Default_Name")));
    EXPECT_TRUE(QFileInfo::exists(first->path() + QStringLiteral("/.metadata")));
    const auto again = defaultBlacklist();
    ASSERT_TRUE(again);
    // The same API_ID means the second call read the stored list back and did not make another
    // default one.
    EXPECT_EQ(again->API_ID(), first->API_ID());
    EXPECT_TRUE(BlacklistManager::isOneBlacklistForAccountID(kAccount));

    auto other = BlacklistMetadata::createWithAccountID(kAccount, QStringLiteral("Partners"));
    ASSERT_TRUE(other);
    EXPECT_EQ(BlacklistManager::getAllBlacklistMetadataForAccountID(kAccount).size(), 2);
    const QVariantMap items = BlacklistManager::itemsForPath(other->path(), kAccount);
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.first().toMap().value(QStringLiteral("Type")).toInt(), 5);

    // Locked twice on purpose: deletion has to clear the lock entirely, where a single step back
    // in a nested lock would leave the ID locked.
    BlacklistManager::lockBlacklistMetadataID(other->getID());
    BlacklistManager::lockBlacklistMetadataID(other->getID());
    EXPECT_TRUE(BlacklistManager::deleteBlacklist(*other, kAccount));
    EXPECT_FALSE(BlacklistManager::islockBlacklistMetadataID(other->getID()));
    EXPECT_FALSE(QFileInfo::exists(other->path()));
    EXPECT_EQ(QDir(FileSystem::getDotCloudPath(kAccount)).entryList(QDir::Files).size(), 1);

    // Count is the sum of both kinds, here 3 + 5 = 8.
    BlacklistMetadata counts(kAccount);
    counts.setComplaintsCount(3);
    counts.setUnsubscribersCount(5);
    EXPECT_EQ(counts.Count(), 8);
}

TEST_F(BlacklistFixture, ImportSoftDeleteAndReviveKeepCountsInStep)
{
    const auto blacklist = defaultBlacklist();
    QByteArray csv = "Name,E-mail,City\n";
    // A thousand records with a blank line after every hundredth one, starting with the first.
    // Neither these ten blank lines nor the header may be counted as entries.
    for (int i = 0; i < 1000; ++i) {
        csv += QStringLiteral("Person %1,User%1@Example.com,Paris\n").arg(i).toUtf8();
        if (i % 100 == 0)
            csv += "\n";
    }
    writeFile(file(QStringLiteral("in.csv")), csv);
    EntryTable::MergeCounts counts;
    Error error;
    ASSERT_TRUE(BlacklistImport::importFileIntoBlacklist(file(QStringLiteral("in.csv")), blacklist->getID(), kAccount,
                                                         BlacklistImport::Target::Unsubscribers, {}, &counts, &error))
        << error.description().toStdString();
    EXPECT_EQ(counts.added, 1000);
    // The import locks the list while it works, and has to release it by the time it returns.
    EXPECT_FALSE(BlacklistManager::islockBlacklistMetadataID(blacklist->getID()));

    BlacklistRepository repository(blacklist->getID(), kAccount);
    EXPECT_EQ(repository.countUnsubscribers(), 1000);
    EXPECT_EQ(BlacklistManager::getBlacklistMetadataWithID(blacklist->getID(), kAccount)->UnsubscribersCount(), 1000);
    EXPECT_TRUE(repository.allUnsubscriberEmails()->contains(QStringLiteral("user7@example.com")));

    auto rows = repository.allUnsubscribers();
    BlacklistRepository::Unsubscribers deleted;
    // Soft deletion: the rows are written back with Deleted set and keep their ID, so they replace
    // themselves. That leaves 990 live and 10 deleted.
    for (int i = 0; i < 10; ++i) {
        rows.at(i)->setObject(true, QStringLiteral("Deleted"));
        deleted.append(rows.at(i));
    }
    ASSERT_TRUE(repository.insertOrReplaceUnsubscribers(deleted));
    const QString revivedAddress = deleted.first()->email();
    // A lookup by address also finds deleted rows, whereas allUnsubscriberEmails lists the live
    // ones only; the import needs the former to revive a row.
    const auto found = repository.unsubscriberWithEmailAddress(EmailAddress(revivedAddress));
    ASSERT_TRUE(found);
    EXPECT_TRUE(found->isDeleted());
    EXPECT_FALSE(repository.allUnsubscriberEmails()->contains(revivedAddress));
    // Looked up all at once, each address finds what it finds alone, in the order given.
    const QList<EmailAddress> addresses{EmailAddress(revivedAddress),
                                        EmailAddress(QStringLiteral("nobody@example.com")),
                                        EmailAddress(QStringLiteral("not an address")),
                                        EmailAddress(rows.at(50)->email()), EmailAddress(revivedAddress)};
    const auto together = repository.unsubscribersWithEmailAddresses(addresses);
    // One result per address asked for, with null for those not found, so positions in both lists
    // match even when an address is given twice.
    ASSERT_EQ(together.size(), addresses.size());
    for (qsizetype i = 0; i < addresses.size(); ++i) {
        SCOPED_TRACE(i);
        const auto alone = repository.unsubscriberWithEmailAddress(addresses.at(i));
        // Compared as bool first, because both pointers may be null and the two lookups return
        // separate objects; the ID then shows that they found the same row.
        ASSERT_EQ(bool(together.at(i)), bool(alone));
        if (alone) {
            EXPECT_EQ(together.at(i)->objectForKeyedSubscript(QStringLiteral("ID")),
                      alone->objectForKeyedSubscript(QStringLiteral("ID")));
        }
    }
    // Positions 0 and 4 are the same deleted address and 3 is row 50, which was not among the ten
    // deleted.
    EXPECT_TRUE(together.at(0) && together.at(3) && together.at(4));
    EXPECT_FALSE(together.at(1) || together.at(2));

    // A new write of one deleted address revives its row; a repeated live one is left.
    writeFile(file(QStringLiteral("again.csv")), (revivedAddress.toUpper() + u'\n' + rows.at(50)->email()).toUtf8());
    ASSERT_TRUE(BlacklistImport::importFileIntoBlacklist(file(QStringLiteral("again.csv")), blacklist->getID(),
                                                         kAccount, BlacklistImport::Target::Unsubscribers, {}, &counts,
                                                         &error));
    // The address came in capitals and still matched its deleted row. The counts object is the one
    // from the first import, so 1 also shows that the figures belong to this run.
    EXPECT_EQ(counts.revived, 1);
    EXPECT_EQ(counts.alreadyLive, 1);
    // 990 live rows plus the revived one make 991, and the deleted ones fall from 10 to 9.
    EXPECT_EQ(repository.countUnsubscribers(), 991);
    EXPECT_EQ(repository.allDeletedUnsubscribers().size(), 9);
    // The ID from before the import proves that the old row was revived in place and no second row
    // was inserted for the address.
    EXPECT_EQ(repository.unsubscriberWithEmailAddress(EmailAddress(revivedAddress))
                  ->objectForKeyedSubscript(QStringLiteral("ID")),
              found->objectForKeyedSubscript(QStringLiteral("ID")));
    const auto stored = BlacklistManager::getBlacklistMetadataWithID(blacklist->getID(), kAccount);
    EXPECT_EQ(stored->UnsubscribersCount(), 991);
    EXPECT_EQ(stored->ComplaintsCount(), 0);
}

TEST_F(BlacklistFixture, ExportReadsBackWithARealCsvReaderAndReimportsTheSameAddresses)
{
    const auto blacklist = defaultBlacklist();
    BlacklistRepository repository(blacklist->getID(), kAccount);
    // Each name tests one trait of CSV: the separator inside a field, quotes, a line break, and
    // text that a spreadsheet would run as a formula. The last one needs no treatment.
    const QStringList names{QStringLiteral("Spring, sale"), QStringLiteral("The \"big\" one"),
                            QStringLiteral("Two\nlines"), QStringLiteral("=HYPERLINK(\"http://x\")"),
                            QStringLiteral("plain")};
    BlacklistRepository::Unsubscribers entries;
    for (qsizetype i = 0; i < names.size(); ++i) {
        auto entry = std::make_shared<BlacklistUnsubscriberEntity>();
        entry->setObject(QStringLiteral("u%1").arg(i), QStringLiteral("LocalPart"));
        entry->setObject(QStringLiteral("x.fr"), QStringLiteral("Domain"));
        entry->setObject(names.at(i), QStringLiteral("LastCampaignName"));
        entries.append(entry);
    }
    // A bare domain is kept in LocalPart. The capital shows that it is exported in lower case.
    auto domainOnly = std::make_shared<BlacklistUnsubscriberEntity>();
    domainOnly->setObject(QStringLiteral("Spam.example"), QStringLiteral("LocalPart"));
    domainOnly->setObject(QStringLiteral(""), QStringLiteral("Domain"));
    entries.append(domainOnly);
    // Valid addresses that start as a formula or as its guard: they come back unchanged.
    for (const char* local : {"'=x", "=y", "''z"}) {
        auto guarded = std::make_shared<BlacklistUnsubscriberEntity>();
        guarded->setObject(QString::fromLatin1(local), QStringLiteral("LocalPart"));
        guarded->setObject(QStringLiteral("example.com"), QStringLiteral("Domain"));
        entries.append(guarded);
    }
    ASSERT_TRUE(repository.insertOrReplaceUnsubscribers(entries));

    const QString out = file(QStringLiteral("out.csv"));
    const auto stored = repository.allUnsubscribers();
    ASSERT_TRUE(CSVExport::exportBlacklist(entriesAsBase(stored), QStringLiteral(","), out, QStringLiteral("Default"),
                                           false, {}));
    QFile written(out);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    // No line feed after the last record, so a reader does not meet an empty one at the end.
    EXPECT_FALSE(bytes.endsWith('\n'));
    EXPECT_TRUE(bytes.startsWith(Strings::text(QStringLiteral("UcBlacklistEntries_EmailOrDomain")).toUtf8()));

    // Joined again with line feeds because the reader helper splits at them; otherwise the name
    // that holds a line break could not be found in one piece.
    const QString all = readBySqliteCsv(out).join(u'\n');
    // Only the first three names come back as they were; the fourth gets a guard in front and is
    // checked by itself.
    for (const QString& name : names.mid(0, 3))
        EXPECT_TRUE(all.contains(name)) << name.toStdString();
    // The formula cell is guarded, not run.
    EXPECT_TRUE(all.contains(QStringLiteral("'=HYPERLINK(\"http://x\")")));
    EXPECT_TRUE(all.contains(QStringLiteral("spam.example|")));

    BlacklistCSVImport reader;
    // The order matters: the separator is worked out from the source file, and the address column
    // can be found only once records can be split into fields.
    reader.setSourceFile(out);
    reader.configSeparator();
    reader.findEmailColumn();
    EXPECT_EQ(reader.indexColumnEmail(), 0);
    QStringList texts;
    ASSERT_TRUE(reader.importEmailsInArray(texts));
    // Sorted on both sides, as the order of the export is not what is tested. value() throws if
    // the addresses could not be read, which fails the test.
    QStringList expected = repository.allUnsubscriberEmails().value();
    expected.sort();
    texts.sort();
    EXPECT_EQ(texts, expected);
    // This address begins with the guard character itself. Export adds a guard and import must
    // take off exactly that one, or the address would lose its own quote.
    EXPECT_TRUE(texts.contains(QStringLiteral("'=x@example.com")));

    // A file that cannot be written answers false and leaves nothing.
    EXPECT_FALSE(CSVExport::exportBlacklist({}, QStringLiteral(","), m_home.path() + QStringLiteral("/no/dir/x.csv"),
                                            QStringLiteral("Default"), true, {}));
}

TEST_F(BlacklistFixture, BouncesShowTheirKindCaptionsAndStoredDatesReadAsUtc)
{
    struct Kind
    {
        // A QVariant rather than an int, so that a kind that was never set can be tried too.
        QVariant kind;
        QString caption;
    };
    const Kind kinds[] = {{2, Strings::text(QStringLiteral("BounceKindEnum_BAD_MAILBOX"))},
                          {18, Strings::text(QStringLiteral("BounceKindEnum_MESSAGE_EXPIRED"))},
                          {20, QString()},
                          {0, QStringLiteral("")},
                          {25, QStringLiteral("")},
                          {-3, QStringLiteral("")},
                          {QVariant(), QStringLiteral("")}};
    for (const Kind& entry : kinds) {
        BounceListBounceEntity bounce;
        bounce.setObject(entry.kind, QStringLiteral("Kind"));
        EXPECT_EQ(bounce.getKind(), entry.caption) << entry.kind.toString().toStdString();
        // QString equality does not tell null from empty, so this is compared apart. In the table
        // only kind 20 expects a null caption.
        EXPECT_EQ(bounce.getKind().isNull(), entry.caption.isNull());
    }

    BounceListMetadata metadata(kAccount);
    EXPECT_EQ(metadata.MinimumVersionRequired(), 1);
    // Nothing but the constructor has run on this metadata, so building the object is enough to
    // have its file on disk.
    EXPECT_TRUE(
        QFileInfo::exists(FileSystem::pathForKind(DataKind::BounceList, kAccount) + QStringLiteral("/.metadata")));
    BounceListRepository repository(kAccount);
    EXPECT_EQ(repository.countBounces(), 0);
    auto bounce = std::make_shared<BounceListBounceEntity>();
    bounce->setObject(QStringLiteral("jean"), QStringLiteral("LocalPart"));
    bounce->setObject(QStringLiteral("x.fr"), QStringLiteral("Domain"));
    bounce->setObject(4, QStringLiteral("Kind"));
    // Given as text with microseconds, which QDateTime does not hold: the expected value below
    // stops at 123 milliseconds.
    bounce->setObject(QStringLiteral("2024-01-02 03:04:05.123456Z"), QStringLiteral("CreationDate"));
    ASSERT_TRUE(repository.insertOrReplaceBounces({bounce}));
    const auto read = repository.allBounces();
    ASSERT_EQ(read.size(), 1);
    // Compared as export text, so the check covers both reading the stored value and taking it as
    // UTC.
    EXPECT_EQ(CSVExport::dateText(read.first()->objectForKeyedSubscript(QStringLiteral("CreationDate")), nullptr),
              CSVExport::dateText(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5, 123), Qt::UTC), nullptr));
    EXPECT_EQ(CSVExport::dateText(QStringLiteral("2024-01-02 03:04:05.123Z"), nullptr),
              CSVExport::dateText(QStringLiteral("2024-01-02 03:04:05.123456Z"), nullptr));
    // Guards the comparison above, which two empty texts from failed parsing would also satisfy.
    EXPECT_FALSE(CSVExport::dateText(QStringLiteral("2024-01-02 03:04:05.123Z"), nullptr).isEmpty());
    // Dates are written in the user's time zone: late on the 2nd in UTC is the 3rd in Tokyo.
    const DateManager tokyo(QStringLiteral("Asia/Tokyo"));
    // Tokyo is nine hours ahead of UTC all year, so 23:30 on the 2nd becomes 08:30 on the 3rd.
    const QDateTime late(QDate(2024, 1, 2), QTime(23, 30), Qt::UTC);
    EXPECT_NE(CSVExport::dateText(late, &tokyo), CSVExport::dateText(late, nullptr));
    // Adding nine hours and formatting without a DateManager gives the same text, which also shows
    // that a null DateManager means UTC.
    EXPECT_EQ(CSVExport::dateText(late, &tokyo), CSVExport::dateText(late.addSecs(9 * 3600), nullptr));
    EXPECT_TRUE(repository.bounceDeletedForLocalPart(QStringLiteral("jean"), QStringLiteral("x.fr")));

    const QString out = file(QStringLiteral("bounces.csv"));
    ASSERT_TRUE(CSVExport::exportBouncelist(read, QStringLiteral(","), out, {}));
    const QStringList rows = readBySqliteCsv(out);
    // The header became the column names in the reader, so the single bounce is the single row.
    ASSERT_EQ(rows.size(), 1);
    // Kind 4 is written as its caption, in the first column, with the address after it.
    EXPECT_TRUE(rows.first().startsWith(Strings::text(QStringLiteral("BounceKindEnum_BAD_DOMAIN")) + u'|' +
                                        QStringLiteral("jean@x.fr|")));
}

// A write of several entries is one unit. The first two complaints here could be stored, but they
// must not stay when the third fails.
TEST_F(BlacklistFixture, AFailingWriteLeavesTheTableAsItWas)
{
    const auto blacklist = defaultBlacklist();
    BlacklistRepository repository(blacklist->getID(), kAccount);
    BlacklistRepository::Complaints complaints;
    for (int i = 0; i < 3; ++i) {
        auto entry = std::make_shared<BlacklistComplaintEntity>();
        entry->setObject(QStringLiteral("c%1").arg(i), QStringLiteral("LocalPart"));
        entry->setObject(QStringLiteral("x.fr"), QStringLiteral("Domain"));
        complaints.append(entry);
    }
    // Takes the key out of the entry altogether, which makes this entry impossible to write; the
    // two before it are complete.
    complaints.last()->dictionary().remove(QStringLiteral("FeedbackDate"));
    Error error;
    EXPECT_FALSE(repository.insertOrReplaceComplaints(
        complaints, [](BlacklistEntry&) { return true; }, &error));
    EXPECT_TRUE(error);
    EXPECT_EQ(repository.countComplaints(), 0);
    // The callback decides entry by entry whether to write. Answering false leaves out even the
    // broken entry, so the call succeeds although nothing is stored.
    EXPECT_TRUE(repository.insertOrReplaceComplaints(
        complaints, [](BlacklistEntry&) { return false; }, &error));
    EXPECT_EQ(repository.countComplaints(), 0);
    EXPECT_FALSE(repository.complaintWithEmailAddress(EmailAddress(QStringLiteral("c0@localhost"))));
    // Deleting entries without identifier does nothing and fails nothing.
    auto anonymous = std::make_shared<BlacklistComplaintEntity>(QVariantMap{});
    EXPECT_TRUE(repository.deleteComplaints({anonymous}));

    // An import from an unreadable file writes nothing.
    EXPECT_FALSE(BlacklistImport::importFileIntoBlacklist(file(QStringLiteral("missing.csv")), blacklist->getID(),
                                                          kAccount, BlacklistImport::Target::Complaints, {}, nullptr,
                                                          &error));
    EXPECT_EQ(repository.countComplaints(), 0);
}

TEST_F(BlacklistFixture, TheAddressColumnIsFoundByHeaderOrByItsValues)
{
    struct Case
    {
        const char* name;
        QByteArray content;
        int column;
        bool header;
    };
    // The first 51 records are the line a;b and the fifty with the address in column 0. The ten
    // with the address in column 1 come after them.
    QByteArray late = "a;b\n";
    for (int i = 0; i < 60; ++i)
        late += i < 50 ? "x@y.fr;nope\n" : "nope;x@y.fr\n";
    // Header words go first: one alone is trusted even over a value that is no address, several
    // are ranked by the valid addresses below them, and the leftmost wins a tie. Without such a
    // word the values decide, and -1 means that no column was found.
    const Case cases[] = {
        {"one header word decides alone", "Name,Mail\nJean,not an address\n", 1, true},
        {"two header words: more valid wins", "email;E-Mail\nx;a@b.fr\nx;c@d.fr\n", 1, true},
        {"equal scores: leftmost", "email,mail\na@b.fr,c@d.fr\n", 0, true},
        {"no header: by values", "jean,jean@x.fr\nmarie,marie@x.fr\n", 1, false},
        {"only the first 51 records count", late, 0, false},
        {"no address anywhere", "a,b\nc,d\n", -1, false},
    };
    for (const Case& entry : cases) {
        const QString path = file(QStringLiteral("find.csv"));
        writeFile(path, entry.content);
        // A new reader for each case, so that separator, column and header flag found for one file
        // do not carry over to the next.
        BlacklistCSVImport reader;
        reader.setSourceFile(path);
        // Needed before the search, since the cases are separated by commas in some files and
        // semicolons in others.
        reader.configSeparator();
        reader.findEmailColumn();
        EXPECT_EQ(reader.indexColumnEmail(), entry.column) << entry.name;
        EXPECT_EQ(reader.isHeader(), entry.header) << entry.name;
    }
    const QString path = file(QStringLiteral("short.csv"));
    // A record with one field, a blank line and an address between spaces. The first and last are
    // passed on as they are, spaces included, and only the blank line is dropped.
    writeFile(path, "a@b.fr,x\nshort\n\n c@d.fr ,y\n");
    BlacklistCSVImport reader;
    reader.setSourceFile(path);
    reader.configSeparator();
    // Chosen by hand instead of searched for, so no header is detected and the first record counts
    // as data.
    reader.setIndexColumnEmail(0);
    QStringList texts;
    ASSERT_TRUE(reader.importEmailsInArray(texts));
    EXPECT_EQ(texts, (QStringList{QStringLiteral("a@b.fr"), QStringLiteral("short"), QStringLiteral(" c@d.fr ")}));
}

} // namespace

namespace {

// Counts left behind by a run stopped between the entries and the metadata are taken
// again from the database when the blacklist is loaded.
TEST_F(BlacklistFixture, MetadataCountsFollowTheDatabaseOnLoad)
{
    const auto blacklist = defaultBlacklist();
    ASSERT_TRUE(blacklist);
    BlacklistRepository repository(blacklist->getID(), kAccount);
    BlacklistRepository::Unsubscribers entries;
    for (int i = 0; i < 3; ++i) {
        auto entry = std::make_shared<BlacklistUnsubscriberEntity>();
        entry->setObject(QStringLiteral("u%1").arg(i), QStringLiteral("LocalPart"));
        entry->setObject(QStringLiteral("x.fr"), QStringLiteral("Domain"));
        entries.append(entry);
    }
    ASSERT_TRUE(repository.insertOrReplaceUnsubscribers(entries));
    // Both counts are wrong in different directions, 1 for three stored rows and 7 for none, so
    // the load must be able to raise one and lower the other.
    blacklist->setUnsubscribersCount(1);
    blacklist->setComplaintsCount(7);
    ASSERT_TRUE(blacklist->saveToMetadata());

    const auto loaded = BlacklistManager::getBlacklistMetadataWithID(blacklist->getID(), kAccount);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->UnsubscribersCount(), 3);
    EXPECT_EQ(loaded->ComplaintsCount(), 0);
    // Stored too: a plain read of the file agrees.
    const auto again =
        BlacklistMetadata::withPath(loaded->path() + u'/' + BaseMetadataObject::metadataFileName(), kAccount);
    ASSERT_TRUE(again);
    // Read by path and not through the manager, so the value comes from the file and shows that
    // the correction was written back.
    EXPECT_EQ(again->UnsubscribersCount(), 3);
}

// The same for the bounce list, except while an import holds it (it stores the count
// itself at its end).
TEST_F(BlacklistFixture, BounceListCountFollowsTheDatabaseOnLoad)
{
    BounceListRepository repository(kAccount);
    BounceListRepository::Bounces entries;
    for (int i = 0; i < 3; ++i) {
        auto entry = std::make_shared<BounceListBounceEntity>();
        entry->setObject(QStringLiteral("b%1").arg(i), QStringLiteral("LocalPart"));
        entry->setObject(QStringLiteral("x.fr"), QStringLiteral("Domain"));
        entry->setObject(2, QStringLiteral("Kind"));
        entries.append(entry);
    }
    ASSERT_TRUE(repository.insertOrReplaceBounces(entries));
    {
        // The scope ends this object before the manager is asked, so the wrong count is found on
        // disk and nowhere else.
        BounceListMetadata stale(kAccount);
        stale.setCount(7);
        ASSERT_TRUE(stale.saveToMetadata());
    }

    // Plays the part of a running import. While the ID is locked the load must leave the stored 7
    // alone, because the import will write its own count.
    BlacklistManager::lockBlacklistMetadataID(QStringLiteral(""));
    EXPECT_EQ(BlacklistManager::getBounceListMetadata(kAccount)->Count(), 7);
    // Released before the next check: the recount to 3 takes place only on an unlocked list.
    BlacklistManager::unlockBlacklistMetadataID(QStringLiteral(""));

    EXPECT_EQ(BlacklistManager::getBounceListMetadata(kAccount)->Count(), 3);
    // Stored too: a plain read of the file agrees.
    EXPECT_EQ(BounceListMetadata(kAccount).Count(), 3);
}

// A blacklist or bounce list whose metadata counts entries and whose file is gone, empty
// or without its tables lost them: it is not read as an empty list, the file is not made
// again, and the stored counts stay. One that counts nothing is made as before.
TEST_F(BlacklistFixture, ALostFileOfEntriesIsNeverReadAsAnEmptyList)
{
    using lostdatabasefile::Loss;
    // Each kind of loss is tried on both kinds of list, six rounds in all, because the two have
    // separate repositories and metadata.
    for (const Loss loss : {Loss::Removed, Loss::Emptied, Loss::TablesDropped}) {
        for (const bool bounceList : {false, true}) {
            SCOPED_TRACE(std::string(lostdatabasefile::name(loss)) + (bounceList ? ", bounce list" : ", blacklist"));
            // A home for this round alone, gone at its end, so neither the bounce list nor a
            // ruined file is left for the next round.
            TemporaryHome home;
            const auto blacklist = BlacklistMetadata::createWithAccountID(kAccount, QStringLiteral("Left"));
            ASSERT_TRUE(blacklist);
            // Feeds two addresses to the merge. A false answer from take stops it, as && then does
            // not offer the second address.
            const auto addresses = [](const EntryTable::TextConsumer& take) {
                return take(QStringLiteral("a@x.fr")) && take(QStringLiteral("b@x.fr"));
            };
            QString path;
            {
                // The stores live in their branches and are closed before the file is lost; only
                // the path is carried out.
                if (bounceList) {
                    BounceListRepository store(kAccount);
                    ASSERT_TRUE(store.mergeBounceAddresses(addresses, nullptr, nullptr));
                    BounceListMetadata metadata(kAccount);
                    // Stores a count of 2. This is what later tells a lost file from one that was
                    // never made, so the merge alone would not be enough.
                    ASSERT_TRUE(BlacklistImport::storeCounts(metadata, store, kAccount));
                    path = store.databasePath();
                } else {
                    BlacklistRepository store(blacklist->getID(), kAccount);
                    ASSERT_TRUE(store.mergeUnsubscriberAddresses(addresses, nullptr, nullptr));
                    ASSERT_TRUE(BlacklistImport::storeCounts(*blacklist, store, kAccount));
                    path = store.databasePath();
                }
            }
            ASSERT_TRUE(lostdatabasefile::lose(path, loss));

            // Declared outside the branches, so that the checks common to both lists can follow
            // after each store has been closed.
            std::optional<QStringList> read;
            Error openError;
            if (bounceList) {
                BounceListRepository store(kAccount);
                read = store.allBounceEmails();
                openError = store.openError();
                // -1 stands for a count that could not be made. A 0 would be indistinguishable
                // from an empty list.
                EXPECT_EQ(store.countBounces(), -1);
            } else {
                BlacklistRepository store(blacklist->getID(), kAccount);
                read = store.allUnsubscriberEmails();
                openError = store.openError();
                EXPECT_EQ(store.countUnsubscribers(), -1);
            }
            // No value at all, as opposed to an empty list, which a caller could mistake for
            // having no blocked addresses.
            EXPECT_FALSE(read.has_value());
            EXPECT_EQ(openError.domain, QVDatabaseQueue::storedContentErrorDomain());
            // Opening the store must not create the removed file again. In the other two cases the
            // file itself is still there, without its content.
            EXPECT_EQ(QFileInfo::exists(path), loss != Loss::Removed);
            // The counts are read again from the database on load: they stay as stored.
            if (bounceList) {
                // Loading normally takes the count from the database; here that fails, and the
                // failure must not overwrite the stored 2.
                EXPECT_EQ(BlacklistManager::getBounceListMetadata(kAccount)->Count(), 2);
            } else {
                const auto loaded = BlacklistManager::getBlacklistMetadataWithID(blacklist->getID(), kAccount);
                ASSERT_TRUE(loaded);
                EXPECT_EQ(loaded->UnsubscribersCount(), 2);
            }
        }
    }

    // Nothing counted: a blacklist whose file is not there yet is made, empty.
    TemporaryHome home;
    // The counterpart in a new home: with a count of 0 in the metadata, a missing file is the
    // normal state of a new list and opening it creates the database.
    const auto fresh = BlacklistMetadata::createWithAccountID(kAccount, QStringLiteral("New"));
    ASSERT_TRUE(fresh);
    BlacklistRepository store(fresh->getID(), kAccount);
    EXPECT_FALSE(store.openError());
    // The optional equals an empty list only if it holds one, so this also checks that the read
    // succeeded.
    EXPECT_EQ(store.allUnsubscriberEmails(), QStringList());
}

} // namespace
