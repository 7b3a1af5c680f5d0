// The unsubscribe popin over a real campaign of a temporary account, and while a
// template is modelled: what it shows from the settings, the campaign, the account's
// defaults, what validating writes where, and the preview it opens.
#include "LinksPageFixture.h"
#include "RefusedWrites.h"

#include "ScreenGrab.h"
#include "campaigns/CampaignWizardContentEntity.h"
#include "core/Strings.h"
#include "ui/campaign/links/UnsubscribeLinkPopin.h"
#include "ui/kit/Button.h"
#include "ui/kit/LinkOpening.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/kit/ShownTexts.h"
#include "ui/kit/TarvonelTextfield.h"
#include "ui/screen/popins/PopinManager.h"
#include "ui/widgets/QVTokenField.h"

#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>

using namespace linksfixture;

// Qt Test runs init() before and cleanup() after each test, so every test has a campaign of its
// own. A test builds a popin with popin(), drives it through clicks and text, then waits for m_oks
// to reach 1 before it reads what was saved, because a save may end after the click has returned.
// The kinds expected here are 1 for the service page, 2 for the service page with confirmation and
// 3 for the user's own page.
class tst_UnsubscribePopin : public QObject
{
    Q_OBJECT

private:
    // Set only between init() and cleanup(); f() dereferences it unchecked, so it must not be
    // called outside a running test.
    std::unique_ptr<LinksCampaign> m_fixture;
    // Counts the runs of the callback given to the popin. A validation that succeeds adds exactly
    // one, while a disabled button or a refused default leaves it at 0.
    int m_oks = 0;

    LinksCampaign& f() { return *m_fixture; }

    // Shows the popin's view by itself, outside PopinManager; a test that needs the popin inside a
    // window displays it there itself. The callback captures this test object and only counts.
    std::shared_ptr<UnsubscribeLinkPopin> popin(LinkPopinContext context)
    {
        auto made = PopinContentController::create<UnsubscribeLinkPopin>(QStringLiteral("Unsubscribe link"),
                                                                         std::move(context), [this] { ++m_oks; });
        made->view()->show();
        return made;
    }
    // The flag chooses which of the campaign's two sends the popin edits. The builder fields keep
    // their defaults here, so a test about the builder sets them on the returned context.
    LinkPopinContext forCampaign(bool sendA = true)
    {
        LinkPopinContext context;
        context.campaign = f().campaign;
        context.isSendA = sendA;
        context.store = f().store;
        return context;
    }

private slots:
    void init()
    {
        m_fixture = std::make_unique<LinksCampaign>();
        QVERIFY(f().valid());
        m_oks = 0;
    }
    void cleanup()
    {
        // The opener is shared by the whole program, and the preview test installs one that refers
        // to a list on its own stack. Removing it here, which also happens after a failed check,
        // keeps later tests from calling into that dead list.
        LinkOpening::setOpener({});
        m_fixture.reset();
    }

    // With no kind on the campaign or on the account, the popin falls back to the own page with an
    // empty address, which is why OK is disabled. The service page's fields are prefilled all the
    // same: the default look, and the user's name as administrator.
    void withoutAnySettingItAsksForTheUsersOwnPage()
    {
        auto shown = popin(forCampaign());
        QCOMPARE(shown->choice().mode, int(UnsubscribeLinkChoice::OwnWebsite));
        QVERIFY(shown->webLink()->stringValue().isEmpty());
        QCOMPARE(shown->templateScrollButton()->selectedKey().toLongLong(), UnsubscribeLinkChoice::kDefaultPageLook);
        QCOMPARE(shown->templateMail()->text(), UserName);
        QVERIFY(!shown->getOutButt()->isEnabled());
        QVERIFY(shown->matrixWeb()->state() && !shown->matrixTemplate()->state());
        QVERIFY(grabScreen(shown->view(), QStringLiteral("popin_unsubscribe_website")).size() > 0);
        // The button is disabled, so the click must not reach the callback.
        QTest::mouseClick(shown->getOutButt(), Qt::LeftButton);
        QCOMPARE(m_oks, 0);
    }

    // The two choices' explanations read whole, the longer French ones too: what stands
    // below them makes room.
    void itsTextsReadWhole_data()
    {
        // Qt Test calls the slot whose name ends in _data first, then runs the test once per row,
        // with a new fixture each time.
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << QStringLiteral("en");
        QTest::newRow("French") << QStringLiteral("fr");
    }
    void itsTextsReadWhole()
    {
        QFETCH(QString, language);
        const QString previous = Strings::language();
        Strings::setLanguage(language);
        f().useHostedUnsubscribe(2);
        auto shown = popin(forCampaign());
        // Faults are gathered instead of failing on the first, so one run names each text that is
        // cut, with its widget and the reason.
        QStringList faults;
        for (const ShownTextFault& fault : shownTextFaults(shown->view()))
            faults << fault.widget + QStringLiteral(" \u201c") + fault.text + QStringLiteral("\u201d ") + fault.why;
        QVERIFY(grabScreen(shown->view(), QStringLiteral("popin_unsubscribe_%1").arg(language)).size() > 0);
        // The language is global to the program. It is put back before the faults are judged,
        // because QVERIFY2 leaves the function when it fails and the following tests would
        // otherwise run in French.
        Strings::setLanguage(previous);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    void theConfirmationPageValidatedAsItIsWritesItAgainAndLeavesTheLinks()
    {
        f().useHostedUnsubscribe(2);
        QVERIFY(f().addLinks(true, {{QStringLiteral("u"), 19, QStringLiteral("https://old.example/")}}));
        // Taken after the link is added and before the popin exists, so that any difference at the
        // end comes from the validation.
        const QList<QVariantMap> before = f().allRows();
        auto shown = popin(forCampaign());
        QCOMPARE(shown->choice().mode, int(UnsubscribeLinkChoice::ServicePage));
        QVERIFY(shown->templateConfirmButt()->state());
        QCOMPARE(shown->templateScrollButton()->selectedKey().toLongLong(), qint64(30));
        QVERIFY(shown->getOutButt()->isEnabled());
        QVERIFY(grabScreen(shown->view(), QStringLiteral("popin_unsubscribe_template")).size() > 0);
        // Typing an address that is no e-mail address keeps it from closing.
        shown->templateMail()->selectAll();
        QTest::keyClicks(shown->templateMail(), QStringLiteral("not-an-address"));
        QVERIFY(!shown->getOutButt()->isEnabled());
        // Selecting everything first makes the typed address replace the bad one instead of being
        // added to it.
        shown->templateMail()->selectAll();
        QTest::keyClicks(shown->templateMail(), QStringLiteral("admin@shop.example"));
        QTest::mouseClick(shown->getOutButt(), Qt::LeftButton);
        // Runs the event loop until the callback has come, for at most 20 seconds. The metadata
        // and the rows are read only after this, when the save is over.
        QTRY_COMPARE_WITH_TIMEOUT(m_oks, 1, 20000);
        QCOMPARE(f().campaign->metadata()->UnsubscriptionKind(), std::optional<qint64>(2));
        QCOMPARE(f().allRows(), before);
    }

    // Four links show how far an own page reaches. h19 and t18, of types 19 and 18, take the new
    // address; h3 is of another type and keeps its own; b19 is of type 19 too, but is added with a
    // last argument of false, for the other send, and stays as it was.
    void anOwnPageWithMergeTagsReachesTheUnsubscribeLinksOfTheSendOnly()
    {
        QVERIFY(f().addLinks(true, {{QStringLiteral("h19"), 19, QString()},
                                    {QStringLiteral("h3"), 3, QStringLiteral("https://a.example/")}}));
        QVERIFY(f().addLinks(false, {{QStringLiteral("t18"), 18, QStringLiteral("http://")}}));
        QVERIFY(f().addLinks(true, {{QStringLiteral("b19"), 19, QStringLiteral("https://b.example/")}}, false));
        auto shown = popin(forCampaign());
        shown->webLink()->setStringValue(QStringLiteral("https://shop.example/bye?who=((Email))"));
        // The text was set from code, so the test itself tells the popin that the field changed
        // before it looks at the OK button.
        shown->textDidChange(shown->webLink());
        QVERIFY(shown->getOutButt()->isEnabled());
        // The stored form of the merge tag may differ from the ((Email)) that was entered. The
        // test fixes only that the address before it is intact and that something follows "who=",
        // then expects this same string in the rows and in the metadata.
        const QString written = shown->webLink()->storedStringValue();
        QVERIFY(written.startsWith(QStringLiteral("https://shop.example/bye?who=")));
        QVERIFY(written != QStringLiteral("https://shop.example/bye?who="));
        QTest::mouseClick(shown->getOutButt(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(m_oks, 1, 20000);
        for (const char* id : {"h19", "t18"})
            QCOMPARE(f().row(QString::fromLatin1(id)).value(QStringLiteral("URL")).toString(), written);
        QCOMPARE(f().row(QStringLiteral("h3")).value(QStringLiteral("URL")).toString(),
                 QStringLiteral("https://a.example/"));
        QCOMPARE(f().row(QStringLiteral("b19")).value(QStringLiteral("URL")).toString(),
                 QStringLiteral("https://b.example/"));
        QCOMPARE(f().campaign->metadata()->UnsubscriptionKind(), std::optional<qint64>(3));
        QCOMPARE(f().campaign->metadata()->UnsubscriptionLinkURL(), written);
    }

    // The address is typed under the own page, then the service page is chosen again. The
    // account's defaults must receive both: kind 1 with look 30 and the administrator from the
    // choice in force, and the typed address from the field that is no longer in use.
    void keepingTheServicePageAsDefaultAlsoKeepsTheTypedAddress()
    {
        f().useHostedUnsubscribe(1);
        auto shown = popin(forCampaign());
        QTest::mouseClick(shown->matrixWeb(), Qt::LeftButton);
        shown->webLink()->setStringValue(QStringLiteral("https://shop.example/typed"));
        shown->textDidChange(shown->webLink());
        QTest::mouseClick(shown->matrixTemplate(), Qt::LeftButton);
        // The box that keeps the choice as default is already ticked without a click, so this OK
        // writes the account's defaults as well as the campaign.
        QVERIFY(shown->userChoiceButt()->state());
        QTest::mouseClick(shown->getOutButt(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(m_oks, 1, 20000);
        QCOMPARE(f().main->UnsubscribeLinkKind(), std::optional<qint64>(1));
        QCOMPARE(f().main->UnsubscribeLinkTemplate(), std::optional<qint64>(30));
        QCOMPARE(f().main->UnsubscribeLinkEmailAdmin(), QStringLiteral("admin@shop.example"));
        QCOMPARE(f().main->UnsubscriptionLinkURL(), QStringLiteral("https://shop.example/typed"));
        // Read back from the repository and not from the entity in memory, which shows that the
        // flag reached the database.
        const auto stored = f().repository->getUserSettingByPK(MainUserSettingEntity(AccountID));
        QVERIFY(stored && stored->DoNotAskAgainUnsubscribeLink() == std::optional<bool>(true));
    }

    // The default that cannot be stored is said in the popin (here in French, as
    // pictured), which stays with what was typed; the next OK keeps it.
    void aDefaultThatCannotBeKeptIsSaidAndThePopinStays()
    {
        f().useHostedUnsubscribe(1);
        auto shown = popin(forCampaign());
        QTest::mouseClick(shown->matrixWeb(), Qt::LeftButton);
        shown->webLink()->setStringValue(QStringLiteral("https://shop.example/typed"));
        shown->textDidChange(shown->webLink());
        QVERIFY(shown->userChoiceButt()->state());
        {
            // Makes updates of UserSetting fail until the end of this block; the OK after the
            // block relies on writes being accepted again. armed() is checked because without a
            // refusal in force the error would never appear.
            RefusedWrites refused(f().repository->databasePath(), QStringLiteral("UserSetting"), "UPDATE");
            QVERIFY(refused.armed());
            Strings::setLanguage(QStringLiteral("fr"));
            QTest::mouseClick(shown->getOutButt(), Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(!shown->errorLabel()->isHidden(), 20000);
            // Checked once the error is visible, so the failed save is known to have ended without
            // calling the callback.
            QCOMPARE(m_oks, 0);
            QCOMPARE(shown->errorLabel()->text(), Strings::text(QStringLiteral("UcCampLink_DefaultError")));
            QCOMPARE(shown->webLink()->stringValue(), QStringLiteral("https://shop.example/typed"));
            QWidget window;
            window.resize(1024, 768);
            window.show();
            // The popin is put in a real window only for the picture.
            PopinManager::instance().display(shown, &window);
            QTRY_VERIFY_WITH_TIMEOUT(shown->isDisplayed(), 20000);
            QVERIFY(!grabScreen(&window, QStringLiteral("link_default_refused_fr")).isEmpty());
            Strings::setLanguage(QStringLiteral("en"));
            // The window is destroyed at the end of this block, and a QWidget deletes its
            // children. The popin is used again afterwards, so it has to be out of the window
            // first.
            shown->close();
            QTRY_VERIFY_WITH_TIMEOUT(!shown->isDisplayed(), 20000);
        }
        // The same popin is validated again with nothing retyped, so what is stored now comes from
        // what it kept after the failure.
        QTest::mouseClick(shown->getOutButt(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(m_oks, 1, 20000);
        const auto stored = f().repository->getUserSettingByPK(MainUserSettingEntity(AccountID));
        QVERIFY(stored && stored->DoNotAskAgainUnsubscribeLink() == std::optional<bool>(true));
    }

    // Validated by a click the window delivers (the statement check watches it): the rows
    // and the defaults are written off the GUI thread, the popin closes once they are,
    // and a second click meanwhile saves nothing more.
    void aValidationTheWindowDeliversWritesOffTheGuiThread()
    {
        QVERIFY(f().addLinks(true, {{QStringLiteral("h19"), 19, QString()}}));
        auto shown = popin(forCampaign());
        shown->webLink()->setStringValue(QStringLiteral("https://shop.example/leave"));
        shown->textDidChange(shown->webLink());
        QVERIFY(shown->userChoiceButt()->state());
        // The timer fires from the event loop that the wait below runs, so the clicks do not come
        // straight from the test function. Both are sent in one callback, with no return to the
        // event loop between them: the second arrives before an end of the save can be delivered.
        // Capturing the pointer by value keeps the popin alive until then.
        QTimer::singleShot(0, shown->getOutButt(), [shown] {
            QTest::mouseClick(shown->getOutButt(), Qt::LeftButton);
            QTest::mouseClick(shown->getOutButt(), Qt::LeftButton);
        });
        QTRY_COMPARE_WITH_TIMEOUT(m_oks, 1, 20000);
        QCOMPARE(f().row(QStringLiteral("h19")).value(QStringLiteral("URL")).toString(),
                 QStringLiteral("https://shop.example/leave"));
        QCOMPARE(f().campaign->metadata()->UnsubscriptionKind(), std::optional<qint64>(3));
        QCOMPARE(f().main->UnsubscriptionLinkURL(), QStringLiteral("https://shop.example/leave"));
        const auto stored = f().repository->getUserSettingByPK(MainUserSettingEntity(AccountID));
        QVERIFY(stored && stored->DoNotAskAgainUnsubscribeLink() == std::optional<bool>(true));
        // The wait above stops as soon as the count is 1. These 50 ms leave time for a second
        // callback, which would make it 2.
        QTest::qWait(50);
        QCOMPARE(m_oks, 1);
    }

    // The administrator's address contains an ampersand, which would cut the query short if left
    // as it is. It must become %26, and its @ %40, while the ampersands between theme, admin and
    // to stay plain separators.
    void thePreviewOpensTheServicePageWithAPlainAmpersandAndAnEscapedAdministrator()
    {
        f().useHostedUnsubscribe(1);
        f().campaign->metadata()->setUnsubscriptionEmailAdmin(QStringLiteral("sales&news@shop.example"));
        QList<QUrl> opened;
        // Records the address and reports success, so no browser is started. The list is captured
        // by reference and must outlive each preview made in this test.
        LinkOpening::setOpener([&opened](const QUrl& url) {
            opened.append(url);
            return true;
        });
        auto shown = popin(forCampaign());
        QTest::mouseClick(shown->previewButt(), Qt::LeftButton);
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.first().toString(QUrl::FullyEncoded),
                 QStringLiteral("http://track.shop.example/forms/unsub?theme=30&admin=sales%26news%40shop.example"
                                "&to=recipient@example.com"));
        // Reading the parameter back shows that the escaping happened once: decoding gives the
        // address as it was set, ampersand included.
        QCOMPARE(QUrlQuery(opened.first()).queryItemValue(QStringLiteral("admin"), QUrl::FullyDecoded),
                 QStringLiteral("sales&news@shop.example"));

        // An own page that is no web page is not opened.
        QTest::mouseClick(shown->matrixWeb(), Qt::LeftButton);
        shown->webLink()->setStringValue(QStringLiteral("javascript:alert(1)"));
        // Called directly, so the state of the preview button plays no part: the count stays at 1
        // because preview() itself refuses the address.
        shown->preview();
        QCOMPARE(opened.size(), 1);
    }

    // The context has design settings and no campaign. Kind 1 becomes 2 when the confirmation is
    // clicked, and the fields that were unset are filled on validation with the user's name and
    // look 24. The fixture's campaign, its link rows and the account's defaults must stay
    // untouched, even though the default box is clicked too.
    void whileATemplateIsModelledOnlyItsDesignSettingsChange()
    {
        QVERIFY(f().addLinks(true, {{QStringLiteral("u"), 19, QStringLiteral("https://old.example/")}}));
        const QList<QVariantMap> before = f().allRows();
        auto design = std::make_shared<LinkDesignSettings>();
        design->unsubscriptionKind = 1;
        LinkPopinContext context;
        // The test and the popin share this object, so the test reads the result through its own
        // pointer.
        context.designSettings = design;
        context.isFromBlocksmith = true;
        context.store = f().store;
        auto shown = popin(context);
        QCOMPARE(shown->choice().mode, int(UnsubscribeLinkChoice::ServicePage));
        QTest::mouseClick(shown->templateConfirmButt(), Qt::LeftButton);
        QTest::mouseClick(shown->userChoiceButt(), Qt::LeftButton);
        QTest::mouseClick(shown->getOutButt(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(m_oks, 1, 20000);
        QCOMPARE(design->unsubscriptionKind, std::optional<qint64>(2));
        QCOMPARE(design->unsubscriptionEmailAdmin, std::optional<QString>(UserName));
        QCOMPARE(design->unsubscriptionTemplate, std::optional<qint64>(24));
        QVERIFY(!f().campaign->metadata()->UnsubscriptionKind().has_value());
        QCOMPARE(f().allRows(), before);
        QVERIFY(!f().main->UnsubscribeLinkKind().has_value());
    }

    // Validating for the send chosen by false must also copy kind 3 and the address into the
    // builder settings attached to that send.
    void fromTheBuilderTheSendsBuilderSettingsFollowTheCampaign()
    {
        auto wizard = std::make_shared<CampaignWizardContentEntity>();
        // Attached before the popin is created, and kept in a local pointer so that the result can
        // be read from the same object.
        f().campaign->setSendBWizardProperties(wizard);
        LinkPopinContext context = forCampaign(false);
        context.isFromBlocksmith = true;
        auto shown = popin(context);
        shown->webLink()->setStringValue(QStringLiteral("https://shop.example/b-bye"));
        shown->textDidChange(shown->webLink());
        QTest::mouseClick(shown->getOutButt(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(m_oks, 1, 20000);
        QCOMPARE(wizard->UnsubscriptionKind(), std::optional<qint64>(3));
        QCOMPARE(wizard->UnsubscriptionUserWebSiteLink(), QStringLiteral("https://shop.example/b-bye"));
    }
};

// Supplies main() with an application object and runs the private slots. The .moc include after it
// is needed because a class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(tst_UnsubscribePopin)
#include "tst_UnsubscribePopin.moc"
