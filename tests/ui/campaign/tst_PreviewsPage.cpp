// The previews page against the stand-in service: the set-up exchange and the tiles,
// a run from spinners to thumbnails with what it stores, the stored results on a new
// opening, the refusals and the failures of each road.
#include "PreviewsFixture.h"
#include "ScreenGrab.h"

#include "campaigns/CampaignPreviewRuns.h"
#include "sending/preview/PVWNetwork.h"
#include "ui/campaign/preview/PVWCollectionView.h"
#include "ui/campaign/preview/PreviPreviViewController.h"
#include "ui/campaign/preview/PreviewCaptureLoader.h"
#include "ui/campaign/preview/PreviewMessageChoicePopinController.h"
#include "ui/kit/SpinnerView.h"
#include "ui/screen/popins/ChoicePopinController.h"

#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace previewsfixture;

namespace {

// Runs the previews page against the service that the fixture starts, from set-up to stored
// results. Opening the page fills the model's tiles, the run button sends a preview, and repeated
// checks then bring the run from Awaiting to Over. Tests look at the model's state, at the tiles,
// at the capture files and at the rows in the campaign's repository. Rows are written on a queue,
// so rowsWritten comes before reading those a run has just made or changed. A script given to the
// service has to be in place before the run it concerns.
constexpr int WaitMs = 30'000;

// Checks in a test come within milliseconds, not seconds.
PreviewsModel::Timing fastTiming()
{
    // The fields not set here keep the model's defaults.
    PreviewsModel::Timing timing;
    timing.firstCheckMs = 10;
    timing.checkIntervalMs = 10;
    return timing;
}

// Gives the first tile of that name, or null. Callers use the result without testing it, so the
// name must be one that the service offers.
PVWItemPtr itemNamed(PreviewsModel& model, const QString& name)
{
    for (const PVWItemPtr& item : model.allItems())
        if (item->Name() == name)
            return item;
    return nullptr;
}

// The model writes its rows on the campaign's queue: what it asked for so far is on disk.
bool rowsWritten(PreviewsModel& model)
{
    // The model's callback sets the flag while qWaitFor keeps the event loop turning. A time out
    // gives false, so callers wrap the call in QVERIFY.
    bool written = false;
    model.whenRowsWritten([&written] { written = true; });
    return QTest::qWaitFor([&written] { return written; }, WaitMs);
}

// Empty when there is no popin or when it is no longer displayed, so a test can poll it until the
// expected title comes up.
QString popinTitle(PreviPreviViewController& page)
{
    const auto popin = page.popin();
    return popin && popin->isDisplayed() ? popin->title() : QString();
}

} // namespace

class PreviewsPageTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<PreviewsCampaign> m_fixture;

    // An enabled run button is the sign that the set-up has ended; null is returned if that does
    // not happen in time. Pass false where the set-up is meant to fail, or where the test watches
    // something other than the button.
    std::unique_ptr<PreviPreviViewController> openPage(bool waitForTest = true)
    {
        auto page = std::make_unique<PreviPreviViewController>(nullptr, m_fixture->campaign, nullptr);
        // Set before the page appears, because an unfinished run is checked as soon as the page
        // opens.
        page->model().setTiming(fastTiming());
        page->view()->resize(900, 700);
        page->view()->show();
        page->viewDidAppear();
        if (waitForTest && !QTest::qWaitFor([&] { return page->runButton()->isEnabled(); }, WaitMs))
            return nullptr;
        return page;
    }

    // The run's Preview rows as stored.
    QList<std::shared_ptr<CampaignPreviewEntity>> storedPreviews()
    {
        // Without a stored run the list is empty, so a test comparing its size fails rather than
        // crashes.
        const auto run = CampaignPreviewRuns::lastRun(*m_fixture->campaign->repository());
        return run ? CampaignPreviewRuns::previewsOfRun(*m_fixture->campaign->repository(), run->ID().toString())
                   : QList<std::shared_ptr<CampaignPreviewEntity>>();
    }

private slots:
    void init()
    {
        m_fixture = std::make_unique<PreviewsCampaign>();
        QVERIFY(m_fixture->campaign);
        // The service must answer before a page opens, since the set-up talks to it at once.
        QVERIFY(m_fixture->startService());
    }
    void cleanup() { m_fixture.reset(); }

    void setUpBuildsTheTilesAndLeavesNoImageClientsOut()
    {
        auto page = openPage();
        QVERIFY(page);
        PreviewsModel& model = page->model();
        QCOMPARE(model.state(), int(PreviewsModel::Ready));
        QVERIFY(!model.testId().isEmpty());
        // The galleries sort by name, each no-image twin after its client.
        QStringList webmails;
        for (const auto* tile : page->webmailsGallery()->tiles())
            webmails.append(tile->item()->Name());
        QCOMPARE(webmails, (QStringList{QStringLiteral("Gmail"), QStringLiteral("Gmail (no images)"),
                                        QStringLiteral("Outlook.com"), QStringLiteral("Yahoo! Mail")}));
        // Four apps and the four webmail tiles make eight; without the no-image twin a run
        // therefore has seven.
        QCOMPARE(page->appsGallery()->tiles().size(), 4);

        // Off, the no-image client is out of the run; on, every client is chosen again.
        const PVWItemPtr noImage = itemNamed(model, QStringLiteral("Gmail (no images)"));
        QVERIFY(!noImage->isEnabled && !noImage->isSelected);
        // Taken out by hand, to show that the box chooses again the clients already there and not
        // just the no-image one.
        itemNamed(model, QStringLiteral("Thunderbird"))->isSelected = false;
        page->noImageChecker()->click();
        for (const PVWItemPtr& item : model.allItems())
            QVERIFY2(item->isEnabled && item->isSelected, qPrintable(item->Name()));

        // A second opening finds the folder and the campaign's test made by the first.
        const QString test = model.testId();
        // The first page is still open here; the second must come to the same test identifier
        // instead of making another.
        auto again = openPage();
        QVERIFY(again);
        QCOMPARE(again->model().testId(), test);
    }

    void aRunGoesFromSpinnersToStoredThumbnails()
    {
        // The checks on Awaiting, the spinners and the grab need a run that is not over at once,
        // although checks come 10 ms apart.
        QVERIFY(m_fixture->script({{QStringLiteral("finishOnCheck"), 3}}));
        auto page = openPage();
        QVERIFY(page);
        PreviewsModel& model = page->model();
        page->runButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(model.state(), int(PreviewsModel::Awaiting), WaitMs);
        const PVWItemPtr thunderbird = itemNamed(model, QStringLiteral("Thunderbird"));
        // A tile's state is 0 while its capture is awaited, 1 once it is there and -1 when it has
        // failed.
        QCOMPARE(thunderbird->State(), 0);
        // The engine's record starts with a number, 2 for this run and 3 when message B is chosen.
        // value(0) gives an empty text if nothing was sent, so the check fails cleanly.
        QVERIFY(m_fixture->engine->previews.value(0).startsWith(QStringLiteral("2 pvw-")));
        QVERIFY(m_fixture->engine->previews.value(0).endsWith(u'@' + PreviewsModel::DefaultSeedDomain));
        // One visible spinner is enough: the tiles need not all be waiting at the moment of the
        // look.
        bool spinning = false;
        for (const auto* tile : page->appsGallery()->tiles())
            spinning = spinning || tile->spinner()->isVisible();
        QVERIFY(spinning);
        QVERIFY(!grabScreen(page->view(), QStringLiteral("previews_page_running")).isEmpty());

        QTRY_COMPARE_WITH_TIMEOUT(model.state(), int(PreviewsModel::Over), WaitMs);
        QCOMPARE(thunderbird->State(), 1);
        // The same 200 by 260 as the thumbnail file that storeCapture writes.
        QCOMPARE(thunderbird->thumbnail.size(), QSize(200, 260));
        QVERIFY(QFile::exists(model.capturePathOf(*thunderbird)));
        QVERIFY(QFile::exists(model.thumbnailPathOf(*thunderbird)));
        // The no-image client was left out: once the run is over it shows as failed.
        QCOMPARE(itemNamed(model, QStringLiteral("Gmail (no images)"))->State(), -1);
        // The state turns to Over in memory; the rows may still be on their way to disk.
        QVERIFY(rowsWritten(model));
        const auto run = CampaignPreviewRuns::lastRun(*m_fixture->campaign->repository());
        QVERIFY(run);
        QCOMPARE(run->State(), 1);
        // Ties the stored run to the version that the model had the service make.
        QCOMPARE(run->PreviewEngine_ID(), model.versionId());
        const auto rows = storedPreviews();
        // The eight tiles less the no-image client, which was not part of the run.
        QCOMPARE(rows.size(), 7);
        for (const auto& row : rows)
            QVERIFY2(row->State() == 1 && !row->Picture().isEmpty(), qPrintable(row->Name()));

        // A new opening shows the stored results and checks nothing.
        page.reset();
        auto reopened = openPage();
        QVERIFY(reopened);
        QCOMPARE(reopened->model().state(), int(PreviewsModel::ReadyWithRun));
        const PVWItemPtr stored = itemNamed(reopened->model(), QStringLiteral("Thunderbird"));
        QCOMPARE(stored->State(), 1);
        // The tile's state is there on opening, but its thumbnail comes later and has to be
        // awaited.
        QTRY_VERIFY_WITH_TIMEOUT(!stored->thumbnail.isNull(), WaitMs);
        // Thirty times the 10 ms check interval: a check wrongly started would show in the count
        // below.
        QTest::qWait(300);
        QCOMPARE(reopened->model().state(), int(PreviewsModel::ReadyWithRun));
        QCOMPARE(reopened->model().checkRetryCount(), quint64(0));

        // A second run where Gmail's capture is missing from the service and Yahoo's is
        // named to climb out of its folder: both fail and write nothing; the earlier run's
        // rows and files go.
        QVERIFY(m_fixture->script(
            {{QStringLiteral("missingCaptureType"), 10}, {QStringLiteral("unsafeNameCaptureType"), 11}}));
        // Kept as text, to be looked for in file paths after the second run has removed the first
        // one's rows.
        const QString earlier = run->ID().toString();
        reopened->runButton()->click();
        // The state was ReadyWithRun before the click, so Over can only be that of the new run.
        QTRY_COMPARE_WITH_TIMEOUT(reopened->model().state(), int(PreviewsModel::Over), WaitMs);
        for (const QString& name : {QStringLiteral("Gmail"), QStringLiteral("Yahoo! Mail")}) {
            const PVWItemPtr failed = itemNamed(reopened->model(), name);
            QCOMPARE(failed->State(), -1);
            QVERIFY(failed->Picture().isEmpty());
        }
        // Two failed captures do not keep the other clients from finishing.
        QCOMPARE(itemNamed(reopened->model(), QStringLiteral("Outlook.com"))->State(), 1);
        QVERIFY(rowsWritten(reopened->model()));
        QVERIFY(CampaignPreviewRuns::lastRun(*m_fixture->campaign->repository())->ID().toString() != earlier);
        const QStringList files = m_fixture->captureFiles();
        // Seven clients less the two that failed leave five, each with a capture and a thumbnail.
        QCOMPARE(files.size(), 2 * 5);
        for (const QString& file : files) {
            // A file left from the first run would have that run's identifier in its path.
            QVERIFY2(!file.contains(earlier), qPrintable(file));
            // File names end with the client's type, here 10 for Gmail and 11 for Yahoo, so even a
            // partial result of a failed client would be caught.
            QVERIFY2(!file.endsWith(QStringLiteral("-10.png")) && !file.endsWith(QStringLiteral("-11.png")),
                     qPrintable(file));
        }
        QVERIFY(!grabScreen(reopened->view(), QStringLiteral("previews_page_done")).isEmpty());
    }

    // A capture is stored whole with its thumbnail, or not at all: no file of either, no
    // file half written under another name.
    void aCaptureIsStoredWithItsThumbnailOrNotAtAll_data()
    {
        QTest::addColumn<bool>("image");
        QTest::addColumn<bool>("captureFolder");
        QTest::addColumn<bool>("thumbnailFolder");
        QTest::addColumn<bool>("stored");
        // The columns are in the order image, captureFolder, thumbnailFolder, stored; stored holds
        // just when the three before it do.
        QTest::newRow("a picture") << true << true << true << true;
        QTest::newRow("not a picture") << false << true << true << false;
        QTest::newRow("no folder for the capture") << true << false << true << false;
        // The hardest row: the capture itself could be written, yet it must not remain once its
        // thumbnail cannot be.
        QTest::newRow("no folder for the thumbnail") << true << true << false << false;
    }
    void aCaptureIsStoredWithItsThumbnailOrNotAtAll()
    {
        QFETCH(bool, image);
        QFETCH(bool, captureFolder);
        QFETCH(bool, thumbnailFolder);
        QFETCH(bool, stored);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // The "gone" folder of the paths below is left out on purpose, so that writing there
        // fails.
        QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("captures")) &&
                QDir(folder.path()).mkpath(QStringLiteral("thumbnails")));
        const QString capturePath =
            folder.filePath(captureFolder ? QStringLiteral("captures/c.png") : QStringLiteral("gone/c.png"));
        const QString thumbnailPath =
            folder.filePath(thumbnailFolder ? QStringLiteral("thumbnails/c.png") : QStringLiteral("gone/t.png"));
        // Scaled whole to 200 wide this would be 400 tall; the 200 by 260 checked below therefore
        // needs more than a plain scaling.
        QImage picture(600, 1200, QImage::Format_RGB32);
        picture.fill(QColor(0x4a, 0x6f, 0xa5));
        QByteArray bytes("not a picture");
        // Otherwise the bytes stay a text that no image reader accepts.
        if (image) {
            QBuffer buffer(&bytes);
            QVERIFY(buffer.open(QIODevice::WriteOnly) && picture.save(&buffer, "PNG"));
        }

        QImage thumbnail;
        // The thumbnail is also handed back through the pointer, so the caller need not read its
        // file again.
        QCOMPARE(PreviewCaptureLoader::storeCapture(bytes, capturePath, thumbnailPath, &thumbnail), stored);
        QCOMPARE(QFile::exists(capturePath), stored);
        QCOMPARE(QFile::exists(thumbnailPath), stored);
        // Walks the whole folder and not just the two paths, so that a file left under some other
        // name is counted as well.
        QDirIterator files(folder.path(), QDir::Files, QDirIterator::Subdirectories);
        QStringList written;
        while (files.hasNext())
            written << QDir(folder.path()).relativeFilePath(files.next());
        QCOMPARE(written.size(), stored ? 2 : 0);
        if (stored) {
            QFile capture(capturePath);
            QVERIFY(capture.open(QIODevice::ReadOnly));
            // Byte for byte what was received: the capture is not encoded again.
            QCOMPARE(capture.readAll(), bytes);
            QCOMPARE(QImage(thumbnailPath).size(), QSize(200, 260));
            QCOMPARE(thumbnail.size(), QSize(200, 260));
        }
    }

    void aSecondRunOfAnUnchangedMessageWaits()
    {
        // Keeps the first run from ending, so that the second click meets a run still awaiting its
        // captures.
        QVERIFY(m_fixture->script({{QStringLiteral("neverFinal"), true}}));
        // The message's HTML file, whose date the run keeps.
        const QString html = m_fixture->campaign->htmlWizardFilePath(*m_fixture->campaign->sendA());
        // The folder may not exist yet, and QFile does not make it.
        QVERIFY(QDir().mkpath(QFileInfo(html).path()));
        QFile file(html);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("<html><body>Spring</body></html>") > 0);
        file.close();
        auto page = openPage();
        QVERIFY(page);
        // With the timing from openPage, a run that never ends could be over after some 37 checks
        // of 10 ms, under half a second. This one keeps it awaiting through the second click.
        page->model().setTiming({10, 1'000, 36, 300});
        page->runButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(page->model().state(), int(PreviewsModel::Awaiting), WaitMs);
        // Counted before the second click; the same count afterwards shows that the refused click
        // sent nothing.
        const int sends = int(m_fixture->engine->previews.size());
        page->runButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(popinTitle(*page),
                                  Strings::text(QStringLiteral("UcCampPreview_RunningVersionWaitingTitle")), WaitMs);
        QCOMPARE(m_fixture->engine->previews.size(), sends);
        QCOMPARE(page->model().state(), int(PreviewsModel::Awaiting));

        // An unfinished run is checked again as soon as the page opens.
        page.reset();
        // The reopened page is not made to wait for the run button: what matters here is that
        // checks start without a click.
        auto reopened = openPage(false);
        QTRY_VERIFY_WITH_TIMEOUT(reopened->model().checkRetryCount() > 0, WaitMs);
    }

    void capturesThatNeverEndFailAtTheTimeOut()
    {
        QVERIFY(m_fixture->script({{QStringLiteral("neverFinal"), true}}));
        auto page = openPage();
        QVERIFY(page);
        page->runButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(page->model().state(), int(PreviewsModel::Over), WaitMs);
        // The run gives up on its number of checks: beyond 36 of them the tiles fail.
        QVERIFY(page->model().checkRetryCount() > 36);
        for (const PVWItemPtr& item : page->model().allItems())
            QCOMPARE(item->State(), -1);
        QVERIFY(rowsWritten(page->model()));
        // The stored run has state 1 although its captures failed: here 1 says that the run has
        // ended, not that it succeeded.
        QCOMPARE(CampaignPreviewRuns::lastRun(*m_fixture->campaign->repository())->State(), 1);
    }

    void failuresShowTheServiceErrorAndStoreNothing()
    {
        auto page = openPage();
        QVERIFY(page);
        PreviewsModel& model = page->model();
        const QString errorTitle = Strings::text(QStringLiteral("UcCampPreview_ExceptionTitle"));

        // A failed preview send: the chosen tiles fail, the page rests again, nothing is stored.
        m_fixture->engine->fails = true;
        page->runButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(popinTitle(*page), errorTitle, WaitMs);
        // The same resting state as with a stored run, even though the next check but one finds
        // none.
        QCOMPARE(model.state(), int(PreviewsModel::ReadyWithRun));
        QCOMPARE(itemNamed(model, QStringLiteral("Thunderbird"))->State(), -1);
        QVERIFY(!CampaignPreviewRuns::lastRun(*m_fixture->campaign->repository()));
        // Its yes sends again, which now succeeds.
        m_fixture->engine->fails = false;
        // popin() gives the general type; the cast is null if the popin shown is not the one with
        // the choice.
        auto popin = std::dynamic_pointer_cast<ChoicePopinController>(page->popin());
        QVERIFY(popin);
        popin->okButt()->click();
        // The send is made again from the popin itself, without another click on the run button.
        QTRY_COMPARE_WITH_TIMEOUT(model.state(), int(PreviewsModel::Awaiting), WaitMs);
        QVERIFY(rowsWritten(model));
        QVERIFY(CampaignPreviewRuns::lastRun(*m_fixture->campaign->repository()));

        // A version asked for no client is refused by the service: a failed version creation.
        auto other = openPage();
        QVERIFY(other);
        other->model().setTiming({10, 10, 36, 0});
        // Set after the page is ready, because the tiles exist only once the set-up has brought
        // them.
        for (const PVWItemPtr& item : other->model().allItems())
            item->isSelected = false;
        other->runButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(popinTitle(*other), errorTitle, WaitMs);
        QCOMPARE(other->model().state(), int(PreviewsModel::ReadyWithRun));

        // No service at all: the set-up's first step fails and says so.
        UserDefaults::setValue(APIClient::ServiceURLKey, QStringLiteral("http://127.0.0.1:1/"));
        // Waiting for the run button would take the full 30 seconds and return null, as it never
        // becomes enabled here.
        auto unreachable = openPage(false);
        QTRY_COMPARE_WITH_TIMEOUT(popinTitle(*unreachable), errorTitle, WaitMs);
        QVERIFY(!unreachable->runButton()->isEnabled());
        // The list of clients comes from the service, so without it there are no tiles and the
        // galleries stay out of sight.
        QVERIFY(unreachable->model().allItems().isEmpty());
        QVERIFY(!unreachable->mainScrollView()->isVisible());
    }

    void aSplitOnTheMessageAsksWhichMessage()
    {
        // Kind 3 is a split on the message, which makes the run button ask before sending. It is
        // set before the page opens.
        m_fixture->campaign->metadata()->setSplitMessageKind(3);
        auto page = openPage();
        QVERIFY(page);
        page->runButton()->click();
        // No wait: the popin is up as soon as the click returns. The cast is null for a popin of
        // another kind, such as an error.
        auto choice = std::dynamic_pointer_cast<PreviewMessageChoicePopinController>(page->popin());
        QVERIFY(choice);
        choice->buttonB()->click();
        choice->okButton()->click();
        // The send starts after the choice is confirmed, so it has to be awaited.
        QTRY_VERIFY_WITH_TIMEOUT(!m_fixture->engine->previews.isEmpty(), WaitMs);
        // 3 stands for message B here, where a run of message A is recorded with 2.
        QVERIFY(m_fixture->engine->previews.first().startsWith(QStringLiteral("3 ")));
        QVERIFY(!page->model().isMessageASelected());
    }
};

QTEST_MAIN(PreviewsPageTest)
#include "tst_PreviewsPage.moc"
