#pragma once

#include "PhotoLibraryChoice.h"
#include "PhotoLibraryModel.h"

#include "ui/screen/popins/PopinContentController.h"

class Navigator;
class PhotoLibraryGrid;
class PhotoLibraryOutline;
class PointingHandCursorButton;
class PopinSpinner;
class QLabel;
class QStandardItem;
class QStandardItemModel;

// The photo library popin: the library's folders in an outline on the left, the photos
// of the chosen folder as a grid of 200 × 200 thumbnails on the right. A busy view while
// the tree loads, an error text when it cannot. Choosing a thumbnail downloads the photo
// and hands it to the caller, then the popin closes; cancel tells the caller and closes.
class PhotoLibraryPopinController : public PopinContentController
{
    Q_OBJECT

public:
    PhotoLibraryPopinController(const QString& title, PhotoLibraryModel::Account account, PhotoLibraryChoice choice);
    ~PhotoLibraryPopinController() override;

    // A popin with the title "UcCampImageAPI_Title", made on the main thread.
    static std::shared_ptr<PhotoLibraryPopinController> withChoice(PhotoLibraryModel::Account account,
                                                                   PhotoLibraryChoice choice);

    // Shows the popin over the main window for the open account (the opener of the
    // navigator's PhotoLibrary destination).
    static std::shared_ptr<PhotoLibraryPopinController> open(Navigator& navigator, const AccountContext& context,
                                                             PhotoLibraryChoice choice);

    PhotoLibraryModel& model() { return *m_model; }
    const std::shared_ptr<ImageEditorData>& imgData() const { return m_choice.imgData; }

    // The row of the outline and the grid's item of an element (tests and the walk).
    PhotoLibraryOutline* outlineView() const { return m_outline; }
    PhotoLibraryGrid* collectionView() const { return m_grid; }
    QStandardItem* outlineItem(const PhotoLibraryElement* element) const;

    // Actions.
    void cancel();
    void didSelectItem(const PhotoLibraryElement::Ptr& element);

    void didClose() override;

protected:
    QWidget* loadView() override;
    void setUpAfterLoad() override;

private:
    void show();
    void endLoad();
    void loadingRootElementFailed();
    void fillOutline(QStandardItem* parent, const QList<PhotoLibraryElement::Ptr>& elements);
    PhotoLibraryElement::Ptr elementAt(const QModelIndex& index) const;
    void outlineViewClicked(const QModelIndex& index);
    void outlineViewSelectionDidChange();
    void showPics();
    void choosePhoto(const QImage& image, const PhotoLibraryElement::Ptr& element);
    // Tells the caller once, then closes.
    void finish(const std::function<void()>& tell);

    PhotoLibraryModel* m_model;
    PhotoLibraryChoice m_choice;
    QWidget* m_middleView = nullptr;
    QWidget* m_mainView = nullptr;
    QWidget* m_loadView = nullptr;
    QLabel* m_loadTitle = nullptr;
    PopinSpinner* m_loadProgress = nullptr;
    QLabel* m_errorLabel = nullptr;
    QLabel* m_selectTextField = nullptr;
    QLabel* m_noticeLabel = nullptr;
    PhotoLibraryOutline* m_outline = nullptr;
    QStandardItemModel* m_outlineModel = nullptr;
    PhotoLibraryGrid* m_grid = nullptr;
    PointingHandCursorButton* m_cancelButt = nullptr;
    QHash<const PhotoLibraryElement*, QStandardItem*> m_items;
    QHash<const PhotoLibraryElement*, PhotoLibraryElement::Ptr> m_elements;
    bool m_told = false;
};
