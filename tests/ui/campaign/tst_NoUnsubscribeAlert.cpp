// The alert of a message without an unsubscribe link: its two heights and buttons by
// the choice, and which of the caller's answers each button runs.
#include "PopinTestSupport.h"
#include "ScreenGrab.h"

#include "core/Strings.h"
#include "ui/campaign/links/NoUnsubscribeAlert.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/screen/popins/PopinManager.h"

#include <QCheckBox>
#include <QLabel>
#include <QTest>

using namespace PopinTest;

// Shows the alert in a real window through the popin manager. The two callbacks add a word to
// m_answers, so a test can tell which answer ran and how many times.
class tst_NoUnsubscribeAlert : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<MainWindowRegistration> m_registration;
    QStringList m_answers;

    // Without blocks both callbacks are empty functions, which the alert must accept without
    // calling them.
    std::shared_ptr<NoUnsubscribeAlert> show(bool withBlocks = true)
    {
        auto alert =
            withBlocks
                ? PopinContentController::create<NoUnsubscribeAlert>([this] { m_answers << QStringLiteral("confirm"); },
                                                                     [this] { m_answers << QStringLiteral("cancel"); })
                : PopinContentController::create<NoUnsubscribeAlert>(std::function<void()>(), std::function<void()>());
        PopinManager::instance().display(alert);
        return alert;
    }

private slots:
    // Fixes the language before any alert is built, as the button titles are compared with
    // Strings::text.
    void initTestCase() { Strings::setLanguage(QStringLiteral("en")); }
    void init()
    {
        m_window = std::make_unique<MainWindow>();
        m_window->resize(900, 700);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        // Built on the window's content, so the window comes first here and goes last in
        // cleanup().
        m_registration = std::make_unique<MainWindowRegistration>(m_window->content);
        // init() runs again for every data row, so each row starts with an empty list.
        m_answers.clear();
    }
    void cleanup()
    {
        m_registration.reset();
        m_window.reset();
    }

    void theChoiceTogglesTheHeightAndTheButtons()
    {
        auto alert = show();
        // Starts unticked: short, with a single button titled as close and no warning.
        QCOMPARE(alert->view()->height(), NoUnsubscribeAlert::kShortHeight);
        QVERIFY(!alert->cancelButton()->isVisible());
        QVERIFY(!alert->warning()->isVisible());
        QCOMPARE(alert->closeButton()->attributedTitle().string(),
                 Strings::text(QStringLiteral("UcCampModalNoUnsubscribeLink_BtnClose")));
        QVERIFY(!grabScreen(m_window.get(), QStringLiteral("popin_no_unsubscribe_link")).isEmpty());

        alert->choice()->setChecked(true);
        QCOMPARE(alert->view()->height(), NoUnsubscribeAlert::kTallHeight);
        QVERIFY(alert->cancelButton()->isVisible());
        QVERIFY(alert->warning()->isVisible());
        QCOMPARE(alert->closeButton()->attributedTitle().string(),
                 Strings::text(QStringLiteral("UcCampModalNoUnsubscribeLink_BtnConfirm")));
        // The extra button sits 6 points left of the main one, on its line.
        QCOMPARE(alert->cancelButton()->geometry().right() + 1 + 6, alert->closeButton()->x());
        // The same top line is checked here. In the check above, right() is the last pixel inside
        // the button, so 1 is added to get its edge before the gap of 6.
        QCOMPARE(alert->cancelButton()->y(), alert->closeButton()->y());
        QVERIFY(!grabScreen(m_window.get(), QStringLiteral("popin_no_unsubscribe_link_ticked")).isEmpty());

        // Unticking must bring the short height back, so the change works in both directions.
        alert->choice()->setChecked(false);
        QCOMPARE(alert->view()->height(), NoUnsubscribeAlert::kShortHeight);
        alert->close();
    }

    void eachButtonRunsItsAnswerThenCloses_data()
    {
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<bool>("mainButton");
        QTest::addColumn<QString>("answer");
        // The main button changes meaning with the choice: it runs cancel when unticked and
        // confirm when ticked. The extra button is hidden while unticked, so there is no fourth
        // row for it.
        QTest::newRow("main button, not ticked") << false << true << QStringLiteral("cancel");
        QTest::newRow("main button, ticked") << true << true << QStringLiteral("confirm");
        QTest::newRow("extra button, ticked") << true << false << QStringLiteral("cancel");
    }
    void eachButtonRunsItsAnswerThenCloses()
    {
        QFETCH(bool, ticked);
        QFETCH(bool, mainButton);
        QFETCH(QString, answer);
        auto alert = show();
        alert->choice()->setChecked(ticked);
        click(mainButton ? alert->closeButton() : alert->cancelButton());
        // Comparing the whole list also refuses a second answer, or the other one running as well.
        QCOMPARE(m_answers, QStringList{answer});
        QVERIFY(!alert->isDisplayed());
    }

    void withoutAnswersTheButtonsOnlyClose()
    {
        auto alert = show(false);
        // Ticked, the main button would run confirm, so this takes the path where the empty
        // function matters.
        alert->choice()->setChecked(true);
        click(alert->closeButton());
        QVERIFY(!alert->isDisplayed());
        QVERIFY(m_answers.isEmpty());
    }
};

QTEST_MAIN(tst_NoUnsubscribeAlert)
#include "tst_NoUnsubscribeAlert.moc"
