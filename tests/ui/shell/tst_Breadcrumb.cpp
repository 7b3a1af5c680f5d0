// The breadcrumb bar: crumbs of the stack, fitting and short mode, the section menu,
// the save button, and task notifications in the bar.
#include "ShellTestSupport.h"

#include "core/Strings.h"
#include "session/AccountSessionBuilder.h"
#include "session/Session.h"
#include "ui/home/HomeViewController.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/ShownTexts.h"
#include "ui/screen/Notification.h"
#include "ui/screen/NotificationViews.h"
#include "ui/shell/Breadcrumb.h"
#include "ui/shell/breadcrumb/BreadcrumbCrumbs.h"
#include "ui/shell/window/TarvonelWindow.h"

#include "ScreenGrab.h"
#include "TemporaryHome.h"

#include <QScopeGuard>
#include <QTest>

#include <cmath>
#include <limits>

using ScreenPtr = TarvonelWindowController::ScreenPtr;

namespace {

// A screen with a fixed section key. Stacking one gives the bar a BreadcrumbMenuButton for that
// section, where a plain RecordingScreen gives an ordinary crumb.
class SectionScreen : public RecordingScreen
{
public:
    SectionScreen(QString name, int key, QStringList* journal)
        : RecordingScreen(std::move(name), journal)
        , m_key(key)
    {
    }
    int breadcrumbSectionKey() const override { return m_key; }

private:
    int m_key;
};

// A screen that offers saving, which brings up the bar's save button. Its save never finishes by
// itself: it keeps the callback, so a test can look at the bar in the middle of a save and then
// end it by calling pendingSave.
class CampaignScreen : public RecordingScreen
{
public:
    using RecordingScreen::RecordingScreen;
    bool offersSave() const override { return true; }
    void save(Callback finished) override
    {
        ++saves;
        pendingSave = std::move(finished);
    }
    int saves = 0;
    Callback pendingSave;
};

// Width of a text in the style used for the expected crumb width, rounded up to whole points so
// that a fraction such as 41.2 counts as 42.
int styledWidth(const QString& text)
{
    return int(std::ceil(FontManager::styledText(text, 2).size().width()));
}

} // namespace

// Each test function runs between init and cleanup, which set up and tear down the window fixture.
// Tests push screens through the controller and then read the bar's crumbs, widths and save
// button. Most of the expected positions come from one rule: the bar's room is half the window's
// width less 220.
class tst_Breadcrumb : public QObject
{
    Q_OBJECT

    MainWindowFixture m_window;
    // Refers to the fixture's pointer itself, not to one controller, so it stays right when setUp
    // replaces the controller. It must be declared after m_window, which it is bound to.
    std::unique_ptr<TarvonelWindowController>& m_controller = m_window.controller;
    QStringList m_journal;

    Breadcrumb* bar() { return m_controller->breadcrumb(); }
    // Sets the window's width and then calls didResize explicitly, so the bar is laid out for that
    // width before the next check.
    void open(int width)
    {
        m_controller->window()->resize(width, 700);
        m_controller->window()->show();
        m_controller->didResize();
    }

private slots:
    void init()
    {
        m_window.setUp();
        m_journal.clear();
        // Shortens the time an ended notification stays, so the tests that wait for its removal
        // finish quickly.
        Notification::setEndDelayMilliseconds(50);
    }
    void cleanup() { m_window.tearDown(); }

    void crumbsFollowTheStackWithTheirKinds()
    {
        open(1200);
        // 1200 / 2 - 220 = 380.
        QCOMPARE(bar()->availableRoom(), 380);
        QCOMPARE(bar()->buttons().size(), 1);
        auto* home = qobject_cast<BreadcrumbHomeButton*>(bar()->buttons().first());
        QVERIFY(home);
        // At home the crumb marks the place: a click there would lead nowhere.
        QVERIFY(!home->isEnabled());
        QVERIFY(!home->highlightedOn());

        auto section = std::make_shared<SectionScreen>(QStringLiteral("Campaigns"), 2, &m_journal);
        m_controller->stackViewController(section, true);
        auto* menu = qobject_cast<BreadcrumbMenuButton*>(bar()->buttons().last());
        QVERIFY(menu);
        // Unlike the home crumb at home, a section's crumb stays enabled when it is the last one,
        // since it opens the section menu.
        QVERIFY(menu->isEnabled());
        QVERIFY(!menu->highlightedOn());
        QVERIFY(menu->isCampaign());
        QCOMPARE(menu->currentSelectedKey(), std::optional<int>(2));
        QCOMPARE(menu->previousSelectedKey(), std::optional<int>(2));
        // Fetched again after the stack changed, instead of trusting the pointer taken before.
        home = qobject_cast<BreadcrumbHomeButton*>(bar()->buttons().first());
        QVERIFY(home);
        QVERIFY(home->isEnabled());
        QVERIFY(bar()->buttons().first()->action() == "goTo");

        auto campaign = std::make_shared<CampaignScreen>(QStringLiteral("Spring <b>sale</b>"), &m_journal);
        m_controller->stackViewController(campaign, true);
        QCOMPARE(bar()->buttons().size(), 3);
        QVERIFY(!bar()->buttons().last()->isEnabled());
        // Shown as typed, markup included.
        QCOMPARE(bar()->buttons().last()->title(), QStringLiteral("Spring <b>sale</b>"));
        QVERIFY(bar()->saveCampaignButton()->isVisible());
        QVERIFY(!bar()->isShortMode());
        // Long form: the save button overlaps the crumb's last 10 points.
        const QRect crumb = bar()->buttons().last()->geometry();
        // QRect::right() is x + width - 1, so 1 is added to get the true edge. A crumb at 200 with
        // width 100 has right() 299, and the button starts at 290.
        QCOMPARE(bar()->saveCampaignButton()->x(), crumb.right() + 1 - 10);
        grabScreen(m_controller->window(), QStringLiteral("breadcrumb_three_crumbs"));

        // Each crumb stands for a screen not in the bar; one hidden screen is skipped.
        auto hidden = std::make_shared<RecordingScreen>(QStringLiteral("Preview"), &m_journal);
        // Set before stacking, so the bar already knows to skip the screen when it builds its
        // crumbs.
        hidden->setInBreadcrumb(false);
        m_controller->stackViewController(hidden, true);
        QCOMPARE(bar()->buttons().size(), 3);
    }

    // Measures the crumbs' full widths first and derives the window width from them, so the limit
    // is tested exactly whatever the font. With a sum of 400, a window of 1240 gives room 620 -
    // 220 = 400 and the long form still fits; 1239 gives 619 - 220 = 399 and the bar turns short.
    void crumbsSwitchToShortFormOnePointPastTheRoom()
    {
        open(1200);
        auto plain = std::make_shared<RecordingScreen>(
            QStringLiteral("Subscribers who opened the spring newsletter twice"), &m_journal);
        m_controller->stackViewController(plain, true);
        int sum = 0;
        for (Button* crumb : bar()->buttons())
            sum += dynamic_cast<BreadcrumbItemable*>(crumb)->getMaxWidth();
        QVERIFY(2 * (sum + 220) >= 1024);
        // Room = width / 2 - 220, in whole points.
        open(2 * (sum + 220));
        QCOMPARE(bar()->availableRoom(), sum);
        QVERIFY(!bar()->isShortMode());
        // In long form the crumb is its text's width plus 35; in short form, checked below, it is
        // a fixed 50.
        QCOMPARE(bar()->buttons().first()->width(), styledWidth(m_controller->overallController()->title()) + 35);
        open(2 * (sum + 220) - 1);
        QCOMPARE(bar()->availableRoom(), sum - 1);
        QVERIFY(bar()->isShortMode());
        QCOMPARE(bar()->buttons().first()->width(), 50);
    }

    // At 1024 the room is 512 - 220 = 292. Home takes 50, and the section's 60 starts at 60 and
    // ends at 120, which leaves 172 for the campaign: its crumb is 142 wide and ends at 262, and
    // the save button starts at 120 + 172 - 20 = 272.
    void shortFormSharesTheRoomAndIconsKeepTheirWidths()
    {
        open(1024);
        auto section = std::make_shared<SectionScreen>(QStringLiteral("Campaigns"), 2, &m_journal);
        m_controller->stackViewController(section, true);
        auto campaign = std::make_shared<CampaignScreen>(
            QStringLiteral("A campaign with a very long name that cannot fit in the room"), &m_journal);
        m_controller->stackViewController(campaign, true);
        QVERIFY(bar()->isShortMode());
        const QList<Button*> crumbs = bar()->buttons();
        QCOMPARE(crumbs.at(0)->width(), 50);
        QCOMPARE(crumbs.at(1)->width(), 60);
        // 10 points right of the home crumb.
        QCOMPARE(crumbs.at(1)->x(), 60);
        const int room = bar()->availableRoom();
        const int w = room - 120;
        QCOMPARE(crumbs.at(2)->x(), 120);
        QCOMPARE(crumbs.at(2)->width(), w - 30);
        QCOMPARE(bar()->saveCampaignButton()->x(), 120 + w - 20);
        grabScreen(m_controller->window(), QStringLiteral("breadcrumb_short_form"));
    }

    // In short form a section's crumb is its picture alone: each section's own line
    // drawing (home's), never a filled placeholder tile, and no two sections alike. The
    // open menu shows them beside the sections' names, in both languages.
    void eachSectionsShortCrumbShowsItsOwnPicture()
    {
        // A failing QVERIFY returns from the function at once; the guard still puts English back,
        // so the tests that follow do not run in French.
        const auto back = qScopeGuard([] { Strings::setLanguage(QStringLiteral("en")); });
        // The share of the icon's square that paint covers: a line drawing leaves most of it
        // clear, a tile fills it.
        const auto covered = [](const QImage& image) {
            // Converted to one format with alpha, so that the count of pixels at least half opaque
            // means the same for any icon. A 40 by 40 icon with 400 such pixels gives 0.25 and
            // passes the 0.35 limit below; a filled tile gives a value near 1.
            const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
            int opaque = 0;
            for (int y = 0; y < argb.height(); ++y) {
                for (int x = 0; x < argb.width(); ++x)
                    opaque += qAlpha(argb.pixel(x, y)) >= 128 ? 1 : 0;
            }
            return double(opaque) / std::max(1, argb.width() * argb.height());
        };
        for (const QString& language : {QStringLiteral("en"), QStringLiteral("fr")}) {
            Strings::setLanguage(language);
            // Starts empty for each language: pictures must differ between sections, while the
            // same section may look alike in both languages.
            QList<QImage> pictures;
            for (int section = 0; section < 6; ++section) {
                open(1024);
                m_controller->stackViewController(
                    std::make_shared<SectionScreen>(QStringLiteral("Section"), section, &m_journal), true);
                // The long title is there to use up the room and force the short form; the
                // section's crumb is then the one at index 1, between home and this screen.
                m_controller->stackViewController(
                    std::make_shared<RecordingScreen>(
                        QStringLiteral("A screen with a very long name that leaves no room for the section's"),
                        &m_journal),
                    true);
                QVERIFY(bar()->isShortMode());
                auto* crumb = qobject_cast<BreadcrumbMenuButton*>(bar()->buttons().at(1));
                QVERIFY(crumb);
                const QImage picture = crumb->image();
                QVERIFY2(!picture.isNull(), qPrintable(QString::number(section)));
                QVERIFY2(covered(picture) < 0.35,
                         qPrintable(
                             QStringLiteral("section %1 covers %2 of its square").arg(section).arg(covered(picture))));
                for (const QImage& other : std::as_const(pictures))
                    QVERIFY2(other != picture, qPrintable(QStringLiteral("section %1 drawn as another").arg(section)));
                pictures << picture;
                // One section is enough for the pictures of the window and of the open menu.
                if (section == 4) {
                    grabScreen(m_controller->window(), QStringLiteral("breadcrumb_short_blacklists_") + language);
                    crumb->actionOpenMenu();
                    // The menu view may not exist straight after the call, so the wait checks the
                    // pointer before asking whether it is visible.
                    QTRY_VERIFY(crumb->scrollMenuView() && crumb->scrollMenuView()->isVisible());
                    grabScreen(crumb->scrollMenuView()->window(),
                               QStringLiteral("breadcrumb_section_menu_") + language);
                    crumb->scrollMenuView()->close();
                }
                // Takes off both screens stacked in this round, so the next section again lands at
                // index 1.
                m_controller->pop();
                m_controller->pop();
            }
        }
    }

    void aCrumbCutForRoomShowsItsWholeNameInItsToolTip()
    {
        open(1024);
        const QString name = QStringLiteral("Campaign of 12/18/2026 (2)");
        m_controller->stackViewController(std::make_shared<SectionScreen>(QStringLiteral("Campaigns"), 2, &m_journal),
                                          true);
        m_controller->stackViewController(std::make_shared<CampaignScreen>(name, &m_journal), true);
        Button* crumb = bar()->buttons().last();
        // Makes sure the name really is cut at this width; otherwise the tool tip check would
        // prove nothing.
        QVERIFY(crumb->width() < dynamic_cast<BreadcrumbItemable*>(crumb)->getMaxWidth());
        QCOMPARE(crumb->toolTip(), name);
        // Gathers every reported fault into one list, so a failure names them all and not just the
        // first.
        QStringList read;
        for (const ShownTextFault& fault : shownTextFaults(m_controller->window()))
            read << fault.widget + QStringLiteral(": ") + fault.why;
        QVERIFY2(read.isEmpty(), qPrintable(read.join(u'\n')));
        // With room, the whole name shows and the tip goes.
        open(2400);
        // Uses the pointer taken before the resize: a new width lays out the same crumb again. The
        // room is now 2400 / 2 - 220 = 980.
        QVERIFY(crumb->width() >= dynamic_cast<BreadcrumbItemable*>(crumb)->getMaxWidth());
        QVERIFY(crumb->toolTip().isEmpty());
    }

    void hitTestLeavesTheCornersOfTheArrowTip_data()
    {
        QTest::addColumn<QPointF>("offset");
        QTest::addColumn<bool>("hits");
        // Offsets count from the arrow's tip, at (180, 19) for the frame used below. This point is
        // (177, 15), inside the frame but above the narrowing tip, so it misses; (177, 19) on the
        // middle line hits. Further back, (170, 4) hits because the arrow is already tall enough
        // there.
        QTest::newRow("tip, 3 from the edge, above the middle") << QPointF(-3, -4) << false;
        QTest::newRow("tip, 3 from the edge, at the middle") << QPointF(-3, 0) << true;
        QTest::newRow("10 from the edge, high") << QPointF(-10, -15) << true;
        QTest::newRow("outside") << QPointF(1, 0) << false;
    }
    void hitTestLeavesTheCornersOfTheArrowTip()
    {
        QFETCH(QPointF, offset);
        QFETCH(bool, hits);
        BreadcrumbButton crumb;
        crumb.setFrame(QRectF(100, 0, 80, 38));
        QCOMPARE(crumb.hitTest(QPointF(180, 19) + offset), hits);
    }

    // Plays a choice in the section menu while the open campaign refuses to be left, then again
    // once it allows it. The refused choice must leave the stack alone and put the crumb back on
    // the section still shown.
    void aRefusedSectionSwitchRestoresTheCrumb()
    {
        open(1200);
        auto campaigns = std::make_shared<SectionScreen>(QStringLiteral("Campaigns"), 2, &m_journal);
        auto lists = std::make_shared<SectionScreen>(QStringLiteral("Lists"), 0, &m_journal);
        auto reports = std::make_shared<SectionScreen>(QStringLiteral("Reports"), 3, &m_journal);
        auto global = std::make_shared<RecordingScreen>(QStringLiteral("Global"), &m_journal);
        using Screens = TarvonelWindowController::Screens;
        m_controller->setSectionScreens(0, [&](Navigator&, const auto&) -> Screens { return {lists}; });
        // A section may open with more than one screen; they are stacked in the order given.
        m_controller->setSectionScreens(3, [&](Navigator&, const auto&) -> Screens { return {reports, global}; });
        m_controller->setSectionScreens(2, [&](Navigator&, const auto&) -> Screens { return {campaigns}; });
        m_controller->stackViewController(campaigns, true);
        auto campaign = std::make_shared<CampaignScreen>(QStringLiteral("Spring"), &m_journal);
        m_controller->stackViewController(campaign, true);
        campaign->leave = RecordingScreen::Leave::Refuse;

        BreadcrumbMenuButton* menu = m_controller->currentBreadcrumbMenuButton();
        QVERIFY(menu);
        menu->selectItemWithKeys({0});
        // Selecting the key changes just the menu; this call makes the controller act on the
        // choice, as two separate steps.
        m_controller->selectedItem(menu);
        QCOMPARE(m_controller->currentViewController(), ScreenPtr(campaign));
        QCOMPARE(menu->currentSelectedKey(), std::optional<int>(2));
        // The previous key holds the refused choice, 0, while the current key is back at 2.
        QCOMPARE(menu->previousSelectedKey(), std::optional<int>(0));
        QCOMPARE(menu->selectedKeys(), QVariantList{2});

        campaign->leave = RecordingScreen::Leave::Allow;
        menu = m_controller->currentBreadcrumbMenuButton();
        menu->selectItemWithKeys({3});
        m_controller->selectedItem(menu);
        // Both campaign screens are gone and the two report screens stand in their place, above
        // the one screen at the bottom of the stack.
        QCOMPARE(m_controller->stack().size(), 3);
        QCOMPARE(m_controller->stack().at(1), ScreenPtr(reports));
        QCOMPARE(m_controller->stack().at(2), ScreenPtr(global));
    }

    // Reached through the new-campaign choice (a plain crumb, not a section), a long
    // campaign name in short form still gets the save button right after its crumb,
    // inside the room left of the task area.
    void theSaveButtonFollowsTheCampaignCrumbAfterAPlainCrumb()
    {
        open(1024);
        auto choice = std::make_shared<RecordingScreen>(QStringLiteral("New campaign"), &m_journal);
        m_controller->stackViewController(choice, true);
        auto campaign = std::make_shared<CampaignScreen>(
            QStringLiteral("A campaign with a very long name that cannot fit in the room"), &m_journal);
        m_controller->stackViewController(campaign, true);
        QVERIFY(bar()->isShortMode());
        const Button* crumb = bar()->buttons().last();
        const QWidget* save = bar()->saveCampaignButton();
        QVERIFY(save->isVisible());
        // In short form the button starts at or after the crumb's end, where the long form lets it
        // overlap by 10.
        QVERIFY(save->x() >= crumb->x() + crumb->width());
        QVERIFY(save->x() + save->width() <= bar()->availableRoom());
        grabScreen(m_controller->window(), QStringLiteral("breadcrumb_short_form_after_choice"));
    }

    void theSaveButtonComesBackWhateverTheSaveDid()
    {
        open(1200);
        auto campaign = std::make_shared<CampaignScreen>(QStringLiteral("Spring"), &m_journal);
        m_controller->stackViewController(campaign, true);
        // The screen keeps the callback, so the save is still running at the next checks and the
        // button stays disabled.
        m_controller->saveOpenedCampaign();
        QCOMPARE(campaign->saves, 1);
        QVERIFY(!bar()->saveCampaignButton()->isEnabled());
        // A second request while saving is not a second save.
        m_controller->saveOpenedCampaign();
        QCOMPARE(campaign->saves, 1);
        campaign->pendingSave(); // refused or failed: the screen still reports the end
        QVERIFY(bar()->saveCampaignButton()->isEnabled());
    }

    // Follows several tasks through the bar: the newest one hides the others, progress sets the
    // width of its bar, and once it ends it is removed after the short delay from init, which
    // uncovers the one before it.
    void notificationsShowTheNewestAndFadeWhenEnded()
    {
        open(1200);
        QList<std::shared_ptr<Notification>> tasks;
        for (int i = 0; i < 3; ++i) {
            tasks.append(Notification::notificationWithName(QStringLiteral("Task %1").arg(i), 1));
            m_controller->addTask(tasks.last());
        }
        QVERIFY(!tasks.at(0)->progressManagerView()->isVisible());
        QVERIFY(tasks.at(2)->progressManagerView()->isVisible());
        QCOMPARE(tasks.at(2)->progressManagerView()->size(), QSize(420, 31));

        NotificationProgressIndicatorView* bar2 = tasks.at(2)->progressManagerView()->progressView();
        tasks.at(2)->didProgress(0.5f);
        // Half of the view's 420 points.
        QCOMPARE(bar2->progressWidth(), 210.0f);
        // A progress that is not a number must give an empty bar and not a meaningless width.
        tasks.at(2)->didProgress(std::numeric_limits<float>::quiet_NaN());
        QCOMPARE(bar2->progressWidth(), 0.0f);
        tasks.at(2)->didProgress(0.7f);
        QCOMPARE(tasks.at(2)->progressManagerView()->progressView()->backgroundColor(),
                 QColor::fromRgbF(0.466f, 0.564f, 0.113f));
        QVERIFY(tasks.at(2)->progressManagerView()->isQuitButtonShown());
        grabScreen(m_controller->window(), QStringLiteral("breadcrumb_running_task"));

        // The kind alone changes the look: this task was made with kind 1 like the others, and
        // with 4 its bar is white and the quit button goes.
        tasks.at(1)->setKind(4);
        QCOMPARE(tasks.at(1)->progressManagerView()->progressView()->backgroundColor(), QColor(Qt::white));
        QVERIFY(!tasks.at(1)->progressManagerView()->isQuitButtonShown());

        // A sliding bar set before the task is laid out starts once it is added.
        auto sliding = std::make_shared<Notification>(QStringLiteral("Sliding"));
        sliding->setInfiniteProgressBar(true);
        QVERIFY(!sliding->progressManagerView()->progressView()->isSliding());
        m_controller->addTask(sliding);
        // Switched off and on again after being added, so the slide starts anew and its first
        // width can be read: 126, which is 0.3 of 420.
        sliding->setInfiniteProgressBar(false);
        sliding->setInfiniteProgressBar(true);
        QCOMPARE(sliding->progressManagerView()->progressView()->progressWidth(), 126.0f);
        QVERIFY(sliding->progressManagerView()->progressView()->isSliding());
        // The beginning of real progress stops the slide.
        sliding->didBegin();
        QVERIFY(!sliding->progressManagerView()->progressView()->isSliding());
        // Removed so that the three numbered tasks are left and the count of 2 below comes from
        // the ended one.
        m_controller->removeTask(sliding);

        tasks.at(2)->didEndSuccessfully(false, QStringLiteral("Saved"));
        QCOMPARE(tasks.at(2)->progressManagerView()->caption(), QStringLiteral("Saved"));
        // Removal follows after a delay, so the count is polled; 3000 ms is just the upper limit.
        QTRY_COMPARE_WITH_TIMEOUT(m_controller->tasks().size(), 2, 3000);
        QVERIFY(tasks.at(1)->progressManagerView()->isVisible());

        // Ending a notification never added leaves everything as it is.
        auto stray = Notification::notificationWithName(QStringLiteral("Stray"), 1);
        stray->didEndSuccessfully(true);
        // Three times the 50 ms end delay, long enough for a wrong removal to show in the count.
        QTest::qWait(150);
        QCOMPARE(m_controller->tasks().size(), 2);
    }

private:
    static QString home_title() { return QStringLiteral("Home"); }
};

// The test class carries Q_OBJECT in a source file, so its generated moc code has to be included
// below for the test to link.
QTEST_MAIN(tst_Breadcrumb)
#include "tst_Breadcrumb.moc"
