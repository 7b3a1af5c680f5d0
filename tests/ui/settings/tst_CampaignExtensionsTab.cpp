// The campaign tab's extensions page: the account's analytics tagging defaults shown,
// chosen and stored, and a new campaign taking them.
#include "FakeNavigator.h"
#include "RefusedWrites.h"
#include "ScreenGrab.h"
#include "SettingsTestSupport.h"

#include "campaignmanager/CampaignAnalyticsDefaults.h"
#include "campaigns/CampaignMetadata.h"
#include "core/Strings.h"
#include "html/SystemMergeTag.h"
#include "ui/kit/ActivatedButton.h"
#include "ui/kit/TarvonelTextfield.h"
#include "ui/screen/popins/ChoicePopinController.h"
#include "ui/settings/campaign/CampaignExtensionsTabViewController.h"

#include <QTest>

using namespace settingstest;

// Each test shows the page on a signed-in account, works its controls and leaves through
// viewWillDisappear, which is when the settings are written. What counts is then read back with
// storedCampSettings, so a value that merely shows on the page does not pass as stored.
class tst_CampaignExtensionsTab : public QObject
{
    Q_OBJECT

private:
    // Made anew before each test and dropped after it. Qt calls cleanup once the test function has
    // returned, so the home outlives the account and page that are locals of the test.
    std::unique_ptr<TemporaryHome> m_home;
    // Shared by all tests of the class, so its popins pile up from one to the next; a test that
    // counts them clears the list first.
    FakeNavigator m_navigator;

    // Calls viewDidAppear by hand, as no panel does it here. The returned pointer keeps the page
    // alive for the test.
    std::shared_ptr<CampaignExtensionsTabViewController> show(SignedInAccount& account)
    {
        auto page = std::make_shared<CampaignExtensionsTabViewController>(m_navigator, account.context);
        page->view()->show();
        page->viewDidAppear();
        return page;
    }
    // With an empty text the function stops after the Backspace, which leaves the field cleared by
    // a key press.
    static void retype(QLineEdit* field, const QString& text)
    {
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        if (!text.isEmpty())
            QTest::keyClicks(field, text);
    }

private slots:
    void initTestCase() { Strings::setLanguage(QStringLiteral("en")); }
    void init() { m_home = std::make_unique<TemporaryHome>(); }
    void cleanup() { m_home.reset(); }

    void aFreshAccountIsAskedEachTimeWithTheSuggestedValuesGreyed()
    {
        SignedInAccount account(frenchHolder());
        const auto page = show(account);
        // With nothing stored, asking each time is the choice shown, and the fields are filled
        // from the suggested texts but locked.
        QVERIFY(page->alwaysAsk()->state());
        QVERIFY(!page->defaultSettings()->state());
        QCOMPARE(page->sourceField()->text(), Strings::text(QStringLiteral("Configuration_GoogleAnalyticsSource")));
        QCOMPARE(page->supportField()->text(), Strings::text(QStringLiteral("Configuration_GoogleAnalyticsMedium")));
        QCOMPARE(page->nameTokenFieldView()->stringValue(), SystemMergeTag::campaignNameTag());
        QVERIFY(!page->sourceField()->isEnabled());
        QVERIFY(!page->nameTokenFieldView()->isEditable());
        // Shown without a change: leaving writes nothing.
        page->viewWillDisappear();
        // No value is not the same as false: it means that no choice was made. Writing on every
        // leave would turn a mere look at the page into a choice.
        QVERIFY(!account.storedCampSettings()->GoogleAnalyticsActivated().has_value());
    }

    void usingTheDefaultsStoresTheValuesShownAndNewCampaignsTakeThem()
    {
        SignedInAccount account(frenchHolder());
        const auto page = show(account);
        // The point is given because QTest otherwise clicks the centre of the widget.
        QTest::mouseClick(page->defaultSettings(), Qt::LeftButton, {}, QPoint(8, 12));
        QVERIFY(page->defaultSettings()->state());
        QVERIFY(!page->alwaysAsk()->state());
        QVERIFY(page->sourceField()->isEnabled());
        QVERIFY(page->nameTokenFieldView()->isEditable());
        // The medium alone is retyped. The source is expected in storage too, so the values shown
        // are stored, not just the edited ones.
        retype(page->supportField(), QStringLiteral("newsletter"));
        grabScreen(page->view(), QStringLiteral("settings_campaign_extensions"));
        page->viewWillDisappear();

        const auto stored = account.storedCampSettings();
        QCOMPARE(stored->GoogleAnalyticsActivated(), std::optional<bool>(true));
        QCOMPARE(stored->GoogleAnalyticsSource(), Strings::text(QStringLiteral("Configuration_GoogleAnalyticsSource")));
        QCOMPARE(stored->GoogleAnalyticsMedium(), QStringLiteral("newsletter"));
        QVERIFY(!stored->GoogleAnalyticsName().isEmpty());

        // A new campaign starts with these tags.
        CampaignMetadata campaign(AccountID);
        // The result tells whether the defaults apply: true here with tagging on, false in the
        // last test where it is stored as off.
        QVERIFY(copyAnalyticsDefaults(campaign, *stored));
        QVERIFY(campaign.GoogleAnalyticsActivated());
        QCOMPARE(campaign.GoogleAnalyticsMedium(), QStringLiteral("newsletter"));
        QCOMPARE(campaign.GoogleAnalyticsName(), stored->GoogleAnalyticsName());
    }

    // A refused write is told when the page is left; what was typed shows again and is
    // written at the next leave.
    void aRefusedWriteIsToldAndWrittenAtTheNextLeave()
    {
        // Popins left by an earlier test would upset the count of 1 below.
        m_navigator.popins.clear();
        SignedInAccount account(frenchHolder());
        const auto page = show(account);
        QTest::mouseClick(page->defaultSettings(), Qt::LeftButton, {}, QPoint(8, 12));
        retype(page->supportField(), QStringLiteral("newsletter"));
        {
            // Updates of the settings table are refused for as long as this object lives, so the
            // closing brace of the block lets writes through again. armed() makes sure the refusal
            // is in place before anything is concluded from it.
            RefusedWrites refused(account.repository->databasePath(), QStringLiteral("CampSettings"), "UPDATE");
            QVERIFY(refused.armed());
            page->viewWillDisappear();
            QCOMPARE(m_navigator.popins.size(), 1);
            const auto* told = qobject_cast<ChoicePopinController*>(m_navigator.popins.first().get());
            QVERIFY(told);
            // The caption is the general text with the storage failure's reason set into its
            // placeholder.
            QCOMPARE(told->caption(), Strings::text(QStringLiteral("UcSettingsCampaign_SaveFailed"))
                                          .arg(Strings::text(QStringLiteral("StorageFailure_Unknown"))));
            QVERIFY(!account.storedCampSettings()->GoogleAnalyticsActivated().has_value());
            page->viewDidAppear();
            QVERIFY(page->defaultSettings()->state());
            QCOMPARE(page->supportField()->text(), QStringLiteral("newsletter"));
        }
        page->viewWillDisappear();
        // Still the one popin of the first leave: the second write succeeded without a further
        // message.
        QCOMPARE(m_navigator.popins.size(), 1);
        QCOMPARE(account.storedCampSettings()->GoogleAnalyticsActivated(), std::optional<bool>(true));
        QCOMPARE(account.storedCampSettings()->GoogleAnalyticsMedium(), QStringLiteral("newsletter"));
    }

    void emptyValuesOnceAChoiceIsStored()
    {
        SignedInAccount account(frenchHolder());
        const auto page = show(account);
        QTest::mouseClick(page->defaultSettings(), Qt::LeftButton, {}, QPoint(8, 12));
        retype(page->sourceField(), QString());
        // The name is set by code and not by keys, so the page is told of the change through
        // textDidChange; the source, emptied by a key, needs no such call.
        page->nameTokenFieldView()->setStringValue(QString());
        page->textDidChange(page->nameTokenFieldView());
        page->viewWillDisappear();
        // Once a choice is stored, empty is a value of its own and is not replaced by the
        // suggested source.
        QCOMPARE(account.storedCampSettings()->GoogleAnalyticsSource(), QString());
        QCOMPARE(account.storedCampSettings()->GoogleAnalyticsName(), QString());

        // Shown again: the empty source stays empty, the name shows the campaign's name.
        page->viewDidAppear();
        QCOMPARE(page->sourceField()->text(), QString());
        QCOMPARE(page->nameTokenFieldView()->stringValue(), SystemMergeTag::campaignNameTag());

        // Asked each time: the stored values stay, tagging is off for new campaigns.
        QTest::mouseClick(page->alwaysAsk(), Qt::LeftButton, {}, QPoint(8, 12));
        QVERIFY(!page->sourceField()->isEnabled());
        page->viewWillDisappear();
        // Now false instead of no value: asking each time was chosen by the user, and that choice
        // is stored.
        QCOMPARE(account.storedCampSettings()->GoogleAnalyticsActivated(), std::optional<bool>(false));
        CampaignMetadata campaign(AccountID);
        QVERIFY(!copyAnalyticsDefaults(campaign, *account.storedCampSettings()));
    }
};

QTEST_MAIN(tst_CampaignExtensionsTab)
#include "tst_CampaignExtensionsTab.moc"
