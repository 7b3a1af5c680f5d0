/*
 * Exercises CampaignsScreenModel, the model behind the campaigns table, against an account rebuilt
 * for each test. A typical test fills the account, creates the model and drives it by search,
 * period, sort, delete, duplicate or rename, then compares its rows with the account's index,
 * folders or metadata. Delete, duplicate and rename answer through a callback, so those tests wait
 * for the answer before checking results. CampaignsBoard supplies the change notices that show
 * which thread did the work, and it stores the chosen period between sessions.
 */
#include "CampaignsTestSupport.h"
#include "EventLoopWait.h"

#include "campaigns/CampaignMetadata.h"
#include "session/CampaignsBoard.h"
#include "ui/home/CampaignsScreenModel.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <atomic>

using namespace campaignstest;

namespace {

// A row without a name becomes a visible placeholder instead of being skipped, so the list keeps
// one entry per row and a lost name shows up as a mismatch.
QStringList namesOf(const QList<CampaignRow>& rows)
{
    QStringList names;
    for (const CampaignRow& row : rows)
        names << row.name.value_or(QStringLiteral("<none>"));
    return names;
}

} // namespace

class tst_CampaignsTable : public QObject
{
    Q_OBJECT

private:
    // Qt Test runs init() and cleanup() around each test function and each data row, so every run
    // gets a new account object. A model made in a test is a local, gone before cleanup() drops
    // the account.
    std::unique_ptr<CampaignsAccount> m_account;

    std::unique_ptr<CampaignsScreenModel> model() { return std::make_unique<CampaignsScreenModel>(m_account->context); }

private slots:
    void init() { m_account = std::make_unique<CampaignsAccount>(); }
    void cleanup() { m_account.reset(); }

    // The search reads the name only, ignoring case; the end day counts to 23:59:59
    // and the start is included.
    void searchAndPeriodKeepTheirCampaigns_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<QStringList>("names");
        // Newest first, not the order of insertion: tab is dated 14 March, Abc the 12th, Last
        // minute the 10th and Other the 1st. An invalid QDateTime leaves that side of the period
        // open.
        QTest::newRow("everything") << QString() << QDateTime() << QDateTime()
                                    << QStringList{"tab", "Abc", "Last minute", "Other"};
        // "Abc" matches "ab" only when case is ignored. Other carries the text "about the lab"
        // outside its name and must stay out.
        QTest::newRow("name only, any case")
            << QStringLiteral("ab") << QDateTime() << QDateTime() << QStringList{"tab", "Abc"};
        QTest::newRow("nothing matches") << QStringLiteral("zz") << QDateTime() << QDateTime() << QStringList{};
        // The end is passed as 10 March at midnight, yet Last minute, dated 23:59 that day, is
        // kept. A plain comparison with the given time would drop it.
        QTest::newRow("end day whole") << QString() << QDateTime() << utc(2026, 3, 10, 0)
                                       << QStringList{"Last minute", "Other"};
        // Abc is dated exactly at the start, 09:00 on 12 March, so this row fails if the lower
        // bound becomes strict.
        QTest::newRow("start included") << QString() << utc(2026, 3, 12, 9) << QDateTime() << QStringList{"tab", "Abc"};
    }
    void searchAndPeriodKeepTheirCampaigns()
    {
        QFETCH(QString, search);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(QStringList, names);
        m_account->addCampaign(QStringLiteral("Abc"), utc(2026, 3, 12, 9));
        m_account->addCampaign(QStringLiteral("tab"), utc(2026, 3, 14));
        m_account->addCampaign(QStringLiteral("Other"), utc(2026, 3, 1), 0, QStringLiteral("about the lab"));
        m_account->addCampaign(QStringLiteral("Last minute"), utc(2026, 3, 10, 23, 59));
        const auto screen = model();
        screen->setSearch(search);
        screen->applyRange(start, end, 0);
        QCOMPARE(namesOf(screen->campaigns()), names);
        // hasAnyCampaign() does not follow the filters: in the "zz" row it stays true while
        // visibleTableIsEmpty() is true too. That keeps "no campaigns" distinct from "no matches".
        QVERIFY(screen->hasAnyCampaign());
        QCOMPARE(screen->visibleTableIsEmpty(), names.isEmpty());
    }

    void aHeaderClickSortsAndTheOrderStays()
    {
        m_account->addCampaign(QStringLiteral("beta"), utc(2026, 3, 1));
        m_account->addCampaign(QStringLiteral("Zed"), utc(2026, 3, 2));
        m_account->addCampaign(QStringLiteral("alpha"), utc(2026, 3, 3));
        const auto screen = model();
        // With no sort asked for, the newest campaign comes first.
        QCOMPARE(namesOf(screen->campaigns()), (QStringList{"alpha", "Zed", "beta"}));
        screen->sortBy(CampaignsListing::NameColumn, true);
        // Names compare by character code, so "Z" (0x5A) comes before "a" (0x61). An order that
        // ignored case would give alpha, beta, Zed.
        QCOMPARE(namesOf(screen->campaigns()), (QStringList{"Zed", "alpha", "beta"}));
        // Reloading must apply the chosen sort again; falling back to the date order would give
        // alpha, Zed, beta.
        screen->reload();
        QCOMPARE(namesOf(screen->campaigns()), (QStringList{"Zed", "alpha", "beta"}));
        // The actions column does not sort.
        screen->sortBy(CampaignsListing::CampaignActionsColumn, false);
        QCOMPARE(screen->campaignSort().column, int(CampaignsListing::NameColumn));
    }

    // A campaign made elsewhere (another thread) shows without a reload, the rows
    // rebuilt off the GUI thread.
    void theTableFollowsTheIndex()
    {
        m_account->addCampaign(QStringLiteral("First"), QDateTime::currentDateTimeUtc());
        const auto screen = model();
        QCOMPARE(screen->campaigns().size(), 1);
        // Atomic because the notice may write it on another thread while this one reads it. Locals
        // are destroyed in reverse order, so the value returned by watch() goes before the flag
        // its callback refers to.
        std::atomic<bool> offGui = false;
        const auto watch = CampaignsBoard::watch(*m_account->context, [&offGui](CampaignsBoard::Change change) {
            if (change == CampaignsBoard::Change::CampaignCreated)
                offGui = QThread::currentThread() != qApp->thread();
        });
        QThread* maker = QThread::create([this] { m_account->index()->createItem(); });
        maker->start();
        QVERIFY(waitUntil([&] { return screen->campaigns().size() == 2; }, 20000));
        // A QThread must have finished before it is deleted, hence the join. It comes after the
        // wait above, so this thread is not blocked while the table catches up.
        maker->wait();
        delete maker;
        QVERIFY(offGui);
    }

    void deletionRemovesTheFolderOffTheGuiThread()
    {
        const auto kept = m_account->addCampaign(QStringLiteral("Kept"), QDateTime::currentDateTimeUtc());
        const auto gone = m_account->addCampaign(QStringLiteral("Gone"), QDateTime::currentDateTimeUtc());
        const QString folder = FileSystem::pathForKind(DataKind::Campaigns, AccountID) + u'/' + gone->uid();
        // Checked before the removal too: with a wrong path, the later check that the folder is
        // gone would pass without proving anything.
        QVERIFY(QDir(folder).exists());
        const auto screen = model();
        std::atomic<bool> removedOffGui = false;
        const auto watch = CampaignsBoard::watch(*m_account->context, [&](CampaignsBoard::Change change) {
            if (change == CampaignsBoard::Change::CampaignRemoved)
                removedOffGui = QThread::currentThread() != qApp->thread();
        });
        // Three states: no value means not answered yet, an empty string means success, and other
        // text is the failure to show. The waits therefore test has_value(), not the text.
        std::optional<QString> answer;
        screen->removeCampaign(gone->uid(), [&answer](const QString& failure) { answer = failure; });
        QVERIFY(waitUntil([&] { return answer.has_value(); }, 20000));
        QVERIFY(answer->isEmpty());
        QVERIFY(removedOffGui);
        QVERIFY(!QDir(folder).exists());
        // No further wait here: the row must already be gone when the callback reports success.
        QCOMPARE(namesOf(screen->campaigns()), QStringList{"Kept"});

        // A campaign no longer there: an error to show, nothing else removed.
        answer.reset();
        // The reset before this call matters, since the first answer would otherwise end the next
        // wait at once.
        screen->removeCampaign(gone->uid(), [&answer](const QString& failure) { answer = failure; });
        QVERIFY(waitUntil([&] { return answer.has_value(); }, 20000));
        QVERIFY(!answer->isEmpty());
        QCOMPARE(m_account->index()->count(), 1u);
    }

    void duplicatesKeepOrDropTheRecipients_data()
    {
        QTest::addColumn<bool>("all");
        QTest::addColumn<qint64>("recipients");
        QTest::newRow("all parameters") << true << qint64(2);
        QTest::newRow("content only") << false << qint64(0);
    }
    void duplicatesKeepOrDropTheRecipients()
    {
        QFETCH(bool, all);
        QFETCH(qint64, recipients);
        // The source has two recipients, so a copy with all parameters must show 2 and a
        // content-only copy 0.
        const auto source =
            m_account->addCampaign(QStringLiteral("Source"), QDateTime::currentDateTimeUtc(), 2, {}, 2, true);
        const auto screen = model();
        std::optional<QString> answer;
        screen->duplicateCampaign(source->uid(), all, [&answer](const QString& failure) { answer = failure; });
        QVERIFY(waitUntil([&] { return answer.has_value(); }, 20000));
        QVERIFY2(answer->isEmpty(), qPrintable(*answer));
        QCOMPARE(m_account->index()->count(), 2u);
        // The callback gives only a failure text, not the new key. With the count just checked to
        // be 2, the one key that differs from the source is the copy.
        QString copy;
        for (const QString& key : m_account->index()->allKeys())
            if (key != source->uid())
                copy = key;
        const auto entry = std::dynamic_pointer_cast<CampaignIndexObject>(m_account->index()->objectForKey(copy));
        // The fallback of -1 keeps an unset value from passing as a real 0, both here and for the
        // count below.
        QCOMPARE(entry->state().value_or(-1), 0);
        QCOMPARE(entry->count().value_or(-1), recipients);
        // The count written in the index entry and the recipients found for the copy are checked
        // apart, so neither can drift from the other unnoticed.
        QCOMPARE(m_account->recipientsOf(copy), recipients);
        // The copy is listed through the index's notice.
        QVERIFY(waitUntil([&] { return screen->campaigns().size() == 2; }, 20000));
    }

    void failuresAreReportedForThePopin()
    {
        const auto screen = model();
        std::optional<QString> copied;
        screen->duplicateCampaign(QStringLiteral("missing"), true, [&](const QString& failure) { copied = failure; });
        std::optional<QString> renamed;
        screen->renameCampaign(QStringLiteral("missing"), QStringLiteral("New"),
                               [&](const QString& failure) { renamed = failure; });
        // Tests that both answers have arrived, whatever their text. The callbacks write to locals
        // of this function, so both must have run before it returns.
        QVERIFY(waitUntil([&] { return copied && renamed; }, 20000));
        QVERIFY(!copied->isEmpty());
        QVERIFY(!renamed->isEmpty());
        // A failed duplicate must not leave a half-made entry in the index.
        QCOMPARE(m_account->index()->count(), 0u);
    }

    void renamingWritesTheNameAndTheEntry()
    {
        const auto entry = m_account->addCampaign(QStringLiteral("Spring"), QDateTime::currentDateTimeUtc());
        const auto screen = model();
        std::optional<QString> answer;
        screen->renameCampaign(entry->uid(), QStringLiteral("Summer"),
                               [&answer](const QString& failure) { answer = failure; });
        QVERIFY(waitUntil([&] { return answer.has_value(); }, 20000));
        QVERIFY2(answer->isEmpty(), qPrintable(*answer));
        // The entry fetched before the rename shows the new name, so the index object is updated
        // in place. The metadata, the rows and the list of names are then checked in turn, as each
        // could keep the old one.
        QCOMPARE(entry->displayName().value_or(QString()), QStringLiteral("Summer"));
        QCOMPARE(CampaignManager::metadataWithCampaignID(entry->uid(), AccountID)->DisplayName(),
                 QStringLiteral("Summer"));
        QCOMPARE(namesOf(screen->campaigns()), QStringList{"Summer"});
        QCOMPARE(screen->campaignNames(), QStringList{"Summer"});
    }

    // What the date-range button is given from the stored period.
    void theRememberedPeriodIsRestored_data()
    {
        QTest::addColumn<std::optional<qint64>>("code");
        QTest::addColumn<bool>("withDates");
        QTest::addColumn<int>("restored");
        QTest::addColumn<bool>("stored");
        // Code 18 is the fallback when nothing usable is stored. Code 0 needs its dates to be
        // restored, so without them it falls back as well, while 11 is restored by its code alone.
        QTest::newRow("nothing stored") << std::optional<qint64>() << false << 18 << false;
        QTest::newRow("custom with dates") << std::optional<qint64>(0) << true << 0 << true;
        QTest::newRow("custom without dates") << std::optional<qint64>(0) << false << 18 << false;
        QTest::newRow("predefined") << std::optional<qint64>(11) << true << 11 << true;
    }
    void theRememberedPeriodIsRestored()
    {
        QFETCH(std::optional<qint64>, code);
        QFETCH(bool, withDates);
        QFETCH(int, restored);
        QFETCH(bool, stored);
        CampaignsRange range;
        range.code = code;
        if (withDates) {
            range.start = utc(2026, 1, 1, 0);
            range.end = utc(2026, 2, 1, 0);
        }
        QVERIFY(CampaignsBoard::storeRange(*m_account->context, range));
        // A new session reads the metadata file again.
        m_account->context->mainMetadata = MainMetadata::initCurrentMainWithAccountID(AccountID);
        const auto screen = model();
        const QDateTime now = utc(2026, 6, 15);
        const CampaignsScreenModel::RangeChoice choice = screen->rangeToRestore(now);
        QCOMPARE(choice.code, restored);
        QCOMPARE(choice.stored, stored);
        // For code 11 neither this block nor the next runs: only the code and the stored flag are
        // checked, not the dates.
        if (restored == 0) {
            QCOMPARE(choice.first, range.start);
            QCOMPARE(choice.second, range.end);
        }
        // The fallback period ends at the given time and starts six calendar months earlier: for
        // 15 June 2026 it starts on 15 December 2025.
        if (!stored) {
            QCOMPARE(choice.second, now);
            QCOMPARE(choice.first, now.addMonths(-6));
        }
    }

    void anAppliedPeriodIsStoredForTheNextStart()
    {
        auto screen = model();
        screen->applyRange(utc(2026, 1, 1, 0), utc(2026, 1, 31, 23, 59), 0);
        // Same dates, but now under a predefined code. This second call must also clear the dates
        // that go with the custom period applied just before.
        screen->applyRange(utc(2026, 1, 1, 0), utc(2026, 1, 31, 23, 59), 11);
        // The model goes first and the metadata object is then replaced, so the period read below
        // does not come from state either of them still held.
        screen.reset();
        m_account->context->mainMetadata = MainMetadata::initCurrentMainWithAccountID(AccountID);
        const CampaignsRange range = CampaignsBoard::savedRange(*m_account->context);
        QCOMPARE(range.code.value_or(-1), 11);
        // A predefined period keeps no dates: it is computed again from its day.
        QVERIFY(!range.start.isValid());
        QVERIFY(!range.end.isValid());
    }
};

QTEST_MAIN(tst_CampaignsTable)
#include "tst_CampaignsTable.moc"
