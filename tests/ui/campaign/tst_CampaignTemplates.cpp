// A campaign's message started from a template: the creation page's templates menu (the
// account's own templates offered only when it has some, each entry's road, the menu
// left without a choice, nothing offered once the campaign is no longer a draft), and
// the campaign's template gallery, whose choice becomes the send's builder message
// after a question when the send has a message already.
#include "LinksPageFixture.h"
#include "LogCapture.h"
#include "ScreenGrab.h"
#include "TemplateGalleryTestSupport.h"

#include "Service.h"
#include "api/APIClient.h"
#include "campaigns/CampaignWizardContentEntity.h"
#include "core/FilePath.h"
#include "core/UserDefaults.h"
#include "model/Seed.h"
#include "ui/campaign/CampaignsViewController.h"
#include "ui/campaign/editmode/MessEditModeViewController.h"
#include "ui/campaign/templates/TemplateDownloadFlow.h"
#include "ui/campaign/templates/TemplateItem.h"
#include "ui/campaign/templates/TemplatePreviewViewController.h"
#include "ui/campaign/templates/TemplatesViewController.h"
#include "ui/kit/MenuCloseRule.h"
#include "ui/screen/popins/ChoicePopinController.h"
#include "ui/widgets/MenuScrollView.h"
#include "ui/widgets/ScrollMenuButton.h"

#include <QApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using linksfixture::LinksCampaign;

namespace {

// Upper bound for each wait on the service or on a file being written. The QTRY macros and
// QSignalSpy::wait return as soon as the condition holds, so a passing run does not spend it.
constexpr int kWaitMs = 30'000;
// The exact text the send's builder file must hold once a saved template has been chosen; it is
// compared whole, so a message that was only partly copied fails.
const QString kTemplateHtml = QStringLiteral("<html><body><div class=\"module\">x</div></body></html>");

QString readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<none>");
}

} // namespace

// Where the custom-creation road's address goes instead of a browser.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    // QDesktopServices finds this slot by its name, "open", through the meta-object, so the name,
    // the slot section and the single QUrl parameter must stay as they are.
    void open(const QUrl& url) { opened.append(url); }
};

// The service, its folder and its port last for the whole run, while the fixture, the navigator
// and the campaign screen are made anew by init() for each test and each data row. The helpers
// taking sendA let one test body check message A or B; false needs a campaign that has a send B,
// which init() verifies.
class tst_CampaignTemplates : public QObject
{
    Q_OBJECT

    QTemporaryDir m_serviceData;
    // Declared after its data folder, so it would be destroyed before the folder is removed;
    // cleanupTestCase() already releases it earlier.
    std::unique_ptr<Service> m_service;
    quint16 m_port = 0;
    std::unique_ptr<LinksCampaign> m_fixture;
    FakeNavigator m_navigator;
    std::shared_ptr<AccountContext> m_context;
    std::shared_ptr<CampaignsViewController> m_frame;
    UrlCatcher m_urls;

    LinksCampaign& f() const { return *m_fixture; }
    CampaignManager& campaign() const { return *f().campaign; }
    const CampaignSendEntity& send(bool sendA) const { return sendA ? *campaign().sendA() : *campaign().sendB(); }
    QString wizardFile(bool sendA) const { return campaign().htmlWizardFilePath(send(sendA)); }
    QString standardFile(bool sendA) const { return campaign().htmlStandardFilePath(send(sendA)); }
    // Reads the editor number from the repository, not from the objects in memory. -2 means there
    // is no content row and -1 a row with no editor set, so neither can be taken for 0, the number
    // expected after a template is chosen.
    qint64 storedEditor(bool sendA) const
    {
        const auto row = campaign().repository()->contentWhereSendID(send(sendA).ID().toString(), 1);
        return row ? row->EditorUsed().value_or(-1) : -2;
    }
    // The in-memory side of storedEditor(). Both are checked after a choice, because a value
    // updated in only one place would show the wrong editor now or after the campaign is read
    // again. The content object must exist: it is dereferenced without a test.
    qint64 editorInMemory(bool sendA) const
    {
        const auto& content = sendA ? campaign().sendAhtmlContent() : campaign().sendBhtmlContent();
        return content->EditorUsed().value_or(-1);
    }

    // The campaign screen holding the pages, as the window shows it.
    void openFrame()
    {
        m_context = std::make_shared<AccountContext>();
        m_context->accountID = linksfixture::AccountID;
        m_context->storeManager = f().store;
        m_frame = std::make_shared<CampaignsViewController>(m_navigator, m_context, f().campaign);
        m_frame->view()->resize(1024, 700);
        // The calls follow the order of a real showing: will appear, show, did appear. The test
        // stands in for the window that would otherwise make them.
        m_frame->viewWillAppear();
        m_frame->view()->show();
        m_frame->viewDidAppear();
        // Its first page shown, the screen waits for the person.
        QTRY_VERIFY_WITH_TIMEOUT(m_frame->currentController() != nullptr, kWaitMs);
        // Lets events queued by the first page run out before a test puts its own page in its
        // place.
        QTest::qWait(100);
    }
    // The caller keeps the returned pointer, so the page outlives its replacement on screen and
    // page->gallery() can still be asked after the gallery has taken its place.
    std::shared_ptr<MessEditModeViewController> showCreationPage(bool sendA = true)
    {
        auto page = std::make_shared<MessEditModeViewController>(f().store, f().campaign, m_frame.get(), sendA);
        m_frame->show(page);
        return page;
    }
    // Opens the gallery directly, without the creation page and its menu, for the tests about what
    // a choice does to the send. The mode is one of the TemplateGalleryModel values.
    std::shared_ptr<TemplatesViewController> showGallery(bool sendA, int mode)
    {
        auto gallery = std::make_shared<TemplatesViewController>(
            f().store, f().campaign, m_frame.get(), sendA, mode,
            TemplateAccount{linksfixture::AccountID, QStringLiteral("login-1"), QString()});
        m_frame->show(gallery);
        return gallery;
    }
    // A person's choice: the menu opened, the row clicked.
    static void choose(ScrollButton* menu, int key)
    {
        // The rows are looked up only after the menu is opened. A failing QVERIFY returns from the
        // function it stands in without a value, which is why this helper returns void and hands
        // nothing back.
        menu->actionOpenMenu();
        QVERIFY(menu->scrollMenuView());
        ScrollMenuButton* row = nullptr;
        for (ScrollMenuButton* candidate : menu->scrollMenuView()->buttons()) {
            // Keys are compared as int variants: 0 for the online catalogue, 1 for the account's
            // templates, 2 for custom creation.
            if (candidate->buttonKey() == QVariant(key))
                row = candidate;
        }
        QVERIFY(row);
        QTest::mouseClick(row, Qt::LeftButton);
    }
    // A person's click at a widget's middle, through the window it shows in.
    static void clickThrough(QWidget* window, QWidget* target)
    {
        // The position goes through global coordinates because the target may be nested at any
        // depth in the window. With the events sent to the window and not to the widget, whatever
        // lies on top at that point receives them, so a menu left over the target would take the
        // click.
        const QPoint global = target->mapToGlobal(target->rect().center());
        QCursor::setPos(global);
        // Press and release are sent apart, with the events processed between them, so that what
        // the press opens or closes is in place before the release arrives.
        QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, window->mapFromGlobal(global));
        QCoreApplication::processEvents();
        QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, window->mapFromGlobal(global));
        QCoreApplication::processEvents();
    }
    // Gives null both when no popin was shown and when the last one is of another kind, so a test
    // can use it to check that a question was asked or that none was.
    std::shared_ptr<ChoicePopinController> lastChoicePopin() const
    {
        return m_navigator.popins.isEmpty()
                   ? nullptr
                   : std::dynamic_pointer_cast<ChoicePopinController>(m_navigator.popins.last());
    }
    // Gives the send the message it has before the choice: "code" for the code editor's, "builder"
    // for the builder's, and nothing written for any other text, the empty one included. The last
    // argument of saveContent differs accordingly, 2 or 0.
    void writeMessage(const QString& existing, bool sendA)
    {
        const QString id = send(sendA).ID().toString();
        if (existing == u"code") {
            QVERIFY(campaign().saveContent(QStringLiteral("<p>my code</p>"), id, 1, 2));
            (sendA ? campaign().sendAhtmlContent() : campaign().sendBhtmlContent())->setEditorUsed(2);
            // The editor number set in memory is stored too, so storedEditor() starts from 2 and
            // the replaced case shows a real change from 2 to 0.
            QVERIFY(campaign().repository()->updateContent(
                *(sendA ? campaign().sendAhtmlContent() : campaign().sendBhtmlContent())));
        } else if (existing == u"builder") {
            QVERIFY(campaign().saveContent(QStringLiteral("<p>my builder</p>"), id, 1, 0));
        }
    }

private slots:
    void initTestCase()
    {
        // Only https addresses are diverted to the catcher; the local service is reached over http
        // by the application's own client and does not pass here.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &m_urls, "open");
        // The stand-in service answers the online catalogue, its pictures and archives.
        QString error;
        Service::Settings settings{m_serviceData.path(), QStringLiteral("quillomer7")};
        m_service = Service::open(settings, &error);
        QVERIFY2(m_service, qPrintable(error));
        // The database is filled before the service starts to listen, so no request can meet it
        // empty.
        QVERIFY2(Seed::createDemoData(m_service->database(), Seed::DefaultDemoPassword, &error), qPrintable(error));
        // Port 0 asks the system for any free port, which lets several runs share a machine. The
        // port really taken is returned, and init() writes it into the service address.
        m_port = m_service->listen(QHostAddress::LocalHost, 0, &error);
        QVERIFY2(m_port != 0, qPrintable(error));
    }
    void cleanupTestCase()
    {
        // The handler is removed while the catcher still exists, since QDesktopServices keeps a
        // plain pointer to it.
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        m_service.reset();
    }
    // Qt Test calls this before each test function and again before each of its data rows, so the
    // "yes" row never sees what the "no" row left in the campaign.
    void init()
    {
        m_fixture = std::make_unique<LinksCampaign>();
        // Send B is checked here because send(false) dereferences it without a test.
        QVERIFY(f().valid() && campaign().sendB());
        // The settings live in the test's own home.
        UserDefaults::setValue(APIClient::ServiceURLKey, QStringLiteral("http://127.0.0.1:%1/").arg(m_port));
        Template::renewHomeDirectoryPath();
        // A fresh navigator has no popins, otherwise lastChoicePopin() could find the question of
        // an earlier test.
        m_navigator = FakeNavigator();
        m_urls.opened.clear();
        // Last, because the screen is built from the fixture, the navigator and the settings
        // prepared above.
        openFrame();
    }
    void cleanup()
    {
        // The screen is null when init() stopped before openFrame(); cleanup still runs then.
        if (m_frame)
            m_frame->view()->hide();
        // The screen goes before the fixture, whose campaign and store it was given.
        m_frame.reset();
        m_navigator = FakeNavigator();
        m_fixture.reset();
    }

    // The third row fixes a rule that is easy to miss: a template in the recycle bin still counts
    // as one of the account's own, so entry 1 is offered even when nothing else is saved.
    void theMenuOffersTheAccountsTemplatesOnlyWhenItHasSome_data()
    {
        QTest::addColumn<QStringList>("saved");
        QTest::addColumn<QVariantList>("keys");
        QTest::newRow("no saved template") << QStringList() << QVariantList{0, 2};
        QTest::newRow("one saved template") << QStringList{"Autumn"} << QVariantList{0, 1, 2};
        QTest::newRow("one, in the recycle bin") << QStringList{"bin:Winter"} << QVariantList{0, 1, 2};
    }
    void theMenuOffersTheAccountsTemplatesOnlyWhenItHasSome()
    {
        QFETCH(QStringList, saved);
        QFETCH(QVariantList, keys);
        int n = 0;
        // The name is a copy because the marker is cut from it: "bin:Winter" gives inBin true and
        // the name "Winter", while "Autumn" stays as it is with inBin false.
        for (QString name : saved) {
            const bool inBin = name.startsWith(QStringLiteral("bin:"));
            name.remove(QStringLiteral("bin:"));
            gallerytest::saveTemplate(QStringLiteral("t%1").arg(++n), name, inBin, Qt::darkCyan,
                                      linksfixture::AccountID);
        }
        const auto page = showCreationPage();
        ScrollButton* menu = page->templatesMenu();
        QVERIFY(menu && menu->isEnabled());
        QCOMPARE(menu->keys(), keys);
        QVERIFY(!grabScreen(m_frame->view(), QStringLiteral("creation_page_templates_menu")).isEmpty());
        menu->actionOpenMenu();
        QVERIFY(menu->scrollMenuView());
        QVERIFY(
            !grabScreen(menu->scrollMenuView(), QStringLiteral("creation_page_templates_menu_open_%1").arg(keys.size()))
                 .isEmpty());
        menu->close();

        // A template saved since: the next visit offers the account's own.
        if (saved.isEmpty()) {
            gallerytest::saveTemplate(QStringLiteral("later"), QStringLiteral("Later"), false, Qt::darkCyan,
                                      linksfixture::AccountID);
            // The page is told it appears again, not rebuilt, so the same menu object must go from
            // the keys 0, 2 to 0, 1, 2.
            page->viewDidAppear();
            QCOMPARE(menu->keys(), (QVariantList{0, 1, 2}));
        }
    }

    void theTemplatesCardReadsWholeInFrench()
    {
        Strings::setLanguage(QStringLiteral("fr"));
        gallerytest::saveTemplate(QStringLiteral("t1"), QStringLiteral("Automne"), false, Qt::darkCyan,
                                  linksfixture::AccountID);
        m_frame->view()->resize(1024, 768);
        const auto page = showCreationPage();
        ScrollButton* menu = page->templatesMenu();
        const QString title = Strings::text(QStringLiteral("UcCampMsg_Select"));
        // The title needs 30 pixels beyond its text: a title 200 pixels wide asks for a menu of at
        // least 230. The result is kept and verified only after the language is back to English,
        // because the language is shared by the tests that follow.
        const bool titleFits = menu->fontMetrics().horizontalAdvance(title) + 30 <= menu->width();
        QVERIFY(!grabScreen(m_frame->view(), QStringLiteral("creation_page_templates_menu_fr")).isEmpty());
        menu->actionOpenMenu();
        QVERIFY(!grabScreen(menu->scrollMenuView(), QStringLiteral("creation_page_templates_menu_open_fr")).isEmpty());
        menu->close();
        Strings::setLanguage(QStringLiteral("en"));
        QVERIFY(titleFits);
    }

    // A galleryMode of -1 means that the entry opens no gallery.
    void eachMenuEntryStartsItsRoad_data()
    {
        QTest::addColumn<bool>("sendA");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("galleryMode");
        QTest::newRow("catalogue, message A") << true << 0 << int(TemplateGalleryModel::OnlineTemplates);
        QTest::newRow("my templates, message B") << false << 1 << int(TemplateGalleryModel::UserTemplates);
        QTest::newRow("custom creation") << true << 2 << -1;
    }
    void eachMenuEntryStartsItsRoad()
    {
        QFETCH(bool, sendA);
        QFETCH(int, key);
        QFETCH(int, galleryMode);
        // Without a saved template the menu would have no entry 1, and the second row would find
        // nothing to click.
        gallerytest::saveTemplate(QStringLiteral("t1"), QStringLiteral("Autumn"), false, Qt::darkCyan,
                                  linksfixture::AccountID);
        const auto page = showCreationPage(sendA);
        choose(page->templatesMenu(), key);
        // The menu keeps no choice.
        QVERIFY(!page->templatesMenu()->selectedKey().isValid());
        const auto gallery = page->gallery();
        // Custom creation leaves the campaign screen on its page. Comparing the whole list checks
        // both the address and that it was opened once.
        if (galleryMode < 0) {
            QVERIFY(!gallery);
            QCOMPARE(m_urls.opened, QList<QUrl>{QUrl(Strings::text(QStringLiteral("VmCampMsg_CustomCreatingLink")))});
            QVERIFY(m_frame->currentController() == page);
            return;
        }
        QVERIFY(m_urls.opened.isEmpty());
        QVERIFY(gallery);
        // Shown by the campaign screen in the page's place, for the page's send.
        QVERIFY(m_frame->currentController() == gallery);
        QVERIFY(gallery->isInCampaign());
        QCOMPARE(gallery->isSendA(), sendA);
        QCOMPARE(gallery->model().mode(), galleryMode);
        QVERIFY(!gallery->addButt()->isVisible());
        // The online list and then its pictures arrive from the service while events are
        // processed, so each is waited for. The account's templates are read from disk and must be
        // there as soon as the gallery is shown.
        if (galleryMode == TemplateGalleryModel::OnlineTemplates) {
            QTRY_VERIFY_WITH_TIMEOUT(!gallery->items().isEmpty(), kWaitMs);
            QTRY_VERIFY_WITH_TIMEOUT(gallery->items().first()->hasImage(), kWaitMs);
        } else {
            QCOMPARE(gallery->items().size(), 1);
        }
        // Inside a campaign an item offers its select and preview buttons.
        TemplateItem* item = gallery->items().first();
        // Called directly in place of a real hover, so this check does not depend on where the
        // pointer is; the real pointer is used in choosingMyTemplatesLeavesNoMenuOverTheGallery().
        item->pointerEntered();
        QVERIFY(item->selectButt()->isVisible());
        QVERIFY(item->secondButt() && item->secondButt()->isVisible());
        QVERIFY(!grabScreen(m_frame->view(), QStringLiteral("campaign_template_gallery_mode%1").arg(galleryMode))
                     .isEmpty());
    }

    // "Mes modèles" chosen as a person does, through the window: the gallery that takes
    // the page's place has no menu over it, and the pointer and clicks reach its items.
    void choosingMyTemplatesLeavesNoMenuOverTheGallery()
    {
        // The pointer goes back where it was for the tests that follow.
        const QPoint pointer = QCursor::pos();
        // A guard and not a last line, because a failing QVERIFY returns early and the pointer
        // must be put back then as well.
        const auto restore = qScopeGuard([pointer] { QCursor::setPos(pointer); });
        Strings::setLanguage(QStringLiteral("fr"));
        gallerytest::saveTemplate(QStringLiteral("t1"), QStringLiteral("Automne"), false, Qt::darkCyan,
                                  linksfixture::AccountID);
        m_frame->view()->resize(1024, 768);
        const auto page = showCreationPage();
        ScrollButton* menu = page->templatesMenu();
        QWidget* window = m_frame->view()->window();
        // Clicks are sent to the native window at screen positions, which can be relied on only
        // once the window is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(window));
        clickThrough(window, menu);
        QTRY_VERIFY_WITH_TIMEOUT(menu->scrollMenuView()->isOpen(), kWaitMs);
        ScrollMenuButton* mine = nullptr;
        for (ScrollMenuButton* row : menu->scrollMenuView()->buttons()) {
            if (row->buttonKey() == QVariant(1))
                mine = row;
        }
        QVERIFY(mine);
        // The row's own window is used, not the frame's, because an open menu may be a separate
        // top-level window and a click sent to the frame would then miss it.
        clickThrough(mine->window(), mine);
        QTRY_VERIFY_WITH_TIMEOUT(page->gallery() && m_frame->currentController() == page->gallery(), kWaitMs);
        const auto gallery = page->gallery();
        QCOMPARE(gallery->items().size(), 1);
        // Nothing stays over the gallery, nor comes back once the page is shown.
        QTest::qWait(100);
        QVERIFY(!menu->scrollMenuView()->isOpen());
        QVERIFY(!menu->isOpen());
        // The open close-rules are shared by all menus, so an empty list tells that no menu at all
        // is still waiting for an outside click, beyond this one saying it is closed.
        QVERIFY(MenuCloseRule::openRules().isEmpty());
        // Looks at each top-level widget for a popup still visible, whoever opened it; its object
        // name goes into the failure message.
        for (QWidget* top : QApplication::topLevelWidgets())
            QVERIFY2(!(top->isVisible() && top->windowType() == Qt::Popup), qPrintable(top->objectName()));
        // The pointer over a template shows its buttons at once, without a click first.
        TemplateItem* item = gallery->items().first();
        const QPoint over = window->mapFromGlobal(item->mapToGlobal(item->rect().center()));
        // The cursor is placed and the move event sent for the same point, so code that asks for
        // the cursor's position and code that reads the event agree.
        QCursor::setPos(window->mapToGlobal(over));
        QTest::mouseMove(window->windowHandle(), over);
        QTRY_VERIFY_WITH_TIMEOUT(item->overlay()->isVisible(), kWaitMs);
        // The picture is taken while the texts are French, and checked only after English is back.
        const QString picture = grabScreen(window, QStringLiteral("campaign_gallery_after_my_templates_choice_fr"));
        Strings::setLanguage(QStringLiteral("en"));
        QVERIFY(!picture.isEmpty());
    }

    void aCampaignNoLongerPreparedOffersNoTemplate()
    {
        // The state is changed before the page is built, so the page meets a campaign already past
        // preparation.
        campaign().metadata()->setState(1);
        const auto page = showCreationPage();
        QVERIFY(!page->templatesMenu()->isEnabled());
        // A disabled menu takes no clicks, so the entry is selected from code and the page's
        // handler called by hand. This shows that the page itself refuses to open a gallery and
        // does not rely on the menu being disabled.
        page->templatesMenu()->selectItemWithKey(0);
        page->selectedItem(page->templatesMenu());
        QVERIFY(!page->gallery());
        QVERIFY(m_frame->currentController() == page);
        QVERIFY(!grabScreen(m_frame->view(), QStringLiteral("creation_page_read_only")).isEmpty());
    }

    // The empty existing message goes with an empty answer, since no question is asked then. Each
    // kind of existing message has a row for each answer.
    void choosingATemplateMakesItTheSendsMessage_data()
    {
        QTest::addColumn<bool>("sendA");
        QTest::addColumn<QString>("existing");
        QTest::addColumn<QString>("answer");
        QTest::newRow("A without a message") << true << ""
                                             << "";
        QTest::newRow("B without a message") << false << ""
                                             << "";
        QTest::newRow("A's code, kept") << true << "code"
                                        << "no";
        QTest::newRow("A's code, replaced") << true << "code"
                                            << "yes";
        QTest::newRow("B's builder message, kept") << false << "builder"
                                                   << "no";
        QTest::newRow("B's builder message, replaced") << false << "builder"
                                                       << "yes";
    }
    void choosingATemplateMakesItTheSendsMessage()
    {
        QFETCH(bool, sendA);
        QFETCH(QString, existing);
        QFETCH(QString, answer);
        // Started before anything is done, so that the errors logged during the choice can be
        // printed if the load fails.
        LogCapture log;
        gallerytest::saveTemplate(QStringLiteral("t1"), QStringLiteral("Autumn"), false, Qt::darkCyan,
                                  linksfixture::AccountID);
        writeMessage(existing, sendA);
        const QString wizardBefore = readFile(wizardFile(sendA));
        const QString standardBefore = readFile(standardFile(sendA));
        const qint64 editorBefore = storedEditor(sendA);

        const auto gallery = showGallery(sendA, TemplateGalleryModel::UserTemplates);
        QCOMPARE(gallery->items().size(), 1);
        // Connected before the click, since a signal emitted during the click would be missed by a
        // later spy.
        QSignalSpy loaded(gallery.get(), &TemplatesViewController::templateLoaded);
        gallery->items().first()->selectButt()->click();

        // True for "yes" and also for the empty answer: a send without a message takes the
        // template straight away.
        const bool replaced = answer != u"no";
        if (!existing.isEmpty()) {
            // The question first, the send untouched until it is answered.
            const auto question = lastChoicePopin();
            QVERIFY(question);
            QCOMPARE(question->caption(), Strings::text(QStringLiteral("VmCampMsg_CrushActuelHtmlMessage_Message")));
            QVERIFY(!grabScreen(m_frame->view(), QStringLiteral("campaign_template_question")).isEmpty());
            QCOMPARE(readFile(wizardFile(sendA)), wizardBefore);
            replaced ? question->ok() : question->cancel();
        } else {
            QVERIFY(!lastChoicePopin());
        }
        if (!replaced) {
            // A refusal emits nothing that could be waited for, so a fixed pause gives a load
            // started by mistake the time to show.
            QTest::qWait(200);
            QCOMPARE(loaded.size(), 0);
            QCOMPARE(readFile(wizardFile(sendA)), wizardBefore);
            QCOMPARE(readFile(standardFile(sendA)), standardBefore);
            QCOMPARE(storedEditor(sendA), editorBefore);
            QVERIFY2(m_frame->currentController() == gallery,
                     m_frame->currentController() ? qPrintable(m_frame->currentController()->className()) : "none");
            return;
        }
        // wait() sees only signals that come after it is called. If the load already ended during
        // the click, the size test passes first and avoids waiting for a second signal that never
        // comes.
        QVERIFY(loaded.size() == 1 || loaded.wait(kWaitMs));
        QVERIFY2(loaded.first().first().toBool(), qPrintable(log.messages(QVLog::Error).join(u'\n')));
        QCOMPARE(readFile(wizardFile(sendA)), kTemplateHtml);
        // The template's pictures are the send's until the builder makes its own.
        QVERIFY(QFileInfo::exists(campaign().campaignPath() +
                                  (sendA ? QStringLiteral("/SendA.png") : QStringLiteral("/SendB.png"))));
        // Whatever the send had before, it now belongs to the builder: 0 in the repository here,
        // and 0 in memory on the next line.
        QCOMPARE(storedEditor(sendA), 0);
        QCOMPARE(editorInMemory(sendA), 0);
        // The builder's design must be loaded in memory as well, not just written to disk, for the
        // send that was chosen.
        const auto& design = sendA ? campaign().sendAWizardProperties() : campaign().sendBWizardProperties();
        QVERIFY(design);
        QCOMPARE(design->DeskWidth(), 640);
        // The code editor's HTML is not the builder's message: it stays.
        QCOMPARE(readFile(standardFile(sendA)), standardBefore);
        // The other send is left alone.
        QVERIFY(!QFileInfo::exists(wizardFile(!sendA)));
    }

    // The preview shows in the gallery's place, goes back to it, and its select button
    // makes the template the send's message as the item's would.
    void thePreviewInACampaignChoosesForItsSend()
    {
        Strings::setLanguage(QStringLiteral("fr"));
        m_frame->view()->resize(1024, 768);
        gallerytest::saveTemplate(QStringLiteral("t1"), QStringLiteral("Automne"), false, Qt::darkCyan,
                                  linksfixture::AccountID);
        gallerytest::saveTemplate(QStringLiteral("t2"), QStringLiteral("Hiver"), false, Qt::darkMagenta,
                                  linksfixture::AccountID);
        const auto gallery = showGallery(false, TemplateGalleryModel::UserTemplates);
        QCOMPARE(gallery->items().size(), 2);
        // Used twice, before and after going back. It returns null when the screen shows something
        // other than a preview, and the caller verifies that, since QVERIFY can't be used in a
        // lambda that returns a value.
        const auto showPreview = [&] {
            gallery->items().at(1)->pointerEntered();
            gallery->items().at(1)->secondButt()->click();
            return std::dynamic_pointer_cast<TemplatePreviewViewController>(m_frame->currentController());
        };
        auto preview = showPreview();
        QVERIFY(preview);
        QVERIFY(preview->isInCampaign());
        QCOMPARE(preview->isSendA(), false);
        // The same object, not an equal one. Taking the second of two templates proves that the
        // preview follows the clicked item and doesn't simply open the first.
        QVERIFY(preview->currentTemplate() == gallery->model().shownTemplates().at(1));
        QVERIFY(preview->selectButt()->isVisible());
        QVERIFY(preview->backButt()->isVisible());
        QVERIFY(!grabScreen(m_frame->view(), QStringLiteral("campaign_template_preview_fr")).isEmpty());
        const QString backCaption = preview->backButt()->text();
        // The button needs 8 pixels beyond its caption: a caption 92 pixels wide asks for at least
        // 100. Like the other French checks, it is verified after the language is set back.
        const bool backFits =
            preview->backButt()->fontMetrics().horizontalAdvance(backCaption) + 8 <= preview->backButt()->width();
        Strings::setLanguage(QStringLiteral("en"));
        QVERIFY2(backFits, qPrintable(backCaption));

        preview->backButt()->click();
        QVERIFY(m_frame->currentController() == gallery);

        preview = showPreview();
        QVERIFY(preview);
        // The spy is on the gallery although the choice is made in the preview: the gallery does
        // the loading and reports its end, so it must stay alive behind the preview.
        QSignalSpy loaded(gallery.get(), &TemplatesViewController::templateLoaded);
        preview->selectButt()->click();
        QVERIFY(loaded.size() == 1 || loaded.wait(kWaitMs));
        QCOMPARE(loaded.first().first().toBool(), true);
        QCOMPARE(storedEditor(false), 0);
        QVERIFY(QFileInfo::exists(wizardFile(false)));
        QVERIFY(!QFileInfo::exists(wizardFile(true)));
    }

    void anOnlineTemplateIsDownloadedFirst()
    {
        const auto gallery = showGallery(false, TemplateGalleryModel::OnlineTemplates);
        QTRY_VERIFY_WITH_TIMEOUT(!gallery->items().isEmpty(), kWaitMs);
        QSignalSpy loaded(gallery.get(), &TemplatesViewController::templateLoaded);
        // Held by the test for its name and folder, whatever becomes of the gallery's list during
        // the download.
        const std::shared_ptr<Template> entry = gallery->model().shownTemplates().first();
        // Asking a template for its folder makes the folder: the path is kept.
        const QString workFolder = entry->workFolder();
        gallery->items().first()->selectButt()->click();
        // The download popin names the template.
        QVERIFY(gallery->download() && gallery->download()->popin());
        QVERIFY(gallery->download()->popin()->caption().contains(entry->name));
        // The popin is still there after the click, so the download is under way and its end comes
        // only while events are processed, which this wait does.
        QVERIFY(loaded.wait(kWaitMs));
        QCOMPARE(loaded.first().first().toBool(), true);
        QVERIFY(QFileInfo::exists(wizardFile(false)));
        QCOMPARE(storedEditor(false), 0);
        // The downloaded copy does not stay behind.
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(workFolder), kWaitMs);
        // Message A was never chosen for, so its builder file must not have been created by the
        // download meant for B.
        QVERIFY(!QFileInfo::exists(wizardFile(true)));
    }
};

// Supplies a main() with a QApplication, which widgets need. The moc output is included after it
// because the Q_OBJECT classes are declared in this source file and not in a header.
QTEST_MAIN(tst_CampaignTemplates)
#include "tst_CampaignTemplates.moc"
