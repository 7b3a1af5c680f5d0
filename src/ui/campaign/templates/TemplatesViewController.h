#pragma once

#include "TemplateGalleryModel.h"
#include "ui/campaign/html/HTMLPartViewController.h"
#include "ui/kit/TarvonelProgressView.h"
#include "ui/screen/Navigator.h"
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

// The template gallery: the account's saved templates or the online catalogue, as a
// grid of items whose thumbnails are fetched as they come into view.
//
// In the templates section, from an item the user opens a template in the builder,
// previews it, makes a campaign of it (an online one downloaded first), and renames or
// deletes a saved one; a new template starts from a structure. One gallery per open
// account: it keeps its source and the online list between visits.
//
// In a campaign, the creation page of send A or B opens a gallery of its own, shown by
// the campaign screen in the page's place: choosing a template makes it the send's
// builder message (asking first when the send has a message), and the screen goes on
// to the send's HTML page.
class TemplatesViewController : public HTMLPartViewController,
                                public EditNamePopinDelegate,
                                public ChoicePopinDelegate,
                                public std::enable_shared_from_this<TemplatesViewController>
{
    Q_OBJECT

public:
    TemplatesViewController(Navigator& navigator, std::shared_ptr<const AccountContext> context,
                            QObject* parent = nullptr);
    // The gallery of a campaign's send, on the saved templates (mode 0) or the online
    // ones (mode 1).
    TemplatesViewController(const std::shared_ptr<StoreManager>& store,
                            const std::shared_ptr<CampaignManager>& campaign, Screen* campaignsViewController,
                            bool isSendA, int mode, TemplateAccount account);
    ~TemplatesViewController() override;

    bool isInCampaign() const { return m_model.context() == TemplateGalleryModel::InCampaign; }
    QString title() const override;
    QString sectionTitle() const override { return title(); }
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
    // The preview: pushed on the window, or in a campaign shown in the gallery's place
    // with a way back to it; its select button chooses as the item's would.
    void askPreview(int index);
    // In a campaign, the item's select button: the question first when the send has a
    // message; then the template (an online one once downloaded) becomes the send's
    // builder message.
    void askCharging(int index);
    // The same for a template of the gallery (the preview's select button).
    void chargeTemplate(const std::shared_ptr<Template>& entry);
    // The popin the gallery showed last in a campaign (the question or an error), while
    // it is open.
    std::shared_ptr<PopinContentController> openPopin() const { return m_popin.lock(); }
    // Whether a chosen template is being written into the send, or copied for the
    // builder.
    bool isLoadingTemplate() const { return m_loadingTemplate; }
    // The builder on the template, in modelling mode (an online one downloaded first).
    void askEdition(int index);
    void editTemplate(const std::shared_ptr<Template>& entry);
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

signals:
    // In a campaign: the chosen template is the send's message now (true), or could not
    // be made so, the send's message left as it was (false).
    void templateLoaded(bool loaded);

protected:
    QWidget* loadView() override;

private:
    void followModel();
    // The navigator popins and pushed screens go to: the window's in the templates
    // section, the campaign screen's in a campaign.
    Navigator* shownOn() const;
    void showPopin(const std::shared_ptr<PopinContentController>& popin);
    void selectTemplate(const std::shared_ptr<Template>& entry);
    void loadIntoSend(const std::shared_ptr<Template>& entry);
    void openForEdition(Navigator& target, const std::shared_ptr<Template>& entry);
    void setLoadingTemplate(bool loading);
    void rebuildItems();
    void layoutItems();
    void fillVisibleThumbnails();
    void updateSourceButtons();
    std::shared_ptr<Template> shownTemplate(int index) const;

    Navigator* m_navigator = nullptr;
    std::shared_ptr<const AccountContext> m_context;
    TemplateGalleryModel m_model;
    std::weak_ptr<PopinContentController> m_popin;
    bool m_loadingTemplate = false;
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
