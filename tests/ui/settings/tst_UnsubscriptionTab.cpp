// The campaign tab's unsubscription page: the stored default shown, the option chosen,
// the administrator's address and the own page's address checked, and what leaving the
// page stores.
#include "FakeNavigator.h"
#include "ScreenGrab.h"
#include "SettingsTestSupport.h"

#include "core/Strings.h"
#include "ui/kit/ActivatedButton.h"
#include "ui/kit/TarvonelTextfield.h"
#include "ui/screen/popins/ChoicePopinController.h"
#include "ui/settings/campaign/UnsubscriptionTabViewController.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>

using namespace settingstest;
using Option = UnsubscriptionDefaultsForm::Option;

// Tests the unsubscription page inside a small host window, against the account's metadata in
// memory and as read back from disk. HostedUnsubscription plays the settings window: it parents
// the page's view, shows the host, then calls viewDidAppear, so a test sets the stored values it
// needs on the account before building it. The tests choose an option, type an address and call
// viewWillDisappear, which is when the page stores its choice. tabButton sits beside the page,
// outside its view, to show that a missing or wrong address leaves the rest of the window usable.
struct HostedUnsubscription
{
    HostedUnsubscription(FakeNavigator& navigator, SignedInAccount& account)
    {
        host.resize(900, 600);
        tabButton = new QPushButton(QStringLiteral("General"), &host);
        tabButton->setGeometry(0, 0, 120, 30);
        page = std::make_shared<UnsubscriptionTabViewController>(navigator, account.context);
        page->view()->setParent(&host);
        page->view()->move(0, 40);
        host.show();
        page->viewDidAppear();
    }

    // Members are destroyed in reverse order, so the page controller is released while the host
    // window holding its view still exists.
    QWidget host;
    QPushButton* tabButton = nullptr;
    std::shared_ptr<UnsubscriptionTabViewController> page;
};

class tst_UnsubscriptionTab : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TemporaryHome> m_home;
    // Shared by all the test functions, unlike m_home, so popins recorded by one test are still in
    // it when the next one starts.
    FakeNavigator m_navigator;

    // Clears the field, then types key by key, so the page checks the address as it would for a
    // person. An empty text leaves the field cleared.
    static void typeAdmin(UnsubscriptionTabViewController& page, const QString& text)
    {
        page.adminEmailField()->selectAll();
        QTest::keyClick(page.adminEmailField(), Qt::Key_Backspace);
        if (!text.isEmpty())
            QTest::keyClicks(page.adminEmailField(), text);
    }
    // The metadata as stored on disk.
    static std::shared_ptr<MainMetadata> storedMetadata()
    {
        // A separate object loaded from the files, so a value that was only set on the account's
        // own metadata and never written does not pass for a stored one.
        auto read = std::make_shared<MainMetadata>(AccountID);
        read->loadFromMetadata();
        return read;
    }

private slots:
    void initTestCase() { Strings::setLanguage(QStringLiteral("en")); }
    void init() { m_home = std::make_unique<TemporaryHome>(); }
    void cleanup() { m_home.reset(); }

    void aFreshAccountShowsNoOptionAndStoresNothing()
    {
        SignedInAccount account(frenchHolder());
        HostedUnsubscription shown(m_navigator, account);
        const auto& page = shown.page;
        QVERIFY(!page->modelType()->state());
        QVERIFY(!page->websiteType()->state());
        // isHidden tells that the view itself was hidden, whatever the state of its parents.
        QVERIFY(page->modelTypeView()->isHidden());
        QVERIFY(page->websiteTypeView()->isHidden());
        // 24 is the template selected while the account has none stored.
        QCOMPARE(page->templateScrollButton()->selectedKey().toLongLong(), 24);
        QCOMPARE(page->webLink()->stringValue(), QStringLiteral("http://"));
        QVERIFY(shown.tabButton->isEnabled());
        page->viewWillDisappear();
        // Leaving without a chosen option keeps the kind unset, so the account still counts as
        // having made no choice.
        QVERIFY(!account.metadata->UnsubscribeLinkKind().has_value());
    }

    void theStoredOptionShows_data()
    {
        QTest::addColumn<qint64>("kind");
        QTest::addColumn<bool>("templates");
        QTest::addColumn<bool>("confirmation");
        // The stored kind carries both the option and the confirmation step: 1 is a template page
        // without confirmation, 2 the same with it, 3 the holder's own page. For kind 3 the
        // confirmation button is on as well, although the templates view that goes with the other
        // option is hidden.
        QTest::newRow("direct") << qint64(1) << true << false;
        QTest::newRow("with confirmation") << qint64(2) << true << true;
        QTest::newRow("own page") << qint64(3) << false << true;
    }

    void theStoredOptionShows()
    {
        QFETCH(qint64, kind);
        QFETCH(bool, templates);
        QFETCH(bool, confirmation);
        SignedInAccount account(frenchHolder());
        // Set before the page is built, because the page reads the metadata when it appears.
        account.metadata->setUnsubscribeLinkKind(kind);
        account.metadata->setUnsubscribeLinkEmailAdmin(QStringLiteral("admin@atelier.example"));
        account.metadata->setUnsubscriptionLinkURL(QStringLiteral("https://atelier.example/unsubscribe"));
        HostedUnsubscription shown(m_navigator, account);
        const auto& page = shown.page;
        QCOMPARE(page->modelType()->state(), templates);
        QCOMPARE(page->websiteType()->state(), !templates);
        QCOMPARE(page->modelTypeView()->isVisible(), templates);
        QCOMPARE(page->websiteTypeView()->isVisible(), !templates);
        QCOMPARE(page->withConfirmationButton()->state(), confirmation);
        QCOMPARE(page->templateScrollButton()->selectedKey().toLongLong(), 24);
        QVERIFY(shown.tabButton->isEnabled());
    }

    void anEmptyAdministratorAddressIsPointedOutAndLeavesTheWindowFree()
    {
        SignedInAccount account(frenchHolder());
        HostedUnsubscription shown(m_navigator, account);
        const auto& page = shown.page;
        // Choosing the option is enough to have the address checked: nothing has been typed yet
        // and the field is already in error.
        page->chooseOption(Option::ServicePage);
        QVERIFY(page->modelTypeView()->isVisible());
        QVERIFY(page->adminEmailField()->isError());
        QCOMPARE(page->adminEmailField()->errorMessage(),
                 Strings::text(QStringLiteral("UcCampUnsubscribeLink_AdminEmailError")));
        QVERIFY(page->areWarningsShown());
        // The other tabs stay usable: the page says what is missing, it does not hold
        // the window.
        QVERIFY(shown.tabButton->isEnabled());
        // The page's own controls stay usable.
        QVERIFY(page->withConfirmationButton()->isEnabled());
        QVERIFY(page->templateScrollButton()->isEnabled());
        QVERIFY(page->websiteType()->isEnabled());
        grabScreen(&shown.host, QStringLiteral("settings_unsubscription_tab_warnings"));

        // The other option closes the warnings; its "http://" is no address yet.
        page->chooseOption(Option::OwnWebsite);
        QVERIFY(!page->areWarningsShown());
        QVERIFY(shown.tabButton->isEnabled());

        page->chooseOption(Option::ServicePage);
        // A wrong address is treated differently from a missing one: "admin" puts the field in
        // error but shows no warnings, while the empty field above did both.
        typeAdmin(*page, QStringLiteral("admin"));
        QVERIFY(page->adminEmailField()->isError());
        QVERIFY(!page->areWarningsShown());
        QVERIFY(shown.tabButton->isEnabled());
        // Leaving with an invalid address stores nothing; back on the page, what was
        // typed is there, still in error.
        page->viewWillDisappear();
        QVERIFY(!account.metadata->UnsubscribeLinkKind().has_value());
        page->viewDidAppear();
        // The text comes from the page itself, as nothing was stored: appearing again must not
        // overwrite a pending entry with the metadata's empty address.
        QCOMPARE(page->adminEmailField()->text(), QStringLiteral("admin"));
        QVERIFY(page->adminEmailField()->isError());
        page->chooseOption(Option::ServicePage);
        typeAdmin(*page, QStringLiteral("admin@atelier.example"));
        QVERIFY(!page->adminEmailField()->isError());
        QVERIFY(shown.tabButton->isEnabled());
        grabScreen(page->view(), QStringLiteral("settings_unsubscription_tab"));
    }

    void theTemplatesOptionStoresKindTemplateAndAdministrator()
    {
        SignedInAccount account(frenchHolder());
        // Stored beforehand to check that saving the templates option leaves the other option's
        // value alone.
        account.metadata->setUnsubscriptionLinkURL(QStringLiteral("https://atelier.example/unsubscribe"));
        HostedUnsubscription shown(m_navigator, account);
        const auto& page = shown.page;
        page->chooseOption(Option::ServicePage);
        typeAdmin(*page, QStringLiteral("admin@atelier.example"));
        page->templateScrollButton()->selectItemWithKey(qint64(50));
        // The item is selected from code, so the page is told of the choice through its own
        // handler, with the control as argument.
        page->selectedItem(page->templateScrollButton());
        // Confirmation is on without having been touched, hence the stored kind 2 below.
        QVERIFY(page->withConfirmationButton()->state());
        page->viewWillDisappear();
        const auto stored = storedMetadata();
        QCOMPARE(stored->UnsubscribeLinkKind(), std::optional<qint64>(2));
        QCOMPARE(stored->UnsubscribeLinkTemplate(), std::optional<qint64>(50));
        QCOMPARE(stored->UnsubscribeLinkEmailAdmin(), QStringLiteral("admin@atelier.example"));
        // The own page's address keeps its stored value.
        QCOMPARE(stored->UnsubscriptionLinkURL(), QStringLiteral("https://atelier.example/unsubscribe"));

        // Without the confirmation step: kind 1.
        page->viewDidAppear();
        // The position is given because a click without one lands in the middle of the widget;
        // this one lands near its left edge.
        QTest::mouseClick(page->withConfirmationButton(), Qt::LeftButton, {}, QPoint(8, 12));
        page->viewWillDisappear();
        // Read from disk again: the object loaded earlier still holds the values of the first
        // leave.
        QCOMPARE(storedMetadata()->UnsubscribeLinkKind(), std::optional<qint64>(1));
    }

    // A choice whose file cannot be written is told when the page is left, and the next
    // leave writes it.
    void aRefusedWriteIsToldAndWrittenAtTheNextLeave()
    {
        // The navigator keeps popins from earlier tests, and this test counts them.
        m_navigator.popins.clear();
        SignedInAccount account(frenchHolder());
        HostedUnsubscription shown(m_navigator, account);
        const auto& page = shown.page;
        page->chooseOption(Option::ServicePage);
        typeAdmin(*page, QStringLiteral("admin@atelier.example"));
        // A folder where the file goes: its replacement cannot take its place.
        const QString file = QDir(account.metadata->getMetadaPath()).filePath(BaseMetadataObject::metadataFileName());
        // The file has to go first, since a folder cannot be made under a name already taken. Its
        // result is not checked because there may be no file yet. The inner "held" folder keeps
        // the blocking folder from being empty.
        QFile::remove(file);
        QVERIFY(QDir().mkpath(file + QStringLiteral("/held")));
        page->viewWillDisappear();
        QCOMPARE(m_navigator.popins.size(), 1);
        // The cast gives null for another kind of popin, so it is verified before the caption is
        // read.
        const auto* told = qobject_cast<ChoicePopinController*>(m_navigator.popins.first().get());
        QVERIFY(told);
        QCOMPARE(told->caption(), Strings::text(QStringLiteral("UcSettingsCampaign_SaveFailed"))
                                      .arg(Strings::text(QStringLiteral("StorageFailure_Unknown"))));

        // With the folder gone the write can succeed. Nothing is typed again, so what gets written
        // is the choice the page kept from the failed leave.
        QVERIFY(QDir(file).removeRecursively());
        page->viewDidAppear();
        QCOMPARE(page->adminEmailField()->text(), QStringLiteral("admin@atelier.example"));
        page->viewWillDisappear();
        // Still the one popin of the first leave: a successful write says nothing.
        QCOMPARE(m_navigator.popins.size(), 1);
        QCOMPARE(storedMetadata()->UnsubscribeLinkEmailAdmin(), QStringLiteral("admin@atelier.example"));
    }

    void theOwnPageStoresItsAddressWhenItIsOne()
    {
        SignedInAccount account(frenchHolder());
        account.metadata->setUnsubscribeLinkEmailAdmin(QStringLiteral("admin@atelier.example"));
        // Starts from a complete choice, kind 2 with an administrator, so a refused change can be
        // told from an empty account.
        account.metadata->setUnsubscribeLinkKind(2);
        HostedUnsubscription shown(m_navigator, account);
        const auto& page = shown.page;
        page->chooseOption(Option::OwnWebsite);
        page->webLink()->setStringValue(QStringLiteral("not an address"));
        // The text was set from code, so the change is passed to the page by hand for the address
        // to be checked.
        page->textDidChange(page->webLink());
        QVERIFY(shown.tabButton->isEnabled());
        page->viewWillDisappear();
        // An own page without a valid address replaces nothing: the kind stays 2 instead of
        // becoming 3.
        QCOMPARE(account.metadata->UnsubscribeLinkKind(), std::optional<qint64>(2));

        page->viewDidAppear();
        // The option is chosen again because the page has just appeared anew over metadata that
        // still says kind 2.
        page->chooseOption(Option::OwnWebsite);
        page->webLink()->setStringValue(QStringLiteral("https://atelier.example/unsubscribe"));
        page->textDidChange(page->webLink());
        QVERIFY(shown.tabButton->isEnabled());
        page->viewWillDisappear();
        const auto stored = storedMetadata();
        QCOMPARE(stored->UnsubscribeLinkKind(), std::optional<qint64>(3));
        QCOMPARE(stored->UnsubscriptionLinkURL(), QStringLiteral("https://atelier.example/unsubscribe"));
        // Moving to the own page keeps the administrator's address, so it is still there if the
        // templates option is chosen later.
        QCOMPARE(stored->UnsubscribeLinkEmailAdmin(), QStringLiteral("admin@atelier.example"));
    }
};

QTEST_MAIN(tst_UnsubscriptionTab)
#include "tst_UnsubscriptionTab.moc"
