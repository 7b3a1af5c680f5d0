// The split-test page on fixture campaigns: the percent it starts from and stores, the
// group sizes and the page's validity, the split kind written everywhere, the delay and
// its unit, the winner method, a drag of the divider, window resizes, the help bubbles
// of its three sections, and the read-only page of a campaign that is no longer a draft.
#include "EventLoopWait.h"
#include "HeldDispatchQueue.h"
#include "ScreenGrab.h"
#include "SmallFileSystem.h"
#include "SplitPageFixture.h"

#include "campaigns/CampaignMetadata.h"
#include "core/FileSystem.h"
#include "core/OrderedFileWrites.h"
#include "core/SettingsManager.h"
#include "ui/campaign/splittest/SplitViewController.h"
#include "ui/kit/Button.h"
#include "ui/kit/HelpButtonView.h"
#include "ui/kit/HelpView.h"
#include "ui/kit/ShownTexts.h"
#include "ui/screen/popins/ChoicePopinController.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QScopeGuard>
#include <QTest>

using splitfixture::recipients;
using splitfixture::SplitCampaigns;

namespace {

// A page 1080 wide gives a band of 1000 points.
constexpr int kPageWidth = 1080;

// Counts what the page asks of the screen around it. One instance serves the whole test class and
// init() clears it, so a count covers the pages of a single test.
struct ScreenDelegate : CampaignCreationDelegate
{
    int refreshes = 0;
    int validations = 0;
    void refreshMenu() override { ++refreshes; }
    void didChangeValidation() override { ++validations; }
};

// Copies the ordered keys and their values into a map, so that one comparison before and after
// shows whether a visit to the page changed any of them.
QVariantMap snapshot(const CampaignMetadata& metadata)
{
    QVariantMap values;
    for (const QString& key : metadata.getOrderedKeys())
        values.insert(key, metadata.value(key));
    return values;
}

} // namespace

class tst_SplitPage : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<SplitCampaigns> m_fixture;
    std::unique_ptr<QWidget> m_host;
    // The page is handed a pointer to this member, which therefore has to outlive it. The pages
    // are locals of the tests, so they are gone by the time init() clears the counts.
    ScreenDelegate m_screen;

    // count is the number of recipients and edit the settings a test wants in the campaign. Values
    // that do not survive the metadata file, such as minutes or a missing state, are set on the
    // returned campaign's metadata instead.
    std::shared_ptr<CampaignManager> openCampaign(qint64 count, const std::function<void(CampaignMetadata&)>& edit = {})
    {
        return m_fixture->open(count, edit);
    }

    // The page shown in a window, as the campaign screen shows it.
    std::shared_ptr<SplitViewController> page(const std::shared_ptr<CampaignManager>& campaign,
                                              const QSize& size = QSize(kPageWidth, 700))
    {
        auto page = std::make_shared<SplitViewController>(m_fixture->store, campaign, nullptr);
        // Set before the page appears, so that the validations reported while it opens are counted
        // too.
        page->setDelegate(&m_screen);
        m_host = std::make_unique<QWidget>();
        // The size is given before the page appears, so it opens on its final width: 1080 leaves a
        // band of 1000, which the expected positions in the tests rely on.
        m_host->resize(size);
        page->view()->setParent(m_host.get());
        page->view()->setGeometry(QRect(QPoint(0, 0), size));
        m_host->show();
        // No campaign screen drives the page here, so its appearing is played by hand, in the
        // order will, then did. Opening in this way already stores a percent and reports a
        // validation.
        page->viewWillAppear();
        page->viewDidAppear();
        return page;
    }

    // Gives the settings as a later read would find them, including saves whose file write is
    // still queued. A test about the file itself has to read the file.
    static std::shared_ptr<CampaignMetadata> stored(const std::shared_ptr<CampaignManager>& campaign)
    {
        return SplitCampaigns::stored(campaign);
    }

private slots:
    void init()
    {
        // Each test, and each data row, gets campaigns of its own, so nothing saved by one is
        // found by the next.
        m_fixture = std::make_unique<SplitCampaigns>();
        // A failure in init() keeps Qt from running the test function, so no test goes on without
        // a place for its settings.
        QVERIFY(SettingsManager::paths().has_value());
        // The warning is its own test's matter.
        m_fixture->user->setDoNotAskAgainSplitInsufficientRecipients(true);
        m_screen = {};
    }
    void cleanup()
    {
        // The host goes before the fixture, so the widgets are taken down while the store and the
        // user they were built on still exist.
        m_host.reset();
        m_fixture.reset();
    }

    // Same rule as the starting percent of the geometry, but seen through the page: the replaced
    // value must be shown and also saved.
    void aPercentOutOfRangeStartsAtTwentyAndIsStored_data()
    {
        QTest::addColumn<std::optional<qint64>>("percent");
        QTest::addColumn<qint64>("kept");
        QTest::newRow("absent") << std::optional<qint64>() << qint64(20);
        QTest::newRow("10") << std::optional<qint64>(10) << qint64(20);
        QTest::newRow("85") << std::optional<qint64>(85) << qint64(20);
        QTest::newRow("80") << std::optional<qint64>(80) << qint64(80);
    }
    void aPercentOutOfRangeStartsAtTwentyAndIsStored()
    {
        QFETCH(std::optional<qint64>, percent);
        QFETCH(qint64, kept);
        const auto campaign = openCampaign(1000, [&](CampaignMetadata& m) { m.setSplitPercent(percent); });
        QVERIFY(campaign);
        // Nothing is clicked or dragged, so opening the page is what replaces the stored value: 85
        // reads back as 20 and the label says 20%.
        const auto split = page(campaign);
        QCOMPARE(stored(campaign)->SplitPercent(), std::optional<qint64>(kept));
        QCOMPARE(split->pourcentageText(), QStringLiteral("%1%").arg(kept));
        QVERIFY(m_screen.validations > 0);
    }

    // Half of 30 % of 1000 is 150 for each group, which leaves 700. The percent is in range, so
    // opening and leaving the page must keep it.
    void theGroupsFollowTheCountAndThePercent()
    {
        const auto campaign = openCampaign(1000, [](CampaignMetadata& m) { m.setSplitPercent(30); });
        const auto split = page(campaign);
        // The band is the page's width less 80 points: 1080 - 80.
        QCOMPARE(split->contentSplitZone()->width(), 1000);
        QCOMPARE(split->groupASubtitle()->text(), recipients(150));
        QCOMPARE(split->groupBSubtitle()->text(), recipients(150));
        QCOMPARE(split->restSubtitle()->text(), recipients(700));
        QVERIFY(split->isValidSplit());
        QVERIFY(!split->tooFewRecipientsWarning()->isVisible());
        // Left: the settings kept.
        split->viewWillDisappear();
        QCOMPARE(stored(campaign)->SplitPercent(), std::optional<qint64>(30));
    }

    // At 20 % each group takes a tenth of the recipients. Ten is the lowest count that puts one
    // person in each; with nine, the groups are empty and the page is not valid.
    void groupsAtTwentyPercent_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("rest");
        QTest::addColumn<bool>("valid");
        QTest::newRow("1000") << qint64(1000) << recipients(100) << recipients(800) << true;
        QTest::newRow("10") << qint64(10) << recipients(1) << recipients(8) << true;
        QTest::newRow("9") << qint64(9) << recipients(0) << recipients(9) << false;
    }
    void groupsAtTwentyPercent()
    {
        QFETCH(qint64, count);
        QFETCH(QString, group);
        QFETCH(QString, rest);
        QFETCH(bool, valid);
        const auto campaign = openCampaign(count, [](CampaignMetadata& m) { m.setSplitPercent(20); });
        const auto split = page(campaign);
        QCOMPARE(split->groupASubtitle()->text(), group);
        QCOMPARE(split->restSubtitle()->text(), rest);
        QCOMPARE(split->isValidSplit(), valid);
        // The warning and the validity go together: it is on screen exactly when the page refuses
        // the split.
        QCOMPARE(split->tooFewRecipientsWarning()->isVisible(), !valid);
        if (count == 1000) {
            // The places worked out by SplitGeometry for 20 % of 1000, here on the real widgets: A
            // is 94 wide, B starts at 100, the divider at 194 and the rest at 206.
            QCOMPARE(split->zoneA()->geometry(), QRect(0, 0, 94, split->zoneA()->height()));
            QCOMPARE(split->zoneB()->x(), 100);
            QCOMPARE(split->splitScrollerView()->x(), 194);
            QCOMPARE(split->zoneRest()->x(), 206);
            QVERIFY(!grabScreen(m_host.get(), QStringLiteral("split_page")).isEmpty());
        }
    }

    // Groups and rests of a thousand or more read with their separators, in both languages.
    void largeGroupsReadWhole_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("rest");
        // French groups its thousands with a no-break space, so a number cannot be broken over two
        // lines at its separator. An ordinary space in the expected text would not match.
        const QString nbsp = QStringLiteral("\u00a0");
        QTest::newRow("en 1,000 / 8,000") << "en" << qint64(10000) << "1,000 recipients"
                                          << "8,000 recipients";
        QTest::newRow("en 10,000 / 80,000") << "en" << qint64(100000) << "10,000 recipients"
                                            << "80,000 recipients";
        QTest::newRow("en 1,000,000 / 8,000,000") << "en" << qint64(10000000) << "1,000,000 recipients"
                                                  << "8,000,000 recipients";
        // The group stays under a thousand while the rest passes it, so one label has a separator
        // and the other none.
        QTest::newRow("en 200 / 1,600") << "en" << qint64(2000) << "200 recipients"
                                        << "1,600 recipients";
        QTest::newRow("fr 1 000 / 8 000") << "fr" << qint64(10000) << QString("1" + nbsp + "000 destinataires")
                                          << QString("8" + nbsp + "000 destinataires");
        QTest::newRow("fr 10 000 / 80 000") << "fr" << qint64(100000) << QString("10" + nbsp + "000 destinataires")
                                            << QString("80" + nbsp + "000 destinataires");
        QTest::newRow("fr 1 000 000 / 8 000 000")
            << "fr" << qint64(10000000) << QString("1" + nbsp + "000" + nbsp + "000 destinataires")
            << QString("8" + nbsp + "000" + nbsp + "000 destinataires");
    }
    void largeGroupsReadWhole()
    {
        QFETCH(QString, language);
        QFETCH(qint64, count);
        QFETCH(QString, group);
        QFETCH(QString, rest);
        // Set before the page is built, so its labels are written in this language from the start.
        Strings::setLanguage(language);
        const auto campaign = openCampaign(count, [](CampaignMetadata& m) { m.setSplitPercent(20); });
        const auto split = page(campaign, QSize(1024, 768));
        // A QCOMPARE that fails inside a lambda leaves just the lambda. The caller therefore asks
        // currentTestFailed() before it goes on, or the test would run past the failure.
        const auto check = [&] {
            QCOMPARE(split->groupASubtitle()->text(), group);
            QCOMPARE(split->groupBSubtitle()->text(), group);
            QCOMPARE(split->restSubtitle()->text(), rest);
        };
        check();
        if (QTest::currentTestFailed())
            return;
        // A resize fits the labels again: their counts stay.
        split->view()->resize(900, 768);
        check();
        if (QTest::currentTestFailed())
            return;
        split->view()->resize(1024, 768);
        check();
        // Whole, on one line or two: nothing of a narrow group's count is cut.
        for (const QLabel* label : {split->groupASubtitle(), split->groupBSubtitle(), split->restSubtitle()}) {
            // Measures the text wrapped to the label's width, with height to spare. Too many lines
            // show up as too great a height, and a word that cannot be wrapped as too great a
            // width.
            const QRect needed = QFontMetrics(label->font())
                                     .boundingRect(QRect(0, 0, label->width(), 1000),
                                                   int(Qt::AlignCenter | Qt::TextWordWrap), label->text());
            QVERIFY2(needed.width() <= label->width() && needed.height() <= label->height(), qPrintable(label->text()));
        }
        // The picture is kept for the longest counts, once in each language.
        if (count == 10000000)
            QVERIFY(!grabScreen(m_host.get(), QStringLiteral("split_page_millions_") + language).isEmpty());
        Strings::setLanguage(QStringLiteral("en"));
    }

    // Calls the divider's delegate methods directly, so the travel is exact: the difference of the
    // two points, 134 - 100.
    void aDragMovesTheDividerAndStoresThePercent()
    {
        const auto campaign = openCampaign(1000, [](CampaignMetadata& m) { m.setSplitPercent(20); });
        const auto split = page(campaign);
        // Opening the page has already reported validations, so the drag is measured from here and
        // not from zero.
        const int validations = m_screen.validations;
        // 34 points right: A and B 111 wide, the divider's centre at 23.4 %.
        split->mouseMoveToPoint(QPoint(134, 0), QPoint(100, 0));
        QCOMPARE(split->zoneA()->width(), 111);
        // Two zones of 111 and the gap of 6 put the divider at 228, its centre at 234.
        QCOMPARE(split->splitScrollerView()->x(), 228);
        // 23.4 % is shown as the nearest even number, 24, while the model holds the nearest whole
        // one, 23.
        QCOMPARE(split->pourcentageText(), QStringLiteral("24%"));
        QCOMPARE(split->model().percent(), qint64(23));
        // The group size comes from the unrounded percent: half of 23.4 % of 1000 is 117. The
        // stored 23 would give 115 and the shown 24 would give 120.
        QCOMPARE(split->groupASubtitle()->text(), recipients(117));
        // The labels are centred in their zones again.
        QCOMPARE(split->groupATitle()->width(), 111);
        // A step that would take the centre past 80 % changes nothing.
        split->mouseMoveToPoint(QPoint(900, 0), QPoint(100, 0));
        // The refused step would have put the centre at 234 + 800 = 1034. The zone stays at 111
        // and does not jump to 394, the widest place allowed.
        QCOMPARE(split->zoneA()->width(), 111);
        split->mouseFinishDrag();
        // The refused step leaves no trace in the store: the saved percent is that of the last
        // accepted place.
        QCOMPARE(stored(campaign)->SplitPercent(), std::optional<qint64>(23));
        // One more validation for the whole drag: the accepted step and the refused one report
        // none of their own, the end of the drag does.
        QCOMPARE(m_screen.validations, validations + 1);
        QVERIFY(!grabScreen(m_host.get(), QStringLiteral("split_divider_drag")).isEmpty());
    }

    // The same path as the previous test, but entered by mouse events on the divider, so the link
    // between the divider and the page is covered as well.
    void aRealDragOfTheDividerMovesIt()
    {
        const auto campaign = openCampaign(1000, [](CampaignMetadata& m) { m.setSplitPercent(20); });
        const auto split = page(campaign);
        QVERIFY(QTest::qWaitForWindowExposed(m_host.get()));
        SplitScrollerView* divider = split->splitScrollerView();
        const QPoint centre = divider->rect().center();
        QTest::mousePress(divider, Qt::LeftButton, Qt::NoModifier, centre);
        // Built by hand so that the left button counts as held during the move, which is what
        // makes it a drag.
        QMouseEvent move(QEvent::MouseMove, QPointF(centre + QPoint(40, 0)),
                         divider->mapToGlobal(QPointF(centre + QPoint(40, 0))), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(divider, &move);
        // The divider has followed the pointer by 40 points, so its own centre is again the spot
        // under the pointer, and the release adds no travel.
        QTest::mouseRelease(divider, Qt::LeftButton, Qt::NoModifier, divider->rect().center());
        // The centre went from 200 to 240: (240 - 12) / 2 is 114, and 240 of 1000 is the 24 %
        // stored.
        QCOMPARE(split->zoneA()->width(), 114);
        QCOMPARE(stored(campaign)->SplitPercent(), std::optional<qint64>(24));
    }

    // The kind is kept in three places: the campaign's metadata and the send configurations of A
    // and B. One click has to bring all three to the same value.
    void theKindIsWrittenEverywhereAndTheMenuRebuilt()
    {
        const auto campaign = openCampaign(1000);
        const auto split = page(campaign);
        QVERIFY(split->kindButton(1)->state());
        split->kindButton(2)->click();
        QCOMPARE(campaign->metadata()->SplitMessageKind(), 2);
        QCOMPARE(campaign->sendConfigurationA()->SplitMessageKind(), std::optional<qint64>(2));
        QCOMPARE(campaign->sendConfigurationB()->SplitMessageKind(), std::optional<qint64>(2));
        // Exactly one since init(): the click asks for the menu to be rebuilt, and opening the
        // page did not.
        QCOMPARE(m_screen.refreshes, 1);
        QVERIFY(split->kindButton(2)->state());
        // The buttons exclude each other: choosing the second kind lets go of the first.
        QVERIFY(!split->kindButton(1)->state());
    }

    void theWinnerMethodAndTheDelayAreStored()
    {
        // Each starting value differs from the one expected at the end (method 2 to 0, delay 1 to
        // 7, unit 1 to 0), so a setting that was not saved cannot pass unnoticed.
        const auto campaign = openCampaign(1000, [](CampaignMetadata& m) {
            m.setSplitTriggerKind(2);
            m.setSplitDelay(1);
            m.setSplitDelayKind(1);
        });
        const auto split = page(campaign);
        QVERIFY(split->winnerButton(2)->state());
        QCOMPARE(split->winnerInfo()->text(), Strings::text(QStringLiteral("UcCampSplit_BestOpenClickInfo")));
        // The unit's name follows the delay: singular at 1 here, plural once 7 is typed further
        // down.
        QCOMPARE(split->unitMenu()->currentText(), Strings::text(QStringLiteral("SplitDelayKindEnum_Days")));

        split->winnerButton(SplitTestModel::BestOpenRate)->click();
        // Two labels carry the explanations, one for the automatic methods and one for the manual
        // choice, and one of them is hidden at a time. isHidden() reads the label's own state,
        // whether or not the window is on screen.
        QVERIFY(!split->winnerInfo()->isHidden());
        QVERIFY(split->winnerInfoManual()->isHidden());
        QCOMPARE(split->winnerInfo()->text(), Strings::text(QStringLiteral("UcCampSplit_BestOpenRateInfo")));
        split->winnerButton(SplitTestModel::Manual)->click();
        QVERIFY(split->winnerInfo()->isHidden());
        QVERIFY(!split->winnerInfoManual()->isHidden());

        split->delayField()->selectAll();
        QTest::keyClicks(split->delayField(), QStringLiteral("7"));
        // Typing in the field moves the stepper with it, without leaving the field first.
        QCOMPARE(split->stepper()->value(), 7);
        QCOMPARE(split->unitMenu()->currentText(), Strings::text(QStringLiteral("SplitDelayKindEnum_Days_plural")));
        // The entry is found by its data, not its place or name, so the test holds if the menu is
        // reordered or reads plural names.
        split->unitMenu()->setCurrentIndex(split->unitMenu()->findData(qint64(SplitTestModel::Hours)));
        // A combo box sends activated when a person picks an entry, not when setCurrentIndex is
        // called, so the signal is sent by hand.
        emit split->unitMenu()->activated(split->unitMenu()->currentIndex());
        // Leaving the page is what saves the choices, so the store is read after this call.
        split->viewWillDisappear();

        const auto saved = stored(campaign);
        QCOMPARE(saved->SplitTriggerKind(), 0);
        QCOMPARE(saved->SplitDelay(), std::optional<qint64>(7));
        QCOMPARE(saved->SplitDelayKind(), 0);
    }

    // On a full disk, leaving the page says the disk is full; once there is room, the
    // next leave writes the choices.
    void aSaveOnAFullDiskSaysTheDiskIsFull()
    {
        // The small disk takes the place of the campaigns folder before the campaign is opened, so
        // the campaign's files land on it and filling it touches nothing else.
        SmallFileSystem disk(4 * 1024 * 1024, FileSystem::pathForKind(DataKind::Campaigns, splitfixture::AccountID));
        // Where the disk cannot be mounted the test is skipped with the reason, as it would
        // otherwise run on the ordinary disk.
        if (!disk.mounted())
            QSKIP(qPrintable(disk.reason()));
        const auto campaign = openCampaign(1000, [](CampaignMetadata& m) { m.setSplitDelay(1); });
        const auto split = page(campaign);
        // The writes queued by opening the page must land while there is still room. Left in the
        // queue, they would meet the full disk and could fail in place of the save under test.
        CampaignMetadata::fileWrites().finish();
        split->delayField()->selectAll();
        QTest::keyClicks(split->delayField(), QStringLiteral("5"));
        QVERIFY(disk.fill());
        split->viewWillDisappear();
        // The write happens on the files' queue, so its failure is known some time after the page
        // has gone. The test waits for the popin instead of looking once.
        QTRY_VERIFY(split->saveFailedPopin());
        QCOMPARE(split->saveFailedPopin()->caption(),
                 Strings::text(QStringLiteral("UcCampSplit_SaveFailed"))
                     .arg(Strings::text(QStringLiteral("StorageFailure_DiskFull"))));
        QTRY_VERIFY(split->saveFailedPopin()->isDisplayed());
        QVERIFY(!grabScreen(m_host.get(), QStringLiteral("split_save_full_disk")).isEmpty());
        // The save failed, so reads still find the old delay of 1 while the typed 5 waits in the
        // campaign.
        QCOMPARE(stored(campaign)->SplitDelay(), std::optional<qint64>(1));

        // Deleting the file that filled the disk makes room again.
        QVERIFY(QFile::remove(QDir(disk.path()).filePath(QStringLiteral("filler"))));
        split->saveFailedPopin()->close();
        split->viewWillAppear();
        split->viewDidAppear();
        // The 5 is not typed again: the page is merely shown and left, so what this save writes
        // comes from the choices the campaign kept.
        split->viewWillDisappear();
        CampaignMetadata::fileWrites().finish();
        QCOMPARE(stored(campaign)->SplitDelay(), std::optional<qint64>(5));
    }

    // A metadata file that cannot be written: leaving the page tells the person, the
    // choices stay in the campaign, and the next leave writes them.
    void aRefusedSaveIsToldAndTheChoicesWrittenAtTheNextLeave()
    {
        const auto campaign = openCampaign(1000, [](CampaignMetadata& m) { m.setSplitDelay(1); });
        const auto split = page(campaign);
        // The page stores its settings as it opens: that write lands before the file is
        // taken away, or it would put the file back (or be the refused one) itself.
        CampaignMetadata::fileWrites().finish();
        split->delayField()->selectAll();
        QTest::keyClicks(split->delayField(), QStringLiteral("5"));
        // Checks that the typing was taken before the file is touched, so a failure further on can
        // be put down to the save.
        QCOMPARE(split->stepper()->value(), 5);
        // A folder where the file goes: its replacement cannot take its place.
        const QString file =
            QDir(campaign->metadata()->getMetadaPath()).filePath(BaseMetadataObject::metadataFileName());
        // The file's bytes are kept so that it can be put back later as it was before the refused
        // save.
        const QByteArray before = [&] {
            QFile stored(file);
            return stored.open(QIODevice::ReadOnly) ? stored.readAll() : QByteArray();
        }();
        QVERIFY(!before.isEmpty());
        QVERIFY(QFile::remove(file));
        // The folder inside makes the obstacle a folder that is not empty, which can neither be
        // replaced by a file nor dropped by a plain directory removal.
        QVERIFY(QDir().mkpath(file + QStringLiteral("/held")));
        split->viewWillDisappear();
        QTRY_VERIFY(split->saveFailedPopin());
        // The popin names the cause. A folder in the way is none of the known ones, so the general
        // text is expected and not the one of the full disk.
        QCOMPARE(split->saveFailedPopin()->caption(),
                 Strings::text(QStringLiteral("UcCampSplit_SaveFailed"))
                     .arg(Strings::text(QStringLiteral("StorageFailure_Unknown"))));
        // The refused save does not undo the choice: the campaign in memory still has 5, and the
        // next leave depends on that.
        QCOMPARE(campaign->metadata()->SplitDelay(), std::optional<qint64>(5));

        QVERIFY(QDir(file).removeRecursively());
        QFile restored(file);
        QVERIFY(restored.open(QIODevice::WriteOnly));
        restored.write(before);
        // Closed before the page is shown again, so the old bytes are really in the file before
        // another save replaces them.
        restored.close();
        split->saveFailedPopin()->close();
        split->viewWillAppear();
        split->viewDidAppear();
        split->viewWillDisappear();
        CampaignMetadata::fileWrites().finish();
        // The file put back dates from before the save with 5, so reading 5 now shows that the
        // second leave wrote it.
        QCOMPARE(stored(campaign)->SplitDelay(), std::optional<qint64>(5));
    }

    // Opening the page stores its percent and leaving it its choices: neither writes the
    // file on the GUI thread (a busy disk froze the window there). While the files' queue
    // is held the page opens and goes, and reads already find what it saved; the file
    // takes it once the queue goes on.
    void opensAndLeavesWithoutWritingOnTheGuiThread()
    {
        // Both values give the page something to save: opening replaces 85 by 20, and leaving
        // turns the delay of 1 into 6.
        const auto campaign = openCampaign(1000, [](CampaignMetadata& m) {
            m.setSplitPercent(85);
            m.setSplitDelay(1);
        });
        const QString file =
            QDir(campaign->metadata()->getMetadaPath()).filePath(BaseMetadataObject::metadataFileName());
        // Reads the raw bytes, past the store, because the store already answers with saves that
        // have not reached the file.
        const auto onDisk = [&file] {
            QFile stored(file);
            return stored.open(QIODevice::ReadOnly) ? stored.readAll() : QByteArray();
        };
        const QByteArray before = onDisk();
        QVERIFY(!before.isEmpty());
        {
            // The queue is held for the length of this block. Waiting for the writes in here would
            // wait on a queue that cannot move, which is why finish() comes after the closing
            // brace.
            HeldDispatchQueue hold(CampaignMetadata::fileWrites().queue());
            const auto split = page(campaign);
            split->delayField()->selectAll();
            QTest::keyClicks(split->delayField(), QStringLiteral("6"));
            split->viewWillDisappear();
            // Opened, edited and left, and the file is untouched. Had either save been written
            // directly, its bytes would differ here.
            QCOMPARE(onDisk(), before);
            // The same moment seen through the store: the new values are already found, so a
            // screen opened next does not fall back to the old ones.
            QCOMPARE(stored(campaign)->SplitPercent(), std::optional<qint64>(20));
            QCOMPARE(stored(campaign)->SplitDelay(), std::optional<qint64>(6));
        }
        CampaignMetadata::fileWrites().finish();
        QVERIFY(onDisk() != before);
        // A metadata object of its own, loaded from the file alone, so the values checked are
        // those on disk and not those of the open campaign.
        const auto written = std::make_shared<CampaignMetadata>(splitfixture::AccountID);
        QVERIFY(written->loadFromMetadataFile(file));
        QCOMPARE(written->SplitPercent(), std::optional<qint64>(20));
        QCOMPARE(written->SplitDelay(), std::optional<qint64>(6));
    }

    void minutesStayMinutes()
    {
        const auto campaign = openCampaign(1000, [](CampaignMetadata& m) { m.setSplitDelay(30); });
        // Minutes have no name in the metadata file: only a campaign in memory holds them.
        campaign->metadata()->setSplitDelayKind(SplitTestModel::Minutes);
        // The page opens with a unit its menu does not offer.
        const auto split = page(campaign);
        // No entry of the menu stands for minutes: none is shown as chosen.
        QCOMPARE(split->unitMenu()->currentIndex(), -1);
        QVERIFY(split->unitMenu()->currentText().isEmpty());
        // Leaving saves the page with no entry chosen. The empty choice must not replace the unit,
        // so minutes and the delay of 30 both come through.
        split->viewWillDisappear();
        QCOMPARE(campaign->metadata()->SplitDelayKind(), qint64(SplitTestModel::Minutes));
        QCOMPARE(stored(campaign)->SplitDelay(), std::optional<qint64>(30));
    }

    // A missing state is treated like the sent ones: without a known state the page must not take
    // the campaign for a draft.
    void aSentCampaignIsReadOnly_data()
    {
        QTest::addColumn<std::optional<qint64>>("state");
        QTest::newRow("no state") << std::optional<qint64>();
        QTest::newRow("sending") << std::optional<qint64>(1);
        QTest::newRow("finished") << std::optional<qint64>(2);
        QTest::newRow("winner chosen") << std::optional<qint64>(3);
    }
    void aSentCampaignIsReadOnly()
    {
        QFETCH(std::optional<qint64>, state);
        // init() silences the warning about few recipients. It is allowed again here, or its
        // absence below would prove nothing.
        m_fixture->user->setDoNotAskAgainSplitInsufficientRecipients(false);
        const auto campaign = openCampaign(100, [&](CampaignMetadata& m) {
            // Out of range on purpose: in a draft, opening the page would store 20 in its place.
            // Here the label may show 20%, but the stored 10 has to stay.
            m.setSplitPercent(10);
            m.setValue(QStringLiteral("State"), state ? QVariant(*state) : QVariant());
        });
        // The file reads a missing state as 0: only a campaign in memory lacks one.
        if (!state)
            campaign->metadata()->setValue(QStringLiteral("State"), QVariant());
        // Taken after the settings are in place and before the page exists, so whatever differs at
        // the end is the page's doing.
        const QVariantMap before = snapshot(*stored(campaign));
        const auto split = page(campaign);
        QVERIFY(!split->splitScrollerView()->isEnabled());
        QVERIFY(!split->kindButton(2)->isEnabled());
        QVERIFY(!split->delayField()->isEnabled());
        QVERIFY(!split->unitMenu()->isEnabled());
        QVERIFY(!split->winnerButton(SplitTestModel::Manual)->isEnabled());
        // Few recipients, but nothing to warn about on a sent campaign.
        QVERIFY(!split->needMoreRecipientsPopin());
        // Clicks and a drag change nothing.
        QTest::mouseClick(split->kindButton(2), Qt::LeftButton);
        QTest::mouseClick(split->winnerButton(SplitTestModel::Manual), Qt::LeftButton);
        // Press, move and release on the disabled divider: the percent shown must be the same
        // afterwards.
        QTest::mousePress(split->splitScrollerView(), Qt::LeftButton);
        QTest::mouseMove(split->splitScrollerView(), QPoint(60, 10));
        QTest::mouseRelease(split->splitScrollerView(), Qt::LeftButton, Qt::NoModifier, QPoint(60, 10));
        QCOMPARE(campaign->metadata()->SplitMessageKind(), 1);
        QCOMPARE(split->pourcentageText(), QStringLiteral("20%"));
        // Leaves, shows and leaves again. The second showing must not bring the controls back to
        // life, and neither leave may save.
        split->viewWillDisappear();
        split->viewDidAppear();
        QVERIFY(!split->kindButton(1)->isEnabled());
        split->viewWillDisappear();
        // Compares the whole set of settings, so a write to any of the ordered keys is found, the
        // percent of 10 included.
        QCOMPARE(snapshot(*stored(campaign)), before);
    }

    void eachSectionHasItsHelpBubble_data()
    {
        QTest::addColumn<int>("section");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("content");
        QTest::newRow("test") << 0 << "UcCampSplit_InfoTestTitle"
                              << "UcCampSplit_InfoTest";
        QTest::newRow("groups") << 1 << "UcCampSplit_InfoGroupsTitle"
                                << "UcCampSplit_InfoGroups";
        QTest::newRow("winner") << 2 << "UcCampSplit_InfoWinnerTitle"
                                << "UcCampSplit_InfoWinner";
    }
    void eachSectionHasItsHelpBubble()
    {
        QFETCH(int, section);
        QFETCH(QString, title);
        QFETCH(QString, content);
        const auto campaign = openCampaign(1000);
        const auto split = page(campaign);
        QVERIFY(QTest::qWaitForWindowExposed(m_host.get()));
        // The two arrays run in the same order, test, groups, winner, and section picks the icon
        // and its text from both.
        HelpButtonView* const icons[] = {split->testHelpButton(), split->groupsHelpButton(), split->winnerHelpButton()};
        QWidget* const texts[] = {split->testTitle(), split->splitSubtitle(), split->winnerSubtitle()};
        HelpButtonView* icon = icons[section];
        QWidget* text = texts[section];
        // The icon stands 12 points after its section's text, centred on it 2 points lower.
        QVERIFY(icon->isVisible());
        QCOMPARE(icon->parentWidget(), text->parentWidget());
        // QRect::right() is the last column inside the rectangle, one less than x + width, hence
        // the + 1 before the gap of 12.
        QCOMPARE(icon->x(), text->geometry().right() + 1 + 12);
        // For a text at y 100 and 20 high with an icon 16 high, this is 100 + 10 - 8 + 2 = 104.
        QCOMPARE(icon->y(), text->y() + text->height() / 2 - icon->height() / 2 + 2);

        // Another bubble is open: the icon replaces it with its own.
        QTest::mouseClick(icons[(section + 1) % 3], Qt::LeftButton);
        // The click before this one opened the next section's bubble, (section + 1) % 3, so that 2
        // wraps to 0. The title and content checked below must have changed to this icon's.
        QTest::mouseClick(icon, Qt::LeftButton);
        HelpView* help = split->helpView();
        QVERIFY(help->bubble());
        QVERIFY(help->bubble()->isVisible());
        QCOMPARE(help->shownTitle(), Strings::text(title));
        QCOMPARE(help->shownContent(), Strings::text(content));
        // A bubble may have no link button at all. If it has one, it must carry no link, since
        // these texts lead nowhere.
        QVERIFY(!help->linkButton() || help->linkButton()->link().isEmpty());
        // Its arrow points at the icon.
        QWidget* window = m_host->window();
        // Arrow and icon sit in different parents, so both are mapped to the window before they
        // are compared. Up to 20 points between their centres are accepted.
        const QPoint arrow = help->arrow()->mapTo(window, help->arrow()->rect().center());
        const QRect iconArea(icon->mapTo(window, QPoint(0, 0)), icon->size());
        QVERIFY2(std::abs(arrow.x() - iconArea.center().x()) <= 20,
                 qPrintable(QStringLiteral("%1 / %2").arg(arrow.x()).arg(iconArea.center().x())));
        help->closeHelpView();
        // Closing empties the title, so an empty title stands for no open bubble.
        QVERIFY(help->shownTitle().isEmpty());
    }

    void theHelpTextsAreInBothLanguages()
    {
        const char* keys[] = {"UcCampSplit_InfoTestTitle", "UcCampSplit_InfoTest",        "UcCampSplit_InfoGroupsTitle",
                              "UcCampSplit_InfoGroups",    "UcCampSplit_InfoWinnerTitle", "UcCampSplit_InfoWinner"};
        for (const char* name : keys) {
            const QString key = QLatin1String(name);
            const QString english = Strings::text(key, QStringLiteral("en"));
            const QString french = Strings::text(key, QStringLiteral("fr"));
            // A text equal to its key means that the language has no entry for it.
            QVERIFY2(english != key && french != key, name);
            // Equal texts would mean that one language shows the other's.
            QVERIFY2(english != french, name);
        }
    }

    // On a campaign that is no longer a draft the choices are disabled but the help is not: its
    // icons and bubble must be usable, so they cannot simply be disabled along with the whole
    // page.
    void aReadOnlyPageStillExplainsItself()
    {
        const auto campaign = openCampaign(1000, [](CampaignMetadata& m) { m.setState(2); });
        const auto split = page(campaign);
        QVERIFY(QTest::qWaitForWindowExposed(m_host.get()));
        QVERIFY(!split->kindButton(2)->isEnabled());
        QVERIFY(!split->winnerButton(SplitTestModel::Manual)->isEnabled());
        QVERIFY(split->winnerHelpButton()->isEnabled());
        QTest::mouseClick(split->winnerHelpButton(), Qt::LeftButton);
        QCOMPARE(split->helpView()->shownTitle(), Strings::text(QStringLiteral("UcCampSplit_InfoWinnerTitle")));
        QVERIFY(split->helpView()->isEnabled());
        split->helpView()->closeHelpView();
    }

    // English writes the sign right after the number, French puts a no-break space between them.
    void thePercentReadsAsTheLanguageWritesIt_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("percent");
        QTest::newRow("English") << "en"
                                 << "20%";
        QTest::newRow("French") << "fr"
                                << "20\u00a0%";
    }
    void thePercentReadsAsTheLanguageWritesIt()
    {
        QFETCH(QString, language);
        QFETCH(QString, percent);
        Strings::setLanguage(language);
        const auto campaign = openCampaign(1000, [](CampaignMetadata& m) { m.setSplitPercent(20); });
        const auto split = page(campaign);
        QCOMPARE(split->pourcentageText(), percent);
        Strings::setLanguage(QStringLiteral("en"));
    }

    // At the smallest window the campaign screen leaves the page 824 points by 711: each
    // method's explanation reads whole under its button, in both languages (the last one
    // once stood past the section's right edge, its lines cut).
    void everyWinnerExplanationReadsWholeAtTheSmallestWindow_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<qint64>("trigger");
        // Two languages by three methods give six rows, named for instance "fr by hand", so a
        // failure tells which text was cut.
        for (const QString& language : {QStringLiteral("en"), QStringLiteral("fr")}) {
            QTest::addRow("%s opens", qPrintable(language)) << language << qint64(SplitTestModel::BestOpenRate);
            QTest::addRow("%s clicks", qPrintable(language)) << language << qint64(SplitTestModel::BestClickRate);
            QTest::addRow("%s by hand", qPrintable(language)) << language << qint64(SplitTestModel::Manual);
        }
    }
    void everyWinnerExplanationReadsWholeAtTheSmallestWindow()
    {
        QFETCH(QString, language);
        QFETCH(qint64, trigger);
        Strings::setLanguage(language);
        // A guard, because a failed QVERIFY leaves the function at once. English is restored on
        // that path too, and the tests that follow expect it.
        const auto back = qScopeGuard([] { Strings::setLanguage(QStringLiteral("en")); });
        const auto campaign = openCampaign(1000);
        const auto split = page(campaign, QSize(824, 711));
        QVERIFY(QTest::qWaitForWindowExposed(m_host.get()));
        QTest::mouseClick(split->winnerButton(trigger), Qt::LeftButton);
        // Each method shows its own label: the manual one for Manual, the shared one for the other
        // two. The hidden label must not be measured as a fault.
        QCOMPARE(split->winnerInfoManual()->isVisible(), trigger == SplitTestModel::Manual);
        QCOMPARE(split->winnerInfo()->isVisible(), trigger != SplitTestModel::Manual);
        // The faults are gathered first and checked last, so one run lists every cut text, and the
        // picture is taken even when there are some.
        QStringList faults;
        for (const ShownTextFault& fault : shownTextFaults(m_host.get()))
            faults << QStringLiteral("%1 \u201c%2\u201d, %3").arg(fault.widget, fault.text, fault.why);
        QVERIFY(
            !grabScreen(m_host.get(), QStringLiteral("split_page_winner_%1_%2").arg(language).arg(trigger)).isEmpty());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n"))));
    }

    void aPictureOfTheHelpInFrench()
    {
        Strings::setLanguage(QStringLiteral("fr"));
        const auto campaign = openCampaign(1000);
        const auto split = page(campaign, QSize(1024, 768));
        QVERIFY(QTest::qWaitForWindowExposed(m_host.get()));
        QTest::mouseClick(split->groupsHelpButton(), Qt::LeftButton);
        QVERIFY(split->helpView()->bubble());
        QVERIFY(!grabScreen(m_host.get(), QStringLiteral("split_page_help_fr")).isEmpty());
        // Clicked with the first bubble still open, so the second picture also shows one bubble
        // taking the place of another.
        QTest::mouseClick(split->winnerHelpButton(), Qt::LeftButton);
        QVERIFY(!grabScreen(m_host.get(), QStringLiteral("split_page_help_winner_fr")).isEmpty());
        split->helpView()->closeHelpView();
        Strings::setLanguage(QStringLiteral("en"));
    }

    // Resizes the page before and after it has been left and shown again, since following the
    // window must work on the second showing as on the first.
    void resizesAreFollowedOnEveryShowing()
    {
        const auto campaign = openCampaign(1000, [](CampaignMetadata& m) { m.setSplitPercent(50); });
        const auto split = page(campaign);
        split->view()->resize(580, 700);
        // 580 less the same 80 points leaves 500.
        QCOMPARE(split->contentSplitZone()->width(), 500);
        // 50 % of 500: A and B (250 - 12) / 2 wide.
        QCOMPARE(split->zoneA()->width(), 119);
        const int narrowTitle = split->groupATitle()->font().pointSize();
        split->viewWillDisappear();
        split->viewDidAppear();
        split->view()->resize(kPageWidth, 700);
        QCOMPARE(split->contentSplitZone()->width(), 1000);
        // Half of 1000 puts the divider's centre at 500, and (500 - 12) / 2 is 244. The percent
        // was kept through both sizes, and the widths were worked out again.
        QCOMPARE(split->zoneA()->width(), 244);
        // A narrower band gave smaller fonts; A and B always share theirs.
        QVERIFY(split->groupATitle()->font().pointSize() >= narrowTitle);
        QCOMPARE(split->groupATitle()->font().pointSize(), split->groupBTitle()->font().pointSize());
        QCOMPARE(split->groupASubtitle()->font().pointSize(), split->groupBSubtitle()->font().pointSize());
    }

    void aNarrowBandGivesSmallerLabels()
    {
        const auto campaign = openCampaign(1000, [](CampaignMetadata& m) { m.setSplitPercent(20); });
        const auto split = page(campaign);
        const int wide = split->restTitle()->font().pointSize();
        // Leaves a band of 160. Its 20 % puts the centre at 32, so A and B get (32 - 12) / 2 = 10
        // points each, far too little for a title at full size.
        split->view()->resize(240, 700);
        QVERIFY(split->zoneA()->width() < 30);
        // 15 is the size a title has when there is room, so anything below shows that it was
        // fitted again.
        QVERIFY(split->groupATitle()->font().pointSize() < 15);
        QCOMPARE(split->groupATitle()->font().pointSize(), split->groupBTitle()->font().pointSize());
        // The rest still has 160 - 38 = 122 points, where its title may or may not need a smaller
        // font. It must not have grown.
        QVERIFY(split->restTitle()->font().pointSize() <= wide);
    }
};

QTEST_MAIN(tst_SplitPage)
#include "tst_SplitPage.moc"
