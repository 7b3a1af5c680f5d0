#pragma once

#include "StructuresGalleryModel.h"
#include "ui/campaign/html/HTMLPartViewController.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QWidget>

#include <memory>

struct AccountContext;
class PopinContentController;

// One structure of the gallery: its thumbnail, and over it, while the mouse is there, a
// translucent grey with the select and preview buttons.
class StructItem : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidth = 175;
    static constexpr int kHeight = 235;

    StructItem(int index, QWidget* parent);
    int index() const { return m_index; }
    void setImage(const QByteArray& png);
    bool hasImage() const;
    QWidget* overlay() const { return m_overlay; }
    QPushButton* selectButt() const { return m_selectButt; }
    QPushButton* previewButt() const { return m_previewButt; }

signals:
    void selectAsked(int index);
    void previewAsked(int index);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    int m_index;
    QLabel* m_imgView = nullptr;
    QWidget* m_overlay = nullptr;
    QPushButton* m_selectButt = nullptr;
    QPushButton* m_previewButt = nullptr;
};

// Where a builder message starts: an empty document or one of the structures, shown as
// a grid whose thumbnails are read as their items first come into view. A page of the
// message's HTML page: choosing deploys into its send (in the background, the gallery
// refusing a second choice meanwhile), then the builder shows; a deployment that fails
// leaves the gallery with a notice. In modelling mode (a new template of the account,
// stacked on the main window) choosing opens the builder on a new template in its place.
class StructuresViewController : public HTMLPartViewController
{
    Q_OBJECT
public:
    using HTMLPartViewController::HTMLPartViewController;
    StructuresViewController(Navigator& navigator, std::shared_ptr<const AccountContext> context);

    bool isModeling() const { return m_context != nullptr; }

    QString title() const override;
    QString sectionTitle() const override { return title(); }
    void viewDidAppear() override;
    void didResize() override;

    StructuresGalleryModel& model() { return m_model; }
    QList<StructItem*> items() const { return m_items; }
    QPushButton* newStructButt() const { return m_newStructButt; }
    bool isDeploying() const { return m_deploying; }
    std::shared_ptr<PopinContentController> openPopin() const { return m_popin.lock(); }

    // A structure chosen: deployed into the send with its design settings; the builder
    // shows it. Ignored while a deployment is under way.
    void selectStruct(int index);
    void previewStruct(int index);
    // The empty starting document in place of the send's document, the default design.
    void askForNew();

protected:
    QWidget* loadView() override;

private:
    void layoutItems();
    // Each item coming into view for the first time gets its thumbnail.
    void loadStructs();
    void deploy(const Struct* structure);
    // Modelling: the builder on a new template of the structure (none: empty).
    void openModel(const Struct* structure);
    void setDeploying(bool deploying);

    // Modelling mode: the main window's navigator and the account.
    Navigator* m_navigator = nullptr;
    std::shared_ptr<const AccountContext> m_context;
    StructuresGalleryModel m_model;
    QList<StructItem*> m_items;
    QPointer<QScrollArea> m_scrollCollectionView;
    QPointer<QWidget> m_collectionView;
    QPointer<QPushButton> m_newStructButt;
    QPointer<QLabel> m_emptyStruct;
    QPointer<QLabel> m_definedStruct;
    bool m_deploying = false;
    std::weak_ptr<PopinContentController> m_popin;
};

// One structure large, with its thumbnail: the user steps through the structures (round
// at both ends) and selects the one shown.
class StructPreviewViewController : public HTMLPartViewController
{
    Q_OBJECT
public:
    using HTMLPartViewController::HTMLPartViewController;
    // Modelling mode: selecting opens the builder on a new template in its place.
    StructPreviewViewController(Navigator& navigator, std::shared_ptr<const AccountContext> context);

    QString title() const override;
    QString sectionTitle() const override;
    void viewDidAppear() override;
    void didResize() override;

    void setStructures(const QList<Struct>& structures, int current);
    int currentIndex() const { return m_current; }
    void step(StructuresGalleryModel::Step step);
    // Deploys the shown structure into the send (its design settings left as they are)
    // and shows the builder. Ignored while a deployment is under way.
    void deployStruct();
    bool isDeploying() const { return m_deploying; }
    std::shared_ptr<PopinContentController> openPopin() const { return m_popin.lock(); }
    QLabel* bigPreview() const { return m_bigPreview; }
    QScrollArea* scrollView() const { return m_scrollView; }
    QPushButton* selectButt() const { return m_selectButt; }

protected:
    QWidget* loadView() override;

private:
    void loadStruct(int index);
    void setDeploying(bool deploying);

    Navigator* m_navigator = nullptr;
    std::shared_ptr<const AccountContext> m_context;
    QList<Struct> m_structures;
    int m_current = -1;
    QPointer<QLabel> m_titleLabel;
    QPointer<QLabel> m_smallPreview;
    QPointer<QLabel> m_bigPreview;
    QPointer<QScrollArea> m_scrollView;
    QPointer<QPushButton> m_selectButt;
    bool m_deploying = false;
    std::weak_ptr<PopinContentController> m_popin;
};
