// The quick-start slideshow over the main window.
#include "ShellTestSupport.h"

#include "core/Strings.h"
#include "session/AccountSessionBuilder.h"
#include "session/Session.h"
#include "ui/home/HomeViewController.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/shell/QuickStartSlides.h"
#include "ui/shell/QuickStartWindowController.h"
#include "ui/shell/window/TarvonelWindow.h"

#include "ScreenGrab.h"
#include "TemporaryHome.h"

#include <QApplication>
#include <QLabel>
#include <QSet>
#include <QTest>

// Runs the quick-start show over the main window and checks its slides, buttons, keys, captions
// and pictures. Most tests start the show through the window controller and then step the
// QuickStartWindowController it hands out, while slide names and pictures are also asked for
// directly, without a show. The interface language is global and is set back to English after each
// test, which matters for the French rows.
class tst_QuickStart : public QObject
{
    Q_OBJECT

    MainWindowFixture m_window;
    // Refers to the fixture's pointer, so it sees the controller held at the time. It must stay
    // declared after m_window.
    std::unique_ptr<TarvonelWindowController>& m_controller = m_window.controller;

    // The label that shows the slide's picture.
    static const QLabel* pictureView(QuickStartWindowController* quick)
    {
        for (const QLabel* label : quick->mainView()->findChildren<QLabel*>()) {
            if (!label->pixmap().isNull())
                return label;
        }
        return nullptr;
    }

private slots:
    void initTestCase() { Strings::setLanguage(QStringLiteral("en")); }
    void init()
    {
        m_window.setUp();
        m_controller->window()->show();
    }
    // Runs even when a check has failed and left the test early, so a French row cannot pass its
    // language on.
    void cleanup()
    {
        m_window.tearDown();
        Strings::setLanguage(QStringLiteral("en"));
    }

    // Names are numbered from 1 to 13 and end in the language's suffix. German has no pictures of
    // its own and gets the "zken" names.
    void slideNamesFollowTheLanguage()
    {
        const QStringList french = QuickStartWindowController::imagesForLanguage(QStringLiteral("fr"));
        QCOMPARE(french.size(), 13);
        QCOMPARE(french.first(), QStringLiteral("ImgQuickStart1.fr"));
        QCOMPARE(QuickStartWindowController::imagesForLanguage(QStringLiteral("de")).last(),
                 QStringLiteral("ImgQuickStart13.zken"));
    }

    // previousStep() and nextStep() wrap round: from 0 back to 12, then on to 0 and 1. The buttons
    // do not offer the wrap, as "before" is hidden on the first slide and "next" on the last.
    void buttonsFollowTheSlideAndTheShowFillsTheWindow()
    {
        QVERIFY(!m_controller->isQuickstartShown());
        m_controller->startQuickStart();
        QVERIFY(m_controller->isQuickstartShown());
        QuickStartWindowController* quick = m_controller->quickStart();
        QCOMPARE(quick->currentIndex(), 0u);
        QVERIFY(!quick->beforeButton()->isVisibleTo(quick->mainView()));
        QVERIFY(quick->nextButton()->isVisibleTo(quick->mainView()));
        QVERIFY(quick->slideCaption()->wordWrap());
        // The caption wraps rather than running off a narrow slide.
        QVERIFY(quick->slideCaption()->heightForWidth(300) > quick->slideCaption()->fontMetrics().height());
        // Thirteen steps of 30 points make 390.
        QCOMPARE(quick->progress()->sizeHint(), QSize(390, 30));
        grabScreen(m_controller->window(), QStringLiteral("quick_start_first"));

        quick->previousStep();
        QCOMPARE(quick->currentIndex(), 12u);
        QVERIFY(quick->beforeButton()->isVisibleTo(quick->mainView()));
        QVERIFY(!quick->nextButton()->isVisibleTo(quick->mainView()));
        quick->nextStep();
        QCOMPARE(quick->currentIndex(), 0u);
        quick->nextStep();
        QVERIFY(quick->beforeButton()->isVisibleTo(quick->mainView()) && quick->nextButton()->isEnabled());
        QCOMPARE(quick->progress()->currentStep(), 1u);

        // Given the hinted size so that the steps are exactly 30 wide, which puts index 2 at 2 *
        // 30 = 60.
        quick->progress()->resize(390, 30);
        QCOMPARE(quick->progress()->rectForIndex(2), QRectF(60, 0, 30, 30));

        m_controller->window()->resize(1300, 800);
        QTRY_COMPARE(quick->mainView()->size(), QSize(1300, 800));
        quick->closeQuickStart();
        QVERIFY(!m_controller->isQuickstartShown());
        // The slideshow controller outlives the closing of the show, so its view can still be
        // asked.
        QVERIFY(!quick->mainView()->isVisible());
    }

    // The keys a person reaches for reach the slides wherever the focus was.
    void escapeClosesItAndTheArrowsTurnTheSlides()
    {
        // Keys go to the focused widget, and there is one only while the window is active.
        QVERIFY(QTest::qWaitForWindowActive(m_controller->window()));
        m_controller->startQuickStart();
        QuickStartWindowController* quick = m_controller->quickStart();
        QTRY_VERIFY(QApplication::focusWidget() && (QApplication::focusWidget() == quick->mainView() ||
                                                    quick->mainView()->isAncestorOf(QApplication::focusWidget())));
        // The focused widget is looked up again before each key, because turning a slide may move
        // the focus.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QCOMPARE(quick->currentIndex(), 1u);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        QCOMPARE(quick->currentIndex(), 0u);
        // The first slide has no slide before it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        // The Left key stops at the first slide, unlike previousStep(), which would wrap to the
        // last one.
        QCOMPARE(quick->currentIndex(), 0u);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!m_controller->isQuickstartShown());
        QVERIFY(!quick->mainView()->isVisible());
    }

    void everySlideShowsItsPictureAndCaption_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("grabEverySlide");
        QTest::newRow("English") << QStringLiteral("en") << true;
        QTest::newRow("French") << QStringLiteral("fr") << false;
    }
    void everySlideShowsItsPictureAndCaption()
    {
        QFETCH(QString, language);
        QFETCH(bool, grabEverySlide);
        // Set before the show starts, so that the slides are made in the row's language.
        Strings::setLanguage(language);
        m_controller->startQuickStart();
        QuickStartWindowController* quick = m_controller->quickStart();
        const QSize slideSize = quick->slideSize();
        QVERIFY(!slideSize.isEmpty());
        QSet<QString> captions;
        for (uint i = 0; i < uint(QuickStartWindowController::SlideCount); ++i) {
            QCOMPARE(quick->currentIndex(), i);
            // Indexes count from 0 and the text keys from 1, so index 0 reads QuickStart_Slide1
            // and index 12 reads QuickStart_Slide13.
            const QString key = QStringLiteral("QuickStart_Slide%1").arg(i + 1);
            const QString caption = quick->slideCaption()->text();
            // The comparison with Strings::text() below would also hold if both sides were empty
            // or were the bare key, so those cases are ruled out first.
            QVERIFY2(!caption.isEmpty() && caption != key, qPrintable(key));
            QCOMPARE(caption, Strings::text(key, language));
            captions.insert(caption);
            const QLabel* picture = pictureView(quick);
            QVERIFY2(picture, qPrintable(quick->images().at(int(i))));
            QCOMPARE(picture->pixmap().size(), slideSize);
            // English saves a picture of each slide; French saves just the first.
            if (grabEverySlide || i == 0)
                QVERIFY(!grabScreen(m_controller->window(),
                                    QStringLiteral("quick_start_%1_slide%2").arg(language).arg(i + 1))
                             .isEmpty());
            // After the last slide this wraps to the first, which is harmless because the index is
            // checked at the top of the loop.
            quick->nextStep();
        }
        // Each slide says something of its own.
        QCOMPARE(captions.size(), QuickStartWindowController::SlideCount);
    }

    void picturesAreDrawnInTheirLanguageAndOnlyForSlideNames()
    {
        const QSize size(600, 400);
        const QStringList english = QuickStartWindowController::imagesForLanguage(QStringLiteral("en"));
        const QStringList french = QuickStartWindowController::imagesForLanguage(QStringLiteral("fr"));
        QSet<size_t> distinct;
        for (int i = 0; i < QuickStartWindowController::SlideCount; ++i) {
            const QImage inEnglish = QuickStartSlides::imageNamed(english.at(i), size);
            const QImage inFrench = QuickStartSlides::imageNamed(french.at(i), size);
            QCOMPARE(inEnglish.size(), size);
            QCOMPARE(inFrench.size(), size);
            // Their texts differ, so the pictures do.
            QVERIFY2(inEnglish != inFrench, qPrintable(english.at(i)));
            // Equal pictures give equal hashes, so a repeated one would leave the set with fewer
            // than thirteen entries.
            distinct.insert(qHash(QByteArrayView(inEnglish.constBits(), inEnglish.sizeInBytes())));
        }
        // Thirteen different screens, not one picture repeated.
        QCOMPARE(distinct.size(), QuickStartWindowController::SlideCount);

        // Names that must give no picture: numbers just outside 1 to 13, a language without
        // pictures, a missing suffix and the name of another image.
        for (const QString& name :
             {QStringLiteral("ImgQuickStart0.zken"), QStringLiteral("ImgQuickStart14.fr"),
              QStringLiteral("ImgQuickStart1.de"), QStringLiteral("ImgQuickStart1"), QStringLiteral("checkbox")})
            QVERIFY2(QuickStartSlides::imageNamed(name, size).isNull(), qPrintable(name));
        // A default QSize is -1 by -1, so even a valid name gives a null image.
        QVERIFY(QuickStartSlides::imageNamed(english.first(), QSize()).isNull());
    }

    void thePictureFollowsTheWindowsSize()
    {
        m_controller->startQuickStart();
        QuickStartWindowController* quick = m_controller->quickStart();
        // Leaves the first slide, so the resize has to redraw the slide now shown.
        quick->nextStep();
        const QSize before = quick->slideSize();
        m_controller->window()->resize(m_controller->window()->size() + QSize(200, 120));
        QTRY_VERIFY(quick->slideSize() != before);
        QVERIFY(pictureView(quick));
        // The pixmap must have the new slide size itself, not stay at the old one inside a larger
        // label.
        QCOMPARE(pictureView(quick)->pixmap().size(), quick->slideSize());
        grabScreen(m_controller->window(), QStringLiteral("quick_start_resized"));
    }
};

QTEST_MAIN(tst_QuickStart)
#include "tst_QuickStart.moc"
