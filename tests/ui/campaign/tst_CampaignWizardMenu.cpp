// The campaign menu's tree, its state changes and its background reload;
// the page base's validity signal and leave hook.
#include "core/Strings.h"
#include "ui/campaign/CampaignRightViewController.h"
#include "ui/campaign/CampaignWizardInputs.h"
#include "ui/campaign/CampaignWizardMenu.h"

#include <QSignalSpy>
#include <QTest>

namespace {

CampaignWizardInputs splitCampaignHalfWay()
{
    CampaignWizardInputs in;
    in.displayName = QStringLiteral("Spring sale");
    in.shownPages = 0x3FF;
    in.splitMessageKind = 3;
    in.textualContentKind = 2;
    in.splitPercent = 20;
    in.count = 10;
    in.recipientEntryCount = 5;
    in.headerA = {true,
                  QStringLiteral("Spring"),
                  QStringLiteral("news@example.com"),
                  QStringLiteral("reply@example.com"),
                  QString(),
                  0};
    in.headerB.present = true;
    in.hasSendA = in.hasSendB = true;
    in.editorUsedA = in.htmlValidA = true;
    in.textSizeA = 100;
    in.useInboxPreview = true;
    return in;
}

// A subject split whose message A has its text version, seen up to its text page; the
// links page not yet.
CampaignWizardInputs subjectSplitAtTheText()
{
    CampaignWizardInputs in = splitCampaignHalfWay();
    in.shownPages = ShownPages::SETTINGS | ShownPages::RECIPIENTS | ShownPages::SPLITSETTINGS |
                    ShownPages::MESSAGEAHEADERS | ShownPages::MESSAGEACREATEMODE | ShownPages::MESSAGEAHTML |
                    ShownPages::MESSAGEATEXT;
    in.splitMessageKind = 2;
    in.headerB = in.headerA;
    in.headerB.subject = QStringLiteral("Summer");
    in.useInboxPreview = false;
    return in;
}

// Holds the background evaluations until the test runs them, in the order it chooses.
struct HeldEvaluations
{
    QList<std::function<void()>> held;
    CampaignWizardMenu::Worker worker()
    {
        return [this](std::function<void()> evaluation) { held.append(std::move(evaluation)); };
    }
};

class Container : public CampaignCreationDelegate
{
public:
    void didChangeValidation() override { ++validations; }
    int validations = 0;
};

} // namespace

class tst_CampaignWizardMenu : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Strings::setLanguage(QStringLiteral("en")); }
    void treeFollowsTheMenuOrderAndStartsOff();
    void aStateChangeIsReportedOnce();
    void backgroundReloadAppliesOnTheGuiThread();
    void oneReloadBringsTheMessageGroupLevelWithItsPages();
    void aReloadEndingLateKeepsTheLatestStates_data();
    void aReloadEndingLateKeepsTheLatestStates();
    void pageValidityTellsTheContainerOnChangesOnly();
};

void tst_CampaignWizardMenu::treeFollowsTheMenuOrderAndStartsOff()
{
    CampaignWizardMenu menu;
    const auto& top = menu.root()->children();
    QCOMPARE(top.size(), std::size_t(7));
    QCOMPARE(top[3]->children().size(), std::size_t(5));
    QCOMPARE(top[3]->children()[2]->flag(), ShownPages::MESSAGEAHTML);
    QCOMPARE(top[4]->children()[4]->flag(), ShownPages::MESSAGEBLINKS);
    QCOMPARE(top[4]->children()[4]->parent(), top[4].get());
    QCOMPARE(top[6]->icon(), QStringLiteral("send"));
    for (std::size_t i = 0; i < WizardPageCount; ++i)
        QCOMPARE(menu.states()[i], WizardItemState{});

    menu.reload(splitCampaignHalfWay());
    QVERIFY(!menu.root()->isEnabled() && !menu.root()->isVisible() && !menu.root()->isValidated());
    QCOMPARE(menu.item(WizardPage::MessageA)->title(), QStringLiteral("UcCampMain_Menu_MessageA"));
}

void tst_CampaignWizardMenu::aStateChangeIsReportedOnce()
{
    CampaignWizardMenu menu;
    QSignalSpy spy(&menu, &CampaignWizardMenu::itemChanged);
    CampaignWizardMenuItem* preview = menu.item(WizardPage::Preview);
    preview->setIsVisible(false);
    QCOMPARE(spy.count(), 0);
    preview->setIsVisible(true);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(1).toString(), QStringLiteral("IsVisible"));
}

void tst_CampaignWizardMenu::backgroundReloadAppliesOnTheGuiThread()
{
    CampaignWizardMenu menu;
    bool done = false;
    Qt::HANDLE applyThread = nullptr;
    connect(&menu, &CampaignWizardMenu::itemChanged, this, [&] { applyThread = QThread::currentThreadId(); });
    menu.reloadInBackground(splitCampaignHalfWay(), [&] { done = true; });
    QTRY_VERIFY(done);
    QCOMPARE(applyThread, QThread::currentThreadId());
    QVERIFY(menu.item(WizardPage::MessageB)->isVisible());

    // A menu gone before its reload ends is left alone.
    auto* gone = new CampaignWizardMenu;
    gone->reloadInBackground(splitCampaignHalfWay(), [] { QFAIL("applied to a deleted menu"); });
    delete gone;
    QTest::qWait(50);
}

void tst_CampaignWizardMenu::oneReloadBringsTheMessageGroupLevelWithItsPages()
{
    // A text version written since the last reload completes the message at once, in
    // both kinds of reload: nothing else may come to reload the menu again.
    for (const bool background : {false, true}) {
        CampaignWizardMenu menu;
        const auto reload = [&](const CampaignWizardInputs& in) {
            if (!background) {
                menu.reload(in);
                return;
            }
            bool done = false;
            menu.reloadInBackground(in, [&] { done = true; });
            QTRY_VERIFY(done);
        };
        CampaignWizardInputs in = splitCampaignHalfWay();
        in.textSizeA = 0;
        reload(in);
        QVERIFY(!menu.item(WizardPage::MessageA)->isValidated());
        in.textSizeA = 100;
        reload(in);
        QVERIFY(menu.item(WizardPage::TextA)->isValidated());
        QVERIFY2(menu.item(WizardPage::MessageA)->isValidated(), background ? "background" : "direct");
    }
}

void tst_CampaignWizardMenu::aReloadEndingLateKeepsTheLatestStates_data()
{
    QTest::addColumn<bool>("newestFirst");
    QTest::newRow("in the order asked") << false;
    QTest::newRow("the newest ends first") << true;
}

// Leaving the text page stores the text and reloads the menu; the links page, shown
// next, reloads it again with its own page seen. The two evaluations run at once on the
// pool: whichever ends last, the test-and-send entry follows the links page's reload.
void tst_CampaignWizardMenu::aReloadEndingLateKeepsTheLatestStates()
{
    QFETCH(bool, newestFirst);
    HeldEvaluations evaluations;
    CampaignWizardMenu menu(nullptr, evaluations.worker());
    CampaignWizardInputs in = subjectSplitAtTheText();
    QList<int> done;
    menu.reloadInBackground(in, [&] { done.append(1); });
    in.shownPages |= ShownPages::MESSAGEALINKS;
    menu.reloadInBackground(in, [&] { done.append(2); });
    QCOMPARE(evaluations.held.size(), 2);
    const auto runAndApply = [&](int index, int reload) {
        evaluations.held.at(index)();
        QTRY_VERIFY(done.contains(reload));
    };
    if (newestFirst) {
        runAndApply(1, 2);
        QVERIFY(menu.item(WizardPage::TestAndSend)->isEnabled());
        runAndApply(0, 1);
    } else {
        runAndApply(0, 1);
        QVERIFY(!menu.item(WizardPage::TestAndSend)->isEnabled());
        runAndApply(1, 2);
    }
    QVERIFY(menu.item(WizardPage::LinksA)->isEnabled());
    QVERIFY(menu.item(WizardPage::MessageA)->isValidated());
    QVERIFY(menu.item(WizardPage::TestAndSend)->isEnabled());
    QCOMPARE(done.size(), 2);

    // A reload made at once after them is the latest too: a background one asked
    // before it and ending after it leaves it alone.
    bool lateDone = false;
    menu.reloadInBackground(subjectSplitAtTheText(), [&] { lateDone = true; });
    menu.reload(in);
    evaluations.held.last()();
    QTRY_VERIFY(lateDone);
    QVERIFY(menu.item(WizardPage::TestAndSend)->isEnabled());
}

void tst_CampaignWizardMenu::pageValidityTellsTheContainerOnChangesOnly()
{
    CampaignRightViewController page(nullptr, nullptr, nullptr);
    page.setIsValid(true); // no delegate yet: stored only
    Container container;
    page.setDelegate(&container);
    page.setIsValid(true);
    QCOMPARE(container.validations, 0);
    page.setIsValid(false);
    page.setIsValid(false);
    QCOMPARE(container.validations, 1);
    page.setIsValid(true);
    QCOMPARE(container.validations, 2);

    page.exitForItem(nullptr, {}); // no callback: nothing happens
    bool left = false;
    page.exitForItem(nullptr, [&] { left = true; });
    QVERIFY(left);
    QVERIFY(page.isSendA());
    QVERIFY(page.sectionTitle().isEmpty());
}

QTEST_MAIN(tst_CampaignWizardMenu)
#include "tst_CampaignWizardMenu.moc"
