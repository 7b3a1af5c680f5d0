// The structures gallery and its preview inside the message's HTML page, over a real
// campaign: thumbnails read as their items come into view, a structure chosen deploys
// into the send with its design settings and opens the builder on it, the empty
// document replaces the send's and resets the design, the preview steps round and
// lays out its image. A deployment writes off the GUI thread: the window goes on while
// the campaign's database is busy, a second choice meanwhile deploys nothing, the
// gallery may go before it ends, and a failure leaves the gallery with a notice.
#include "BuilderTestCampaign.h"
#include "HeldDatabaseQueue.h"
#include "ScreenGrab.h"

#include "campaigns/CampaignContentEntities.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRepository.h"
#include "campaigns/CampaignWizardContentEntity.h"
#include "core/FilePath.h"
#include "core/Strings.h"
#include "storage/QVDatabaseQueue.h"
#include "ui/campaign/WebViewScreens.h"
#include "ui/campaign/builder/BlocksmithViewController.h"
#include "ui/campaign/builder/StructuresViewController.h"
#include "ui/campaign/html/HTMLContentViewController.h"
#include "ui/campaign/html/MessageHtmlPageRegistration.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using Step = StructuresGalleryModel::Step;
// Lets Qt's meta-type system carry a Step, so that the data table of stepsGoRoundAtBothEnds can
// store it with addColumn<Step> and QFETCH can read it back.
Q_DECLARE_METATYPE(Step)

class tst_StructuresGallery : public QObject
{
    Q_OBJECT

private:
    // Built anew by init() for each test function and each data row, so a document or setting
    // written by one test cannot reach the next.
    std::unique_ptr<BuilderTestCampaign> m_fixture;
    std::shared_ptr<CampaignManager> m_campaign;
    // Set by openGallery(), not by init(). gallery() and builderShown() go through it, so they may
    // be called only between openGallery() and the reset of the page.
    std::shared_ptr<HTMLContentViewController> m_page;

    // The page has one current editor at a time, and the cast gives null when that editor is
    // something else, so the call serves both as access and as a check. The pointer is borrowed:
    // ask again after the editor may have changed.
    StructuresViewController* gallery() const
    {
        return dynamic_cast<StructuresViewController*>(m_page->currentEditor().get());
    }
    // Plays by hand the appearance calls that a window would make. The view gets its size and is
    // shown first, so the items have a place in a visible window by the time the page appears.
    void openGallery()
    {
        m_page = std::make_shared<HTMLContentViewController>(nullptr, m_campaign, nullptr, true);
        m_page->view()->resize(1100, 700);
        m_page->view()->show();
        m_page->viewWillAppear();
        m_page->didNavigate();
        m_page->viewDidAppear();
        QVERIFY(gallery());
    }
    // Null for as long as the gallery or the preview is the current editor. The builder comes when
    // a deployment has ended, later than the click, so tests poll this with QTRY_VERIFY.
    BlocksmithViewController* builderShown() const
    {
        return dynamic_cast<BlocksmithViewController*>(m_page->currentEditor().get());
    }
    const std::shared_ptr<CampaignWizardContentEntity>& settings() const { return m_campaign->sendAWizardProperties(); }
    // Keeps the campaign's queue busy until release() is called. Tests click while it is held,
    // then ask outwaited() whether the calling thread sat out the hold.
    std::unique_ptr<HeldDatabaseQueue> holdCampaignDatabase() const
    {
        return std::make_unique<HeldDatabaseQueue>(m_campaign->repository()->databaseQueue());
    }
    // The send's Link rows, each of them a link of the stored document (none left over
    // from another deployment).
    void verifyLinkRowsAreTheDocuments() const
    {
        QList<std::shared_ptr<CampaignLinkEntity>> rows;
        QVERIFY(m_campaign->repository()->linkEntitiesWhereContentID(
            m_campaign->htmlContentForSend(*m_campaign->sendA())->ID().toString(), rows));
        // With no rows the loop below would check nothing and the test would pass without proof.
        QVERIFY(!rows.isEmpty());
        // Read from disk once, after the deployment has settled. A row made for a document that
        // was since replaced has an ID that this text does not contain.
        const QByteArray document = m_fixture->readWizardFile();
        for (const std::shared_ptr<CampaignLinkEntity>& row : std::as_const(rows))
            QVERIFY2(document.contains(row->ID().toString().toUtf8()), qPrintable(row->ID().toString()));
    }
    // Asks the campaign and not the gallery, so it also works once the page is gone. It turns true
    // after a failed write as well: it tells that the writing ended, not how.
    bool deploymentSettled() const
    {
        return !m_campaign->messageWrites().isPending(m_campaign->sendA()->ID().toString());
    }

private slots:
    void initTestCase()
    {
        Strings::setLanguage(QStringLiteral("en"));
        // Registered once for the whole run, before any test builds a page.
        registerMessageHtmlPage();
        registerWebViewScreens();
    }
    void init()
    {
        m_fixture = std::make_unique<BuilderTestCampaign>(QStringLiteral("StructuresGalleryTest"));
        m_campaign = m_fixture->campaign();
        QVERIFY(m_campaign);
        m_campaign->metadata()->setState(0);
    }
    void cleanup()
    {
        // The page goes first because it was built on the campaign, then the test's hold on the
        // campaign, and last the fixture that supplied it.
        m_page.reset();
        m_campaign.reset();
        m_fixture.reset();
    }

    void theGalleryShowsEachStructureOnceInView()
    {
        openGallery();
        const QList<StructItem*> items = gallery()->items();
        QCOMPARE(items.size(), gallery()->model().structures().size());
        // Other tests pick structures 1 and 2 by index, so at least three must exist.
        QVERIFY(items.size() >= 3);
        for (StructItem* item : items)
            QVERIFY(item->hasImage());
        // Asked once: a second pass finds nothing to read.
        QVERIFY(!gallery()->model().needToSetImage(0));
        QTest::mouseMove(items.first(), QPoint(40, 40));
        QTRY_VERIFY(items.first()->overlay()->isVisible());
        QVERIFY(!grabScreen(m_page->view(), QStringLiteral("structures_gallery")).isEmpty());
    }

    void choosingAStructureDeploysItAndOpensTheBuilderOnIt()
    {
        openGallery();
        // Starts from the defaults, whose background is #EDEDED, so the #F4F1EC found at the end
        // can only have come from the structure.
        settings()->setDefaultValues();
        // Pins which structure stands at index 1, since the colour expected at the end belongs to
        // that one.
        QCOMPARE(gallery()->model().structures().at(1).folderName, QStringLiteral("TwoColumns"));
        QTest::mouseMove(gallery()->items().at(1), QPoint(40, 40));
        // The button shows while the pointer is over the item, and the move is handled through the
        // event loop, so the click has to wait for it.
        QTRY_VERIFY(gallery()->items().at(1)->selectButt()->isVisible());
        QTest::mouseClick(gallery()->items().at(1)->selectButt(), Qt::LeftButton);
        QTRY_VERIFY(builderShown());
        // A deployed structure opens the builder with kind 2, the empty document with kind 0.
        QCOMPARE(builderShown()->htmlKind(), 2);
        const QByteArray document = m_fixture->readWizardFile();
        QVERIFY(!document.isEmpty());
        QVERIFY(document.contains("module"));
        // The structure's design settings became the send's.
        QCOMPARE(settings()->GeneralBackground(), QStringLiteral("#F4F1EC"));
    }

    void theEmptyDocumentReplacesTheSendsAndResetsTheDesign()
    {
        openGallery();
        // A document the send had (a structure chosen before, say).
        QVERIFY(m_fixture->writeWizardFile("<html><body>old message</body></html>"));
        // Gives the send the design of a structure first. Otherwise the default background could
        // be there without any reset having happened.
        settings()->withWizardProperties(gallery()->model().structures().at(2).wizardProperties);
        auto defaults = std::make_shared<CampaignWizardContentEntity>();
        QTest::mouseClick(gallery()->newStructButt(), Qt::LeftButton);
        QTRY_VERIFY(builderShown());
        QCOMPARE(builderShown()->htmlKind(), 0);
        QVERIFY(!m_fixture->readWizardFile().contains("old message"));
        // Compared with a fresh entity and then with the literal, so a change of the default
        // itself is noticed too.
        QCOMPARE(settings()->GeneralBackground(), defaults->GeneralBackground());
        QCOMPARE(settings()->GeneralBackground(), QStringLiteral("#EDEDED"));
    }

    void thePreviewStepsRoundAndSelectsTheStructureShown()
    {
        openGallery();
        QTest::mouseMove(gallery()->items().at(0), QPoint(40, 40));
        QTRY_VERIFY(gallery()->items().at(0)->previewButt()->isVisible());
        QTest::mouseClick(gallery()->items().at(0)->previewButt(), Qt::LeftButton);
        // Opening the preview is immediate, so nothing is polled. This raw pointer is not used
        // after deployStruct(), when the builder takes the preview's place.
        auto* preview = dynamic_cast<StructPreviewViewController*>(m_page->currentEditor().get());
        QVERIFY(preview);
        QCOMPARE(preview->currentIndex(), 0);
        preview->step(Step::Previous);
        // When gallery() gives null because the preview is the current editor, the count falls
        // back to 3 and last is 2. A change in the number of structures must be followed here.
        const int last = int(gallery() ? gallery()->model().structures().size() : 3) - 1;
        QCOMPARE(preview->currentIndex(), last);
        preview->step(Step::Next);
        QCOMPARE(preview->currentIndex(), 0);
        // An image smaller than the scroll view is laid out at its size at least.
        QVERIFY(preview->bigPreview()->width() >= preview->scrollView()->viewport()->width());
        QVERIFY(preview->bigPreview()->height() >= preview->scrollView()->viewport()->height());
        QCOMPARE(preview->scrollView()->verticalScrollBar()->value(), 0);
        QVERIFY(!grabScreen(m_page->view(), QStringLiteral("structure_preview")).isEmpty());
        preview->deployStruct();
        QTRY_VERIFY(builderShown());
        QCOMPARE(builderShown()->htmlKind(), 2);
    }

    // Each road to a deployment, while another thread holds the campaign's database.
    void theDeploymentLeavesTheWindowFreeAndRefusesASecondChoice_data()
    {
        // An index into the gallery's structures, or -1 for the empty document.
        QTest::addColumn<int>("structure");
        QTest::addColumn<bool>("throughPreview");
        QTest::addColumn<int>("htmlKind");
        QTest::newRow("empty message") << -1 << false << 0;
        QTest::newRow("a structure") << 1 << false << 2;
        QTest::newRow("the structure previewed") << 1 << true << 2;
    }
    void theDeploymentLeavesTheWindowFreeAndRefusesASecondChoice()
    {
        QFETCH(int, structure);
        QFETCH(bool, throughPreview);
        QFETCH(int, htmlKind);
        openGallery();
        QPushButton* choice = gallery()->newStructButt();
        std::shared_ptr<StructPreviewViewController> preview;
        // The preview is held by a shared pointer here because its button is asked again after the
        // builder has replaced it.
        if (throughPreview) {
            gallery()->previewStruct(structure);
            preview = std::dynamic_pointer_cast<StructPreviewViewController>(m_page->currentEditor());
            QVERIFY(preview);
            choice = preview->selectButt();
        } else if (structure >= 0) {
            QTest::mouseMove(gallery()->items().at(structure), QPoint(40, 40));
            QTRY_VERIFY(gallery()->items().at(structure)->selectButt()->isVisible());
            choice = gallery()->items().at(structure)->selectButt();
        }
        // Taken after the hovering and the opening of the preview, so that the click alone meets
        // the busy database.
        auto held = holdCampaignDatabase();
        QTest::mouseClick(choice, Qt::LeftButton);
        QVERIFY2(!held->outwaited(), "the GUI thread waited for the campaign's database");
        // Needs no polling: the deployment cannot end while the database is held, so the state
        // right after the click stays put.
        QVERIFY(!builderShown());
        QVERIFY(!choice->isEnabled());
        // Item 0 is not the choice in any row, so finding it disabled shows that the whole gallery
        // is closed to choices and not just the button clicked. Through the preview there is no
        // current gallery to ask.
        if (!throughPreview)
            QVERIFY(!gallery()->newStructButt()->isEnabled() && !gallery()->items().at(0)->isEnabled());
        if (structure < 0)
            QVERIFY(!grabScreen(m_page->view(), QStringLiteral("structures_gallery_deploying")).isEmpty());
        // Asked again meanwhile: ignored.
        if (preview)
            preview->deployStruct();
        else if (structure < 0)
            gallery()->askForNew();
        else
            gallery()->selectStruct(structure);
        // From here the write can go on. The wait below allows 30 seconds in place of the default
        // five.
        held->release();
        QTRY_VERIFY_WITH_TIMEOUT(builderShown(), 30000);
        QCOMPARE(builderShown()->htmlKind(), htmlKind);
        QVERIFY(!held->outwaited());
        // The builder being shown does not say that the campaign's writes are over, and the link
        // rows are read next.
        QTRY_VERIFY(deploymentSettled());
        // Shows that the repeated request deployed nothing: a second deployment's rows would not
        // match the stored document.
        verifyLinkRowsAreTheDocuments();
        QVERIFY(choice->isEnabled());
    }

    void leavingTheGalleryDuringTheDeploymentLetsItEnd()
    {
        openGallery();
        settings()->withWizardProperties(gallery()->model().structures().at(2).wizardProperties);
        auto held = holdCampaignDatabase();
        QTest::mouseClick(gallery()->newStructButt(), Qt::LeftButton);
        QVERIFY(!held->outwaited());
        // Has to come before release(), or the deployment could end while the gallery still exists
        // and the case would not be tested.
        m_page.reset();
        held->release();
        QTRY_VERIFY(deploymentSettled());
        // This text belongs to the empty document, so finding it proves that the write reached the
        // disk without a page.
        QVERIFY(m_fixture->readWizardFile().contains("content_global"));
        QCOMPARE(settings()->GeneralBackground(), QStringLiteral("#EDEDED"));
        verifyLinkRowsAreTheDocuments();
    }

    void aDeploymentThatCannotWriteLeavesTheGalleryWithANotice()
    {
        openGallery();
        // A file where the builder's folder should be: nothing can be written into it.
        const QString folder = QFileInfo(m_fixture->wizardFile()).absolutePath();
        // A false answer from the removal is accepted if there is no folder left, as when none
        // existed yet.
        QVERIFY(FilePath::removeFolderTree(folder) || !QFileInfo::exists(folder));
        // Opening for writing creates an empty file. With the name taken by a file, a folder of
        // that name cannot be made.
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QTest::mouseClick(gallery()->newStructButt(), Qt::LeftButton);
        QTRY_VERIFY(deploymentSettled());
        // The failure comes back later through the event loop, and the gallery must still be the
        // current editor when its notice opens.
        QTRY_VERIFY(gallery() && gallery()->openPopin());
        QVERIFY(!builderShown());
        QVERIFY(gallery()->newStructButt()->isEnabled());
        QVERIFY(!gallery()->isDeploying());
        QVERIFY(!grabScreen(m_page->view(), QStringLiteral("structures_gallery_deploy_failed")).isEmpty());
    }

    void stepsGoRoundAtBothEnds_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("count");
        QTest::addColumn<Step>("step");
        QTest::addColumn<int>("shown");
        // From 0 a step back would give -1, which wraps to 3 - 1 = 2. The next row is the mirror
        // case: 2 + 1 = 3 wraps to 0.
        QTest::newRow("back from the first") << 0 << 3 << Step::Previous << 2;
        QTest::newRow("forward from the last") << 2 << 3 << Step::Next << 0;
        QTest::newRow("forward") << 0 << 3 << Step::Next << 1;
        QTest::newRow("first") << 2 << 3 << Step::First << 0;
        QTest::newRow("last") << 0 << 3 << Step::Last << 2;
        QTest::newRow("one structure, back") << 0 << 1 << Step::Previous << 0;
        QTest::newRow("one structure, forward") << 0 << 1 << Step::Next << 0;
        // With a count of 0 there is no index to wrap to, so the answer stays -1. A plain
        // remainder by the count would divide by zero.
        QTest::newRow("none") << -1 << 0 << Step::Next << -1;
    }
    void stepsGoRoundAtBothEnds()
    {
        QFETCH(int, current);
        QFETCH(int, count);
        QFETCH(Step, step);
        QFETCH(int, shown);
        QCOMPARE(StructuresGalleryModel::stepped(current, count, step), shown);
    }

    void withoutStructuresTheGalleryStillStartsAnEmptyMessage()
    {
        StructuresGalleryModel empty{QList<Struct>()};
        QVERIFY(empty.structures().isEmpty());
        // Index 0 is already past the end of an empty list, and the model must answer false and
        // not read it.
        QVERIFY(!empty.needToSetImage(0));
        // Held by the callback: a test that gives up before the answer leaves it somewhere to land.
        const auto deployed = std::make_shared<std::optional<bool>>();
        // std::nullopt in the structure's place asks for the empty document. The result comes
        // later through the callback.
        StructuresGalleryModel::deploy(std::nullopt, m_campaign, true, true,
                                       [deployed](bool written) { *deployed = written; });
        // The optional tells "no answer yet" from "answered false": first wait for a value, then
        // check it.
        QTRY_VERIFY(deployed->has_value());
        QVERIFY(**deployed);
        QVERIFY(m_fixture->readWizardFile().contains("content_global"));
    }
};

// Supplies main() with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(tst_StructuresGallery)
#include "tst_StructuresGallery.moc"
