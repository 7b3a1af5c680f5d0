// The export of the recipients page shows its task in the task area of the account the
// campaign screen was opened in: its progress every hundred rows, then its end, written
// or failed, on a real campaign.
#include "RecipientsPageFixture.h"
#include "RecordedTaskNotice.h"
#include "ScreenGrab.h"
#include "core/Strings.h"
#include "session/AccountContext.h"
#include "ui/campaign/CampaignsViewController.h"
#include "ui/recipients/RecipientsResultView.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace recipientsfixture;

class tst_RecipientsExportTask : public QObject
{
    Q_OBJECT

private:
    // One directory serves all the tests and is removed with the test object, so each test writes
    // to a path of its own.
    PageFixture m_fixture;
    QTemporaryDir m_dir;
    std::shared_ptr<NoticeRecord> m_record;
    // Held here because the page gets only a raw pointer to the screen. The page is a local of
    // each test and so is released before cleanup() resets the screen.
    std::shared_ptr<CampaignsViewController> m_screen;
    QStringList m_opened;

    // The page on the result view of a campaign of `stored` recipients, inside a campaign
    // screen opened in an account whose task area records the notices.
    std::shared_ptr<CampaignRecipientsViewController> openPage(int stored, const QString& path)
    {
        const auto campaign = m_fixture.openCampaign({stored, 0, 0, true});
        if (!campaign)
            return nullptr;
        auto context = std::make_shared<AccountContext>();
        context->storeManager = m_fixture.store;
        // The record is shared with the notices made here, so the tests can read what the task
        // reported; it must already exist, which init() sees to.
        context->taskNotifications = recordedNotices(m_record);
        m_screen = std::make_shared<CampaignsViewController>(m_fixture.navigator, context, campaign);
        auto page = std::make_shared<CampaignRecipientsViewController>(m_fixture.store, campaign, m_screen.get());
        page->view()->resize(1100, 700);
        page->view()->show();
        page->viewWillAppear();
        if (!QTest::qWaitFor([&] { return page->isShowingResult(); }, kWaitMs))
            return nullptr;
        RecipientsResultView::ExportHooks hooks;
        // Stands in for the file dialog and answers at once. The path is captured by value because
        // the hook is called after openPage() has returned.
        hooks.chooseFile = [path](const QString&, const std::function<void(const QString&)>& chosen) { chosen(path); };
        hooks.openFile = [this](const QString& opened) { m_opened.append(opened); };
        page->resultView()->setExportHooks(hooks);
        return page;
    }

    static bool exportAll(RecipientsResultView& view, bool* ok)
    {
        // wait() counts only signals that arrive while it runs, so the export has to end after
        // exportMenuChosen() has returned. On a timeout `ok` is left untouched; true means that
        // the export ended, not that it succeeded.
        QSignalSpy finished(&view, &RecipientsResultView::exportFinished);
        view.exportMenuChosen(RecipientsResultView::ExportAll);
        if (!finished.wait(kWaitMs))
            return false;
        *ok = finished.first().first().toBool();
        return true;
    }

    static QString text(const char* key, const QString& name)
    {
        return Strings::text(QString::fromLatin1(key)).arg(name);
    }

private slots:
    void init()
    {
        QVERIFY(m_fixture.setUp());
        // A fresh record for each test, so the notices of one are not compared in the next.
        m_record = std::make_shared<NoticeRecord>();
        m_opened.clear();
    }
    void cleanup()
    {
        // The screen was built on the fixture's navigator and store, so it goes before they are
        // torn down.
        m_screen.reset();
        m_fixture.tearDown();
    }

    void theTaskFollowsTheRowsThenTellsTheFileWritten()
    {
        const QString path = m_dir.filePath(QStringLiteral("all.csv"));
        // 250 is no multiple of a hundred, so the last step is a shorter one: 100, 200, then 250.
        const auto page = openPage(250, path);
        QVERIFY(page);
        bool ok = false;
        QVERIFY(exportAll(*page->resultView(), &ok));
        QVERIFY(ok);
        QCOMPARE(m_opened, QStringList{path});
        const QString name = page->campaign()->metadata()->DisplayName();
        const QString progress = Strings::text(QStringLiteral("UcCampRecipients_ExportRecipientsProgress"));
        // Held until the test ends, so the notices cannot change under the mutex between two
        // comparisons.
        std::lock_guard lock(m_record->mutex);
        // 100/250, 200/250 and 250/250.
        QCOMPARE(m_record->progress, (QList<float>{0.4f, 0.8f, 1.0f}));
        // Four progress texts against three values: the task is first named with 0 of 250, without
        // a progress value. The success text closes the list.
        QCOMPARE(m_record->names,
                 (QStringList{progress.arg(name).arg(0).arg(250), progress.arg(name).arg(100).arg(250),
                              progress.arg(name).arg(200).arg(250), progress.arg(name).arg(250).arg(250),
                              text("UcCampRecipients_ExportRecipientsSuccess", name)}));
        // An empty optional would mean that the task was never ended, which differs from ending as
        // failed.
        QCOMPARE(m_record->ended, std::optional<bool>(true));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll().count('\n'), 250);
        grabScreen(page->view(), QStringLiteral("recipients_export_done"));
    }

    void aFileThatCannotBeWrittenEndsTheTaskAsFailed()
    {
        // The folders are never created, and opening a file for writing does not create them, so
        // the export fails on the file itself.
        const QString path = m_dir.filePath(QStringLiteral("missing/folder/all.csv"));
        const auto page = openPage(3, path);
        QVERIFY(page);
        // Starts as the opposite of the expected result, so the check cannot pass on a value that
        // was never written.
        bool ok = true;
        QVERIFY(exportAll(*page->resultView(), &ok));
        QVERIFY(!ok);
        // A failed export must not try to open its file.
        QVERIFY(m_opened.isEmpty());
        std::lock_guard lock(m_record->mutex);
        QCOMPARE(m_record->ended, std::optional<bool>(false));
        QCOMPARE(m_record->kinds.last(), 3);
        // Only the last notice is compared; those shown before the failure are left open.
        QCOMPARE(m_record->names.last(),
                 text("UcCampRecipients_ExportRecipientsFailed", page->campaign()->metadata()->DisplayName()));
    }
};

QTEST_MAIN(tst_RecipientsExportTask)
#include "tst_RecipientsExportTask.moc"
