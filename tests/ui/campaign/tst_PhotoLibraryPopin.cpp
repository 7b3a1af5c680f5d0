// The photo library popin against the stand-in service: the folders in name order, a
// folder's thumbnails, a second opening served by the cache, a chosen photo handed over
// once, and the error text when the tree cannot be had.
#include "PhotoLibraryStandIn.h"
#include "PopinTestSupport.h"
#include "ScreenGrab.h"
#include "TemporaryHome.h"

#include "core/FileSystem.h"
#include "core/Strings.h"
#include "ui/campaign/photolibrary/PhotoLibraryPopinController.h"
#include "ui/campaign/photolibrary/PhotoLibraryViews.h"

#include <QDir>
#include <QLabel>
#include <QStandardItemModel>
#include <QTest>

using namespace PopinTest;

namespace {

// What the caller of the popin was given. It is captured by reference in open(), so it must
// outlive the popin's callbacks; each test declares it before the popin.
struct Answers
{
    int chosen = 0;
    int cancelled = 0;
    QImage image;
    PhotoLibraryElement::Ptr element;
    std::shared_ptr<ImageEditorData> imgData;
};

// Reads the root rows in the order the model gives them, so it serves both to check the sorting
// and to turn a name into a row number.
QStringList topLevelNames(QAbstractItemModel* model)
{
    QStringList names;
    for (int row = 0; row < model->rowCount(); ++row)
        names << model->index(row, 0).data().toString();
    return names;
}

} // namespace

class TestPhotoLibraryPopin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The temporary home is put in place before the service starts and before init() first
        // asks for the cache directory.
        m_home = std::make_unique<TemporaryHome>();
        QString error;
        QVERIFY2(m_standIn.start(&error), qPrintable(error));
    }
    void init()
    {
        // Empties the cache, so a test cannot be served thumbnails fetched by an earlier one.
        QDir(FileSystem::cacheDirectory()).removeRecursively();
        m_window = std::make_unique<MainWindow>(QSize(1100, 760));
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        m_registration = std::make_unique<MainWindowRegistration>(m_window->content);
    }
    void cleanup()
    {
        m_registration.reset();
        m_window.reset();
    }

    void foldersSortByNameAndALeafShowsItsThumbnails();
    void aFolderOfFoldersOpensAndClosesWithoutTouchingTheGrid();
    void aSecondOpeningAsksForNoImage();
    void aChosenPhotoReachesTheCallerOnce();
    void aFailingServiceShowsTheErrorText();

private:
    // Shows a popin whose callbacks fill answers. It returns without waiting for the folder tree,
    // so callers wait for the Browsing or Failed state themselves.
    std::shared_ptr<PhotoLibraryPopinController> open(Answers& answers)
    {
        PhotoLibraryChoice choice;
        choice.didChoose = [&answers](PhotoLibraryPopinController* popin, const QImage& image,
                                      const PhotoLibraryElement::Ptr& element) {
            // Counted rather than flagged, so that a photo handed over twice can be seen.
            ++answers.chosen;
            answers.image = image;
            answers.element = element;
            answers.imgData = popin->imgData();
        };
        choice.cancelled = [&answers](PhotoLibraryPopinController*) { ++answers.cancelled; };
        choice.imgData = std::make_shared<ImageEditorData>();
        // A mark to recognise: the popin must hand this same editor data back with its alt text
        // unchanged.
        choice.imgData->alt = QStringLiteral("kept as it is");
        PhotoLibraryModel::Account account{m_standIn.client, m_standIn.imageDomain, FileSystem::cacheDirectory()};
        auto popin = PhotoLibraryPopinController::withChoice(account, choice);
        PopinManager::instance().display(popin);
        return popin;
    }

    // Selects the top-level row of that name, as a click does.
    void selectRow(PhotoLibraryPopinController& popin, const QString& name)
    {
        QAbstractItemModel* model = popin.outlineView()->model();
        const int row = int(topLevelNames(model).indexOf(name));
        // A name that is not there gives -1, and the check fails before a click is sent to an
        // invalid row.
        QVERIFY(row >= 0);
        const QModelIndex index = model->index(row, 0);
        const QRect rect = popin.outlineView()->visualRect(index);
        QTest::mouseClick(popin.outlineView()->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    }

    // Waits until every thumbnail the grid asked for is in.
    bool waitForThumbnails(PhotoLibraryPopinController& popin)
    {
        return waitUntil([&] { return popin.model().thumbnailsSettled(); }, PhotoLibraryStandIn::WaitMs);
    }

    // Members are destroyed in reverse order: the registration goes before its window, then the
    // service, and the temporary home last.
    std::unique_ptr<TemporaryHome> m_home;
    PhotoLibraryStandIn m_standIn;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<MainWindowRegistration> m_registration;
};

void TestPhotoLibraryPopin::foldersSortByNameAndALeafShowsItsThumbnails()
{
    Answers answers;
    auto popin = open(answers);
    QTRY_VERIFY_WITH_TIMEOUT(popin->model().state() == PhotoLibraryModel::State::Browsing, 30000);
    // The order is by character code and not alphabetical without case: the dot comes first, then
    // capitals, then small letters, so Textures stands before abstract. The name ../x is shown as
    // it is.
    QCOMPARE(topLevelNames(popin->outlineView()->model()),
             (QStringList{"../x", "Food", "Textures", "abstract", "beaches", "landscapes"}));
    // The prompt stays until a folder with photos is chosen, and is checked as hidden further
    // down.
    QVERIFY(popin->view()->findChild<QLabel*>(QStringLiteral("photoLibraryPrompt"))->isVisible());

    selectRow(*popin, QStringLiteral("landscapes"));
    PhotoLibraryGrid* grid = popin->collectionView();
    QCOMPARE(grid->model()->rowCount(), 8);
    QCOMPARE(grid->model()->index(0, 0).data().toString(), QStringLiteral("Landscape 01.jpg"));
    QCOMPARE(grid->model()->index(7, 0).data().toString(), QStringLiteral("Landscape 08.jpg"));
    QVERIFY(waitForThumbnails(*popin));
    for (const auto& photo : popin->model().shownPhotos())
        QVERIFY(!popin->model().thumbnail(photo).isNull());
    QVERIFY(!popin->view()->findChild<QLabel*>(QStringLiteral("photoLibraryPrompt"))->isVisible());
    QCOMPARE(grid->gridSize(), QSize(200, 200));
    // The hovered tile shows its select button in the picture.
    QTest::mouseMove(grid->viewport(), grid->tileRect(1).center());
    // Leaves time for the hovered tile to be repainted before the picture is taken.
    QTest::qWait(100);
    QVERIFY(!grabScreen(m_window.get(), QStringLiteral("photo_library_popin")).isEmpty());
    popin->cancel();
    QCOMPARE(answers.cancelled, 1);
}

void TestPhotoLibraryPopin::aFolderOfFoldersOpensAndClosesWithoutTouchingTheGrid()
{
    Answers answers;
    auto popin = open(answers);
    QTRY_VERIFY_WITH_TIMEOUT(popin->model().state() == PhotoLibraryModel::State::Browsing, 30000);
    selectRow(*popin, QStringLiteral("beaches"));
    // These three photos are the reference: the clicks on Food and abstract below must leave the
    // count at 3.
    QCOMPARE(popin->collectionView()->model()->rowCount(), 3);

    QAbstractItemModel* model = popin->outlineView()->model();
    const QModelIndex food = model->index(int(topLevelNames(model).indexOf(QStringLiteral("Food"))), 0);
    // Its two photos and two sub-folders are rows under it; it opens at first.
    QCOMPARE(model->rowCount(food), 4);
    QVERIFY(popin->outlineView()->isExpanded(food));
    // A click on an open folder closes it, and the next one opens it again; neither fills the
    // grid.
    selectRow(*popin, QStringLiteral("Food"));
    QVERIFY(!popin->outlineView()->isExpanded(food));
    QCOMPARE(popin->collectionView()->model()->rowCount(), 3); // still the beaches
    selectRow(*popin, QStringLiteral("Food"));
    QVERIFY(popin->outlineView()->isExpanded(food));

    // An empty folder is marked but keeps the grid.
    selectRow(*popin, QStringLiteral("abstract"));
    QCOMPARE(popin->collectionView()->model()->rowCount(), 3);
    popin->cancel();
}

void TestPhotoLibraryPopin::aSecondOpeningAsksForNoImage()
{
    Answers answers;
    auto first = open(answers);
    QTRY_VERIFY_WITH_TIMEOUT(first->model().state() == PhotoLibraryModel::State::Browsing, 30000);
    selectRow(*first, QStringLiteral("beaches"));
    QVERIFY(waitForThumbnails(*first));
    first->cancel();
    // The first popin must be gone before the second is opened.
    QTRY_VERIFY(!first->isDisplayed());
    // Read after the first thumbnails have settled, so requests still under way cannot be mistaken
    // for the second opening's.
    const int asked = m_standIn.imageRequests();

    auto second = open(answers);
    QTRY_VERIFY_WITH_TIMEOUT(second->model().state() == PhotoLibraryModel::State::Browsing, 30000);
    selectRow(*second, QStringLiteral("beaches"));
    QVERIFY(waitForThumbnails(*second));
    // An unchanged request count would also result from loading nothing, so the pictures must be
    // there as well.
    for (const auto& photo : second->model().shownPhotos())
        QVERIFY(!second->model().thumbnail(photo).isNull());
    QCOMPARE(m_standIn.imageRequests(), asked);
    second->cancel();
}

void TestPhotoLibraryPopin::aChosenPhotoReachesTheCallerOnce()
{
    Answers answers;
    auto popin = open(answers);
    QTRY_VERIFY_WITH_TIMEOUT(popin->model().state() == PhotoLibraryModel::State::Browsing, 30000);
    selectRow(*popin, QStringLiteral("landscapes"));
    PhotoLibraryGrid* grid = popin->collectionView();
    // Tiles count from 0, so tile 2 is the third photo, Landscape 03.jpg.
    const QPoint tile = grid->tileRect(2).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, tile);
    // A second click while the photo downloads asks for nothing more.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, tile);
    // Waits for more than 0 rather than exactly 1, so a double answer gets through to the count
    // check below.
    QTRY_VERIFY_WITH_TIMEOUT(answers.chosen > 0, 30000);
    QTRY_VERIFY(!popin->isDisplayed());
    // Gives a second answer time to come in before the count is compared with 1.
    QTest::qWait(100);
    QCOMPARE(answers.chosen, 1);
    QCOMPARE(answers.cancelled, 0);
    QCOMPARE(answers.element->name, QStringLiteral("Landscape 03.jpg"));
    QCOMPARE(answers.image.size(), QSize(320, 240)); // its own size, not the thumbnail's
    QVERIFY(answers.imgData);
    QCOMPARE(answers.imgData->alt, QStringLiteral("kept as it is"));
}

void TestPhotoLibraryPopin::aFailingServiceShowsTheErrorText()
{
    // Set before the popin opens, so the failure is already in place when it asks for the tree.
    m_standIn.failTree(1);
    Answers answers;
    auto popin = open(answers);
    QTRY_VERIFY_WITH_TIMEOUT(popin->model().state() == PhotoLibraryModel::State::Failed, 30000);
    auto* error = popin->view()->findChild<QLabel*>(QStringLiteral("photoLibraryError"));
    // The label is tested for null first, as findChild gives null when no child has that name.
    QVERIFY(error && error->isVisible());
    QCOMPARE(error->text(), Strings::text(QStringLiteral("UcCampImageAPI_Exception")));
    QVERIFY(!popin->outlineView()->isVisible());
    QCOMPARE(popin->outlineView()->model()->rowCount(), 0);
    QVERIFY(!grabScreen(m_window.get(), QStringLiteral("photo_library_error")).isEmpty());
    // Leaves by the button rather than by cancel(), which shows that the button still works in the
    // failed state and reports one cancellation and no photo.
    click(popin->view()->findChild<QAbstractButton*>(QStringLiteral("photoLibraryCancel")));
    QCOMPARE(answers.cancelled, 1);
    QCOMPARE(answers.chosen, 0);
}

QTEST_MAIN(TestPhotoLibraryPopin)
#include "tst_PhotoLibraryPopin.moc"
