/*
 * Checks that the metadata file of a campaign and its database stay in step when a save stops part
 * way. A save writes the new metadata to a journal file named after its save number while its
 * transaction is open, and moves it into place after the commit. The database keeps the number of
 * the last committed save in user_version. Settling a folder compares the two numbers to decide
 * whether a leftover journal is completed or dropped.
 */
#include "CampaignTestSupport.h"
#include "campaigns/CampaignRepository.h"
#include "campaigns/CampaignSaveJournal.h"
#include "core/AtomicFile.h"
#include "storage/QVDatabase.h"
#include "storage/QVDatabaseQueue.h"
#include "storage/QVResultSet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace campaigntest;

namespace {

// A file that cannot be opened gives a marker text, so a missing file is not mistaken for an empty
// one.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

class CampaignSaveJournals : public CampaignFixture
{
protected:
    void SetUp() override
    {
        m_repository = CampaignRepository::withPath(m_folder.path(), kAccount);
        ASSERT_TRUE(m_repository->databaseQueue()) << m_repository->openError().description().toStdString();
        // The metadata starts as "old" and journals carry "new", so its content tells whether a
        // journal was put in place.
        ASSERT_TRUE(AtomicFile::write(metadata(), "old"));
    }

    QString metadata() const { return m_folder.filePath(QStringLiteral(".metadata")); }
    QString journal(qint64 number) const
    {
        return m_folder.filePath(CampaignSaveJournal::journalPrefix() + QString::number(number));
    }
    // The names start with a dot, so QDir::Hidden is needed to see them on Unix. The pattern also
    // matches temporary files of a journal, which the tests rely on.
    QStringList journals() const
    {
        return QDir(m_folder.path())
            .entryList({CampaignSaveJournal::journalPrefix() + u'*'}, QDir::Files | QDir::Hidden);
    }
    void setSaveNumber(qint64 number)
    {
        m_repository->databaseQueue()->inDatabase([&](QVDatabase& db) {
            ASSERT_TRUE(db.executeUpdate(QStringLiteral("PRAGMA user_version = %1").arg(number)));
        });
    }
    qint64 saveNumber()
    {
        // -1 stays if no row is read, which cannot be confused with the 0 of a new database.
        qint64 number = -1;
        m_repository->databaseQueue()->inDatabase([&](QVDatabase& db) {
            QVResultSet rows = db.executeQuery(QStringLiteral("PRAGMA user_version"));
            if (rows.next())
                number = rows.longLongIntForColumnIndex(0);
        });
        return number;
    }

    // Declared before the repository, so it is destroyed after it: the database is closed before
    // its folder is removed.
    QTemporaryDir m_folder;
    std::unique_ptr<CampaignRepository> m_repository;
};

} // namespace

// What a save that stopped left: the journal is put in place when the database holds
// its number, dropped when it does not; a temporary file of a journal is no journal.
TEST_F(CampaignSaveJournals, ALeftJournalIsCompletedOnlyWhenItsRowsWereCommitted)
{
    // Only equal numbers complete the journal. 6 against 7 means that the transaction never
    // committed; 9 against 7 means that newer metadata may already be in place, which the old
    // journal must not overwrite. A new database has number 0, so the first save uses 1.
    const struct
    {
        const char* what;
        qint64 committed;
        qint64 journal;
        const char* metadata;
    } cases[] = {
        {"the rows committed", 7, 7, "new"},
        {"the rows not committed", 6, 7, "old"},
        {"a later save committed", 9, 7, "old"},
        {"the first save of a campaign", 0, 1, "old"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.what);
        ASSERT_TRUE(AtomicFile::write(metadata(), "old"));
        setSaveNumber(entry.committed);
        ASSERT_TRUE(AtomicFile::write(journal(entry.journal), "new"));
        const QString temporary = journal(entry.journal) + QStringLiteral(".tvtmp-1-abcdef");
        ASSERT_TRUE(AtomicFile::write(temporary, "half"));

        CampaignSaveJournal::settle(m_folder.path());
        EXPECT_EQ(contentOf(metadata()), QByteArray(entry.metadata));
        // The journal itself is gone in all four cases, moved or deleted; only the temporary file
        // remains, and it has to be removed before the next pass.
        EXPECT_EQ(journals(), QStringList{QFileInfo(temporary).fileName()});
        ASSERT_TRUE(QFile::remove(temporary));
    }
}

// A journal is left as it is while its save runs (it is locked), and when the database
// cannot tell whether its rows were committed.
TEST_F(CampaignSaveJournals, AJournalIsKeptWhileNothingCanBeDecided)
{
    setSaveNumber(3);
    {
        CampaignSaveJournal running(m_folder.path());
        Error error;
        ASSERT_TRUE(m_repository->inOneTransaction(
            [&] {
                // The journal takes the number after the stored one, here 4 after 3. It is written
                // inside the transaction, so that number and rows are committed together.
                if (!running.write(*m_repository, "new", &error))
                    return false;
                // Seen from outside the transaction, save 4 is not committed yet.
                CampaignSaveJournal::settle(m_folder.path());
                // By the numbers alone, 4 against 3, the journal would be dropped as not
                // committed; the lock of the running save prevents that.
                EXPECT_EQ(journals(), QStringList{QStringLiteral(".metadata.saving-4")});
                return true;
            },
            &error))
            << error.description().toStdString();
        // The commit alone does not touch the metadata. If the program stops at this point, the
        // journal has the number of the database and can still be completed later.
        EXPECT_EQ(contentOf(metadata()), QByteArray("old"));
        ASSERT_TRUE(running.complete(&error)) << error.description().toStdString();
    }
    EXPECT_EQ(contentOf(metadata()), QByteArray("new"));
    EXPECT_EQ(saveNumber(), 4);
    EXPECT_TRUE(journals().isEmpty());

    // Without its database, a journal decides nothing.
    m_repository.reset();
    // SQLite may keep recent changes in the two side files, so they are removed along with the
    // database. The repository is closed first.
    for (const char* suffix : {"", "-wal", "-shm"})
        QFile::remove(m_folder.filePath(QStringLiteral("Campaign.db") + QLatin1String(suffix)));
    ASSERT_TRUE(AtomicFile::write(journal(5), "newer"));
    CampaignSaveJournal::settle(m_folder.path());
    EXPECT_EQ(contentOf(metadata()), QByteArray("new"));
    EXPECT_EQ(journals(), QStringList{QStringLiteral(".metadata.saving-5")});
    // Settling must not create a database either. A new one would have number 0, and journal 5
    // would then look like a save that was never committed.
    EXPECT_FALSE(QFile::exists(m_folder.filePath(QStringLiteral("Campaign.db"))));
}

// A save undone (its transaction rolled back, or its journal never completed) leaves
// the metadata and the number as they were, and no journal.
TEST_F(CampaignSaveJournals, AnUndoneSaveLeavesNothing)
{
    setSaveNumber(2);
    for (const bool destroyed : {false, true}) {
        SCOPED_TRACE(destroyed ? "dropped unfinished" : "discarded");
        // Held by pointer so that one pass can destroy the journal without calling discard().
        auto journal = std::make_unique<CampaignSaveJournal>(m_folder.path());
        Error error;
        // The block writes the journal and then returns false, which rolls the transaction back.
        // The rollback cannot remove a file, so the journal has to be cleaned up separately, by
        // discard() or by its destructor.
        EXPECT_FALSE(m_repository->inOneTransaction(
            [&] { return journal->write(*m_repository, "new", &error) && false; }, &error));
        if (destroyed)
            journal.reset();
        else
            journal->discard();
        // user_version is part of the database and goes back with the transaction, so the next
        // save uses number 3 again.
        EXPECT_EQ(saveNumber(), 2);
        EXPECT_EQ(contentOf(metadata()), QByteArray("old"));
        EXPECT_TRUE(journals().isEmpty()) << journals().join(u' ').toStdString();
    }
}
