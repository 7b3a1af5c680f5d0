/*
 * Shows the duplicate popin in a real main window through the shared PopinManager, and clicks its
 * buttons as a person would. The popin's callback appends each answer to a list, so the list's
 * size tells how often the popin answered and its value which choice was made. The window has to
 * be exposed and its content registered before a popin is displayed.
 */
#include "PopinTestSupport.h"
#include "ScreenGrab.h"

#include "ui/home/CampaignDuplicatePopinController.h"

#include <QRadioButton>
#include <QTest>

using namespace PopinTest;

class tst_CampaignDuplicatePopin : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<MainWindow> m_window;
    // Made from the window's content, so it is released before the window.
    std::unique_ptr<MainWindowRegistration> m_registration;
    QList<bool> m_answers;

    std::shared_ptr<CampaignDuplicatePopinController> display()
    {
        auto popin = PopinContentController::create<CampaignDuplicatePopinController>(
            QStringLiteral("Copy a campaign"), QStringLiteral("cmp-1"),
            [this](CampaignDuplicatePopinController*, bool all) { m_answers.append(all); });
        PopinManager::instance().display(popin);
        return popin;
    }
    // Finds a radio button by object name; null when the popin has none of that name.
    QRadioButton* radio(const std::shared_ptr<CampaignDuplicatePopinController>& popin, const char* name)
    {
        return popin->view()->findChild<QRadioButton*>(QLatin1String(name));
    }

private slots:
    void init()
    {
        m_window = std::make_unique<MainWindow>();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        m_registration = std::make_unique<MainWindowRegistration>(m_window->content);
        m_answers.clear();
    }
    void cleanup()
    {
        m_registration.reset();
        m_window.reset();
    }

    // OK hands the choice over once and leaves the popin open, every control off, until
    // the caller closes it.
    void okHandsTheChoiceOverOnce_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<bool>("all");
        QTest::newRow("all parameters") << QStringLiteral("duplicateEverything") << true;
        QTest::newRow("content only") << QStringLiteral("duplicateContentsOnly") << false;
    }
    void okHandsTheChoiceOverOnce()
    {
        QFETCH(QString, choice);
        QFETCH(bool, all);
        const auto popin = display();
        // Polled, as the popin need not be displayed as soon as display() returns.
        QTRY_VERIFY(popin->isDisplayed());
        click(radio(popin, qPrintable(choice)));
        if (all)
            QVERIFY(!grabScreen(m_window.get(), QStringLiteral("popin_campaign_duplicate")).isEmpty());
        click(popin->okButt());
        // Comparing with a one-element list checks both the choice and that a single answer came.
        QCOMPARE(m_answers, QList<bool>{all});
        QVERIFY(!popin->okButt()->isEnabled());
        QVERIFY(!popin->cancelButt()->isEnabled());
        QVERIFY(!radio(popin, "duplicateEverything")->isEnabled());
        QVERIFY(!radio(popin, "duplicateContentsOnly")->isEnabled());
        // Calling okPressed() directly goes round the disabled button, so the controller itself
        // has to refuse a second answer. The click then tries the button.
        popin->okPressed();
        click(popin->okButt());
        QCOMPARE(m_answers.size(), 1);
        QVERIFY(popin->isDisplayed());
        // The caller's part: after OK nothing else closes the popin.
        popin->close();
        QTRY_VERIFY(!popin->isDisplayed());
    }

    void cancelClosesWithoutAnswer()
    {
        const auto popin = display();
        QTRY_VERIFY(popin->isDisplayed());
        click(popin->cancelButt());
        QTRY_VERIFY(!popin->isDisplayed());
        QVERIFY(m_answers.isEmpty());
    }
};

QTEST_MAIN(tst_CampaignDuplicatePopin)
#include "tst_CampaignDuplicatePopin.moc"
