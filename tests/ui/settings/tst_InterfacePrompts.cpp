// The interface prompts page: every question is asked on a new account, a click
// stores its flag at once, and each showing reads the flags again.
#include "FakeNavigator.h"
#include "ScreenGrab.h"
#include "SettingsTestSupport.h"

#include "core/Strings.h"
#include "ui/kit/StyledLabel.h"
#include "ui/settings/general/GeneralInterfaceViewController.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTest>
#include <QVBoxLayout>

using namespace settingstest;

class tst_InterfacePrompts : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TemporaryHome> m_home;
    FakeNavigator m_navigator;

    std::shared_ptr<GeneralInterfaceViewController> show(SignedInAccount& account)
    {
        auto page = std::make_shared<GeneralInterfaceViewController>(m_navigator, account.context);
        page->view()->show();
        page->viewDidAppear();
        return page;
    }
    // The stored user settings row, read again from the database.
    static std::shared_ptr<MainUserSettingEntity> storedSettings(SignedInAccount& account)
    {
        QList<std::shared_ptr<MainUserSettingEntity>> rows;
        account.repository->getAllUserSetting(rows);
        return rows.isEmpty() ? std::make_shared<MainUserSettingEntity>(AccountID) : rows.first();
    }

private slots:
    void initTestCase() { Strings::setLanguage(QStringLiteral("en")); }
    void init() { m_home = std::make_unique<TemporaryHome>(); }
    void cleanup() { m_home.reset(); }

    void aNewAccountIsAskedEverything()
    {
        SignedInAccount account(frenchHolder());
        const auto page = show(account);
        for (int row = 0; row < GeneralInterfaceViewController::RowCount; ++row)
            QVERIFY2(page->checkBox(row)->isChecked(), qPrintable(QString::number(row)));
        // Building the rows wrote nothing.
        QVERIFY(!account.metadata->AddEmailCorrectionOnChanged().has_value());
        QVERIFY(!storedSettings(account)->DoNotAskAgainSplitInsufficientRecipients().has_value());
        grabScreen(page->view(), QStringLiteral("settings_interface_prompts"));
    }

    void clicksStoreTheirFlags()
    {
        SignedInAccount account(frenchHolder());
        const auto page = show(account);
        // The correction question: off stores false, on again leaves it unset.
        QTest::mouseClick(page->checkBox(2), Qt::LeftButton, {}, QPoint(8, 14));
        QVERIFY(!page->checkBox(2)->isChecked());
        QCOMPARE(account.metadata->AddEmailCorrectionOnChanged(), std::optional<bool>(false));
        const auto state =
            page->view()->findChild<StyledLabel*>(QStringLiteral("promptState_2"))->attributedStringValue().string();
        QCOMPARE(state, Strings::text(QStringLiteral("UcSettingsInterface_DoNotAsk")));
        grabScreen(page->view(), QStringLiteral("settings_interface_prompts_changed"));
        QTest::mouseClick(page->checkBox(2), Qt::LeftButton, {}, QPoint(8, 14));
        QVERIFY(!account.metadata->AddEmailCorrectionOnChanged().has_value());

        // The split-test warning lives in the user settings row of the database.
        QTest::mouseClick(page->checkBox(4), Qt::LeftButton, {}, QPoint(8, 14));
        QTRY_COMPARE_WITH_TIMEOUT(storedSettings(account)->DoNotAskAgainSplitInsufficientRecipients(),
                                  std::optional<bool>(true), 20000);
        QTest::mouseClick(page->checkBox(4), Qt::LeftButton, {}, QPoint(8, 14));
        QTRY_COMPARE_WITH_TIMEOUT(storedSettings(account)->DoNotAskAgainSplitInsufficientRecipients(),
                                  std::optional<bool>(false), 20000);
    }

    void theKeyboardGoesRoundTheRowsAndSpaceToggles()
    {
        SignedInAccount account(frenchHolder());
        const auto page = show(account);
        // In the settings panel other controls share the window.
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(new QLineEdit(&window));
        layout->addWidget(page->view());
        layout->addWidget(new QLineEdit(&window));
        // The page keeps its view: take it back before the window goes.
        const auto giveBack = qScopeGuard([&page] { page->view()->setParent(nullptr); });
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        page->checkBox(5)->setFocus();
        QTest::keyClick(page->checkBox(5), Qt::Key_Tab);
        QVERIFY(page->checkBox(0)->hasFocus());
        QTest::keyClick(page->checkBox(0), Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(page->checkBox(5)->hasFocus());
        QTest::keyClick(page->checkBox(5), Qt::Key_Tab);
        QTest::keyClick(page->checkBox(0), Qt::Key_Tab);
        QVERIFY(page->checkBox(1)->hasFocus());
        // Space on the focused row is a click: the flag is stored at once.
        QTest::keyClick(page->checkBox(1), Qt::Key_Space);
        QVERIFY(!page->checkBox(1)->isChecked());
        QCOMPARE(account.metadata->DoNotAskedCorrectRecipients(), std::optional<bool>(true));
        // Other keys change nothing.
        QTest::keyClick(page->checkBox(1), Qt::Key_A);
        QVERIFY(page->checkBox(1)->hasFocus());
        QVERIFY(!page->checkBox(1)->isChecked());
    }

    void flagsChangedElsewhereShowAtTheNextShowing()
    {
        SignedInAccount account(frenchHolder());
        const auto page = show(account);
        // The correction popin's "do not ask again", with the correction recorded.
        account.metadata->setAddEmailCorrectionOnChanged(true);
        account.metadata->setDoNotAskedAnalyseRecipients(true);
        QVERIFY(page->checkBox(0)->isChecked());
        page->viewDidAppear();
        QVERIFY(!page->checkBox(0)->isChecked());
        QVERIFY(!page->checkBox(2)->isChecked());
        QVERIFY(page->checkBox(1)->isChecked());
    }
};

QTEST_MAIN(tst_InterfacePrompts)
#include "tst_InterfacePrompts.moc"
