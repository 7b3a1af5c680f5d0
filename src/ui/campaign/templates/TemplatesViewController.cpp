#include "TemplatesViewController.h"

#include "ModelingScreens.h"
#include "TemplateCampaignMaker.h"
#include "TemplateDownloadFlow.h"
#include "TemplateItem.h"
#include "TemplatePreviewViewController.h"
#include "TemplateSendLoader.h"
#include "api/APISession.h"
#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignSendEntities.h"
#include "campaigns/templates/Template.h"
#include "core/FilePath.h"
#include "core/Log.h"
#include "core/Strings.h"
#include "session/AccountContext.h"
#include "ui/campaign/CampaignWizardRules.h"
#include "ui/campaign/CampaignsViewController.h"
#include "ui/kit/TarvonelProgressView.h"
#include "ui/screen/popins/PopinManager.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <utility>

namespace {

constexpr int kMargin = 30;
constexpr int kSpacing = 20;
constexpr int kHeaderHeight = 70;

TemplateAccount templateAccount(const std::shared_ptr<const AccountContext>& context)
{
    if (!context)
        return {};
    const QString key = context->apiSession ? context->apiSession().licenseKey : QString();
    return {context->accountID, context->loginID, key};
}

QPushButton* sourceButton(const QString& key, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(Strings::text(key), parent);
    button->setObjectName(name);
    button->setCheckable(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(
        QStringLiteral("QPushButton{color:#3A3A3A;background:#FFFFFF;border:1px solid #C8C8C8;padding:7px 18px;}"
                       "QPushButton:checked{color:#FFFFFF;background:#E8772E;border-color:#E8772E;}"
                       "QPushButton:disabled{color:#A0A0A0;}"));
    return button;
}

} // namespace

TemplatesViewController::TemplatesViewController(Navigator& navigator, std::shared_ptr<const AccountContext> context,
                                                 QObject* parent)
    : HTMLPartViewController(nullptr, nullptr, nullptr, true)
    , m_navigator(&navigator)
    , m_context(std::move(context))
    , m_model(templateAccount(m_context), TemplateGalleryModel::Standalone)
{
    setParent(parent);
    followModel();
}

TemplatesViewController::TemplatesViewController(const std::shared_ptr<StoreManager>& store,
                                                 const std::shared_ptr<CampaignManager>& campaign,
                                                 Screen* campaignsViewController, bool isSendA, int mode,
                                                 TemplateAccount account)
    : HTMLPartViewController(store, campaign, campaignsViewController, isSendA)
    , m_model(std::move(account), TemplateGalleryModel::InCampaign)
{
    m_model.setMode(mode);
    followModel();
}

void TemplatesViewController::followModel()
{
    connect(&m_model, &TemplateGalleryModel::contentChanged, this, [this] { rebuildItems(); });
    connect(&m_model, &TemplateGalleryModel::loadingChanged, this, [this](bool loading) {
        if (!m_networkLoadingView)
            return;
        m_networkLoadingView->setVisible(loading);
        if (loading) {
            m_networkLoadingView->raise();
            m_networkLoader->startAnimation();
        } else {
            m_networkLoader->stopAnimation();
        }
        updateSourceButtons();
    });
    connect(&m_model, &TemplateGalleryModel::catalogueFailed, this, [this](const QString&) {
        showPopin(PopinContentController::create<ChoicePopinController>(
            Strings::text(QStringLiteral("UcCampModelsHtml_CatalogueFailed_Title")),
            Strings::text(QStringLiteral("UcCampModelsHtml_CatalogueFailed_Text")),
            Strings::text(QStringLiteral("UcGeneral_OK")), QString(), 1, ChoicePopinController::Delegate(), QVariant(),
            false));
    });
    connect(&m_model, &TemplateGalleryModel::thumbnailReady, this, [this](int index) {
        const auto shown = m_model.shownTemplates();
        if (index >= 0 && index < m_items.size() && index < shown.size())
            m_items.at(index)->setImage(shown.at(index)->templateThumbnail());
    });
    connect(&m_model, &TemplateGalleryModel::thumbnailLoading, this, [this](int index, bool loading) {
        if (index >= 0 && index < m_items.size())
            m_items.at(index)->setLoading(loading);
    });
}

Navigator* TemplatesViewController::shownOn() const
{
    return isInCampaign() ? pageNavigator() : m_navigator;
}

void TemplatesViewController::showPopin(const std::shared_ptr<PopinContentController>& popin)
{
    m_popin = popin;
    if (Navigator* navigator = shownOn())
        navigator->showPopin(popin);
    else if (isViewLoaded())
        PopinManager::instance().display(popin, view());
}

TemplatesViewController::~TemplatesViewController() = default;

QString TemplatesViewController::title() const
{
    return Strings::text(QStringLiteral("UcBreadCrumb_Template"));
}

QWidget* TemplatesViewController::loadView()
{
    auto* view = new QWidget;
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, QColor(0xED, 0xED, 0xED));
    view->setPalette(palette);

    m_userTemplatesButt =
        sourceButton(QStringLiteral("UcTemplatesHtml_UserTemplates"), QStringLiteral("userTemplatesButt"), view);
    m_networkButt =
        sourceButton(QStringLiteral("UcTemplatesHtml_OnlineTemplates"), QStringLiteral("tarvonelNetworkButt"), view);
    connect(m_userTemplatesButt, &QPushButton::clicked, this,
            [this] { changedSource(TemplateGalleryModel::UserTemplates); });
    connect(m_networkButt, &QPushButton::clicked, this,
            [this] { changedSource(TemplateGalleryModel::OnlineTemplates); });
    m_addButt = new QPushButton(Strings::text(QStringLiteral("UcTemplatesHtml_NewTemplate")), view);
    m_addButt->setObjectName(QStringLiteral("addButt"));
    m_addButt->setCursor(Qt::PointingHandCursor);
    m_addButt->setStyleSheet(QStringLiteral("QPushButton{color:#FFFFFF;background:#E8772E;border:0;"
                                            "border-radius:3px;padding:8px 18px;font-weight:bold;outline:none;}"));
    connect(m_addButt, &QPushButton::clicked, this, &TemplatesViewController::goNewModel);

    m_scrollCollectionView = new QScrollArea(view);
    m_scrollCollectionView->setObjectName(QStringLiteral("templatesScrollCollectionView"));
    m_scrollCollectionView->setFrameShape(QFrame::NoFrame);
    m_scrollCollectionView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollCollectionView->setWidgetResizable(false);
    m_collectionView = new QWidget;
    m_collectionView->setObjectName(QStringLiteral("templatesCollection"));
    m_scrollCollectionView->setWidget(m_collectionView);
    m_scrollCollectionView->viewport()->setAutoFillBackground(false);
    m_collectionView->setAutoFillBackground(false);
    connect(m_scrollCollectionView->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { fillVisibleThumbnails(); });

    m_emptyView = new QWidget(view);
    m_emptyView->setObjectName(QStringLiteral("templatesEmptyView"));
    m_emptyLabel = new QLabel(Strings::text(QStringLiteral("UcTemplatesHtml_NoUserTemplate")), m_emptyView);
    m_emptyLabel->setObjectName(QStringLiteral("templatesEmptyLabel"));
    m_emptyLabel->setStyleSheet(QStringLiteral("color:#808080;font-size:15px;"));
    m_emptyLabel->setAlignment(Qt::AlignCenter);
    m_emptyButton = new QPushButton(Strings::text(QStringLiteral("UcTemplatesHtml_BrowseOnline")), m_emptyView);
    m_emptyButton->setObjectName(QStringLiteral("templatesEmptyButton"));
    m_emptyButton->setCursor(Qt::PointingHandCursor);
    m_emptyButton->setStyleSheet(QStringLiteral("QPushButton{color:#FFFFFF;background:#E8772E;border:0;"
                                                "border-radius:3px;padding:8px 18px;font-weight:bold;}"));
    connect(m_emptyButton, &QPushButton::clicked, this,
            [this] { changedSource(TemplateGalleryModel::OnlineTemplates); });
    m_emptyView->hide();

    m_networkLoadingView = new QWidget(view);
    m_networkLoadingView->setObjectName(QStringLiteral("networkLoadingView"));
    m_networkLoader = new TarvonelProgressView(m_networkLoadingView);
    m_networkLoader->setObjectName(QStringLiteral("networkLoader"));
    m_networkLoader->setUnstated(true);
    m_networkLoader->setGeometry(0, 0, 32, 32);
    m_networkLoadingView->hide();
    updateSourceButtons();
    return view;
}

void TemplatesViewController::viewDidAppear()
{
    Screen::viewDidAppear();
    if (m_addButt)
        m_addButt->setVisible(!isInCampaign());
    layoutItems();
    // The saved templates are read again at each visit; the online list is kept.
    if (m_model.mode() == TemplateGalleryModel::UserTemplates || !m_loadedOnce) {
        m_loadedOnce = true;
        m_model.load();
    }
    fillVisibleThumbnails();
}

void TemplatesViewController::didResize()
{
    layoutItems();
    fillVisibleThumbnails();
}

void TemplatesViewController::changedSource(int mode)
{
    m_model.setMode(mode);
    updateSourceButtons();
    m_model.load();
}

void TemplatesViewController::updateSourceButtons()
{
    if (!m_userTemplatesButt)
        return;
    const bool loading = m_model.isLoadingCatalogue();
    m_userTemplatesButt->setChecked(m_model.mode() == TemplateGalleryModel::UserTemplates);
    m_networkButt->setChecked(m_model.mode() == TemplateGalleryModel::OnlineTemplates);
    m_userTemplatesButt->setEnabled(!loading && !m_loadingTemplate);
    m_networkButt->setEnabled(!loading && !m_loadingTemplate);
    // In a campaign whose account has no saved template, the online ones only.
    m_userTemplatesButt->setVisible(m_model.offersUserTemplates());
}

void TemplatesViewController::rebuildItems()
{
    if (!m_collectionView)
        return;
    qDeleteAll(m_items);
    m_items.clear();
    const auto shown = m_model.shownTemplates();
    const bool saved = m_model.mode() == TemplateGalleryModel::UserTemplates;
    const bool inCampaign = isInCampaign();
    for (int i = 0; i < shown.size(); ++i) {
        auto* item = new TemplateItem(i, shown.at(i)->name, saved, inCampaign, m_collectionView);
        if (inCampaign) {
            connect(item, &TemplateItem::selectAsked, this, &TemplatesViewController::askCharging);
        } else {
            connect(item, &TemplateItem::selectAsked, this, &TemplatesViewController::askEdition);
        }
        connect(item, &TemplateItem::previewAsked, this, &TemplatesViewController::askPreview);
        connect(item, &TemplateItem::campaignAsked, this, &TemplatesViewController::askCampaignFrom);
        connect(item, &TemplateItem::renameAsked, this, &TemplatesViewController::askRename);
        connect(item, &TemplateItem::deleteAsked, this, &TemplatesViewController::askDeletion);
        item->show();
        m_items.append(item);
    }
    const bool empty = saved && shown.isEmpty();
    m_emptyView->setVisible(empty);
    m_scrollCollectionView->setVisible(!empty);
    m_scrollCollectionView->verticalScrollBar()->setValue(0);
    updateSourceButtons();
    layoutItems();
    fillVisibleThumbnails();
}

void TemplatesViewController::layoutItems()
{
    QWidget* view = isViewLoaded() ? this->view() : nullptr;
    if (!view)
        return;
    m_userTemplatesButt->adjustSize();
    m_networkButt->adjustSize();
    m_userTemplatesButt->move(kMargin, 22);
    m_networkButt->move(m_userTemplatesButt->geometry().right() + 1, 22);
    m_addButt->adjustSize();
    m_addButt->move(
        std::max(m_networkButt->geometry().right() + kSpacing, view->width() - kMargin - m_addButt->width()), 20);
    const QRect content(kMargin, kHeaderHeight, std::max(0, view->width() - kMargin),
                        std::max(0, view->height() - kHeaderHeight));
    m_scrollCollectionView->setGeometry(content);
    m_emptyView->setGeometry(content.adjusted(0, 0, -kMargin, 0));
    m_emptyLabel->setGeometry(0, 60, m_emptyView->width(), 30);
    m_emptyButton->adjustSize();
    m_emptyButton->move((m_emptyView->width() - m_emptyButton->width()) / 2, 110);
    m_networkLoadingView->setGeometry(content.center().x() - 16, content.top() + 80, 32, 32);
    const int usable = std::max(TemplateItem::kWidth, m_scrollCollectionView->width() - kMargin);
    const int columns = std::max(1, (usable + kSpacing) / (TemplateItem::kWidth + kSpacing));
    for (int i = 0; i < m_items.size(); ++i)
        m_items[i]->move((i % columns) * (TemplateItem::kWidth + kSpacing),
                         (i / columns) * (TemplateItem::kHeight + kSpacing));
    const int rows = (int(m_items.size()) + columns - 1) / columns;
    m_collectionView->resize(usable, std::max(0, rows * (TemplateItem::kHeight + kSpacing)));
}

void TemplatesViewController::fillVisibleThumbnails()
{
    if (!m_scrollCollectionView || !m_scrollCollectionView->isVisible() || m_items.isEmpty())
        return;
    const int offset = m_scrollCollectionView->verticalScrollBar()->value();
    const QRect visible(0, offset, m_scrollCollectionView->viewport()->width(),
                        m_scrollCollectionView->viewport()->height());
    QList<int> indexes;
    for (TemplateItem* item : std::as_const(m_items)) {
        if (item->geometry().intersects(visible))
            indexes.append(item->index());
    }
    m_model.fillThumbnails(indexes);
}

std::shared_ptr<Template> TemplatesViewController::shownTemplate(int index) const
{
    const auto shown = m_model.shownTemplates();
    return index >= 0 && index < shown.size() ? shown.at(index) : nullptr;
}

void TemplatesViewController::askPreview(int index)
{
    const std::shared_ptr<Template> entry = shownTemplate(index);
    if (!entry)
        return;
    // The preview holds the gallery while it shows: its choices are the gallery's.
    const std::shared_ptr<TemplatesViewController> self = shared_from_this();
    if (!isInCampaign()) {
        Navigator* target = shownOn();
        if (!target)
            return;
        auto preview = std::make_shared<TemplatePreviewViewController>(*target, m_model.shownTemplates(), entry);
        // The editor takes the preview's place.
        preview->setSelectAction([self, target](const std::shared_ptr<Template>& chosen) {
            target->pop();
            self->editTemplate(chosen);
        });
        target->push(preview, true);
        return;
    }
    auto* frame = qobject_cast<CampaignsViewController*>(campaignsViewController());
    if (!frame)
        return;
    auto preview = std::make_shared<TemplatePreviewViewController>(store(), campaign(), frame, isSendA(),
                                                                   m_model.shownTemplates(), entry);
    preview->setSelectAction([self](const std::shared_ptr<Template>& chosen) { self->chargeTemplate(chosen); });
    const QPointer<CampaignsViewController> shownBy(frame);
    preview->setBackAction([self, shownBy] {
        if (shownBy)
            shownBy->show(self);
    });
    frame->show(preview);
}

void TemplatesViewController::askEdition(int index)
{
    editTemplate(shownTemplate(index));
}

void TemplatesViewController::editTemplate(const std::shared_ptr<Template>& entry)
{
    Navigator* target = shownOn();
    if (!entry || !target || isInCampaign() || m_loadingTemplate)
        return;
    if (entry->templateKind == Template::Saved)
        return openForEdition(*target, entry);
    const QPointer<TemplatesViewController> self(this);
    m_download =
        TemplateDownloadFlow::start(*target, entry, true, [self, target](const std::shared_ptr<Template>& downloaded) {
            if (self)
                self->openForEdition(*target, downloaded);
        });
}

void TemplatesViewController::openForEdition(Navigator& target, const std::shared_ptr<Template>& entry)
{
    // The template's copy is made off the GUI thread: the gallery shows it is busy and
    // takes no other choice until the builder comes or the failure is told.
    if (m_loadingTemplate)
        return;
    setLoadingTemplate(true);
    const QPointer<TemplatesViewController> self(this);
    ModelingScreens::openTemplate(target, m_context, entry, this, [self](bool) {
        if (self)
            self->setLoadingTemplate(false);
    });
}

void TemplatesViewController::goNewModel()
{
    // A new template belongs to the templates section, not to a campaign's message; none
    // while a template opens.
    if (isInCampaign() || m_loadingTemplate)
        return;
    Navigator* target = shownOn();
    if (!target)
        return;
    if (std::shared_ptr<Screen> gallery = ModelingScreens::newModelScreen(*target, m_context))
        target->push(std::move(gallery), true);
}

void TemplatesViewController::askCampaignFrom(int index)
{
    const std::shared_ptr<Template> entry = shownTemplate(index);
    Navigator* target = shownOn();
    if (!entry || !target || isInCampaign())
        return;
    if (entry->templateKind == Template::Saved) {
        TemplateCampaignMaker::make(*target, m_context, entry);
        return;
    }
    const std::shared_ptr<const AccountContext> context = m_context;
    m_download = TemplateDownloadFlow::start(*target, entry, false,
                                             [target, context](const std::shared_ptr<Template>& downloaded) {
                                                 TemplateCampaignMaker::make(*target, context, downloaded);
                                             });
}

void TemplatesViewController::askRename(int index)
{
    const std::shared_ptr<Template> entry = shownTemplate(index);
    if (!entry || entry->templateKind != Template::Saved || !shownOn())
        return;
    m_renamed = entry;
    auto popin = PopinContentController::create<EditNamePopinController>(
        Strings::text(QStringLiteral("UcUserTemplateRename_Title")),
        Strings::text(QStringLiteral("UcTemplateRename_LblNameNewFiltering")),
        Strings::text(QStringLiteral("UcTemplateRename_BtnOk")),
        Strings::text(QStringLiteral("UcTemplateRename_BtnCancel")), entry->name, 0,
        EditNamePopinController::Delegate(shared_from_this()), true);
    popin->setForbiddenNames(m_model.otherTemplateNames(*entry));
    shownOn()->showPopin(popin);
}

void TemplatesViewController::choseYes(EditNamePopinController* popin)
{
    const std::shared_ptr<Template> entry = std::exchange(m_renamed, nullptr);
    if (!popin || !entry)
        return;
    QString refused;
    if (!m_model.rename(*entry, popin->value(), &refused) && shownOn())
        showTemplateErrorPopin(*shownOn(), QStringLiteral("UcUserTemplateRename_Title"), refused,
                               QStringLiteral("UcGeneral_OK"));
}

void TemplatesViewController::askDeletion(int index)
{
    const std::shared_ptr<Template> entry = shownTemplate(index);
    if (!entry || entry->templateKind != Template::Saved || !entry->metadata || !shownOn())
        return;
    m_deleted = entry;
    shownOn()->showPopin(PopinContentController::create<ChoicePopinController>(
        Strings::text(QStringLiteral("UcCampModelsHtml_RemoveTemplateTitle")),
        Strings::text(QStringLiteral("UcCampModelsHtml_RemoveTemplateMessage")).arg(entry->metadata->DisplayName()),
        Strings::text(QStringLiteral("Yes")), Strings::text(QStringLiteral("No")), 0,
        ChoicePopinController::Delegate(shared_from_this()), QVariant(), false));
}

void TemplatesViewController::choseYes(ChoicePopinController*)
{
    const std::shared_ptr<Template> entry = std::exchange(m_deleted, nullptr);
    if (entry)
        m_model.remove(*entry);
}

void TemplatesViewController::askCharging(int index)
{
    chargeTemplate(shownTemplate(index));
}

void TemplatesViewController::chargeTemplate(const std::shared_ptr<Template>& entry)
{
    const std::shared_ptr<CampaignManager> campaign = this->campaign();
    if (!entry || !campaign || !isInCampaign() || m_loadingTemplate)
        return;
    const std::shared_ptr<CampaignSendEntity>& send = isSendA() ? campaign->sendA() : campaign->sendB();
    const QVariant state = campaign->metadata() ? campaign->metadata()->value(QStringLiteral("State")) : QVariant();
    // Only a campaign being prepared takes a new message.
    if (!send || state.isNull() || state.toLongLong() != 0)
        return;
    if (!campaign->htmlExists(*send)) {
        selectTemplate(entry);
        return;
    }
    const auto answer = [this, entry](bool agreed) {
        return [self = QPointer<TemplatesViewController>(this), entry, agreed](ChoicePopinController* popin) {
            popin->close();
            if (agreed && self)
                self->selectTemplate(entry);
        };
    };
    showPopin(PopinContentController::create<ChoicePopinController>(
        Strings::text(QStringLiteral("VmCampMsg_CrushActuelHtmlMessage_Titre")),
        Strings::text(QStringLiteral("VmCampMsg_CrushActuelHtmlMessage_Message")),
        Strings::text(QStringLiteral("UcCampYesNoCancelPopin_Yes")),
        Strings::text(QStringLiteral("UcCampYesNoCancelPopin_No")), 0, ChoicePopinController::Delegate(), QVariant(),
        false, answer(true), answer(false), ChoicePopinController::Block()));
}

void TemplatesViewController::selectTemplate(const std::shared_ptr<Template>& entry)
{
    if (!entry)
        return;
    if (entry->templateKind == Template::Saved) {
        loadIntoSend(entry);
        return;
    }
    Navigator* target = shownOn();
    if (!target) {
        QV_LOG_ERROR("The template cannot be downloaded without a window to show it in");
        return;
    }
    const QPointer<TemplatesViewController> self(this);
    m_download = TemplateDownloadFlow::start(*target, entry, true, [self](const std::shared_ptr<Template>& downloaded) {
        if (self)
            self->loadIntoSend(downloaded);
        else
            FilePath::removeFolderTree(downloaded->workFolder());
    });
}

void TemplatesViewController::loadIntoSend(const std::shared_ptr<Template>& entry)
{
    const std::shared_ptr<CampaignManager> campaign = this->campaign();
    if (!campaign || m_loadingTemplate)
        return;
    setLoadingTemplate(true);
    const bool sendA = isSendA();
    const QPointer<TemplatesViewController> self(this);
    TemplateSendLoader::load(campaign, sendA, entry, [self, sendA](bool loaded) {
        if (!self)
            return;
        self->setLoadingTemplate(false);
        if (!loaded) {
            self->showPopin(PopinContentController::create<ChoicePopinController>(
                Strings::text(QStringLiteral("UcCampModelsHtml_MessageFailed_Title")),
                Strings::text(QStringLiteral("UcCampModelsHtml_MessageFailed_Text")),
                Strings::text(QStringLiteral("UcGeneral_OK")), QString(), 1, ChoicePopinController::Delegate(),
                QVariant(), false));
            emit self->templateLoaded(false);
            return;
        }
        // Told first: going to the HTML page drops this page.
        emit self->templateLoaded(true);
        if (auto* frame = qobject_cast<CampaignsViewController*>(self->campaignsViewController()))
            frame->goTo(sendA ? ShownPages::MESSAGEAHTML : ShownPages::MESSAGEBHTML);
    });
}

void TemplatesViewController::setLoadingTemplate(bool loading)
{
    m_loadingTemplate = loading;
    if (!m_networkLoadingView)
        return;
    const bool busy = loading || m_model.isLoadingCatalogue();
    m_networkLoadingView->setVisible(busy);
    if (busy) {
        m_networkLoadingView->raise();
        m_networkLoader->startAnimation();
    } else {
        m_networkLoader->stopAnimation();
    }
    m_scrollCollectionView->setEnabled(!loading);
    if (m_addButt)
        m_addButt->setEnabled(!loading);
    updateSourceButtons();
}
