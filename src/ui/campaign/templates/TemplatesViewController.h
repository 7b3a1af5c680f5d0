#pragma once

#include "TemplateGalleryModel.h"
#include "ui/kit/TarvonelProgressView.h"
#include "ui/screen/Navigator.h"
#include "ui/screen/Screen.h"
#include "ui/screen/popins/ChoicePopinController.h"
#include "ui/screen/popins/EditNamePopinController.h"

#include <QLabel>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>

#include <memory>

struct AccountContext;
class Template;
class TemplateDownloadFlow;
class TemplateItem;

// The template gallery of the templates section: the account's saved templates or the
// online catalogue, as a grid of items whose thumbnails are fetched as they come into
// view. From an item the user opens a template in the builder, previews it, makes a
// campaign of it (an online one downloaded first), and renames or deletes a saved one;
// a new template starts from a structure. One gallery per open account: it keeps its
// source and the online list between visits.
class TemplatesViewController : public Screen,
                                public EditNamePopinDelegate,
                                public ChoicePopinDelegate,
                                public std::enable_shared_from_this<TemplatesViewController>
{
    Q_OBJECT

public:
    TemplatesViewController(Navigator& navigator, std::shared_ptr<const AccountContext> context,
                            QObject* parent = nullptr);
    ~TemplatesViewController() override;

    QString title() const override;
    int breadcrumbSectionKey() const override { return Navigator::Templates; }
    void viewDidAppear() override;
    void didResize() override;

    const std::shared_ptr<const AccountContext>& context() const { return m_context; }
    TemplateGalleryModel& model() { return m_model; }
    QList<TemplateItem*> items() const { return m_items; }
    QPushButton* userTemplatesButt() const { return m_userTemplatesButt; }
    QPushButton* networkButt() const { return m_networkButt; }
    QPushButton* addButt() const { return m_addButt; }
    QWidget* emptyView() const { return m_emptyView; }
    QWidget* networkLoadingView() const { return m_networkLoadingView; }
    QScrollArea* scrollCollectionView() const { return m_scrollCollectionView; }
    const std::shared_ptr<TemplateDownloadFlow>& download() const { return m_download; }

    // The source buttons: 0 the saved templates, 1 the online ones.
    void changedSource(int mode);
    // The requests of the items, by index in the shown list.
    void askPreview(int index);
    // The builder on the template, in modelling mode (an online one downloaded first).
    void askEdition(int index);
    // The new-template button: the structures gallery, in modelling mode.
    void goNewModel();
    void askCampaignFrom(int index);
    void askRename(int index);
    void askDeletion(int index);

    // The rename popin's answers; the deletion question's "yes".
    void choseYes(EditNamePopinController* popin) override;
    void choseNo(EditNamePopinController*) override {}
    using ChoicePopinDelegate::choseNo;
    void choseYes(ChoicePopinController* popin) override;

protected:
    QWidget* loadView() override;

private:
    void rebuildItems();
    void layoutItems();
    void fillVisibleThumbnails();
    void updateSourceButtons();
    std::shared_ptr<Template> shownTemplate(int index) const;

    std::shared_ptr<const AccountContext> m_context;
    TemplateGalleryModel m_model;
    bool m_loadedOnce = false;
    QList<TemplateItem*> m_items;
    std::shared_ptr<TemplateDownloadFlow> m_download;
    // The saved template the rename or deletion popin is about.
    std::shared_ptr<Template> m_renamed;
    std::shared_ptr<Template> m_deleted;
    QPointer<QPushButton> m_userTemplatesButt;
    QPointer<QPushButton> m_networkButt;
    QPointer<QPushButton> m_addButt;
    QPointer<QWidget> m_networkLoadingView;
    QPointer<TarvonelProgressView> m_networkLoader;
    QPointer<QWidget> m_emptyView;
    QPointer<QLabel> m_emptyLabel;
    QPointer<QPushButton> m_emptyButton;
    QPointer<QScrollArea> m_scrollCollectionView;
    QPointer<QWidget> m_collectionView;
};
