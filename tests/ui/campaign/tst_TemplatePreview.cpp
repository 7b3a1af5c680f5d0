// The template preview: stepping round the gallery's templates, pictures that arrive
// for a template no longer shown, a short picture laid out at the top of the visible
// area, and the gallery's thumbnail count kept right while the preview watches.
#include "FakeNavigator.h"
#include "ScreenGrab.h"
#include "TemplateGalleryTestSupport.h"

#include "campaigns/templates/TemplateManager.h"
#include "core/Strings.h"
#include "ui/campaign/templates/TemplatePreviewViewController.h"
#include "ui/kit/TarvonelProgressView.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace gallerytest;
using Step = TemplatePreviewViewController::Step;
// Lets a Step be stored in a QVariant, which the step column of the data table and its QFETCH
// need.
Q_DECLARE_METATYPE(Step)

class tst_TemplatePreview : public QObject
{
    Q_OBJECT

private:
    // Each test gets its own home folder, created in init and dropped in cleanup, so templates
    // saved by one test are not listed in the next.
    std::unique_ptr<TemporaryHome> m_home;
    FakeNavigator m_navigator;

    // Saves the templates to disk and reads them back through the manager, so the preview gets
    // them as stored and not as objects built by hand.
    QList<std::shared_ptr<Template>> savedTemplates(int count)
    {
        const QList<QColor> colours{Qt::darkCyan, Qt::darkRed, Qt::darkGreen, Qt::darkBlue};
        for (int i = 0; i < count; ++i)
            saveTemplate(QStringLiteral("t%1").arg(i), QStringLiteral("Template %1").arg(i), false,
                         colours.at(i % colours.size()));
        QList<std::shared_ptr<Template>> templates;
        for (const auto& metadata : TemplateManager::getAllTemplateMetadataForAccountID(AccountID))
            templates.append(Template::withMetadata(metadata));
        // Sorting by name makes index i stand for "Template i" whatever order the manager lists
        // them in. The names compare as text, so this holds up to ten templates: "Template 10"
        // would sort before "Template 2".
        std::sort(templates.begin(), templates.end(), [](const auto& a, const auto& b) { return a->name < b->name; });
        return templates;
    }
    // Plays the navigator's part: the view is sized and shown, then told that it will appear and
    // that it did. The caller must keep the returned pointer, as templates hold their delegate
    // weakly.
    std::shared_ptr<TemplatePreviewViewController> show(const QList<std::shared_ptr<Template>>& templates, int current)
    {
        auto preview = std::make_shared<TemplatePreviewViewController>(m_navigator, templates, templates.at(current));
        // A fixed size keeps the layout checks repeatable; 700 is less than the 900 pixel picture
        // that has to scroll.
        preview->view()->resize(1000, 700);
        preview->view()->show();
        preview->viewWillAppear();
        preview->viewDidAppear();
        return preview;
    }

private slots:
    void initTestCase() { Strings::setLanguage(QStringLiteral("en")); }
    void init()
    {
        m_home = std::make_unique<TemporaryHome>();
        // Comes after the new home is made, so that the path is renewed from it and not from the
        // previous test's home.
        Template::renewHomeDirectoryPath();
    }
    void cleanup() { m_home.reset(); }

    // With three templates, Next from index 2 wraps to 0 and Previous from 0 wraps to 2. A lone
    // template steps to itself.
    void steppingGoesRound_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("current");
        QTest::addColumn<Step>("step");
        QTest::addColumn<int>("shown");
        QTest::newRow("next from the last") << 3 << 2 << Step::Next << 0;
        QTest::newRow("previous from the first") << 3 << 0 << Step::Previous << 2;
        QTest::newRow("next") << 3 << 0 << Step::Next << 1;
        QTest::newRow("first") << 3 << 2 << Step::First << 0;
        QTest::newRow("last") << 3 << 0 << Step::Last << 2;
        QTest::newRow("alone, next") << 1 << 0 << Step::Next << 0;
        QTest::newRow("alone, previous") << 1 << 0 << Step::Previous << 0;
    }
    void steppingGoesRound()
    {
        QFETCH(int, count);
        QFETCH(int, current);
        QFETCH(Step, step);
        QFETCH(int, shown);
        const auto templates = savedTemplates(count);
        const auto preview = show(templates, current);
        preview->step(step);
        QCOMPARE(preview->currentIndex(), shown);
        // Only the end of the title is compared, which leaves room for other text before the name.
        QVERIFY(preview->titleLabel()->text().endsWith(templates.at(shown)->name));
        // A saved template's pictures must be there as soon as step returns; these checks do not
        // wait.
        QVERIFY(!preview->smallPreview()->pixmap().isNull());
        QVERIFY(!preview->bigPreview()->pixmap().isNull());
        QVERIFY(!preview->spinner()->isVisible());
    }

    void aPictureOfATemplateNoLongerShownChangesNothing()
    {
        const auto first = onlineTemplate(QStringLiteral("Slow"));
        const auto second = onlineTemplate(QStringLiteral("Next"));
        const auto preview = show({first, second}, 0);
        // The step comes before any picture is written, so whatever arrives for the first template
        // is late.
        preview->step(Step::Next);
        QVERIFY(preview->currentTemplate() == second);
        // The first template's pictures arrive late.
        write(first->thumbnailWebCacheFilename(), png(Qt::red));
        write(first->previewWebCacheFilename(), png(Qt::red, QSize(600, 900)));
        // The late calls go through this delegate. The wait makes sure there is one, as calling
        // through a null pointer would crash the test.
        QTRY_VERIFY(first->previewDelegate.lock() != nullptr);
        first->previewDelegate.lock()->didFinishLoadingThumbnail(*first);
        first->previewDelegate.lock()->didFinishLoadingPreview(*first);
        QVERIFY(preview->smallPreview()->pixmap().isNull());
        QVERIFY(preview->bigPreview()->pixmap().isNull());
        // The shown one's picture shows, and the spinner goes.
        write(second->previewWebCacheFilename(), png(Qt::blue, QSize(600, 900)));
        // Called by hand in place of a finished download. The picture has to be in the cache file
        // first.
        second->previewDelegate.lock()->didFinishLoadingPreview(*second);
        QVERIFY(!preview->bigPreview()->pixmap().isNull());
        QVERIFY(!preview->spinner()->isVisible());
    }

    void theGalleryIsStillToldOfItsThumbnail()
    {
        // The gallery waits for this thumbnail when the preview starts watching it.
        struct Gallery : TemplatePreviewDelegate
        {
            int told = 0;
            void didFinishLoadingThumbnail(Template&) override { ++told; }
        };
        // Held here for the whole test: the template keeps only a weak pointer, so a temporary
        // gallery would be gone before the call.
        const auto gallery = std::make_shared<Gallery>();
        const auto entry = onlineTemplate(QStringLiteral("Shared"));
        entry->previewDelegate = gallery;
        const auto preview = show({entry}, 0);
        // The preview has put itself in the gallery's place as delegate, so it has to pass the
        // news on to the one it replaced.
        QVERIFY(entry->previewDelegate.lock() != gallery);
        entry->previewDelegate.lock()->didFinishLoadingThumbnail(*entry);
        // Being told more than once is accepted; not being told at all is the failure.
        QVERIFY(gallery->told >= 1);
    }

    void aShortPictureStandsAtTheTopOfTheVisibleArea()
    {
        saveTemplate(QStringLiteral("short"), QStringLiteral("Short"));
        // Replaces the full picture before the metadata is read and the preview built, so the
        // preview loads the short one.
        write(templatesFolder() + QStringLiteral("/short/Full.png"), png(Qt::darkYellow, QSize(400, 120)));
        const auto metadata = TemplateManager::getAllTemplateMetadataForAccountID(AccountID);
        const auto preview = show({Template::withMetadata(metadata.first())}, 0);
        QCOMPARE(preview->bigPreview()->y(), 0);
        // The label is measured, not the picture in it: it starts at 0 and fills the viewport's
        // height, even for a picture 120 pixels high.
        QCOMPARE(preview->bigPreview()->height(), preview->scrollView()->viewport()->height());
    }

    void aTallPictureIsShownFromItsTop()
    {
        const auto templates = savedTemplates(2);
        const auto preview = show(templates, 1);
        QCOMPARE(preview->bigPreview()->height(), 900);
        QCOMPARE(preview->bigPreview()->y(), 0);
        // Only the height scrolls: no sideways bar with nothing to scroll.
        QTRY_VERIFY(preview->scrollView()->verticalScrollBar()->maximum() > 0);
        QCOMPARE(preview->scrollView()->horizontalScrollBar()->maximum(), 0);
        QVERIFY(!grabScreen(preview->view(), QStringLiteral("template_preview")).isEmpty());
    }
};

// The previews are widgets, so the tests need the QApplication this macro sets up.
QTEST_MAIN(tst_TemplatePreview)
#include "tst_TemplatePreview.moc"
