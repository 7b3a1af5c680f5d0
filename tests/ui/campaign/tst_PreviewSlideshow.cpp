// The slideshow of a run's captures (reading each capture when shown, the four buttons
// wrapping round, captures appended while it is open) and the popin that asks which
// message of a split campaign to preview.
#include "PreviewsFixture.h"
#include "ScreenGrab.h"

#include "sending/preview/PVWNetwork.h"
#include "ui/campaign/preview/PreviewMessageChoicePopinController.h"
#include "ui/campaign/preview/PreviewsDiaporamaViewController.h"
#include "ui/screen/popins/PopinManager.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace previewsfixture;

namespace {

// Drives the slideshow and the message choice popin as shown widgets, on captures that
// finishedTile writes to disk. init makes a new campaign, the run's folder and then three tiles. A
// test may replace m_tiles before calling slideshowOn, which hands the list to the controller. The
// picture is read after the slideshow appears, so checks on it wait up to WaitMs, whereas checks
// on the current tile follow a step at once. cleanup lets go of the tiles and then the campaign.
constexpr int WaitMs = 10'000;
// Used both for the folder made in init and for the path finishedTile saves to; the two must agree
// or the capture is not found.
const QString Run = QStringLiteral("run1");

// A finished tile whose capture (of the height and width given, in the client's colour)
// is stored.
PVWItemPtr finishedTile(const QString& campaignID, qint64 type, const QString& name, int captureHeight,
                        int captureWidth = 600)
{
    PVWCaptureType captureType;
    captureType.PVWid = type;
    captureType.PVWdescription = name;
    auto item = std::make_shared<PVWItem>(campaignID, captureType);
    item->setSendPreview_ID(Run);
    item->setPicture(QStringLiteral("capture-%1.png").arg(type));
    // 1 marks a tile whose capture is there.
    item->setState(1);
    QImage capture(captureWidth, captureHeight, QImage::Format_RGB32);
    // The hue follows from the type, so the tiles differ in a grab: type 8 gives 320, type 10
    // gives 400 % 360 = 40, type 12 gives 120.
    capture.fill(QColor::fromHsv(int(type * 40 % 360), 90, 240));
    QPainter painter(&capture);
    painter.setFont(QFont(painter.font().family(), 28));
    painter.drawText(capture.rect().adjusted(0, 40, 0, 0), Qt::AlignHCenter | Qt::AlignTop, name);
    // Painting is ended before the image is copied and saved.
    painter.end();
    // The top 600 by 780 pixels scaled by a third. copy pads a capture shorter than 780, so the
    // thumbnail measures 200 by 260 whatever the height.
    item->thumbnail = capture.copy(0, 0, 600, 780).scaled(200, 260);
    // QImage::save makes no folder: the run's folder must exist before a tile is built.
    capture.save(PVWNetwork::capturePath(AccountID, campaignID, Run, item->Picture()));
    return item;
}

} // namespace

class PreviewSlideshowTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<PreviewsCampaign> m_fixture;
    // The order here is the order the buttons step through.
    QList<PVWItemPtr> m_tiles;

    // Returns before the capture is read, so a test waits on shownCapture or isReadingCapture
    // before looking at the picture. An index outside the list gives a null tile, as value() does
    // not assert.
    std::unique_ptr<PreviewsDiaporamaViewController> slideshowOn(int index)
    {
        auto slideshow = std::make_unique<PreviewsDiaporamaViewController>(nullptr, m_fixture->campaign, nullptr);
        slideshow->setPreviews(m_tiles);
        slideshow->setCurrentPreview(m_tiles.value(index));
        // The tests count on this size: a capture 600 wide fits in it and one 1400 wide does not,
        // and one 1400 tall needs scrolling while one 300 tall does not.
        slideshow->view()->resize(900, 600);
        slideshow->view()->show();
        slideshow->viewDidAppear();
        return slideshow;
    }

private slots:
    void init()
    {
        m_fixture = std::make_unique<PreviewsCampaign>();
        QVERIFY(m_fixture->campaign);
        QVERIFY(!PVWNetwork::pathForCampaignIdAndSendPreviewId(AccountID, m_fixture->campaignID(), Run).isEmpty());
        QVERIFY(QDir().mkpath(PVWNetwork::pathForCampaignIdAndSendPreviewId(AccountID, m_fixture->campaignID(), Run)));
        // Tests refer to these by position: 0 is taller than the view, 1 shorter, and 2 is the one
        // whose file gets removed.
        m_tiles = {finishedTile(m_fixture->campaignID(), 8, QStringLiteral("Thunderbird"), 1400),
                   finishedTile(m_fixture->campaignID(), 10, QStringLiteral("Gmail"), 300),
                   finishedTile(m_fixture->campaignID(), 12, QStringLiteral("Orange"), 900)};
    }
    void cleanup()
    {
        m_tiles.clear();
        m_fixture.reset();
    }

    void showsTheCaptureReadFromItsFile()
    {
        auto slideshow = slideshowOn(0);
        QTRY_VERIFY_WITH_TIMEOUT(!slideshow->shownCapture().isNull(), WaitMs);
        QCOMPARE(slideshow->serviceName()->text(), QStringLiteral("Thunderbird"));
        // Taller than the scroll area: its own height.
        QCOMPARE(slideshow->bigPreview()->height(), 1400);
        QVERIFY(!grabScreen(slideshow->view(), QStringLiteral("preview_slideshow")).isEmpty());
        // Shorter: the scroll area's height.
        slideshow->plus1();
        // Waits for the height and not merely for a capture, since the one shown just before was
        // 1400 tall.
        QTRY_COMPARE_WITH_TIMEOUT(slideshow->shownCapture().height(), 300, WaitMs);
        QCOMPARE(slideshow->bigPreview()->height(), slideshow->scrollView()->viewport()->height());
        // A tile whose capture file is gone: its thumbnail, an empty capture.
        QFile::remove(PVWNetwork::capturePath(AccountID, m_fixture->campaignID(), Run, m_tiles[2]->Picture()));
        slideshow->plus1();
        // A null capture could also mean that the reading goes on, so its end is awaited before
        // the capture is checked.
        QTRY_VERIFY_WITH_TIMEOUT(!slideshow->isReadingCapture(), WaitMs);
        QVERIFY(slideshow->shownCapture().isNull());
    }

    // The capture only ever scrolls down: one wider than the area is scaled down to its
    // width (less the vertical bar's when still taller than the area), also when the
    // page narrows; a narrower one keeps its size.
    void theCaptureFitsTheAreaWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("scaled");
        QTest::addColumn<bool>("vertical");
        QTest::newRow("tall") << 600 << 1400 << false << true;
        QTest::newRow("short") << 600 << 300 << false << false;
        // Brought down to at most 900 wide, it is at most 300 * 900 / 1400, about 192, tall: no
        // vertical bar.
        QTest::newRow("wide") << 1400 << 300 << true << false;
        // Even at 900 wide it is about 1800 tall, so the vertical bar stays and takes some of the
        // width.
        QTest::newRow("wide and tall") << 1400 << 2800 << true << true;
    }
    void theCaptureFitsTheAreaWidth()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, scaled);
        QFETCH(bool, vertical);
        // Type 8 again, so this overwrites the capture-8.png that init saved with one of the row's
        // size.
        m_tiles = {finishedTile(m_fixture->campaignID(), 8, QStringLiteral("Thunderbird"), height, width)};
        auto slideshow = slideshowOn(0);
        QTRY_VERIFY_WITH_TIMEOUT(!slideshow->shownCapture().isNull(), WaitMs);
        // Lets the layout and the scroll bars settle before they are read.
        QApplication::processEvents();
        QScrollArea* area = slideshow->scrollView();
        // Read anew at each call, so it also gives the size after the resize below.
        const auto shownSize = [&] { return slideshow->bigPreview()->pixmap().size(); };
        QVERIFY(!area->horizontalScrollBar()->isVisible());
        QCOMPARE(area->verticalScrollBar()->isVisible(), vertical);
        QCOMPARE(area->verticalScrollBar()->value(), 0);
        QVERIFY(shownSize().width() <= area->viewport()->width());
        QCOMPARE(shownSize().width() < width, scaled);
        // Scaled, it keeps its proportions.
        QVERIFY(qAbs(shownSize().height() - height * shownSize().width() / width) <= 1);
        // Without a vertical bar the label takes the viewport's height and not the picture's.
        if (vertical)
            QCOMPARE(slideshow->bigPreview()->height(), shownSize().height());

        // The 600 wide captures still fit in 700; the 1400 wide ones must be scaled down again.
        slideshow->view()->resize(700, 600);
        QApplication::processEvents();
        QVERIFY(!area->horizontalScrollBar()->isVisible());
        QVERIFY(shownSize().width() <= area->viewport()->width());
    }

    void theButtonsWrapRound()
    {
        // Starts on Gmail, position 1 of 0 to 2: one step forward is Orange, the next wraps to
        // Thunderbird, and one back wraps to Orange.
        auto slideshow = slideshowOn(1);
        const auto shown = [&] { return slideshow->currentPreview()->Name(); };
        slideshow->plus1();
        QCOMPARE(shown(), QStringLiteral("Orange"));
        slideshow->plus1();
        QCOMPARE(shown(), QStringLiteral("Thunderbird"));
        slideshow->minus1();
        QCOMPARE(shown(), QStringLiteral("Orange"));
        slideshow->minusminus();
        QCOMPARE(shown(), QStringLiteral("Thunderbird"));
        slideshow->plusplus();
        QCOMPARE(shown(), QStringLiteral("Orange"));

        // A capture ending while it is open is appended, not shown.
        const PVWItemPtr arrived = finishedTile(m_fixture->campaignID(), 22, QStringLiteral("Apple Mail"), 500);
        // Given to the slideshow alone; m_tiles keeps its three. The new tile follows Orange, so
        // plus1 now reaches it instead of wrapping to Thunderbird.
        slideshow->didRetrieveNewCapture(arrived);
        QCOMPARE(shown(), QStringLiteral("Orange"));
        slideshow->plus1();
        QCOMPARE(shown(), QStringLiteral("Apple Mail"));
        slideshow->minusminus();
        slideshow->plusplus();
        QCOMPARE(shown(), QStringLiteral("Apple Mail"));
    }

    void withOneCaptureEveryButtonShowsIt()
    {
        m_tiles = {m_tiles.first()};
        auto slideshow = slideshowOn(0);
        // Pointers to members let one loop run the four steps, which must share one signature for
        // the list to compile.
        for (auto step : {&PreviewsDiaporamaViewController::minusminus, &PreviewsDiaporamaViewController::minus1,
                          &PreviewsDiaporamaViewController::plus1, &PreviewsDiaporamaViewController::plusplus}) {
            (slideshow.get()->*step)();
            // Compares the pointers: the very same tile, not one of the same name.
            QCOMPARE(slideshow->currentPreview(), m_tiles.first());
        }
    }

    void theMessageChoiceGivesAOrB()
    {
        QImage a(200, 260, QImage::Format_RGB32);
        a.fill(QColor(0xdd, 0xee, 0xff));
        QImage b(200, 260, QImage::Format_RGB32);
        b.fill(QColor(0xff, 0xee, 0xdd));
        // Outlives the popins, whose callback holds a reference to it.
        QList<bool> answers;
        const auto record = [&answers](bool isA) { answers.append(isA); };

        QWidget host;
        host.resize(900, 600);
        host.show();
        // OK without a click on a thumbnail previews message A.
        auto popin = PopinContentController::create<PreviewMessageChoicePopinController>(a, b, record);
        PopinManager::instance().display(popin, &host);
        QVERIFY(popin->isSelectedA());
        popin->okButton()->click();
        // Read straight after the click, so the callback must run within it.
        QCOMPARE(answers, QList<bool>{true});

        popin = PopinContentController::create<PreviewMessageChoicePopinController>(a, b, record);
        PopinManager::instance().display(popin, &host);
        popin->buttonB()->click();
        QVERIFY(!popin->isSelectedA());
        QVERIFY(!grabScreen(popin->view(), QStringLiteral("preview_message_choice")).isEmpty());
        popin->okButton()->click();
        // The outer parentheses keep the macro from splitting the list at its comma.
        QCOMPARE(answers, (QList<bool>{true, false}));

        // Cancel runs nothing.
        popin = PopinContentController::create<PreviewMessageChoicePopinController>(a, b, record);
        PopinManager::instance().display(popin, &host);
        popin->cancelButton()->click();
        QCOMPARE(answers.size(), 2);
    }
};

QTEST_MAIN(PreviewSlideshowTest)
#include "tst_PreviewSlideshow.moc"
