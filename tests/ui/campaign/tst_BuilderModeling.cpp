// The builder modelling a template of the account: started from a structure of the
// structures gallery (or opened from the template gallery), saved in place, saved as a
// copy, a failed save that gives the stored template back, and the questions when the
// screen is left with modules not saved.
#include "BuilderTestCampaign.h"
#include "FakeNavigator.h"
#include "ScreenGrab.h"
#include "SmallFileSystem.h"

#include "campaigns/templates/ModelingData.h"
#include "campaigns/templates/Template.h"
#include "campaigns/templates/TemplateManager.h"
#include "core/FileSystem.h"
#include "core/Strings.h"
#include "graphics/ImageData.h"
#include "session/AccountContext.h"
#include "ui/campaign/WebViewScreens.h"
#include "ui/campaign/builder/BlocksmithViewController.h"
#include "ui/campaign/builder/BuilderTemplateSaving.h"
#include "ui/campaign/builder/StructuresViewController.h"
#include "ui/campaign/html/MessageHtmlPageRegistration.h"
#include "ui/campaign/templates/TemplateItem.h"
#include "ui/campaign/templates/TemplatesViewController.h"
#include "ui/kit/MenuCloseRule.h"
#include "ui/screen/popins/ChoicePopinController.h"
#include "ui/web/BuilderWebView.h"
#include "ui/widgets/MenuScrollView.h"
#include "ui/widgets/ScrollButton.h"
#include "ui/widgets/ScrollMenuButton.h"

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QScopeGuard>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

using LeaveChoice = BlocksmithViewController::LeaveChoice;
Q_DECLARE_METATYPE(LeaveChoice)

namespace {

constexpr int kWait = 60000;

QByteArray contentOf(const QString& folder)
{
    QFile file(folder + QStringLiteral("/Content.html"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class tst_BuilderModeling : public QObject
{
    Q_OBJECT

private:
    // The account's folders (the campaign itself is not used).
    std::unique_ptr<BuilderTestCampaign> m_fixture;
    std::shared_ptr<AccountContext> m_context;
    FakeNavigator m_navigator;
    // Answers of the name question, in order; none left: cancelled.
    QStringList m_names;
    int m_namesAsked = 0;

    BlocksmithViewController* builder() const
    {
        return m_navigator.stack.isEmpty() ? nullptr
                                           : dynamic_cast<BlocksmithViewController*>(m_navigator.stack.last().get());
    }
    // A person's click at a widget's middle, through the window it shows in.
    static void clickThrough(QWidget* window, QWidget* target)
    {
        const QPoint global = target->mapToGlobal(target->rect().center());
        QCursor::setPos(global);
        QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, window->mapFromGlobal(global));
        QCoreApplication::processEvents();
        QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, window->mapFromGlobal(global));
        QCoreApplication::processEvents();
    }
    // Whether the builder's page shows its footer block, as the page answers.
    bool footerShown()
    {
        return builderpage::call(builder()->webView()->bridge(), QStringLiteral("builderBlockShown"),
                                 {QStringLiteral("unsubscribe")})
            .toBool(true);
    }
    // Returns once the page has answered every question put to it so far, and the
    // questions asked from those answers: it answers in the order it is asked.
    void pageAnsweredSoFar()
    {
        for (int round = 0; round < 2; ++round)
            footerShown();
    }
    QStringList templateFolders() const
    {
        QStringList folders;
        for (const auto& metadata : TemplateManager::getAllTemplateMetadataForAccountID(m_context->accountID))
            folders << metadata->path();
        folders.sort();
        return folders;
    }
    // The builder on a new template of the structure (-1: the empty document), shown and
    // loaded, with previews drawn without rendering and the name question answered
    // from m_names.
    void openFromStructure(int structure)
    {
        auto gallery = std::make_shared<StructuresViewController>(m_navigator, m_context);
        m_navigator.push(gallery);
        gallery->view()->resize(1000, 700);
        gallery->viewWillAppear();
        gallery->viewDidAppear();
        if (structure < 0)
            gallery->askForNew();
        else
            gallery->selectStruct(structure);
        // The new template's folder is written in the background; the builder then
        // takes the gallery's place.
        QTRY_VERIFY_WITH_TIMEOUT(builder(), kWait);
        QCOMPARE(m_navigator.stack.size(), 1);
        QVERIFY(builder()->isModeling());
        QCOMPARE(builder()->htmlKind(), structure < 0 ? 0 : 2);
        show();
    }
    void show()
    {
        QSignalSpy ready(builder(), &BlocksmithViewController::documentReady);
        builder()->view()->resize(1280, 860);
        builder()->viewWillAppear();
        builder()->view()->show();
        builder()->viewDidAppear();
        QVERIFY(!ready.isEmpty() || ready.wait(kWait));
        builder()->templateSaving()->setPreviews(
            [](const QString&, const QString&, std::function<void(const QByteArray&, const QByteArray&)> done) {
                QImage full(600, 800, QImage::Format_RGB32);
                full.fill(Qt::white);
                QImage thumbnail(200, 260, QImage::Format_RGB32);
                thumbnail.fill(Qt::white);
                done(ImageData::PNGdata(full), ImageData::PNGdata(thumbnail));
            });
        builder()->setNameQuestion(
            [this](const QStringList&, std::function<void(const QString&)> save, std::function<void()> cancel) {
                ++m_namesAsked;
                if (m_names.isEmpty())
                    return cancel();
                save(m_names.takeFirst());
            });
    }
    // Runs the save menu's entry and answers whether the save that follows succeeded.
    bool chooseSave(int key)
    {
        QSignalSpy saved(builder()->templateSaving(), &BuilderTemplateSaving::saved);
        builder()->saveMenuChosen(key);
        return (!saved.isEmpty() || saved.wait(kWait)) && saved.first().first().toBool();
    }

    // A saved template of the account named "Spring", made through the builder.
    QString savedTemplate()
    {
        openFromStructure(1);
        m_names = {QStringLiteral("Spring")};
        if (!chooseSave(BlocksmithViewController::kSaveKey))
            return QString();
        m_navigator.stack.clear();
        return templateFolders().value(0);
    }
    // The templates section's gallery of saved templates, shown.
    std::shared_ptr<TemplatesViewController> savedTemplatesGallery()
    {
        auto gallery = std::make_shared<TemplatesViewController>(m_navigator, m_context);
        gallery->model().setMode(TemplateGalleryModel::UserTemplates);
        m_navigator.push(gallery);
        gallery->view()->resize(1000, 700);
        gallery->view()->show();
        gallery->viewWillAppear();
        gallery->viewDidAppear();
        return gallery;
    }
    QStringList temporaryTemplateEntries() const
    {
        return QDir(FileSystem::tempTemplatesDirectory(m_context->accountID))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

private slots:
    void initTestCase()
    {
        Strings::setLanguage(QStringLiteral("en"));
        registerMessageHtmlPage();
        registerWebViewScreens();
    }
    void init()
    {
        m_fixture = std::make_unique<BuilderTestCampaign>(QStringLiteral("BuilderModelingTest"));
        QVERIFY(m_fixture->campaign());
        m_context = std::make_shared<AccountContext>();
        m_context->accountID = m_fixture->campaign()->accountID();
        m_context->loginID = QStringLiteral("login-7");
        m_names.clear();
        m_namesAsked = 0;
    }
    void cleanup()
    {
        m_navigator.stack.clear();
        m_navigator.popins.clear();
        m_navigator.tasks.clear();
        m_context.reset();
        m_fixture.reset();
    }

    void aNewTemplateIsNamedOnceThenSavedInPlace()
    {
        openFromStructure(1);
        QVERIFY(!builder()->saveButton()->isHidden());
        QVERIFY(builder()->saveAsTemplateButton()->isHidden());
        QVERIFY(builder()->storageButton()->isHidden());
        QVERIFY(!grabScreen(builder()->view(), QStringLiteral("builder_modelling")).isEmpty());

        // Save without a name asks it.
        m_names = {QStringLiteral("Spring")};
        QVERIFY(chooseSave(BlocksmithViewController::kSaveKey));
        QCOMPARE(m_namesAsked, 1);
        const QStringList folders = templateFolders();
        QCOMPARE(folders.size(), 1);
        QVERIFY(contentOf(folders.first()).contains("module"));
        QVERIFY(QFileInfo::exists(folders.first() + QStringLiteral("/Thumbnail.png")));
        QVERIFY(builder()->title().endsWith(QStringLiteral(" - Spring")));

        // Named: saved again in its folder, without asking; no backup left.
        QVERIFY(chooseSave(BlocksmithViewController::kSaveKey));
        QCOMPARE(m_namesAsked, 1);
        QCOMPARE(templateFolders(), folders);
        QVERIFY(!QFileInfo::exists(builder()->templateSaving()->backupFolderOf(folders.first())));
        QCOMPARE(builder()->templateSaving()->existingTemplateNames(), QStringList{QStringLiteral("Spring")});
    }

    void saveAsWritesACopyAndLeavesTheFirst()
    {
        openFromStructure(1);
        m_names = {QStringLiteral("Spring"), QStringLiteral("Summer")};
        QVERIFY(chooseSave(BlocksmithViewController::kSaveKey));
        const QString first = templateFolders().first();
        const QByteArray firstContent = contentOf(first);
        QVERIFY(chooseSave(BlocksmithViewController::kSaveAsKey));
        const QStringList folders = templateFolders();
        QCOMPARE(folders.size(), 2);
        QVERIFY(folders.contains(first));
        QCOMPARE(contentOf(first), firstContent);
        QStringList names = builder()->templateSaving()->existingTemplateNames();
        names.sort();
        QCOMPARE(names, (QStringList{QStringLiteral("Spring"), QStringLiteral("Summer")}));
        // The screen goes on with the copy.
        QCOMPARE(builder()->templateName(), QStringLiteral("Summer"));
    }

    void aFailedSaveGivesTheStoredTemplateBack()
    {
        openFromStructure(1);
        m_names = {QStringLiteral("Spring")};
        QVERIFY(chooseSave(BlocksmithViewController::kSaveKey));
        const QString folder = templateFolders().first();
        const QByteArray content = contentOf(folder);
        QVERIFY(!content.isEmpty());
        // The write stops half-way, as on a full disk, after writing part of the folder.
        builder()->templateSaving()->setWriter(
            [folder](ModelingData&, const QString&, const TemplateFileManager::Author&) {
                QDir().mkpath(folder);
                QFile half(folder + QStringLiteral("/Content.html"));
                if (half.open(QIODevice::WriteOnly))
                    half.write("<html><body>half");
                return false;
            });
        QVERIFY(!chooseSave(BlocksmithViewController::kSaveKey));
        QCOMPARE(templateFolders(), QStringList{folder});
        QCOMPARE(contentOf(folder), content);
        QVERIFY(!QFileInfo::exists(builder()->templateSaving()->backupFolderOf(folder)));
        // The failure reached the task area.
        QVERIFY(!m_navigator.tasks.isEmpty());
    }

    void leavingAnUnnamedTemplate_data()
    {
        QTest::addColumn<LeaveChoice>("choice");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("leaves");
        QTest::addColumn<int>("templates");
        QTest::newRow("do not save") << LeaveChoice::DoNotSave << QStringList() << true << 0;
        QTest::newRow("stay") << LeaveChoice::Stay << QStringList() << false << 0;
        QTest::newRow("save, named") << LeaveChoice::Save << QStringList{QStringLiteral("Autumn")} << true << 1;
        QTest::newRow("save, name cancelled") << LeaveChoice::Save << QStringList() << false << 0;
    }
    void leavingAnUnnamedTemplate()
    {
        QFETCH(LeaveChoice, choice);
        QFETCH(QStringList, names);
        QFETCH(bool, leaves);
        QFETCH(int, templates);
        openFromStructure(1);
        m_names = names;
        int asked = 0;
        builder()->setLeaveQuestion([&asked, choice](std::function<void(LeaveChoice)> answer) {
            ++asked;
            answer(choice);
        });
        QSignalSpy saved(builder()->templateSaving(), &BuilderTemplateSaving::saved);
        bool went = false;
        bool stayed = false;
        builder()->viewCouldDisappear([&went] { went = true; }, [&stayed] { stayed = true; });
        QTRY_VERIFY_WITH_TIMEOUT(went || stayed, kWait);
        QCOMPARE(asked, 1);
        QCOMPARE(went, leaves);
        QCOMPARE(stayed, !leaves);
        if (templates > 0)
            QVERIFY(!saved.isEmpty() || saved.wait(kWait));
        QCOMPARE(templateFolders().size(), templates);
    }

    void leavingIsSilentForANamedTemplateOrAnEmptyDocument()
    {
        openFromStructure(-1);
        int asked = 0;
        builder()->setLeaveQuestion([&asked](std::function<void(LeaveChoice)> answer) {
            ++asked;
            answer(LeaveChoice::Stay);
        });
        bool went = false;
        // The empty document has no module: nothing to keep.
        builder()->viewCouldDisappear([&went] { went = true; }, {});
        QVERIFY(went);
        QCOMPARE(asked, 0);

        m_navigator.stack.clear();
        openFromStructure(1);
        m_names = {QStringLiteral("Spring")};
        QVERIFY(chooseSave(BlocksmithViewController::kSaveKey));
        const QString folder = templateFolders().first();
        builder()->setLeaveQuestion([&asked](std::function<void(LeaveChoice)> answer) {
            ++asked;
            answer(LeaveChoice::Stay);
        });
        // A named template is saved in place on the way out; a sign-out waits for the
        // write itself.
        QSignalSpy saved(builder()->templateSaving(), &BuilderTemplateSaving::saved);
        bool finished = false;
        builder()->finish([&finished] { finished = true; }, {});
        QTRY_VERIFY_WITH_TIMEOUT(finished, kWait);
        QCOMPARE(saved.size(), 1);
        QCOMPARE(asked, 0);
        QCOMPARE(templateFolders(), QStringList{folder});
    }

    void theHeaderAndFooterSelectorFollowsTheDocument()
    {
        openFromStructure(1);
        QVERIFY(!builder()->headerFooterButton()->isHidden());
        // A structure comes with both blocks.
        QTRY_COMPARE(builder()->headerFooterButton()->selectedKeys(), (QVariantList{0, 1}));
        bool done = false;
        builder()->setHeaderFooterShown(true, false, [&done] { done = true; });
        QTRY_VERIFY_WITH_TIMEOUT(done, kWait);
        // Recorded, then read back from the page itself, as after a load.
        bool recorded = false;
        builder()->webView()->recordCleanHTML([&recorded](const QString&, const Error&) { recorded = true; });
        QTRY_VERIFY_WITH_TIMEOUT(recorded, kWait);
        builder()->headerFooterButton()->unselectAll();
        QSignalSpy ready(builder(), &BlocksmithViewController::documentReady);
        builder()->webView()->refreshContent();
        QVERIFY(!ready.isEmpty() || ready.wait(kWait));
        QTRY_COMPARE(builder()->headerFooterButton()->selectedKeys(), QVariantList{0});
        done = false;
        builder()->setHeaderFooterShown(true, true, [&done] { done = true; });
        QTRY_VERIFY_WITH_TIMEOUT(done, kWait);
        QTRY_COMPARE(builder()->headerFooterButton()->selectedKeys(), (QVariantList{0, 1}));
    }

    // "En-tête et pied de page" chosen as a person does, through the window: the list
    // goes with the choice and does not come back when the page has answered.
    void theHeaderAndFooterListClosesWithItsChoice()
    {
        // The pointer goes back where it was for the tests that follow.
        const QPoint pointer = QCursor::pos();
        const auto restore = qScopeGuard([pointer] { QCursor::setPos(pointer); });
        openFromStructure(1);
        ScrollButton* menu = builder()->headerFooterButton();
        QTRY_COMPARE(menu->selectedKeys(), (QVariantList{0, 1}));
        QWidget* window = builder()->view()->window();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        clickThrough(window, menu);
        QTRY_VERIFY_WITH_TIMEOUT(menu->scrollMenuView()->isOpen(), kWait);
        ScrollMenuButton* footer = menu->scrollMenuView()->buttons().at(1);
        // A press before the list's window is shown and placed lands outside it.
        QVERIFY(QTest::qWaitForWindowExposed(footer->window()));
        QTRY_VERIFY_WITH_TIMEOUT(footer->isVisible(), kWait);
        clickThrough(footer->window(), footer);
        QVERIFY(!menu->scrollMenuView()->isOpen());
        // The page drops the footer and the selector reads the document again.
        QTRY_VERIFY_WITH_TIMEOUT(!footerShown(), kWait);
        QTRY_COMPARE_WITH_TIMEOUT(menu->selectedKeys(), QVariantList{0}, kWait);
        QTest::qWait(100);
        QVERIFY(!menu->scrollMenuView()->isOpen());
        QVERIFY(!menu->isOpen());
        QVERIFY(MenuCloseRule::openRules().isEmpty());
        QVERIFY(!grabScreen(window, QStringLiteral("builder_after_header_footer_choice")).isEmpty());
        // A click on the button opens it again, and a second one closes it for good.
        clickThrough(window, menu);
        QTRY_VERIFY_WITH_TIMEOUT(menu->scrollMenuView()->isOpen(), kWait);
        clickThrough(window, menu);
        QTRY_VERIFY_WITH_TIMEOUT(!menu->scrollMenuView()->isOpen(), kWait);
        QTest::qWait(100);
        QVERIFY(!menu->scrollMenuView()->isOpen());
    }

    // The page answers what it shows while a person holds a row of the list down: the
    // answer does not undo the press, the choice made is the one the page then takes.
    void theHeaderAndFooterListKeepsAPressThePageAnswersDuring()
    {
        const QPoint pointer = QCursor::pos();
        const auto restore = qScopeGuard([pointer] { QCursor::setPos(pointer); });
        openFromStructure(1);
        ScrollButton* menu = builder()->headerFooterButton();
        QWidget* window = builder()->view()->window();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        clickThrough(window, menu);
        QTRY_VERIFY_WITH_TIMEOUT(menu->scrollMenuView()->isOpen(), kWait);
        ScrollMenuButton* footer = menu->scrollMenuView()->buttons().at(1);
        QVERIFY(QTest::qWaitForWindowExposed(footer->window()));
        QWindow* list = footer->window()->windowHandle();
        const QPoint global = footer->mapToGlobal(footer->rect().center());
        QCursor::setPos(global);
        QTest::mousePress(list, Qt::LeftButton, {}, footer->window()->mapFromGlobal(global));
        // A change that keeps both blocks, then the page's answers to the questions it
        // leaves, all while the row is held.
        bool done = false;
        builder()->setHeaderFooterShown(true, true, [&done] { done = true; });
        QTRY_VERIFY_WITH_TIMEOUT(done, kWait);
        pageAnsweredSoFar();
        QTest::mouseRelease(list, Qt::LeftButton, {}, footer->window()->mapFromGlobal(global));
        QVERIFY(!menu->scrollMenuView()->isOpen());
        QTRY_VERIFY_WITH_TIMEOUT(!footerShown(), kWait);
        QTRY_COMPARE_WITH_TIMEOUT(menu->selectedKeys(), QVariantList{0}, kWait);
        QVERIFY(builderpage::call(builder()->webView()->bridge(), QStringLiteral("builderBlockShown"),
                                  {QStringLiteral("consultWebCopie")})
                    .toBool());
    }

    // What the page answers while the list is open shows once the list has closed without
    // a choice.
    void theHeaderAndFooterListShowsThePageOnceItCloses()
    {
        const QPoint pointer = QCursor::pos();
        const auto restore = qScopeGuard([pointer] { QCursor::setPos(pointer); });
        openFromStructure(1);
        ScrollButton* menu = builder()->headerFooterButton();
        QWidget* window = builder()->view()->window();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        clickThrough(window, menu);
        QTRY_VERIFY_WITH_TIMEOUT(menu->scrollMenuView()->isOpen(), kWait);
        bool done = false;
        builder()->setHeaderFooterShown(false, true, [&done] { done = true; });
        QTRY_VERIFY_WITH_TIMEOUT(done, kWait);
        pageAnsweredSoFar();
        clickThrough(window, menu);
        QTRY_VERIFY_WITH_TIMEOUT(!menu->scrollMenuView()->isOpen(), kWait);
        QTRY_COMPARE_WITH_TIMEOUT(menu->selectedKeys(), QVariantList{1}, kWait);
        QVERIFY(footerShown());
    }

    void theTemplateGalleryOpensTheBuilderOnATemplateOrAStructure()
    {
        // A saved template of the account.
        openFromStructure(1);
        m_names = {QStringLiteral("Spring")};
        QVERIFY(chooseSave(BlocksmithViewController::kSaveKey));
        const QString folder = templateFolders().first();
        m_navigator.stack.clear();

        auto gallery = std::make_shared<TemplatesViewController>(m_navigator, m_context);
        gallery->model().setMode(TemplateGalleryModel::UserTemplates);
        m_navigator.push(gallery);
        gallery->view()->resize(1000, 700);
        gallery->view()->show();
        gallery->viewWillAppear();
        gallery->viewDidAppear();
        QTRY_COMPARE(gallery->items().size(), 1);
        QVERIFY(gallery->addButt()->isVisible());
        QTest::mouseClick(gallery->addButt(), Qt::LeftButton);
        QCOMPARE(m_navigator.stack.size(), 2);
        auto* structures = dynamic_cast<StructuresViewController*>(m_navigator.stack.last().get());
        QVERIFY(structures);
        QVERIFY(structures->isModeling());
        m_navigator.pop();

        QTest::mouseMove(gallery->items().first(), QPoint(40, 40));
        QTRY_VERIFY(gallery->items().first()->selectButt()->isVisible());
        QTest::mouseClick(gallery->items().first()->selectButt(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(m_navigator.stack.size(), 2, kWait);
        QVERIFY(builder());
        QVERIFY(builder()->isModeling());
        QCOMPARE(builder()->templateName(), QStringLiteral("Spring"));
        show();
        // The builder works on a copy: the stored template is written only by a save.
        QVERIFY(builder()->webView()->documentPath() != folder + QStringLiteral("/Content.html"));
        QVERIFY(chooseSave(BlocksmithViewController::kSaveKey));
        QCOMPARE(templateFolders(), QStringList{folder});
    }

    // A second choice while the template's copy is made is refused: one builder comes.
    void aTemplateOpensOnceWhileItsCopyIsMade()
    {
        QVERIFY(!savedTemplate().isEmpty());
        const auto gallery = savedTemplatesGallery();
        QTRY_COMPARE(gallery->items().size(), 1);
        gallery->askEdition(0);
        QVERIFY(gallery->isLoadingTemplate());
        QVERIFY(!gallery->scrollCollectionView()->isEnabled());
        QVERIFY(!gallery->addButt()->isEnabled());
        QVERIFY(!grabScreen(gallery->view(), QStringLiteral("modeling_template_opening")).isEmpty());
        gallery->askEdition(0);
        QTRY_VERIFY_WITH_TIMEOUT(builder(), kWait);
        QTRY_VERIFY(!gallery->isLoadingTemplate());
        QVERIFY(gallery->scrollCollectionView()->isEnabled());
        // Nothing more comes: a second builder would be pushed over the first.
        QTest::qWait(200);
        QCOMPARE(m_navigator.stack.size(), 2);
        QCOMPARE(builder()->templateName(), QStringLiteral("Spring"));
    }

    // Onto a full disk, neither the copy of a saved template nor a new template's folder
    // can be written: the person is told, no builder comes, nothing half made is left,
    // and the stored template is as it was.
    void openingOntoAFullDiskIsToldAndLeavesNothing_data()
    {
        QTest::addColumn<int>("structure"); // -2: a saved template of the gallery
        QTest::addColumn<QString>("textKey");
        QTest::newRow("a saved template") << -2 << QStringLiteral("UcCampModelsHtml_OpeningFailed_Text");
        QTest::newRow("a new template of a structure")
            << 1 << QStringLiteral("UcCampModelsHtml_NewTemplateFailed_Text");
        QTest::newRow("a new empty template") << -1 << QStringLiteral("UcCampModelsHtml_NewTemplateFailed_Text");
    }
    void openingOntoAFullDiskIsToldAndLeavesNothing()
    {
        QFETCH(int, structure);
        QFETCH(QString, textKey);
        QString folder;
        QByteArray stored;
        if (structure == -2) {
            folder = savedTemplate();
            QVERIFY(!folder.isEmpty());
            stored = contentOf(folder);
            QVERIFY(!stored.isEmpty());
        }
        SmallFileSystem disk(256 * 1024, FileSystem::tempTemplatesDirectory(m_context->accountID));
        if (!disk.mounted())
            QSKIP(qPrintable(disk.reason()));
        QVERIFY(disk.fill());

        std::shared_ptr<TemplatesViewController> gallery;
        std::shared_ptr<StructuresViewController> structures;
        if (structure == -2) {
            gallery = savedTemplatesGallery();
            QTRY_COMPARE(gallery->items().size(), 1);
            gallery->askEdition(0);
            QTRY_VERIFY_WITH_TIMEOUT(!gallery->isLoadingTemplate(), kWait);
            QVERIFY(gallery->scrollCollectionView()->isEnabled());
        } else {
            structures = std::make_shared<StructuresViewController>(m_navigator, m_context);
            m_navigator.push(structures);
            structures->view()->resize(1000, 700);
            structures->viewWillAppear();
            structures->viewDidAppear();
            if (structure < 0)
                structures->askForNew();
            else
                structures->selectStruct(structure);
            QVERIFY(structures->isDeploying());
            QVERIFY(!structures->newStructButt()->isEnabled());
            QTRY_VERIFY_WITH_TIMEOUT(!structures->isDeploying(), kWait);
            QVERIFY(structures->newStructButt()->isEnabled());
        }
        QCOMPARE(m_navigator.popins.size(), 1);
        const auto told = std::dynamic_pointer_cast<ChoicePopinController>(m_navigator.popins.first());
        QVERIFY(told);
        QCOMPARE(told->caption(), Strings::text(textKey).arg(Strings::text(QStringLiteral("StorageFailure_DiskFull"))));
        QVERIFY(
            !grabScreen(told->view(), QStringLiteral("modeling_opening_full_disk_%1").arg(structure + 2)).isEmpty());
        QVERIFY(!builder());
        QCOMPARE(temporaryTemplateEntries(), QStringList{QStringLiteral("filler")});
        if (structure == -2) {
            QCOMPARE(templateFolders(), QStringList{folder});
            QCOMPARE(contentOf(folder), stored);
        }
    }
};

QTEST_MAIN(tst_BuilderModeling)
#include "tst_BuilderModeling.moc"
