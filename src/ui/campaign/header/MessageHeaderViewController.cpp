#include "MessageHeaderViewController.h"
#include "ui/campaign/DomainChoiceRequest.h"
#include "ui/screen/Navigator.h"

#include "MessageHeaderAdvancedFieldsViewController.h"
#include "MessageHeaderFields.h"
#include "MessageHeaderObjectViewController.h"
#include "MessageHeaderPreviewViewController.h"
#include "MessageHeaderRecipientsFieldsViewController.h"
#include "MessageHeaderReplyFieldsViewController.h"
#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignSendEntities.h"
#include "core/Log.h"
#include "core/StringEmailAddress.h"
#include "core/Strings.h"
#include "graphics/ImageColor.h"
#include "html/TagBuilder.h"
#include "ui/kit/Button.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/KitImages.h"
#include "ui/kit/StyledLabel.h"
#include "ui/shell/toolbar/Toolbar.h"
#include "ui/viewutils/ScrollViewScrolling.h"
#include "ui/viewutils/ViewDisableSubviews.h"
#include "ui/widgets/MergeTagText.h"
#include "ui/widgets/QVTokenFieldView.h"
#include "ui/widgets/ScrollButtonItem.h"

#include <QElapsedTimer>
#include <QEvent>

using namespace MessageHeaderFields;

namespace {

constexpr int ToolbarHeight = 44;

QString seconds(const QElapsedTimer& timer)
{
    return QString::number(double(timer.nsecsElapsed()) / 1e9, 'f', 6);
}

} // namespace

MessageHeaderViewController::MessageHeaderViewController(const std::shared_ptr<StoreManager>& store,
                                                         const std::shared_ptr<CampaignManager>& campaign,
                                                         Screen* campaignsViewController, bool isSendA)
    : SplittedCampaignRightViewController(store, campaign, campaignsViewController, isSendA)
{
    initView();
}

MessageHeaderViewController::~MessageHeaderViewController() = default;

Button* MessageHeaderViewController::showPreviewButton() const
{
    return m_showPreviewButton;
}

Button* MessageHeaderViewController::domainsButton() const
{
    return m_domainsButton;
}

Toolbar* MessageHeaderViewController::toolbar() const
{
    return m_toolbar;
}

QVTokenFieldView* MessageHeaderViewController::tokenViewSymbolFocus() const
{
    return m_tokenViewSymbolFocus;
}

void MessageHeaderViewController::initView()
{
    QElapsedTimer timer;
    timer.start();
    QV_LOG_DEBUG("MessageHeaderViewController - initView");
    const auto store = this->store();
    const auto campaign = this->campaign();
    Screen* screen = campaignsViewController();
    m_objectFieldsViewController =
        std::make_unique<MessageHeaderObjectViewController>(store, campaign, screen, isSendA());
    m_recipientFieldsViewController =
        std::make_unique<MessageHeaderRecipientsFieldsViewController>(store, campaign, screen, isSendA());
    m_replyFieldsViewContoller =
        std::make_unique<MessageHeaderReplyFieldsViewController>(store, campaign, screen, isSendA());
    m_advancedFieldsViewController =
        std::make_unique<MessageHeaderAdvancedFieldsViewController>(store, campaign, screen, isSendA());
    m_previewFieldsViewController =
        std::make_unique<MessageHeaderPreviewViewController>(store, campaign, screen, isSendA());
    m_objectFieldsViewController->setApercuViewController(m_previewFieldsViewController.get());
    m_recipientFieldsViewController->setApercuViewController(m_previewFieldsViewController.get());
    m_tokenList.clear();
    QV_LOG_DEBUG("MessageHeaderViewController - initView in %1s", seconds(timer));
}

QList<MessageHeaderFieldPanel*> MessageHeaderViewController::fieldPanels() const
{
    return {m_objectFieldsViewController.get(), m_recipientFieldsViewController.get(), m_replyFieldsViewContoller.get(),
            m_advancedFieldsViewController.get()};
}

QWidget* MessageHeaderViewController::loadView()
{
    auto* view = new QWidget;
    view->resize(1020, 700);
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, Qt::white);
    view->setPalette(palette);

    m_toolbar = new Toolbar(view);
    m_toolbar->setGeometry(0, 0, view->width(), ToolbarHeight);
    m_personalizationButtonScroll = new ScrollButton(m_toolbar);
    m_personalizationButtonScroll->setAttributedTitle(
        FontManager::styledText(Strings::text(QStringLiteral("UcCampHeader_Personalization")), 230));
    m_symbolsButtonScrollView = new ToolbarItemView(m_toolbar);
    m_symbolsButtonScrollView->resize(150, 28);
    m_advancedFieldsButtonScroll = new ScrollButton(m_toolbar);
    m_domainsButton = new Button(m_toolbar);
    m_showPreviewButton = new Button(m_toolbar);
    for (QWidget* control :
         {static_cast<QWidget*>(m_personalizationButtonScroll.data()),
          static_cast<QWidget*>(m_symbolsButtonScrollView.data()),
          static_cast<QWidget*>(m_advancedFieldsButtonScroll.data()), static_cast<QWidget*>(m_domainsButton.data()),
          static_cast<QWidget*>(m_showPreviewButton.data())}) {
        // The field being edited keeps the keyboard focus while a control is used.
        control->setFocusPolicy(Qt::NoFocus);
        control->resize(control->width(), 28);
        control->move(control->x(), (ToolbarHeight - 28) / 2);
    }

    m_scrollView = new ScrollView(view);
    m_scrollView->setGeometry(0, ToolbarHeight, view->width(), view->height() - ToolbarHeight);
    m_scrollView->setFrameShape(QFrame::NoFrame);
    m_contentScrollView = new QWidget;
    m_contentScrollView->resize(view->width(), 600);
    m_scrollView->setWidget(m_contentScrollView);
    m_scrollView->setWidgetResizable(false);
    setUpAfterLoad();
    view->installEventFilter(this);
    return view;
}

bool MessageHeaderViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && isViewLoaded() && watched == view())
        layoutPage();
    return SplittedCampaignRightViewController::eventFilter(watched, event);
}

void MessageHeaderViewController::setUpAfterLoad()
{
    QElapsedTimer timer;
    timer.start();
    QV_LOG_DEBUG("MessageHeaderViewController - setUpAfterLoad");
    m_sendSettingObject = MessageHeaderFields::sendSettings(campaign().get(), isSendA());
    configTokenList();
    m_scrollView->setDelegate(this);
    for (MessageHeaderFieldPanel* panel : fieldPanels())
        panel->setDelegate2(this);
    m_previewFieldsViewController->setDelegate2(this);
    for (Screen* panel : {static_cast<Screen*>(m_objectFieldsViewController.get()),
                          static_cast<Screen*>(m_recipientFieldsViewController.get()),
                          static_cast<Screen*>(m_replyFieldsViewContoller.get()),
                          static_cast<Screen*>(m_advancedFieldsViewController.get()),
                          static_cast<Screen*>(m_previewFieldsViewController.get())}) {
        QWidget* panelView = panel->view();
        panelView->setParent(m_contentScrollView);
        panelView->show();
    }
    applyAdvancedSections();

    configAdvancedFieldsScrollButton();
    configShowPreviewButton();
    m_personalizationButtonScroll->setDelegate(this);
    m_personalizationButtonScroll->setAutoresizing(true);
    configSymbolsButton();
    configDomainsButton();
    m_toolbar->fillControlsWithExistingViews();
    m_toolbar->relayout();
    QV_LOG_DEBUG("MessageHeaderViewController - setUpAfterLoad in %1s", seconds(timer));
}

void MessageHeaderViewController::applyAdvancedSections()
{
    const qint64 used = m_sendSettingObject ? m_sendSettingObject->AdvancedFieldsUsed() : 0;
    m_advancedFieldsViewController->showCopieCarbone(!(used & AdvancedCC));
    m_advancedFieldsViewController->showSociete(!(used & AdvancedCompany));
    m_advancedFieldsViewController->showPriority(!(used & AdvancedPriority));
}

void MessageHeaderViewController::configAdvancedFieldsScrollButton()
{
    m_advancedFieldsButtonScroll->setDelegate(this);
    m_advancedFieldsButtonScroll->setAllowMultiSelection(true);
    m_advancedFieldsButtonScroll->setAllowCheck(true);
    m_advancedFieldsButtonScroll->setAttributedTitle(
        FontManager::styledText(Strings::text(QStringLiteral("UcCampHeader_AdvancedFields")), 230));
    KeyedValues<AttributedString> titles;
    titles.insert(0, FontManager::styledText(Strings::text(QStringLiteral("UcCampHeader_CC")), 243));
    titles.insert(1, FontManager::styledText(Strings::text(QStringLiteral("UcCampHeader_Company")), 243));
    titles.insert(2, FontManager::styledText(Strings::text(QStringLiteral("UcCampHeader_PriorityField")), 243));
    m_advancedFieldsButtonScroll->setMenuTitles(titles, QVariantList{0, 1, 2});
    QVariantList shown;
    if (!m_advancedFieldsViewController->ccViewHidden())
        shown << 0;
    if (!m_advancedFieldsViewController->companyViewHidden())
        shown << 1;
    if (!m_advancedFieldsViewController->priorityViewHidden())
        shown << 2;
    m_advancedFieldsButtonScroll->selectItemWithKeys(shown);
}

void MessageHeaderViewController::configShowPreviewButton()
{
    m_showPreviewButton->setAttributedTitle(
        FontManager::styledText(Strings::text(QStringLiteral("UcCampHeader_HidePreview")), 2301));
    m_showPreviewButton->setBordered(false);
    m_showPreviewButton->resize(int(m_showPreviewButton->attributedTitle().size().width()) + 16, 28);
    connect(m_showPreviewButton, &QAbstractButton::clicked, this, [this] { actionShowPreview(); });
}

void MessageHeaderViewController::configSymbolsButton()
{
    m_symbolsButtonViewController =
        std::make_unique<MessageHeaderSymbolsButtonViewController>(m_symbolsButtonScrollView->geometry());
    m_symbolsButtonViewController->setDelegate(this);
    m_symbolsButtonScrollView->setChild(m_symbolsButtonViewController->buttonMenuView());
    m_symbolsButtonViewController->setCloseWhenResizing(false);
    m_symbolsButtonViewController->setTitle(Strings::text(QStringLiteral("UcCampHeader_SpecialCharacters")), 230);
    m_symbolsButtonViewController->setImageAtLeft(QStringLiteral("star"));
    m_symbolsButtonViewController->setAutoresizingButton();
}

void MessageHeaderViewController::configDomainsButton()
{
    m_domainsButton->setAttributedTitle(
        FontManager::styledText(Strings::text(QStringLiteral("UcCampHeader_DomainSettings")), 230));
    m_domainsButton->setImage(ImageColor::colorizedToDarkGrey(KitImages::imageNamed(QStringLiteral("compass"))));
    m_domainsButton->setBordered(false);
    // 16 points narrower than the title and image would ask for.
    m_domainsButton->resize(int(m_domainsButton->attributedTitle().size().width()) + 40 - 16, 28);
    connect(m_domainsButton, &QAbstractButton::clicked, this, [this] { settingsButtonClicked(); });
}

void MessageHeaderViewController::configTokenList()
{
    m_tokenList = MergeTagText::tokenListForMail(recipientFieldCaptions(campaign().get()));
}

void MessageHeaderViewController::updatePersonalizationFieldsWithSystemTag(bool systemTags)
{
    QList<ScrollButtonItem> items;
    const auto itemFor = [](const QString& text) {
        ScrollButtonItem item;
        if (const TaggablePtr tag = TagBuilder::buildFromSimpleString(text)) {
            item.setKey(tag->pTagString());
            item.setAttributedTitle(FontManager::styledText(tag->caption().value_or(QString()), 240));
        } else {
            item.setKey(QVariant());
        }
        return item;
    };
    if (systemTags) {
        const QStringList system = MergeTagText::systemTokenList();
        for (const QString& text : system)
            items << itemFor(text);
        if (!items.isEmpty())
            items.last().setNeedSeparator(true);
    }
    for (const QString& text : std::as_const(m_tokenList))
        items << itemFor(text);
    m_personalizationButtonScroll->setScrollButtonItems(items);
}

void MessageHeaderViewController::enableSymbolsButton(bool enabled)
{
    m_symbolsButtonViewController->setEnable(enabled);
}

bool MessageHeaderViewController::advancedFieldIsEnabled() const
{
    return !m_advancedFieldsViewController->isHidden();
}

void MessageHeaderViewController::viewWillAppear()
{
    SplittedCampaignRightViewController::viewWillAppear();
    view();
    // The sending-domain button opens a choice that may not exist yet: no dead button.
    Navigator* navigator = pageNavigator();
    if (m_domainsButton && !(navigator && navigator->canOpen(Navigator::Destination::DomainChoice))) {
        delete m_domainsButton.data();
        m_toolbar->relayout();
    }
    configTokenList();
    for (MessageHeaderFieldPanel* panel : fieldPanels())
        panel->setTokenList(m_tokenList);
}

void MessageHeaderViewController::viewDidAppear()
{
    QElapsedTimer timer;
    timer.start();
    QV_LOG_DEBUG("MessageHeaderViewController - VIEW DID APPEAR");
    view();
    m_lastFocusedField = nullptr;
    m_sendSettingObject = MessageHeaderFields::sendSettings(campaign().get(), isSendA());
    for (MessageHeaderFieldPanel* panel : fieldPanels())
        panel->setSendSettingObject(m_sendSettingObject);
    m_objectFieldsViewController->setFocusAtEndOfTextField();
    configTokenList();
    updatePersonalizationFieldsWithSystemTag(true);
    m_toolbar->relayout();
    layoutPage();
    ScrollViewScrolling::scrollToTop(m_scrollView);
    if (QVTokenFieldView* first = m_objectFieldsViewController->tokenFieldViewA())
        view()->setFocusProxy(first->controller()->tokenField());
    QV_LOG_DEBUG("MessageHeaderViewController - END VIEW DID APPEAR in %1s", seconds(timer));

    // The panels appear after the page, in the order of their views.
    m_previewFieldsViewController->setSendSettingObject(m_sendSettingObject);
    m_objectFieldsViewController->viewDidAppear();
    m_recipientFieldsViewController->viewDidAppear();
    m_replyFieldsViewContoller->viewDidAppear();
    m_advancedFieldsViewController->viewDidAppear();
    m_previewFieldsViewController->viewDidAppear();
    layoutPage();

    if (!isDraft(campaign().get())) {
        // A campaign being sent, sent or decided shows its header read-only.
        ViewDisableSubviews::disableSubviews(view(), true);
        m_toolbar->setEnabled(false);
    }
}

void MessageHeaderViewController::viewWillDisappear()
{
    SplittedCampaignRightViewController::viewWillDisappear();
    if (!isViewLoaded())
        return;
    // The panels store their own fields (a draft only).
    m_symbolsButtonViewController->closeMenu();
    m_objectFieldsViewController->viewWillDisappear();
    m_recipientFieldsViewController->viewWillDisappear();
    m_replyFieldsViewContoller->viewWillDisappear();
    m_advancedFieldsViewController->viewWillDisappear();
}

QString MessageHeaderViewController::sectionTitle() const
{
    return Strings::text(QStringLiteral("UcCampHeader_Header"));
}

void MessageHeaderViewController::didResize()
{
    if (!isViewLoaded())
        return;
    m_toolbar->relayout();
    m_symbolsButtonViewController->closeMenu();
    layoutPage();
}

void MessageHeaderViewController::viewResizing(QWidget*)
{
    if (isViewLoaded() && m_contentScrollView)
        layoutPage();
}

void MessageHeaderViewController::updateIsValid()
{
    bool valid = true;
    for (MessageHeaderFieldPanel* panel : fieldPanels())
        valid = valid && panel->isValidViewController();
    if (valid == m_isValidViewController)
        return;
    m_isValidViewController = valid;
    setIsValid(valid);
}

void MessageHeaderViewController::rememberFocusedField()
{
    if (QVTokenFieldView* field = focusedField(fieldPanels()))
        m_lastFocusedField = field;
}

void MessageHeaderViewController::fieldFocused(bool focus, bool symbols, bool systemTags)
{
    if (!focus)
        return;
    rememberFocusedField();
    enableSymbolsButton(symbols);
    updatePersonalizationFieldsWithSystemTag(systemTags);
}

// Symbols go into subjects and names; system tags into subjects only.
void MessageHeaderViewController::objectViewHasFocus(bool focus)
{
    fieldFocused(focus, true, true);
}

void MessageHeaderViewController::nameFieldWithSymbolsHasFocused(bool focus)
{
    fieldFocused(focus, true, false);
}

void MessageHeaderViewController::fieldWithSymbolsHasFocused(bool focus)
{
    fieldFocused(focus, false, false);
}

QVTokenFieldView* MessageHeaderViewController::focusedField(const QList<MessageHeaderFieldPanel*>& order) const
{
    for (MessageHeaderFieldPanel* panel : order) {
        if (!panel)
            continue;
        if (QVTokenFieldView* field = panel->getTokenFieldViewWithFocus())
            return field;
    }
    return nullptr;
}

void MessageHeaderViewController::selectedItem(ScrollButton* button)
{
    if (button == m_personalizationButtonScroll) {
        QVTokenFieldView* field =
            focusedField({m_objectFieldsViewController.get(), m_advancedFieldsViewController.get(),
                          m_recipientFieldsViewController.get(), m_replyFieldsViewContoller.get()});
        if (!field)
            field = m_lastFocusedField;
        const QString key = button->selectedKey().toString();
        if (field && field->isEditable() && !key.isEmpty())
            field->addStringValue(key);
        return;
    }
    if (button != m_advancedFieldsButtonScroll)
        return;
    const QVariantList keys = button->selectedKeys();
    const bool cc = MenuKeys::containsKey(keys, 0);
    const bool company = MenuKeys::containsKey(keys, 1);
    const bool priority = MenuKeys::containsKey(keys, 2);
    if (m_sendSettingObject && isDraft(campaign().get())) {
        qint64 used = m_sendSettingObject->AdvancedFieldsUsed();
        used = cc ? (used | AdvancedCC) : (used & ~AdvancedCC);
        used = company ? (used | AdvancedCompany) : (used & ~AdvancedCompany);
        used = priority ? (used | AdvancedPriority) : (used & ~AdvancedPriority);
        m_sendSettingObject->setAdvancedFieldsUsed(used);
    }
    MessageHeaderAdvancedFieldsViewController* advanced = m_advancedFieldsViewController.get();
    advanced->setIsValidViewController(
        !cc || StringEmailAddress::isValidEmailAddress(advanced->adressCCTokenFieldView()->stringValue()));
    updateIsValid();
    if (advanced->ccViewHidden() == cc)
        advanced->showCopieCarbone(!cc);
    if (advanced->priorityViewHidden() == priority)
        advanced->showPriority(!priority);
    if (advanced->companyViewHidden() == company)
        advanced->showSociete(!company);
}

void MessageHeaderViewController::updateTokenViewFocus()
{
    m_tokenViewSymbolFocus = focusedField({m_objectFieldsViewController.get(), m_recipientFieldsViewController.get(),
                                           m_advancedFieldsViewController.get(), m_replyFieldsViewContoller.get()});
    if (!m_tokenViewSymbolFocus)
        m_tokenViewSymbolFocus = m_lastFocusedField;
    if (m_tokenViewSymbolFocus && m_tokenViewSymbolFocus->isEditable())
        m_tokenViewSymbolFocus->controller()->saveCursorPosition();
}

void MessageHeaderViewController::selectedSymbolItem(const QString& symbol)
{
    if (!m_tokenViewSymbolFocus || !m_tokenViewSymbolFocus->isEditable())
        return;
    m_tokenViewSymbolFocus->controller()->setFocusOnField();
    m_tokenViewSymbolFocus->addStringValue(symbol);
}

void MessageHeaderViewController::recipientsEmailDidChanged(const QString& text, bool byUser)
{
    m_replyFieldsViewContoller->setReplyAddressString(completedAddress(text, sendingDomain(campaign().get())), byUser);
}

void MessageHeaderViewController::recipientsAliasDidChanged(const QString& text, bool byUser)
{
    m_replyFieldsViewContoller->setReplyAliasString(text, byUser);
}

void MessageHeaderViewController::actionShowPreview()
{
    m_previewShown = !m_previewShown;
    m_showPreviewButton->setAttributedTitle(
        FontManager::styledText(Strings::text(m_previewShown ? QStringLiteral("UcCampHeader_HidePreview")
                                                             : QStringLiteral("UcCampHeader_ShowPreview")),
                                2301));
    m_previewFieldsViewController->actionShow();
}

void MessageHeaderViewController::settingsButtonClicked()
{
    Navigator* navigator = pageNavigator();
    if (!navigator || !navigator->canOpen(Navigator::Destination::DomainChoice))
        return;
    QPointer<MessageHeaderViewController> self(this);
    navigator->open(Navigator::Destination::DomainChoice,
                    DomainChoiceRequest{campaign(), [self] {
                                            if (!self)
                                                return;
                                            self->m_recipientFieldsViewController->updateDomains();
                                            self->layoutPage();
                                        }});
}
