// The template gallery of the templates section over a real account folder: the saved
// templates without the recycle bin, the online list asked once and kept, a failed
// catalogue shown and asked again, thumbnails fetched only on screen and four at a
// time, a new template version fetched again, renaming and deleting, and a campaign
// made of a template (none left behind when the template cannot be imported).
#include "ScreenGrab.h"
#include "TemplateGalleryTestSupport.h"

#include "campaignmanager/CampaignEntries.h"
#include "campaigns/templates/TemplateManager.h"
#include "core/Strings.h"
#include "storage/IndexObject.h"
#include "ui/campaign/WebViewScreens.h"
#include "ui/campaign/builder/BlocksmithViewController.h"
#include "ui/campaign/templates/TemplateDownloadFlow.h"
#include "ui/campaign/templates/TemplateItem.h"
#include "ui/campaign/templates/TemplatePreviewViewController.h"
#include "ui/campaign/templates/TemplatesViewController.h"
#include "ui/screen/popins/ChoicePopinController.h"
#include "ui/screen/popins/EditNamePopinController.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace gallerytest;

class tst_TemplateGallery : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TemporaryHome> m_home;
    std::shared_ptr<AccountContext> m_context;
    // Records what the gallery asks for: popins shown, screens on the stack and destinations
    // opened with their argument.
    FakeNavigator m_navigator;
    // Counts the requests and leaves them open until answer() or fail() is called.
    CatalogueStandIn m_catalogue;
    // Lists in started, in order, the templates whose download began. finish() ends one of them
    // with the picture's bytes, or with empty bytes for a failure.
    ThumbnailStandIn m_thumbnails;

    // Both fetchers are put in place before the mode is set and the view appears, because an
    // online gallery asks for its catalogue while it opens. The caller holds the gallery, so it is
    // gone before cleanup() runs.
    std::shared_ptr<TemplatesViewController> openGallery(int mode)
    {
        auto gallery = std::make_shared<TemplatesViewController>(m_navigator, m_context);
        gallery->model().setCatalogueFetcher(m_catalogue.fetcher());
        gallery->model().setThumbnailFetcher(m_thumbnails.fetcher());
        gallery->model().setMode(mode);
        // The size decides how many items are on screen, and
        // thumbnailsComeFourAtATimeAndOnlyOnScreen depends on 40 items not fitting in it.
        gallery->view()->resize(1000, 700);
        gallery->view()->show();
        gallery->viewWillAppear();
        gallery->viewDidAppear();
        return gallery;
    }
    // Sorted, so that comparisons do not depend on the order in which the gallery lists its
    // templates.
    static QStringList names(const QList<std::shared_ptr<Template>>& templates)
    {
        QStringList result;
        for (const auto& entry : templates)
            result.append(entry->name);
        result.sort();
        return result;
    }
    // Gives -1 when no template has the name. The tests pass the result straight to at(), so they
    // look for names they have saved themselves.
    static int indexOfName(const QList<std::shared_ptr<Template>>& templates, const QString& name)
    {
        for (int i = 0; i < templates.size(); ++i) {
            if (templates.at(i)->name == name)
                return i;
        }
        return -1;
    }
    // Names count from zero: online(3) gives "Online 0", "Online 1" and "Online 2".
    static QList<std::shared_ptr<Template>> online(int count)
    {
        QList<std::shared_ptr<Template>> templates;
        for (int i = 0; i < count; ++i)
            templates.append(onlineTemplate(QStringLiteral("Online %1").arg(i)));
        return templates;
    }
    // Picks the recorded popins of one type, in the order they were shown, so a test can count one
    // kind whatever else was shown.
    template <typename T> QList<std::shared_ptr<T>> popinsOf() const
    {
        QList<std::shared_ptr<T>> found;
        for (const auto& popin : m_navigator.popins) {
            if (auto typed = std::dynamic_pointer_cast<T>(popin))
                found.append(typed);
        }
        return found;
    }
    // Reads the account's index at each call, so a campaign left behind by a failed import would
    // be counted.
    int campaignCount() const
    {
        return int(CampaignEntries::newestFirst(CampaignEntries::asIndex(m_context->campaignIndexer)).size());
    }

private slots:
    void initTestCase()
    {
        Strings::setLanguage(QStringLiteral("en"));
        // The builder a template opens in is a web view, linked in here.
        registerWebViewScreens();
    }

    void init()
    {
        // The temporary home has to exist before Template renews its path, and the account context
        // is made last, on top of both.
        m_home = std::make_unique<TemporaryHome>();
        Template::renewHomeDirectoryPath();
        m_context = context();
        // These members live as long as the test object, so without new ones the counts and lists
        // of one test would run on into the next.
        m_navigator = FakeNavigator();
        m_catalogue = CatalogueStandIn();
        m_thumbnails = ThumbnailStandIn();
    }
    void cleanup()
    {
        // The navigator shares ownership of the screens and popins it recorded. They are let go
        // first, then the context, and the home last, when nothing in the test uses its files any
        // more.
        m_navigator = FakeNavigator();
        m_context.reset();
        m_home.reset();
    }

    void savedTemplatesLeaveTheRecycleBinOut()
    {
        saveTemplate(QStringLiteral("t1"), QStringLiteral("Autumn"));
        // The third argument puts the template in the recycle bin; the list below must come
        // without it.
        saveTemplate(QStringLiteral("t2"), QStringLiteral("Binned"), true);
        saveTemplate(QStringLiteral("t3"), QStringLiteral("Winter"));
        const auto gallery = openGallery(TemplateGalleryModel::UserTemplates);
        QCOMPARE(names(gallery->model().userTemplates()), QStringList({"Autumn", "Winter"}));
        QCOMPARE(gallery->items().size(), 2);
        QVERIFY(!gallery->emptyView()->isVisible());
        // Saved thumbnails are read from their folders at once; nothing is downloaded.
        QTRY_VERIFY(gallery->items().at(0)->hasImage() && gallery->items().at(1)->hasImage());
        // Checked once both items have their picture, so an empty list proves that the pictures
        // came without the fetcher.
        QVERIFY(m_thumbnails.started.isEmpty());
        QCOMPARE(m_catalogue.requests, 0);
        // The saved items offer the four actions, and opening them in the builder.
        QCOMPARE(gallery->items().at(0)->actionKeys(), QList<int>({0, 1, 2, 3}));
        // isHidden() tells whether the button itself was hidden. isVisible() would also be false
        // while a parent widget is not shown.
        QVERIFY(!gallery->items().at(0)->selectButt()->isHidden());
        QVERIFY(!grabScreen(gallery->view(), QStringLiteral("template_gallery_saved")).isEmpty());

        // Called directly in place of a mouse move, so the overlay can be checked at once without
        // polling.
        gallery->items().at(0)->pointerEntered();
        QVERIFY(gallery->items().at(0)->overlay()->isVisible());
        QVERIFY(!grabScreen(gallery->view(), QStringLiteral("template_item_hover")).isEmpty());
    }

    void noSavedTemplateShowsTheEmptyView()
    {
        const auto gallery = openGallery(TemplateGalleryModel::UserTemplates);
        QVERIFY(gallery->emptyView()->isVisible());
        QVERIFY(!gallery->scrollCollectionView()->isVisible());
        QCOMPARE(m_catalogue.requests, 0);
        // Inside a campaign the same account turns to the online templates.
        TemplateGalleryModel inCampaign({AccountID, {}, {}}, TemplateGalleryModel::InCampaign);
        // This model has no view around it. It is asked for the user's templates, finds none when
        // it loads, and turns to the online ones, which costs the one catalogue request counted
        // below. The gallery above stayed on its empty view and asked for nothing.
        inCampaign.setCatalogueFetcher(m_catalogue.fetcher());
        inCampaign.setMode(TemplateGalleryModel::UserTemplates);
        inCampaign.load();
        QCOMPARE(inCampaign.mode(), int(TemplateGalleryModel::OnlineTemplates));
        QVERIFY(!inCampaign.offersUserTemplates());
        QCOMPARE(m_catalogue.requests, 1);
    }

    void theCatalogueIsAskedOnceAndKept()
    {
        const auto gallery = openGallery(TemplateGalleryModel::OnlineTemplates);
        // The request went out during the opening and is still unanswered, so the checks that
        // follow see the waiting state.
        QCOMPARE(m_catalogue.requests, 1);
        QVERIFY(gallery->networkLoadingView()->isVisible());
        // The other source cannot be chosen while the catalogue is awaited.
        QVERIFY(!gallery->userTemplatesButt()->isEnabled());
        // The answer is delivered within this call, so the checks after it need no polling.
        m_catalogue.answer(online(3));
        QVERIFY(!gallery->networkLoadingView()->isVisible());
        QVERIFY(gallery->userTemplatesButt()->isEnabled());
        QCOMPARE(gallery->items().size(), 3);
        // Online items offer no rename nor deletion.
        QCOMPARE(gallery->items().at(0)->actionKeys(), QList<int>({0, 1}));

        // Another source and back, or another visit: no new request.
        gallery->changedSource(TemplateGalleryModel::UserTemplates);
        gallery->changedSource(TemplateGalleryModel::OnlineTemplates);
        // Leaving and appearing again on the same gallery stands for a second visit. The list is
        // kept by its model, so the count of requests stays at 1.
        gallery->viewWillDisappear();
        gallery->viewDidAppear();
        QCOMPARE(m_catalogue.requests, 1);
        QCOMPARE(gallery->items().size(), 3);
    }

    void aFailedCatalogueShowsAnErrorAndIsAskedAgain()
    {
        const auto gallery = openGallery(TemplateGalleryModel::OnlineTemplates);
        m_catalogue.fail();
        // The optional must stay without a value. An empty list would read as a catalogue that had
        // answered with no templates.
        QVERIFY(!gallery->model().webTemplates().has_value());
        QVERIFY(gallery->items().isEmpty());
        QVERIFY(!gallery->networkLoadingView()->isVisible());
        QVERIFY(gallery->networkButt()->isEnabled());
        // The failure is told by one popin, and the gallery stays where it is.
        const auto errors = popinsOf<ChoicePopinController>();
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors.first()->caption(), Strings::text(QStringLiteral("UcCampModelsHtml_CatalogueFailed_Text")));
        // Nothing was opened.
        QVERIFY(m_navigator.stack.isEmpty());
        QVERIFY(m_navigator.opened.isEmpty());

        // Choosing the source that is already shown works as a retry when its list is missing: the
        // requests go from 1 to 2.
        gallery->changedSource(TemplateGalleryModel::OnlineTemplates);
        QCOMPARE(m_catalogue.requests, 2);
        m_catalogue.answer(online(2));
        QCOMPARE(gallery->items().size(), 2);
    }

    void thumbnailsComeFourAtATimeAndOnlyOnScreen()
    {
        const auto gallery = openGallery(TemplateGalleryModel::OnlineTemplates);
        const auto templates = online(40);
        m_catalogue.answer(templates);
        QCOMPARE(gallery->items().size(), 40);
        // What the first layout asked for: the downloads running plus those in the queue. It must
        // exceed 4, or there would be no queue to test, and stay under 40, or items off screen
        // would have been asked for too. The total of started downloads is compared with it
        // further down.
        const int requested = gallery->model().thumbnailsInFlight() + gallery->model().thumbnailsWaiting();
        // Only the first rows are on screen.
        QVERIFY(requested > 4);
        QVERIFY(requested < 40);
        QCOMPARE(gallery->model().thumbnailsInFlight(), 4);
        // The model's own count and the downloads that really began have to agree.
        QCOMPARE(m_thumbnails.started.size(), 4);
        QVERIFY(gallery->items().at(0)->isLoading());
        QVERIFY(gallery->items().at(0)->loader()->isVisible());

        // One ends with its picture: the next starts, never more than four.
        m_thumbnails.finish(m_thumbnails.started.at(0), png(Qt::darkRed));
        QVERIFY(gallery->items().at(0)->hasImage());
        QVERIFY(!gallery->items().at(0)->isLoading());
        // Four at the start and one more for the slot that was freed: 4 + 1 = 5, of which four are
        // still running.
        QCOMPARE(m_thumbnails.started.size(), 5);
        QCOMPARE(gallery->model().thumbnailsInFlight(), 4);
        // One fails: the item stays empty, the queue goes on.
        m_thumbnails.finish(m_thumbnails.started.at(1), {});
        QVERIFY(!gallery->items().at(1)->hasImage());
        // A failure frees its slot just as a success does, so the total goes from 5 to 6.
        QCOMPARE(m_thumbnails.started.size(), 6);
        // Drains the queue in passes. Finishing a download starts the next one, which is appended
        // to started and finished in the following pass, until none is running.
        while (gallery->model().thumbnailsInFlight() > 0) {
            // Taken before the inner loop because finish() makes the list grow while the loop
            // runs.
            const int before = int(m_thumbnails.started.size());
            for (int i = 0; i < before; ++i) {
                // The delegate that can still be locked serves as the sign that a download is
                // awaited; those already finished, such as the first two, are passed over.
                if (m_thumbnails.started.at(i)->previewDelegate.lock())
                    m_thumbnails.finish(m_thumbnails.started.at(i), png(Qt::darkGreen));
            }
        }
        // Nothing beyond the first visible rows was added while the queue emptied.
        QCOMPARE(m_thumbnails.started.size(), requested);
        // Each template was asked for once.
        QSet<Template*> distinct;
        for (const auto& entry : m_thumbnails.started)
            distinct.insert(entry.get());
        // A set drops duplicates, so equal sizes mean that no template was started twice.
        QCOMPARE(int(distinct.size()), requested);

        // Scrolling to the end fills the items that come into view, and only them.
        QScrollBar* bar = gallery->scrollCollectionView()->verticalScrollBar();
        // Jumps to the end in one move, so the rows in the middle do not come into view on the
        // way.
        bar->setValue(bar->maximum());
        // The last rows bring enough new items to fill all the slots again.
        QCOMPARE(gallery->model().thumbnailsInFlight(), TemplateGalleryModel::kMaxThumbnailRequests);
        // The inner loop begins at requested because the earlier downloads are done. It reads the
        // size anew at each step, so it also reaches the downloads that finish() starts as it
        // goes.
        while (gallery->model().thumbnailsInFlight() > 0) {
            for (int i = requested; i < m_thumbnails.started.size(); ++i)
                m_thumbnails.finish(m_thumbnails.started.at(i), png(Qt::darkGreen));
        }
        QVERIFY(m_thumbnails.started.size() > requested);
        // The first and the last rows together stay below 40. The two checks after the next line
        // up with this: the last template was fetched, while number 20, in the middle, was not.
        QVERIFY(m_thumbnails.started.size() < 40);
        QVERIFY(m_thumbnails.started.contains(templates.last()));
        QVERIFY(!m_thumbnails.started.contains(templates.at(20)));
        QVERIFY(gallery->items().last()->hasImage());
    }

    void aNewVersionFetchesItsThumbnailAgain()
    {
        // The cached picture of the version of the catalogue is used as it is.
        const auto cached = onlineTemplate(QStringLiteral("Cached"), 1760000000);
        // Written under the file name that the template itself gives, which is where the gallery
        // looks before it downloads.
        write(cached->thumbnailWebCacheFilename(), png(Qt::darkBlue));
        // An older version's picture is dropped with its folder and fetched again.
        const auto changed = onlineTemplate(QStringLiteral("Changed"), 1750000000);
        // Kept before the timestamp changes, so that the test can still find the older version's
        // file afterwards.
        const QString oldFile = changed->thumbnailWebCacheFilename();
        write(oldFile, png(Qt::gray));
        // The catalogue now offers version 1770000000, while the picture on disk was stored for
        // 1750000000.
        changed->updatedTimestamp = 1770000000;

        const auto gallery = openGallery(TemplateGalleryModel::OnlineTemplates);
        m_catalogue.answer({cached, changed});
        QVERIFY(gallery->items().at(0)->hasImage());
        // Two templates were listed but one download began: the cached picture was enough for the
        // other.
        QCOMPARE(m_thumbnails.started.size(), 1);
        QVERIFY(m_thumbnails.started.first() == changed);
        // The old file is gone as soon as the list is shown, before the new picture arrives.
        QVERIFY(!QFileInfo::exists(oldFile));
        m_thumbnails.finish(changed, png(Qt::darkMagenta));
        QVERIFY(gallery->items().at(1)->hasImage());
        // The downloaded picture is stored under the name for the new timestamp, ready for a later
        // visit.
        QVERIFY(QFileInfo::exists(changed->thumbnailWebCacheFilename()));
        QVERIFY(!grabScreen(gallery->view(), QStringLiteral("template_gallery_online")).isEmpty());
    }

    void renameRefusesEmptyAndUsedNames_data()
    {
        QTest::addColumn<QString>("name");
        // The text key of the expected refusal, or an empty string when the name is accepted.
        QTest::addColumn<QString>("refusal");
        QTest::newRow("empty") << QString() << QStringLiteral("Template_Name_Mandatory");
        QTest::newRow("blank") << QStringLiteral("   ") << QStringLiteral("Template_Name_Mandatory");
        QTest::newRow("another's") << QStringLiteral("Winter") << QStringLiteral("Template_Exists");
        // Shows that names are compared without regard to case or outer spaces: "wINTER " is
        // trimmed and then matches "Winter".
        QTest::newRow("another's, other case") << QStringLiteral("wINTER ") << QStringLiteral("Template_Exists");
        // A template does not clash with itself, so keeping its name is no error.
        QTest::newRow("its own") << QStringLiteral("Autumn") << QString();
        QTest::newRow("a new one") << QStringLiteral("Harvest") << QString();
    }
    void renameRefusesEmptyAndUsedNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, refusal);
        saveTemplate(QStringLiteral("t1"), QStringLiteral("Autumn"));
        saveTemplate(QStringLiteral("t2"), QStringLiteral("Winter"));
        const auto gallery = openGallery(TemplateGalleryModel::UserTemplates);
        const int index = indexOfName(gallery->model().userTemplates(), QStringLiteral("Autumn"));
        // Holds its own share of the template, which therefore outlives the reloading of the list
        // by rename().
        const auto autumn = gallery->model().userTemplates().at(index);
        // Asks for the verdict without renaming. rename() below must come to the same one and give
        // the same key.
        QCOMPARE(gallery->model().renameError(*autumn, name), refusal);

        QString refused;
        QCOMPARE(gallery->model().rename(*autumn, name, &refused), refusal.isEmpty());
        // Stays empty when the renaming succeeds.
        QCOMPARE(refused, refusal);
        // The list is read again from disk.
        const QString kept = refusal.isEmpty() ? name.trimmed() : QStringLiteral("Autumn");
        // The expected list is written in sorted order, which works because "Autumn" and "Harvest"
        // both come before "Winter". An accepted name that sorts after it would need the list
        // turned round.
        QCOMPARE(names(gallery->model().userTemplates()), (QStringList{kept, QStringLiteral("Winter")}));
        QStringList stored;
        // Reads the metadata from disk apart from the gallery's model, so a name changed in memory
        // alone would be caught.
        for (const auto& metadata : TemplateManager::getAllTemplateMetadataForAccountID(AccountID))
            stored.append(metadata->DisplayName());
        stored.sort();
        QCOMPARE(stored, (QStringList{kept, QStringLiteral("Winter")}));
    }

    void theRenamePopinForbidsTheOtherNames()
    {
        saveTemplate(QStringLiteral("t1"), QStringLiteral("Autumn"));
        saveTemplate(QStringLiteral("t2"), QStringLiteral("Winter"));
        const auto gallery = openGallery(TemplateGalleryModel::UserTemplates);
        const int index = indexOfName(gallery->model().userTemplates(), QStringLiteral("Autumn"));
        // Goes through the item as its action button would, so the path from the item to the popin
        // is tested as well.
        gallery->items().at(index)->chooseAction(TemplateItem::Rename);
        const auto popins = popinsOf<EditNamePopinController>();
        QCOMPARE(popins.size(), 1);
        // The names are given in lower case, and the template's own is left out: "Autumn" may be
        // confirmed unchanged.
        QCOMPARE(popins.first()->forbiddenNames(), QStringList({"winter"}));
        QCOMPARE(popins.first()->value(), QStringLiteral("Autumn"));
    }

    void deletingReloadsWithoutTheTemplate()
    {
        saveTemplate(QStringLiteral("t1"), QStringLiteral("Autumn"));
        // Kept so that its path can still be asked for after the template has been deleted.
        const auto winter = saveTemplate(QStringLiteral("t2"), QStringLiteral("Winter"));
        const auto gallery = openGallery(TemplateGalleryModel::UserTemplates);
        const int index = indexOfName(gallery->model().userTemplates(), QStringLiteral("Winter"));
        gallery->items().at(index)->chooseAction(TemplateItem::Delete);
        const auto questions = popinsOf<ChoicePopinController>();
        // The deletion asks first, and the question names the template. Nothing is removed until
        // the answer is yes.
        QCOMPARE(questions.size(), 1);
        QVERIFY(questions.first()->caption().contains(QStringLiteral("Winter")));
        // Gives the popin's answer directly to the gallery, which deletes the template and reloads
        // its list within the call.
        gallery->choseYes(questions.first().get());
        QCOMPARE(names(gallery->model().userTemplates()), QStringList({"Autumn"}));
        QCOMPARE(gallery->items().size(), 1);
        // The template's folder must go from the disk too, not just from the list.
        QVERIFY(!QFileInfo::exists(winter->path()));
    }

    void thePreviewOpensOnTheChosenTemplate()
    {
        saveTemplate(QStringLiteral("t1"), QStringLiteral("Autumn"));
        saveTemplate(QStringLiteral("t2"), QStringLiteral("Winter"));
        const auto gallery = openGallery(TemplateGalleryModel::UserTemplates);
        gallery->items().at(1)->chooseAction(TemplateItem::Preview);
        QCOMPARE(m_navigator.stack.size(), 1);
        const auto preview = std::dynamic_pointer_cast<TemplatePreviewViewController>(m_navigator.stack.last());
        QVERIFY(preview);
        // Items and templates share their indexes, so item 1 has to open template 1 whatever the
        // order of the names.
        QVERIFY(preview->currentTemplate() == gallery->model().userTemplates().at(1));

        // Its select button opens the builder on the template in the preview's place;
        // there is no gallery to go back to inside it.
        preview->view();
        QVERIFY(!preview->selectButt()->isHidden());
        QVERIFY(preview->backButt()->isHidden());
        // Moves from template 1 to template 0 before selecting. The builder must then carry the
        // name of template 0, which proves that it opens on the template shown and not on the one
        // the preview was opened with.
        preview->step(TemplatePreviewViewController::Step::First);
        preview->selectButt()->click();
        // The template's copy is made in the background; the builder then comes.
        QTRY_COMPARE(m_navigator.stack.size(), 1);
        const auto builder = std::dynamic_pointer_cast<BlocksmithViewController>(m_navigator.stack.last());
        QVERIFY(builder);
        QVERIFY(builder->isModeling());
        QCOMPARE(builder->templateName(), gallery->model().userTemplates().at(0)->name);
    }

    void aDownloadEndsInItsCallbackTheFailurePopinOrNothing_data()
    {
        QTest::addColumn<bool>("dismissed");
        QTest::addColumn<bool>("success");
        // How many times the callback is expected to run.
        QTest::addColumn<int>("downloaded");
        QTest::addColumn<QString>("popinCaption");
        // Whether the downloaded files are still there at the end; it is looked at only in the
        // rows where the download succeeds.
        QTest::addColumn<bool>("folderKept");
        QTest::newRow("downloaded") << false << true << 1 << QString() << true;
        QTest::newRow("failed") << false << false << 0
                                << Strings::text(QStringLiteral("UcCampModelsHtml_LoadingFailed_Text")) << false;
        // The user's refusal wins over a later success: no callback, no popin, and the files that
        // arrived are removed.
        QTest::newRow("dismissed, then downloaded") << true << true << 0 << QString() << false;
        QTest::newRow("dismissed, then failed") << true << false << 0 << QString() << false;
    }
    void aDownloadEndsInItsCallbackTheFailurePopinOrNothing()
    {
        QFETCH(bool, dismissed);
        QFETCH(bool, success);
        QFETCH(int, downloaded);
        QFETCH(QString, popinCaption);
        QFETCH(bool, folderKept);
        const auto entry = onlineTemplate(QStringLiteral("Spring"));
        int calls = 0;
        // The last function does nothing with the template, so no download runs and the test
        // reports the end itself through didFinishLoadingTemplate().
        const auto flow = TemplateDownloadFlow::start(
            m_navigator, entry, true, [&calls](const std::shared_ptr<Template>&) { ++calls; }, [](Template&) {});
        QVERIFY(flow);
        // The download popin names the template.
        QVERIFY(flow->popin());
        QVERIFY(flow->popin()->caption().contains(QStringLiteral("Spring")));
        // Marks where the popins shown so far end, so that the download's own popin is not taken
        // for a failure notice.
        const int popinsBefore = int(m_navigator.popins.size());
        if (dismissed)
            flow->choseNo(flow->popin().get());
        // The content is written before the end is reported, as the flow would find it after a
        // real download.
        if (success)
            write(entry->workFolder() + QStringLiteral("/Content.html"), "<html></html>");
        flow->didFinishLoadingTemplate(*entry, success);
        // A second answer changes nothing more.
        flow->didFinishLoadingTemplate(*entry, !success);
        // The second answer was the opposite of the first, so taking it into account would show:
        // in the failed row, for instance, the count would become 1 instead of 0.
        QCOMPARE(calls, downloaded);
        // The offset counts popins of all types but is applied to the choice popins, so it fits as
        // long as those shown before are choice popins themselves.
        const auto after = popinsOf<ChoicePopinController>().mid(popinsBefore);
        QCOMPARE(after.size(), popinCaption.isEmpty() ? 0 : 1);
        if (!popinCaption.isEmpty())
            QCOMPARE(after.first()->caption(), popinCaption);
        if (success)
            QCOMPARE(QFileInfo::exists(entry->workFolder() + QStringLiteral("/Content.html")), folderKept);
    }

    void aSavedTemplateBecomesACampaign()
    {
        saveTemplate(QStringLiteral("t1"), QStringLiteral("Autumn"));
        const auto gallery = openGallery(TemplateGalleryModel::UserTemplates);
        gallery->items().at(0)->chooseAction(TemplateItem::CreateCampaign);
        // The campaign is made in the background, and opening it is the last step, so this is the
        // event to wait for.
        QTRY_COMPARE_WITH_TIMEOUT(m_navigator.opened.size(), 1, 30000);
        QVERIFY(m_navigator.opened.first().first == Navigator::Destination::OpenCampaign);
        // Given a pointer, any_cast answers null for another type and does not throw, so a wrong
        // argument fails the check below.
        const auto* entry = std::any_cast<std::shared_ptr<IndexObject>>(&m_navigator.opened.first().second);
        QVERIFY(entry && *entry);
        QCOMPARE(campaignCount(), 1);
        // Loads the campaign in the name of the holder "test". releaseBy() further down uses the
        // same name to give it back.
        const auto campaign = CampaignEntries::loadBy(*entry, QStringLiteral("test"));
        QVERIFY(campaign);
        // The campaign must have received the template's message, not merely exist.
        QVERIFY(campaign->htmlExists(*campaign->sendA()));
        CampaignEntries::releaseBy(*entry, QStringLiteral("test"));
        // The saved template stays.
        QCOMPARE(TemplateManager::getAllTemplateMetadataForAccountID(AccountID).size(), 1);
    }

    void aTemplateThatCannotBeImportedLeavesNoCampaign()
    {
        // Kept for its path, which is needed to remove the folder behind the gallery's back.
        const auto broken = saveTemplate(QStringLiteral("t1"), QStringLiteral("Broken"));
        const auto gallery = openGallery(TemplateGalleryModel::UserTemplates);
        // Its folder is gone since the list was read.
        QVERIFY(QDir(broken->path()).removeRecursively());
        // The item is still there because the list was read before the folder went, so the import
        // starts and fails on the way.
        gallery->items().at(0)->chooseAction(TemplateItem::CreateCampaign);
        // The popin marks the end of the failed import, so the checks after it see the final
        // state.
        QTRY_COMPARE_WITH_TIMEOUT(popinsOf<ChoicePopinController>().size(), 1, 30000);
        QCOMPARE(popinsOf<ChoicePopinController>().first()->caption(),
                 Strings::text(QStringLiteral("UcCampModelsHtml_CampaignFailed_Text")));
        QVERIFY(m_navigator.opened.isEmpty());
        // Read from the account's index: no entry may remain for the campaign that was to receive
        // the template.
        QCOMPARE(campaignCount(), 0);
    }
};

QTEST_MAIN(tst_TemplateGallery)
#include "tst_TemplateGallery.moc"
