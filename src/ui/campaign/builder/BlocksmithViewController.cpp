/*
 * Runs the builder screen for two uses, a campaign's message and a template being modelled, around
 * one web page that holds the document. Loading the view builds the widgets, then the page, its
 * operations and the panels, because each of these steps reads the ones before it. Events from the
 * page go to the model, whose state decides which panel shows, and the edits return to the page
 * over the bridge. The page answers asynchronously, so recording, saving and leaving are chains of
 * callbacks that check whether the screen or the page still exists before going on.
 */
#include "BlocksmithViewController.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "BuilderEditionPanel.h"
#include "BuilderMessageRecording.h"
#include "BuilderTemplateSaving.h"
#include "campaignmanager/CampaignManager.h"
#include "campaignmanager/CampaignSession.h"
#include "campaigns/CampaignContentEntities.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignSendEntities.h"
#include "campaigns/templates/ModelingData.h"
#include "campaigns/templates/Template.h"
#include "campaigns/templates/WizardSettings.h"
#include "core/Log.h"
#include "core/Strings.h"
#include "html/HTMLTarvonelParser.h"
#include "session/AccountContext.h"
#include "ui/campaign/CampaignWizardMenu.h"
#include "ui/campaign/CampaignsViewController.h"
#include "ui/campaign/links/NoUnsubscribeAlert.h"
#include "ui/campaign/storage/AttachmentPopinController.h"
#include "ui/campaign/storage/StoragePopinOpener.h"
#include "ui/kit/DrawnViews.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/OverflowRow.h"
#include "ui/kit/StyledLabel.h"
#include "ui/screen/Navigator.h"
#include "ui/screen/Notification.h"
#include "ui/screen/popins/ChoicePopinController.h"
#include "ui/screen/popins/PopinManager.h"
#include "ui/screen/popins/SaveTemplatePopinController.h"
#include "ui/screen/popins/ThreeChoicesPopinController.h"
#include "ui/web/BuilderDocumentOperations.h"
#include "ui/web/BuilderWebView.h"
#include "ui/web/WebBridge.h"

#include <QApplication>
#include <QEasingCurve>
#include <QJsonObject>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QTimer>

namespace {

constexpr int kEditionCount = 5;
// The phone frame around the mobile view: the view's place in it.
constexpr int kPhoneSide = 26;
// Height of each end of the full-size phone, so the whole phone is kMobileHeight + 216 high;
// layoutPhone shortens the ends when the room is lower.
constexpr int kPhoneTopBottom = 108;
// In a short room the phone's ends narrow to this, and its screen keeps at least this height.
constexpr int kPhoneTopBottomShortest = 56;
constexpr int kShortestScreen = 240;

// Indexed from 0 like m_panels, m_panelButtons and m_slotViews; the registry's slots for the same
// panels are these indexes plus one.
const char* const kPanelTitleKeys[BuilderScreenModel::kPanelCount] = {
    "UcCampHtml_PanelModules", "UcCampHtml_PanelGlobalSettings", "UcCampHtml_PanelColours"};

// The column of the panels: tells the screen when the mouse enters or leaves it (an
// edition panel may have moved the document's elements) and when its size changes.
class BlocksmithGeneralContainer : public QWidget
{
public:
    explicit BlocksmithGeneralContainer(QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("fullscreenablePanel"));
        // A child widget shows its parent's background unless it fills its own: without this the
        // dark Window colour set below would not be painted.
        setAutoFillBackground(true);
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, QColor(0x3A, 0x3A, 0x3A));
        setPalette(palette);
    }
    // Runs on entering and on leaving alike. Both functions are empty until the screen sets them,
    // hence the test before each call.
    std::function<void()> mouseCrossed;
    // The column has no Qt layout, so whoever sets this must place the children again from the new
    // size.
    std::function<void()> resized;

protected:
    void enterEvent(QEnterEvent*) override
    {
        if (mouseCrossed)
            mouseCrossed();
    }
    void leaveEvent(QEvent*) override
    {
        if (mouseCrossed)
            mouseCrossed();
    }
    void resizeEvent(QResizeEvent*) override
    {
        if (resized)
            resized();
    }
};

// The phone drawn around the mobile view.
class PhoneFrame : public QWidget
{
public:
    explicit PhoneFrame(QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("mobileBG"));
    }
    // The height of the phone's ends, above and below its screen.
    int ends = kPhoneTopBottom;

protected:
    // Draws the body, then a bar and a disc, each centred in its end of the phone. With ends at
    // 108 and a height of 756 the bar's middle is at y = 54 and the disc's at y = 702. At the
    // shortest ends, 56, the disc of radius 22 still keeps 6 pixels above and below it.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath body;
        // Drawn one pixel inside the widget, because half of the 2-pixel outline falls outside the
        // path and would be clipped at the edge.
        body.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 44, 44);
        painter.fillPath(body, QColor(0x2B, 0x2B, 0x2B));
        painter.setPen(QPen(QColor(0x55, 0x55, 0x55), 2));
        painter.drawPath(body);
        painter.setBrush(QColor(0x55, 0x55, 0x55));
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(QRectF(width() / 2.0 - 30, ends / 2.0 - 3, 60, 6), 3, 3);
        painter.drawEllipse(QPointF(width() / 2.0, height() - ends / 2.0), 22, 22);
    }
};

// The name becomes the object name and the key is looked up in Strings for the text. The checked
// style matters just for the desktop and mobile buttons, which makeToolbar makes checkable.
QPushButton* toolbarButton(const QString& name, const QString& key, QWidget* parent)
{
    auto* button = new QPushButton(Strings::text(key), parent);
    button->setObjectName(name);
    button->setCursor(Qt::PointingHandCursor);
    button->setFlat(true);
    button->setStyleSheet(QStringLiteral("QPushButton{color:#3A3A3A;padding:6px 12px;border:1px solid #C8C8C8;"
                                         "border-radius:3px;background:#FFFFFF;}"
                                         "QPushButton:checked{background:#3A3A3A;color:#FFFFFF;}"
                                         "QPushButton:disabled{color:#B0B0B0;}"));
    return button;
}

} // namespace

namespace {

// A yes/no question in a popin; the answer is given once the popin is closed.
void askYesNo(const QString& title, const QString& message, std::function<void(bool)> answer)
{
    // Makes the handler of one button from the answer it stands for. The question's callback is
    // copied into each handler, so whichever button is pressed has its own copy to call, and since
    // the popin closes first the answer is free to open another one.
    const auto reply = [answer = std::move(answer)](bool yes) {
        return [answer, yes](ChoicePopinController* popin) {
            popin->close();
            answer(yes);
        };
    };
    ChoicePopinController::displayWithTitle(title, message, Strings::text(QStringLiteral("UcCampYesNoCancelPopin_Yes")),
                                            Strings::text(QStringLiteral("UcCampYesNoCancelPopin_No")), QVariant(),
                                            reply(true), reply(false), {});
}

} // namespace

// For a campaign's message: the store, the campaign and the side of the send go to the base class.
// The modelling constructor passes none of them, which is why code shared by both uses tests
// campaign() for null.
BlocksmithViewController::BlocksmithViewController(const std::shared_ptr<StoreManager>& store,
                                                   const std::shared_ptr<CampaignManager>& campaign,
                                                   Screen* campaignsViewController, bool isSendA)
    : HTMLPartViewController(store, campaign, campaignsViewController, isSendA)
    , m_model(new BuilderScreenModel(this))
{
    init();
}

// For a template being modelled. The saving object is made here and not on first use, because
// title(), panelContext() and buildSettings() are const and read m_templateSaving without creating
// it. It must therefore exist before the view loads. The navigator is set first, since
// followSave() asks shownOn() for it.
BlocksmithViewController::BlocksmithViewController(Navigator& navigator, std::shared_ptr<const AccountContext> context,
                                                   std::unique_ptr<ModelingData> modeling, int htmlKind)
    : HTMLPartViewController(nullptr, nullptr, nullptr, true)
    , m_model(new BuilderScreenModel(this))
    , m_htmlKind(htmlKind)
    , m_isModeling(true)
    , m_navigator(&navigator)
    , m_context(std::move(context))
    , m_modeling(std::move(modeling))
{
    init();
    // The template saving keeps the working copy from now on.
    templateSaving();
}

// Shared by both constructors and run before any widget exists, so the handlers connected here
// look up the panels and the page when a signal arrives instead of capturing them now.
void BlocksmithViewController::init()
{
    QV_LOG_DEBUG("initWithNibName BlocksmithViewController %1", quintptr(this));
    m_resetConfirmation = [](std::function<void(bool)> answer) {
        askYesNo(Strings::text(QStringLiteral("UcCampHtml_StartingFromZero")),
                 Strings::text(QStringLiteral("UcCampHtml_StartingFromZeroMessage")), std::move(answer));
    };
    // Two callbacks instead of a yes or no: exitForItem leaves the page from the first, and stays
    // on it to put the footer back from the second.
    m_unsubscribeQuestion = [](std::function<void()> confirm, std::function<void()> cancel) {
        PopinManager::instance().display(
            PopinContentController::create<NoUnsubscribeAlert>(std::move(confirm), std::move(cancel)));
    };
    m_overwriteConfirmation = [](const QString& name, std::function<void(bool)> answer) {
        askYesNo(Strings::text(QStringLiteral("VmCampHtml_WarningSaveTemplate")),
                 Strings::text(QStringLiteral("VmCampHtml_WarningSaveTemplateMessage")).arg(name), std::move(answer));
    };
    m_leaveQuestion = [](std::function<void(LeaveChoice)> answer) {
        const auto reply = [answer](LeaveChoice choice) {
            return [answer, choice](ThreeChoicesPopinController* popin) {
                popin->close();
                answer(choice);
            };
        };
        ThreeChoicesPopinController::displayWithTitle(
            Strings::text(QStringLiteral("UcTemplatesBlocksmith_CheckSaveModelTitle")),
            Strings::text(QStringLiteral("UcTemplatesBlocksmith_CheckSaveModelMessage")),
            Strings::text(QStringLiteral("UcTemplatesBlocksmith_CheckSaveModelSaveButton")),
            Strings::text(QStringLiteral("UcTemplatesBlocksmith_CheckSaveModelNotSaveButton")),
            Strings::text(QStringLiteral("UcTemplatesBlocksmith_CheckSaveModelCancelButton")), QVariant(),
            reply(LeaveChoice::Save), reply(LeaveChoice::DoNotSave), reply(LeaveChoice::Stay));
    };
    m_nameQuestion = [](const QStringList& forbidden, std::function<void(const QString&)> save,
                        std::function<void()> cancel) {
        SaveTemplatePopinController::displayWithForbiddenNames(
            forbidden, true, [save](SaveTemplatePopinController* popin) { save(popin->value()); },
            [cancel](SaveTemplatePopinController*) {
                // saveMenuChosen passes no cancel callback, as giving up a name there needs no
                // follow-up; the leaving flows pass one that keeps the screen.
                if (cancel)
                    cancel();
            });
    };
    connect(m_model, &BuilderScreenModel::stateChanged, this, [this] { updatePanels(); });
    // The panel is made on its first edition by panelForState. The second argument is true for the
    // two states reached from inside the content, ButtonInContent and ImageInContent, and false
    // for the others.
    connect(m_model, &BuilderScreenModel::editElement, this, [this](int state, const QString& id, bool theme) {
        if (BuilderEditionPanel* panel = panelForState(state))
            panel->editElement(
                id, state == BuilderScreenModel::ButtonInContent || state == BuilderScreenModel::ImageInContent, theme);
    });
    // Looks the panel up at each call: it does not exist yet when this runs, and a pointer taken
    // now would stay null. Edition values count from 1 while the array counts from 0, hence the
    // subtraction.
    const auto content = [this] { return m_editionPanels[int(BuilderPanelRegistry::Edition::Content) - 1]; };
    connect(m_model, &BuilderScreenModel::startContentLoop, this, [content] {
        if (content())
            content()->startLoop();
    });
    connect(m_model, &BuilderScreenModel::stopContentLoop, this, [content] {
        if (content())
            content()->stopLoop();
    });
    connect(m_model, &BuilderScreenModel::closeContentPanel, this, [content] {
        if (content())
            content()->closePanel();
    });
    connect(m_model, &BuilderScreenModel::hoversNeedRebuild, this, [this] { refreshHovers(); });
}

// The QPointer guards in the callbacks still hold during this body, as Qt clears them later, in
// the base class's destructor. The exchange empties m_webView before the delete begins, so an
// answer that arrives meanwhile and tests m_webView finds none.
BlocksmithViewController::~BlocksmithViewController()
{
    QV_LOG_DEBUG("Dealloc BlocksmithViewController %1", quintptr(this));
    // The page answers the calls still under way as it goes: it goes first, while every
    // control those answers reach is still here, and the answers find no page.
    if (m_webViewAlive)
        delete std::exchange(m_webView, nullptr);
}

// The navigator given for modelling comes first, then the page's own. It can be null, so callers
// that use it test it.
Navigator* BlocksmithViewController::shownOn() const
{
    return m_navigator ? m_navigator : pageNavigator();
}

QString BlocksmithViewController::title() const
{
    const QString title = Strings::text(QStringLiteral("UcCampMsg_WizardHtml"));
    ModelingData* data = m_templateSaving ? m_templateSaving->modelingData() : nullptr;
    const QString name = data && data->templateObject ? data->templateObject->name : QString();
    // Both values go through one arg() call, so a template name that itself contains %1 is shown
    // as typed and not expanded.
    return name.isEmpty() ? title : QStringLiteral("%1 - %2").arg(title, name);
}

QAbstractButton* BlocksmithViewController::panelButton(int index) const
{
    return m_panelButtons[index];
}
QAbstractButton* BlocksmithViewController::backButton() const
{
    return m_backButton;
}
QAbstractButton* BlocksmithViewController::resetButton() const
{
    return m_resetButton;
}
QAbstractButton* BlocksmithViewController::desktopButton() const
{
    return m_desktopButton;
}
QAbstractButton* BlocksmithViewController::mobileButton() const
{
    return m_mobileButton;
}
QAbstractButton* BlocksmithViewController::saveAsTemplateButton() const
{
    return m_saveAsTemplateButton;
}

QAbstractButton* BlocksmithViewController::storageButton() const
{
    return m_storageButton;
}
QAbstractButton* BlocksmithViewController::attachmentButton() const
{
    return m_attachmentButton;
}

bool BlocksmithViewController::isAnimating() const
{
    // The finished animation object stays in m_animation until the next layoutPanels, so the
    // pointer alone does not tell that something is moving.
    return m_animation && m_animation->state() == QAbstractAnimation::Running;
}

// Answers a panel that has already been made, or null; makeEditionPanel is the one that creates
// it. The callers that flush the content panel rely on this: a panel never made has no pending
// text.
BuilderEditionPanel* BlocksmithViewController::editionPanel(BuilderPanelRegistry::Edition edition) const
{
    return m_editionPanels[int(edition) - 1];
}

// Gathers what the panel factories receive. The pointers are copied as they are at the time of the
// call, so the page and its operations must exist before the first panel is made. When modelling,
// campaign and send stay empty and the modelling data is filled in instead.
BuilderPanelContext BlocksmithViewController::panelContext() const
{
    BuilderPanelContext context;
    context.webView = m_webView;
    context.operations = m_operations;
    context.campaign = campaign();
    if (context.campaign)
        context.send = isSendA() ? context.campaign->sendA() : context.campaign->sendB();
    context.isSendA = isSendA();
    context.store = store();
    context.isModeling = m_isModeling;
    if (m_isModeling && m_templateSaving)
        context.modeling = m_templateSaving->modelingData();
    context.navigator = shownOn();
    // The method is const but the callback has to change the screen, hence the cast. A panel may
    // keep the callback longer than the screen lives, so the screen is held weakly.
    const QPointer<BlocksmithViewController> self(const_cast<BlocksmithViewController*>(this));
    context.responsiveAsked = [self](bool responsive) {
        if (self)
            self->didAskResponsive(responsive);
    };
    return context;
}

// Reads the saved settings of the template or of the send's side, and falls back on the Blocksmith
// defaults when there is no saved row. Each call makes a new object, so the caller must hand it to
// the page and to the panels already made, as viewWillAppear does.
std::shared_ptr<WizardSettings> BlocksmithViewController::buildSettings() const
{
    if (m_isModeling) {
        ModelingData* data = m_templateSaving ? m_templateSaving->modelingData() : nullptr;
        return data && data->wizardProperties.settings
                   ? std::make_shared<WizardSettings>(data->wizardProperties.settings)
                   : std::make_shared<WizardSettings>(WizardSettings::forBlocksmith());
    }
    const std::shared_ptr<CampaignManager> campaign = this->campaign();
    const auto& row =
        campaign ? (isSendA() ? campaign->sendAWizardProperties() : campaign->sendBWizardProperties()) : nullptr;
    return row ? std::make_shared<WizardSettings>(row)
               : std::make_shared<WizardSettings>(WizardSettings::forBlocksmith());
}

QWidget* BlocksmithViewController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("blocksmithScreen"));
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, QColor(0xED, 0xED, 0xED));
    view->setPalette(palette);
    // The view is a plain widget with no resize handler of its own: eventFilter() watches its
    // resizes and lays the screen out again.
    view->installEventFilter(this);
    setUpAfterLoad(view);
    return view;
}

// Builds the whole screen once. The order matters: the page comes before the settings and the
// operations, those come before the panel context that copies them, and layoutView() waits until
// the widgets it places all exist. The read-only flag is set before the first panel is chosen, and
// the content is asked for last, with the signals connected.
void BlocksmithViewController::setUpAfterLoad(QWidget* view)
{
    auto* column = new BlocksmithGeneralContainer(view);
    m_column = column;
    // While the panels move, this leaves them alone: layoutPanels(false) would stop the animation
    // and jump to the end. An edition panel is not part of that animation and follows the new
    // height at once.
    column->resized = [this] {
        if (!isAnimating())
            layoutPanels(false);
        // The panel starts at 46, under the back button that ends at 12 + 24 = 36, and taking 66
        // off the height leaves 20 pixels below it: a column 800 high gives a panel of 734.
        // showAndHideOther uses the same numbers, and the two must agree or a panel would jump at
        // the first resize.
        if (m_shownPanel && m_shownPanel != m_generalPanel)
            m_shownPanel->setGeometry(BuilderScreenModel::kPanelX, 46, BuilderScreenModel::kPanelWidth,
                                      std::max(0, m_column->height() - 66));
    };
    column->mouseCrossed = [this] {
        if (m_webView)
            m_webView->bridge().call(QStringLiteral("builderNeedRefreshHovers"), {});
    };

    m_generalPanel = new QWidget(column);
    m_generalPanel->setObjectName(QStringLiteral("generalPanel"));
    for (int i = 0; i < BuilderScreenModel::kPanelCount; ++i) {
        auto* panel = new OpenableView(m_generalPanel);
        panel->setObjectName(QStringLiteral("panel%1").arg(i + 1));
        panel->setButtonHeight(kTitleHeight);
        panel->setIsArrowed(true);
        panel->setIsOpen(false);
        auto* button = new QPushButton(panel);
        button->setObjectName(QStringLiteral("panel%1Butt").arg(i + 1));
        button->setFlat(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(QStringLiteral("QPushButton{border:0;background:transparent;text-align:left;"
                                             "padding-left:14px;color:#3A3A3A;font-weight:bold;}"));
        button->setText(Strings::text(QString::fromLatin1(kPanelTitleKeys[i])).toUpper());
        // A dynamic property that follows the panel's state: -90 when closed and 0 when open.
        // layoutPanels rewrites it at each layout.
        button->setProperty("arrowRotation", -90);
        connect(button, &QPushButton::clicked, this, [this, i] { openPanel(i); });
        m_panels[i] = panel;
        m_panelButtons[i] = button;
    }

    m_backButton = new QPushButton(Strings::text(QStringLiteral("UcCampHtml_Back")), column);
    m_backButton->setObjectName(QStringLiteral("panelsBackButt"));
    m_backButton->setCursor(Qt::PointingHandCursor);
    m_backButton->setStyleSheet(
        QStringLiteral("QPushButton{color:#FFFFFF;border:0;background:transparent;text-align:left;}"));
    m_backButton->hide();
    connect(m_backButton, &QPushButton::clicked, this, [this] { backToMainMenu(); });

    m_toolbar = makeToolbar(view);

    m_webviewContainer = new QWidget(view);
    m_webviewContainer->setObjectName(QStringLiteral("webviewContainer"));
    m_mobileContainer = new QWidget(m_webviewContainer);
    m_mobileContainer->setObjectName(QStringLiteral("mobileWebviewContainer"));
    m_mobileContainer->resize(kMobileWidth + 2 * kPhoneSide, kMobileHeight + 2 * kPhoneTopBottom);
    m_mobileBG = new PhoneFrame(m_mobileContainer);
    m_mobileBG->setGeometry(m_mobileContainer->rect());
    m_mobileBG->hide();
    m_mobileContainer->hide();

    m_webView = new BuilderWebView(m_webviewContainer);
    m_webViewAlive = m_webView;
    m_webView->setObjectName(QStringLiteral("builderWebView"));
    const std::shared_ptr<CampaignManager> campaign = this->campaign();
    const auto send = campaign ? (isSendA() ? campaign->sendA() : campaign->sendB()) : nullptr;
    // Opening the builder makes it the send's editor.
    if (const auto& content =
            campaign ? (isSendA() ? campaign->sendAhtmlContent() : campaign->sendBhtmlContent()) : nullptr)
        content->setEditorUsed(0);
    if (m_isModeling) {
        ModelingData* data = modelingData();
        m_webView->setModelingFolder(data && data->templateObject ? data->templateObject->workFolder() : QString());
    } else {
        m_webView->setCampaign(campaign, send);
    }
    // Connected before refreshContent() is called at the end of this method, so a load that ends
    // quickly is not missed.
    connect(&m_webView->bridge(), &WebBridge::pageChanged, this, &BlocksmithViewController::pageChanged);
    connect(m_webView, &BuilderWebView::documentLoaded, this, &BlocksmithViewController::didLoadDocument);
    // Each use has its own save control, and the cast gives the two branches one common type. The
    // read-only test keeps a late signal from enabling a button that makeReadOnly() has turned
    // off.
    connect(m_webView, &BuilderWebView::enableSaveTemplate, this, [this](bool enabled) {
        if (!m_model->isReadOnly())
            (m_isModeling ? static_cast<QAbstractButton*>(m_saveButton) : m_saveAsTemplateButton)->setEnabled(enabled);
    });
    // m_rowsNotice does not own the notice: it can be locked while the notice is still there, and
    // a failure that comes after it has gone shows a new one.
    connect(m_webView, &BuilderWebView::rowsNotWritten, this, [this] {
        // One notice for a burst of failures (the rows of several links, say).
        if (m_rowsNotice.lock())
            return;
        m_rowsNotice = ChoicePopinController::displayWithTitle(
            Strings::text(QStringLiteral("VmTemplatesBlocksmith_RowsNotWritten_Title")),
            Strings::text(QStringLiteral("VmTemplatesBlocksmith_RowsNotWritten_Text")),
            Strings::text(QStringLiteral("UcGeneral_OK")), QString(), QVariant(), false, this->view(),
            [](ChoicePopinController* popin) { popin->close(); }, {}, {});
    });
    // When the stored document cannot be read, the builder logs the reason and goes on with the
    // starting document.
    connect(m_webView, &BuilderWebView::storedDocumentUnreadable, this, [this](const QString& message) {
        QV_LOG_ERROR("BlocksmithViewController : %1", message);
        m_webView->loadStartingDocument();
    });
    m_settings = buildSettings();
    m_webView->setSettings(m_settings);
    m_operations = new BuilderDocumentOperations(m_webView);
    // The operations object is the context of this connection: when it is destroyed the connection
    // goes with it, and moduleTool is no longer reached through the signal without it.
    connect(this, &BlocksmithViewController::moduleToolRequested, m_operations,
            [this](const QString& operation, const QString& moduleId) { moduleTool(operation, moduleId); });
    // A social module just dropped gets its default links from the social panel.
    connect(m_operations, &BuilderDocumentOperations::didAddSocialModuleWithNode, this,
            [this](const QString& moduleId) {
                // makeEditionPanel and not editionPanel: the social panel may never have been
                // opened, and it is then made here, hidden, just to write the links.
                if (BuilderEditionPanel* social = makeEditionPanel(BuilderPanelRegistry::Edition::Social))
                    social->initializeNewModule(moduleId);
            });

    // The general column's panels, each made by its registered factory.
    const BuilderPanelContext context = panelContext();
    for (int i = 0; i < BuilderScreenModel::kPanelCount; ++i) {
        // Registry slots count from 1, the arrays here from 0. A slot without a factory keeps its
        // title but has no inner view, which layoutPanels and fillOpenPanel test for.
        const auto& factory = BuilderPanelRegistry::generalFactory(static_cast<BuilderPanelRegistry::Slot>(i + 1));
        QWidget* inner = factory ? factory(context, m_panels[i]) : nullptr;
        if (!inner) {
            QV_LOG_INFO("BlocksmithViewController : no view registered for panel %1", i + 1);
            continue;
        }
        inner->setParent(m_panels[i]);
        inner->hide();
        m_slotViews[i] = inner;
    }

    // Stays empty when there is no campaign or no metadata, so that a missing state is not taken
    // for state 0.
    const std::optional<qint64> campaignState =
        campaign && campaign->metadata() ? std::optional<qint64>(campaign->metadata()->State()) : std::nullopt;
    // One answer decides two things: a value is the panel to open first, and no value means that
    // the document is only shown, so the model becomes read-only and makeReadOnly() runs at the
    // end.
    const std::optional<int> first = BuilderScreenModel::firstPanel(m_htmlKind, m_isModeling, campaignState);
    m_model->setReadOnly(!first);
    layoutView();
    updatePanels();
    setIsMobile(false);
    m_webView->refreshContent();
    if (first) {
        QPointer<BlocksmithViewController> self(this);
        // Opened on the next turn of the event loop, once the view has been returned to its
        // caller: the frames of the panels are computed from the height of the column, which may
        // still change until then. The guard covers a screen closed in between.
        QTimer::singleShot(0, this, [self, index = *first] {
            if (self)
                self->openClosePanel(index, true);
        });
    } else {
        makeReadOnly();
    }
}

QWidget* BlocksmithViewController::makeToolbar(QWidget* parent)
{
    auto* toolbar = new QWidget(parent);
    toolbar->setObjectName(QStringLiteral("templateToolbar"));
    toolbar->setAutoFillBackground(true);
    QPalette palette = toolbar->palette();
    palette.setColor(QPalette::Window, Qt::white);
    toolbar->setPalette(palette);
    m_titleLabel = new QLabel(title(), toolbar);
    m_titleLabel->setObjectName(QStringLiteral("titleViewLabel"));
    m_titleLabel->setStyleSheet(QStringLiteral("color:#3A3A3A;font-size:15px;font-weight:bold;"));

    m_desktopButton = toolbarButton(QStringLiteral("desktopButt"), QStringLiteral("UcCampHtml_Desktop"), toolbar);
    m_mobileButton = toolbarButton(QStringLiteral("mobileButt"), QStringLiteral("UcCampHtml_Mobile"), toolbar);
    for (QPushButton* button : {m_desktopButton, m_mobileButton}) {
        button->setCheckable(true);
        // A click on a checkable button flips its own mark first. setIsMobile then sets both
        // marks, so clicking the view already shown leaves it checked.
        connect(button, &QPushButton::clicked, this, [this, button] { setIsMobile(button == m_mobileButton); });
    }
    m_fullscreenButton =
        toolbarButton(QStringLiteral("fullscreenButton"), QStringLiteral("UcCampHtml_FullScreen"), toolbar);
    connect(m_fullscreenButton, &QPushButton::clicked, this, [this] {
        if (delegate())
            delegate()->switchMenuDisplay();
    });
    m_resetButton =
        toolbarButton(QStringLiteral("resetButton"), QStringLiteral("UcCampHtml_StartingFromZero"), toolbar);
    connect(m_resetButton, &QPushButton::clicked, this, [this] { raz(); });
    m_storageButton = toolbarButton(QStringLiteral("storageButton"), QStringLiteral("UcCampHtml_Storage"), toolbar);
    connect(m_storageButton, &QPushButton::clicked, this, [this] { actionStorage(); });
    m_attachmentButton =
        toolbarButton(QStringLiteral("attachmentButton"), QStringLiteral("UcCampHtml_Attachment"), toolbar);
    connect(m_attachmentButton, &QPushButton::clicked, this, [this] { actionAttachment(); });
    // Enabled once the document holds a module.
    m_saveAsTemplateButton =
        toolbarButton(QStringLiteral("saveButtonFromCampaign"), QStringLiteral("UcCampHtml_SaveAsTemplate"), toolbar);
    m_saveAsTemplateButton->setEnabled(false);
    connect(m_saveAsTemplateButton, &QPushButton::clicked, this, [this] { actionSave(); });
    m_saveButton = new ScrollButton(toolbar);
    m_saveButton->setObjectName(QStringLiteral("saveButton"));
    m_saveButton->setAttributedTitle(
        FontManager::styledText(Strings::text(QStringLiteral("UcCampHtml_SaveThisModel")), 2301));
    m_saveButton->setDynamicTitle(false);
    // Its choices open the name popin: the list must not stay over it, holding the keys.
    m_saveButton->setCloseAfterSelection(true);
    m_saveButton->setDelegate(this);
    KeyedValues<AttributedString> saveTitles;
    saveTitles.insert(kSaveKey, FontManager::styledText(Strings::text(QStringLiteral("UcCampHtml_Save")), 2301));
    saveTitles.insert(kSaveAsKey, FontManager::styledText(Strings::text(QStringLiteral("UcCampHtml_SaveAs")), 2301));
    m_saveButton->setMenuTitles(saveTitles, QVariantList{kSaveKey, kSaveAsKey});
    m_saveButton->setEnabled(false);
    m_headerFooterButton = new ScrollButton(toolbar);
    m_headerFooterButton->setObjectName(QStringLiteral("footerHeaderSelectorButton"));
    m_headerFooterButton->setAttributedTitle(
        FontManager::styledText(Strings::text(QStringLiteral("UcCampHtml_HeaderFooter")), 2301));
    m_headerFooterButton->setDynamicTitle(false);
    // The header and the footer are ticked independently, so each choice reports the whole
    // selection and not one key.
    m_headerFooterButton->setAllowMultiSelection(true);
    m_headerFooterButton->setDelegate(this);
    // Key 0 is the header and key 1 the footer; readHeaderFooter and selectedItem use the same
    // numbers and must change with these.
    KeyedValues<AttributedString> blockTitles;
    blockTitles.insert(0, FontManager::styledText(Strings::text(QStringLiteral("UcCampHtml_Header")), 2301));
    blockTitles.insert(1, FontManager::styledText(Strings::text(QStringLiteral("UcCampHtml_Footer")), 2301));
    m_headerFooterButton->setMenuTitles(blockTitles, QVariantList{0, 1});
    m_headerFooterButton->selectItemWithKeys(QVariantList{0, 1});
    // The menu buttons' titles stay on one line, beside their arrow.
    for (ScrollButton* menu : {m_saveButton, m_headerFooterButton})
        menu->setMinimumWidth(int(std::ceil(menu->attributedTitle().size().width())) + 40);
    // Against the toolbar's right end; without room, the least used leave first.
    m_actionsRow = new OverflowRow(toolbar);
    m_actionsRow->setObjectName(QStringLiteral("builderActionsRow"));
    m_actionsRow->setSpacing(10);
    m_actionsRow->addStretch();
    m_actionsRow->add(m_fullscreenButton, 6);
    m_actionsRow->add(m_resetButton, 5);
    m_actionsRow->add(m_headerFooterButton);
    m_actionsRow->add(m_storageButton, 3);
    m_actionsRow->add(m_attachmentButton, 4);
    m_actionsRow->add(m_saveAsTemplateButton, 2);
    m_actionsRow->add(m_saveButton);
    // Called once the row is filled, as it shows or hides controls that the row must already hold.
    configureControlToolBar();
    return toolbar;
}

// The reset button and the header and footer menu are not touched here, so they stay in both uses.
void BlocksmithViewController::configureControlToolBar()
{
    QV_LOG_DEBUG("Start toolbar configuration");
    // Modelling: the reset and the save menu; a campaign's message: its own controls.
    for (QWidget* control : std::initializer_list<QWidget*>{m_fullscreenButton, m_storageButton, m_attachmentButton,
                                                            m_saveAsTemplateButton})
        m_actionsRow->setShown(control, !m_isModeling);
    m_actionsRow->setShown(m_saveButton, m_isModeling);
    QV_LOG_DEBUG("Toolbar configuration ended");
}

// Places the column on the left, the toolbar beside it and the page below the toolbar. The toolbar
// is laid out first because its height, one to three rows, decides where the page starts. The zoom
// comes last because it depends on the width just given to the page's container.
void BlocksmithViewController::layoutView()
{
    // The column's parent is the loaded view. Before the view is built there is no column and
    // nothing to place, so an early resize is harmless.
    QWidget* view = m_column ? m_column->parentWidget() : nullptr;
    if (!view)
        return;
    const int columnWidth = BuilderScreenModel::kColumnWidth;
    m_column->setGeometry(0, 0, columnWidth, view->height());
    m_generalPanel->setGeometry(m_column->rect());
    m_backButton->setGeometry(BuilderScreenModel::kPanelX, 12, 200, 24);
    // The floor at 0 matters when the view is narrower than the column, where the difference would
    // be negative.
    const int toolbarHeight = layoutToolbar(std::max(0, view->width() - columnWidth));
    m_toolbar->setGeometry(columnWidth, 0, std::max(0, view->width() - columnWidth), toolbarHeight);
    m_webviewContainer->setGeometry(columnWidth, toolbarHeight, std::max(0, view->width() - columnWidth),
                                    std::max(0, view->height() - toolbarHeight));
    if (m_mobile) {
        layoutPhone();
    } else {
        m_webView->setGeometry(m_webviewContainer->rect());
    }
    fitPage();
}

// The phone stands whole in the room the toolbar leaves: its screen keeps the mobile
// width (the phone's sides narrow first), and in a short room the phone is shorter, its
// ends and then its screen, the message scrolling in it rather than cut at the bottom.
void BlocksmithViewController::layoutPhone()
{
    const QSize room = m_webviewContainer->size();
    // What the room has beyond the mobile width is shared by the two sides: 20 pixels more give
    // sides of 10, and from 52 pixels more the sides stay at 26. In a room narrower than the
    // screen itself they are 0.
    const int side = std::clamp((room.width() - kMobileWidth) / 2, 0, kPhoneSide);
    // The phone is no taller than its full size and no lower than 240 + 2 * 56 = 352, even when
    // the room is lower than that.
    const int height = std::min(kMobileHeight + 2 * kPhoneTopBottom,
                                std::max(room.height(), kShortestScreen + 2 * kPhoneTopBottomShortest));
    // The ends give way before the screen. With a height of kMobileHeight + 176 each end is 88 and
    // the screen keeps its full height. Below kMobileHeight + 112 the ends stop at 56 and the
    // screen shrinks instead, down to 352 - 112 = 240.
    const int ends = std::clamp((height - kMobileHeight) / 2, kPhoneTopBottomShortest, kPhoneTopBottom);
    const int width = kMobileWidth + 2 * side;
    m_mobileContainer->setGeometry((room.width() - width) / 2, 0, width, height);
    m_mobileBG->setGeometry(m_mobileContainer->rect());
    static_cast<PhoneFrame*>(m_mobileBG)->ends = ends;
    m_mobileBG->update();
    // The view is placed here only while the phone is its parent; setIsMobile moves it in before
    // calling this. In the desktop view its geometry belongs to layoutView.
    if (m_webView && m_webView->parentWidget() == m_mobileContainer)
        m_webView->setGeometry(side, ends, kMobileWidth, height - 2 * ends);
}

void BlocksmithViewController::fitPage()
{
    // A message is made for a reader's width: a narrower window shows it whole, smaller,
    // rather than cut on the right.
    constexpr double messageWidth = 640;
    // A container 480 pixels wide gives 480 / 640 = 0.75, one of 300 would give 0.47 and stops at
    // 0.5, and one of 900 stops at 1.0, so a message is not enlarged. The phone shows the page at
    // 1.0, as its screen already has the mobile width.
    const double zoom = m_mobile ? 1.0 : std::clamp(m_webviewContainer->width() / messageWidth, 0.5, 1.0);
    // Called at every layout, so the zoom is set only when it changes. The fuzzy comparison suits
    // these values, since neither comes near zero.
    if (m_webView && !qFuzzyCompare(m_webView->zoomFactor(), zoom))
        m_webView->setZoomFactor(zoom);
}

// Places the title, the two view buttons and the row of actions in the given width, and answers
// the height the toolbar needs. The rows are chosen from the size hints, so a longer title or a
// translated text can add a row by itself.
int BlocksmithViewController::layoutToolbar(int width)
{
    constexpr int margin = 16;
    constexpr int gap = 10;
    constexpr int rowHeight = kToolbarHeight;
    const std::array<QAbstractButton*, 2> views{m_desktopButton, m_mobileButton};
    int viewsWidth = 0;
    for (QAbstractButton* button : views)
        viewsWidth += button->sizeHint().width() + gap;
    // Right to left from `right`, vertically centred in the row; answers the left edge
    // reached.
    const auto place = [&views](int right, int top) {
        // Walked backwards, so the mobile button stands at the right and the desktop button to its
        // left.
        for (auto it = views.rbegin(); it != views.rend(); ++it) {
            const QSize size = (*it)->sizeHint();
            right -= size.width();
            (*it)->setGeometry(right, top + (rowHeight - size.height()) / 2, size.width(), size.height());
            right -= gap;
        }
        // One gap is already taken off after the last button. From right = 500, a mobile button of
        // 70 and a desktop button of 80 give 500 - 70 - 10 = 420, then 420 - 80 - 10 = 330, while
        // the desktop button itself starts at 340.
        return right;
    };
    // The label's font comes from its style sheet, which Qt applies when the widget is polished.
    // Without this, a label not shown yet would be measured with another font and the choice of
    // rows would be wrong.
    m_titleLabel->ensurePolished();
    const QString title = this->title();
    const QFontMetrics metrics = m_titleLabel->fontMetrics();
    // Measured on the full title and not on the label's current text, which may be an elided one
    // from an earlier layout.
    const int titleWidth = metrics.horizontalAdvance(title);
    const int actions = m_actionsRow->sizeHint().width();
    const int nextRow = rowHeight - gap;
    // One row when everything fits; else the actions get a row of their own; narrower
    // still, the views get one too, below the title.
    int rows = 1;
    int left = 0;
    // With a title of 200, view buttons taking 170 and actions of 400, one row needs 16 + 200 + 20
    // + 170 + 20 + 400 + 16 = 842 pixels. Two rows need 16 + 200 + 20 + 170 + 16 = 422, and below
    // that there are three.
    if (margin + titleWidth + 2 * gap + viewsWidth + 2 * gap + actions + margin <= width) {
        m_actionsRow->setGeometry(width - margin - actions, 0, actions, rowHeight);
        left = place(width - margin - actions - 2 * gap, 0);
    } else if (margin + titleWidth + 2 * gap + viewsWidth + margin <= width) {
        rows = 2;
        left = place(width - margin, 0);
        m_actionsRow->setGeometry(margin, nextRow, std::max(0, width - 2 * margin), rowHeight);
    } else {
        rows = 3;
        place(width - margin, nextRow);
        // No button shares the title's row here. This value cancels the gap taken off below, so
        // the title gets the width less both margins: 368 pixels out of 400.
        left = width - margin + gap;
        m_actionsRow->setGeometry(margin, 2 * nextRow, std::max(0, width - 2 * margin), rowHeight);
    }
    // A long name is elided, whole in the tool tip.
    const int titleRoom = std::max(0, left - margin - gap);
    const QString shown = metrics.elidedText(title, Qt::ElideRight, titleRoom);
    m_titleLabel->setText(shown);
    m_titleLabel->setToolTip(shown == title ? QString() : title);
    m_titleLabel->setGeometry(margin, 0, titleRoom, rowHeight);
    // Each row starts 10 pixels before the previous one ends, so one row gives kToolbarHeight, two
    // give twice that less 10, and three give three times that less 20.
    return rows * nextRow + gap;
}

bool BlocksmithViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && m_column && watched == m_column->parentWidget())
        layoutView();
    // The event is only observed: it goes on to the base class, whose answer decides whether it
    // stops there.
    return HTMLPartViewController::eventFilter(watched, event);
}

void BlocksmithViewController::didResize()
{
    layoutView();
}

void BlocksmithViewController::openPanel(int index)
{
    // A click on the title of the open panel closes it, which leaves no panel open.
    openClosePanel(index, !m_panels[index]->isOpen());
}

// The model keeps one open panel at most, with -1 for none. Only the flag of this panel changes at
// once; the others get theirs in fillOpenPanel when the move is over. A bad index or a read-only
// document is ignored.
void BlocksmithViewController::openClosePanel(int index, bool open)
{
    if (index < 0 || index >= BuilderScreenModel::kPanelCount || m_model->isReadOnly())
        return;
    m_model->setOpenPanel(open ? index : -1);
    m_panels[index]->setIsOpen(open);
    layoutPanels(true);
}

// Computes the frames from the open panel and moves the panels there, at once or animated. The
// inner views are hidden first and fillOpenPanel shows the open one at the end, so that no content
// is squeezed while its panel changes height.
void BlocksmithViewController::layoutPanels(bool animated)
{
    if (!m_generalPanel)
        return;
    const BuilderScreenModel::PanelLayout layout =
        BuilderScreenModel::panelLayout(m_model->openPanel(), m_generalPanel->height(), kTitleHeight);
    for (QWidget* inner : m_slotViews) {
        if (inner)
            inner->hide();
    }
    for (int i = 0; i < BuilderScreenModel::kPanelCount; ++i) {
        m_panelButtons[i]->setProperty("arrowRotation", layout.open[i] ? 0 : -90);
        m_panelButtons[i]->setGeometry(0, 0, BuilderScreenModel::kPanelWidth, kTitleHeight);
    }
    // An animation stopped midway does not emit finished(), so an interrupted move does not fill a
    // panel that is no longer the open one. It is deleted later and not at once because this may
    // run inside its own finished signal, through a listener of panelsSettled().
    if (m_animation) {
        m_animation->stop();
        m_animation->deleteLater();
        m_animation = nullptr;
    }
    // Used while the column is being resized. panelsSettled() is not emitted on this path, so a
    // listener must not wait for it after a plain resize.
    if (!animated) {
        for (int i = 0; i < BuilderScreenModel::kPanelCount; ++i)
            m_panels[i]->setGeometry(layout.frames[i]);
        fillOpenPanel();
        return;
    }
    m_animation = new QParallelAnimationGroup(this);
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // Starts fast and slows down towards the end. A Bezier easing curve has to end at (1, 1), the
    // last point here.
    curve.addCubicBezierSegment(QPointF(0, 0.74), QPointF(0.58, 1.0), QPointF(1, 1));
    // While the page is not visible the move takes 10 ms instead of being skipped, so the same
    // path runs to its end and panelsSettled() is still emitted.
    const int duration = m_webView && m_webView->isVisible() ? kAnimationMs : 10;
    for (int i = 0; i < BuilderScreenModel::kPanelCount; ++i) {
        auto* move = new QPropertyAnimation(m_panels[i], "geometry", m_animation);
        move->setDuration(duration);
        move->setEasingCurve(curve);
        // No start value is given: each panel starts from the geometry it has now, so a click
        // during a move continues from where the panels stand.
        move->setEndValue(layout.frames[i]);
    }
    connect(m_animation, &QAbstractAnimation::finished, this, [this] {
        fillOpenPanel();
        emit panelsSettled();
    });
    m_animation->start();
}

void BlocksmithViewController::fillOpenPanel()
{
    for (int i = 0; i < BuilderScreenModel::kPanelCount; ++i) {
        // Every panel's flag is set again from the model, which closes the one that was open
        // before.
        m_panels[i]->setIsOpen(i == m_model->openPanel());
        m_panels[i]->update();
    }
    const int open = m_model->openPanel();
    if (open >= 0 && m_slotViews[open]) {
        QWidget* inner = m_slotViews[open];
        // The inner view lies under the title and takes the rest of the panel; the floor at 0
        // covers a panel shorter than its title.
        inner->setGeometry(0, OpenableView::kInnerViewTop, m_panels[open]->width(),
                           std::max(0, m_panels[open]->height() - OpenableView::kInnerViewTop));
        inner->show();
    }
    if (m_webView)
        m_webView->show();
}

// Makes a panel the first time it is asked for and answers the same one afterwards. The slot is a
// QPointer held by reference, so a panel that was deleted is made again. Null means that no
// factory is registered for this edition or that the column is not built yet; callers must test
// it.
BuilderEditionPanel* BlocksmithViewController::makeEditionPanel(BuilderPanelRegistry::Edition edition)
{
    QPointer<BuilderEditionPanel>& made = m_editionPanels[int(edition) - 1];
    if (made)
        return made;
    const auto& factory = BuilderPanelRegistry::editionFactory(edition);
    BuilderEditionPanel* panel = factory && m_column ? factory(panelContext(), m_column) : nullptr;
    if (!panel)
        return nullptr;
    panel->setParent(m_column);
    panel->hide();
    // A panel made late starts from the current settings here. When the settings change
    // afterwards, raz() and viewWillAppear() pass them again to the panels that exist.
    panel->setSettings(m_settings);
    // The panel's text goes to the page through saveNode. The other signals go to the model, whose
    // change of state then decides which panel shows.
    connect(panel, &BuilderEditionPanel::nodeChanged, this, &BlocksmithViewController::saveNode);
    connect(panel, &BuilderEditionPanel::editionCancelled, m_model, &BuilderScreenModel::cancelEdition);
    connect(panel, &BuilderEditionPanel::imageEditionAsked, this,
            [this](const QString& id) { m_model->askForEdition(BuilderScreenModel::ImageInContent, id); });
    connect(panel, &BuilderEditionPanel::buttonEditionAsked, this, [this](const QString& id, bool theme) {
        m_model->askForEdition(BuilderScreenModel::ButtonInContent, id, theme);
    });
    made = panel;
    return panel;
}

// Creates the panel on demand, so updatePanels and the editElement handler get the same one
// whichever of them comes first. States without an edition give null.
BuilderEditionPanel* BlocksmithViewController::panelForState(int state)
{
    const std::optional<BuilderPanelRegistry::Edition> edition = BuilderPanelRegistry::editionForState(state);
    return edition ? makeEditionPanel(*edition) : nullptr;
}

void BlocksmithViewController::updatePanels()
{
    const int state = m_model->state();
    if (state == BuilderScreenModel::General)
        return showAndHideOther(m_generalPanel);
    // A state outside the range from Module to ImageInContent leaves the panel that shows as it
    // is.
    if (state < BuilderScreenModel::Module || state > BuilderScreenModel::ImageInContent)
        return;
    BuilderEditionPanel* panel = panelForState(state);
    if (!panel) {
        QV_LOG_INFO("BlocksmithViewController : no edition panel registered for state %1, the general panel shows",
                    state);
        return showAndHideOther(m_generalPanel);
    }
    showAndHideOther(panel);
}

// Makes one panel the visible one. An edition panel is told first, so it can prepare before it
// appears, and the new panel is shown before the others are hidden, so the column is not empty in
// between.
void BlocksmithViewController::showAndHideOther(QWidget* shown)
{
    if (!shown || !m_column)
        return;
    const bool edition = shown != m_generalPanel;
    if (auto* panel = qobject_cast<BuilderEditionPanel*>(shown))
        panel->viewWillDisplay();
    if (edition)
        shown->setGeometry(BuilderScreenModel::kPanelX, 46, BuilderScreenModel::kPanelWidth,
                           std::max(0, m_column->height() - 66));
    shown->show();
    if (m_generalPanel && m_generalPanel != shown)
        m_generalPanel->hide();
    for (BuilderEditionPanel* panel : m_editionPanels) {
        if (panel && panel != shown)
            panel->hide();
    }
    // Read by the column's resize handler, which keeps an edition panel at the column's height.
    m_shownPanel = shown;
    m_backButton->setVisible(edition);
    // The back button and the edition panels are siblings, and a panel made later is stacked above
    // it: raising the button keeps it visible and clickable.
    m_backButton->raise();
}

void BlocksmithViewController::backToMainMenu()
{
    m_model->backToMainMenu();
}

// Entry point of the page's own messages, each an object with an event name and its fields. An
// edit request goes to the model, a change of the document updates the validity, and a module tool
// is passed on as a signal. An unknown event is ignored.
void BlocksmithViewController::pageChanged(const QJsonValue& detail)
{
    const QJsonObject change = detail.toObject();
    const QString event = change.value(QStringLiteral("event")).toString();
    if (event == QLatin1String("edit")) {
        // A missing or non-numeric kind becomes -1, so it is not mistaken for kind 0.
        m_model->zoneEditRequested(change.value(QStringLiteral("kind")).toInt(-1),
                                   change.value(QStringLiteral("id")).toString());
    } else if (event == QLatin1String("documentChanged")) {
        // Kept for later, since viewCouldDisappear, finish and exitForItem use it to tell whether
        // there is something to save or check without asking the page.
        m_moduleCount = change.value(QStringLiteral("modules")).toInt();
        didValidity(m_moduleCount > 0);
    } else if (event == QLatin1String("moduleTool") && !m_model->isReadOnly()) {
        emit moduleToolRequested(change.value(QStringLiteral("operation")).toString(),
                                 change.value(QStringLiteral("id")).toString());
    }
}

void BlocksmithViewController::moduleTool(const QString& operation, const QString& moduleId)
{
    if (m_model->isReadOnly() || moduleId.isEmpty())
        return;
    // Text typed in the content panel is written into the document after a pause: a
    // module copied or moved before that would carry the text as it was.
    if (BuilderEditionPanel* content = editionPanel(BuilderPanelRegistry::Edition::Content)) {
        QPointer<BlocksmithViewController> self(this);
        content->finishPendingEdits([self, operation, moduleId] {
            if (self)
                self->applyModuleTool(operation, moduleId);
        });
    } else {
        applyModuleTool(operation, moduleId);
    }
}

void BlocksmithViewController::applyModuleTool(const QString& operation, const QString& moduleId)
{
    // Tested again because this may run after the content panel's asynchronous flush, when the
    // state may no longer be the one moduleTool saw.
    if (m_model->isReadOnly())
        return;
    if (operation == QLatin1String("up")) {
        m_operations->upModule(moduleId);
    } else if (operation == QLatin1String("down")) {
        m_operations->downModule(moduleId);
    } else if (operation == QLatin1String("duplicate")) {
        m_operations->duplicateModule(moduleId);
    } else if (operation == QLatin1String("delete")) {
        // Deleting takes the module's images and links with it: the user confirms first.
        QPointer<BuilderDocumentOperations> operations = m_operations;
        // The answer comes when the user gives it, by which time the screen and its operations may
        // be gone: they are held weakly and tested before the module is deleted.
        ChoicePopinController::displayWithTitle(
            Strings::text(QStringLiteral("UcCampHtml_RemoveModuleTitles")),
            Strings::text(QStringLiteral("UcCampHtml_RemoveModuleMessage")),
            Strings::text(QStringLiteral("UcCampYesNoCancelPopin_Yes")),
            Strings::text(QStringLiteral("UcCampYesNoCancelPopin_No")), QVariant(),
            [operations, moduleId](ChoicePopinController* popin) {
                popin->close();
                if (operations)
                    operations->deleteModule(moduleId);
            },
            [](ChoicePopinController* popin) { popin->close(); }, {});
    }
}

// Runs after each load of the page. What was set on the previous page does not carry over, so the
// zoom, the drop, the hovers and the header and footer ticks are all set or read again.
void BlocksmithViewController::didLoadDocument(int modules)
{
    // Once a document has loaded, kind 2 counts as kind 1: the next viewWillAppear then opens
    // panel 0 instead of panel 2.
    if (m_htmlKind == 2)
        m_htmlKind = 1;
    m_moduleCount = modules;
    // A new page may come at the engine's own zoom.
    fitPage();
    didValidity(modules > 0);
    m_operations->setDropEnabled(!m_model->isReadOnly());
    readHeaderFooter();
    QPointer<BlocksmithViewController> self(this);
    // documentReady() waits for the page's answer to this call, so a listener finds the hovers
    // already set. The answer's value and error are not looked at: the signal is emitted either
    // way.
    m_webView->bridge().call(QStringLiteral("builderSetHoversEnabled"), {!m_model->isReadOnly()},
                             [self, modules](const QJsonValue&, const QString&) {
                                 if (self)
                                     emit self->documentReady(modules);
                             });
}

// A document is valid when it holds at least one module, as both callers pass the count compared
// with 0. When modelling there is no campaign, so the method stops after the save menu. For a
// message it also stores the validity on the send's side and has the wizard's menu refreshed. A
// read-only document changes nothing.
void BlocksmithViewController::didValidity(bool valid)
{
    if (m_isModeling && m_saveButton && !m_model->isReadOnly())
        m_saveButton->setEnabled(valid);
    const std::shared_ptr<CampaignManager> campaign = this->campaign();
    if (!campaign || m_model->isReadOnly())
        return;
    if (m_saveAsTemplateButton)
        m_saveAsTemplateButton->setEnabled(valid);
    if (isSendA())
        campaign->setSendAHtmlContentValid(valid);
    else
        campaign->setSendBHtmlContentValid(valid);
    if (delegate())
        delegate()->refreshMenu();
}

void BlocksmithViewController::refreshHovers()
{
    // The model can ask for this before the page has loaded, when its script cannot answer yet;
    // didLoadDocument sets the hovers up after each load.
    if (m_webView && m_webView->isLoaded())
        m_webView->bridge().call(QStringLiteral("builderRefreshHovers"), {});
}

// Writes a panel's text into its element in the page. Without an id there is no element to write
// to. Nothing here waits for the page's answer, so code that needs the text in the document has to
// go through finishPendingEdits.
void BlocksmithViewController::saveNode(const QString& elementId, const QString& html)
{
    if (m_model->isReadOnly() || elementId.isEmpty())
        return;
    m_webView->bridge().call(QStringLiteral("builderSetInnerHTML"), {elementId, html});
}

// Turns off the widgets, while the model's flag is what stops the methods themselves. The full
// screen, storage and attachment buttons are left as they are: actionStorage has a path of its own
// for a read-only message.
void BlocksmithViewController::makeReadOnly()
{
    m_column->setEnabled(false);
    m_webviewContainer->setEnabled(false);
    for (QAbstractButton* button :
         std::initializer_list<QAbstractButton*>{m_resetButton, m_desktopButton, m_mobileButton, m_saveAsTemplateButton,
                                                 m_saveButton, m_headerFooterButton})
        button->setEnabled(false);
    m_webView->show();
}

// Moves the one web view between the desktop container and the phone. Qt hides a widget when its
// parent changes, so each branch has to call show() after setParent(). Asking for the view already
// in place only refreshes the zoom and the two buttons.
void BlocksmithViewController::setIsMobile(bool mobile)
{
    if (!m_webView)
        return;
    if (mobile && !m_mobile) {
        m_mobileContainer->show();
        m_mobileBG->show();
        m_webView->setParent(m_mobileContainer);
        layoutPhone();
        // The drawn phone fills the same container and would otherwise cover the page.
        m_webView->raise();
        m_webView->show();
        // The mobile style moves the elements of the message, so the hovers are rebuilt once the
        // style is in place; the other branch does the same on the way back.
        m_webView->setCSSmobile(true, [this] { refreshHovers(); });
    } else if (!mobile && m_mobile) {
        m_webView->setParent(m_webviewContainer);
        m_webView->setGeometry(m_webviewContainer->rect());
        m_webView->show();
        m_mobileBG->hide();
        m_mobileContainer->hide();
        m_webView->setCSSmobile(false, [this] { refreshHovers(); });
    }
    // Set after the branches, which compare with the old value, and before fitPage(), which reads
    // the new one.
    m_mobile = mobile;
    fitPage();
    m_desktopButton->setChecked(!mobile);
    m_mobileButton->setChecked(mobile);
}

// Called by a panel through its context. A message that is not responsive has no mobile view: the
// screen goes back to the desktop and both buttons are turned off. Turning it on again enables the
// buttons but leaves the desktop view in place.
void BlocksmithViewController::didAskResponsive(bool responsive)
{
    m_desktopButton->setEnabled(responsive);
    m_mobileButton->setEnabled(responsive);
    if (!responsive)
        setIsMobile(false);
}

void BlocksmithViewController::raz()
{
    if (m_model->isReadOnly() || !m_resetConfirmation)
        return;
    QPointer<BlocksmithViewController> self(this);
    m_resetConfirmation([self](bool yes) {
        if (!self || !yes)
            return;
        // The edition ends before the document is emptied, as the element being edited is about to
        // go.
        self->m_model->cancelEdition();
        // The settings are reset inside the same object, then handed to the panels again so that
        // they read the new values.
        if (self->m_settings)
            self->m_settings->setDefaultValues();
        for (BuilderEditionPanel* panel : self->m_editionPanels) {
            if (panel)
                panel->setSettings(self->m_settings);
        }
        self->m_webView->setEmptyHTML();
    });
}

// The first time, loading the view has already asked for the content, so only the layout is done.
// Later showings reload the document, return to the desktop view and read the settings afresh,
// because both may have changed while the screen was away.
void BlocksmithViewController::viewWillAppear()
{
    HTMLPartViewController::viewWillAppear();
    if (isMiniaturize())
        return;
    if (!isViewLoaded())
        view();
    layoutView();
    if (m_initiated) {
        m_webView->refreshContent();
        if (m_mobile)
            setIsMobile(false);
        // A new object replaces the old one, so the page and every panel already made must receive
        // it, or they would go on with the previous settings.
        m_settings = buildSettings();
        m_webView->setSettings(m_settings);
        for (BuilderEditionPanel* panel : m_editionPanels) {
            if (panel)
                panel->setSettings(m_settings);
        }
        if (!m_model->isReadOnly())
            openClosePanel(m_htmlKind == 2 ? 2 : 0, true);
    }
    m_initiated = true;
}

void BlocksmithViewController::viewWillDisappear()
{
    disappearThen({});
}

// Records the message as the screen goes, and tells the caller when the whole recording is over,
// captures included, and not just when the document is kept.
void BlocksmithViewController::disappearThen(Callback done)
{
    HTMLPartViewController::viewWillDisappear();
    recordThen({}, std::move(done));
}

// Records the message with two kinds of waiters: kept is called once the document is recorded and
// over once the whole work has ended. When there is nothing to record, as for a page not loaded, a
// read-only message or no send, both are called at once, in that order.
void BlocksmithViewController::recordThen(Callback kept, Callback over)
{
    const auto finish = [kept, over] {
        if (kept)
            kept();
        if (over)
            over();
    };
    if (!m_webView || isMiniaturize())
        return finish();
    // The content panel's pending text goes into the document before it is recorded.
    m_model->cancelEdition();
    const std::shared_ptr<CampaignManager> campaign = this->campaign();
    const auto send = campaign ? (isSendA() ? campaign->sendA() : campaign->sendB()) : nullptr;
    if (m_model->isReadOnly() || !m_webView->isLoaded() || !send)
        return finish();
    // A recording already under way is joined, not doubled. A caller that arrives after the
    // document was kept is answered at once; otherwise it waits in the lists with the others.
    if (m_recording) {
        if (kept && m_recording->isKept)
            kept();
        else if (kept)
            m_recording->kept.append(kept);
        if (over)
            m_recording->over.append(over);
        return;
    }
    m_recording = std::make_shared<Recording>();
    if (kept)
        m_recording->kept.append(kept);
    if (over)
        m_recording->over.append(over);
    // The waiters are held by the work, not the screen: they are told even when the
    // screen goes before the captures are written.
    const auto recording = m_recording;
    const auto documentKept = [recording] {
        // The flag is set before the waiters run, and the list is emptied as it is read. The
        // second call, from the end of the recording, therefore tells nobody twice.
        recording->isKept = true;
        for (const Callback& waiter : std::exchange(recording->kept, {}))
            waiter();
    };
    // The recording ends in the background after the screen is left: a message that
    // replaces this one (a template chosen at once) waits for it to be over.
    const QString sendID = send->ID().toString();
    // Matched by the end() in the handler below. The lost page, the failed read and the normal
    // path all go through that handler; a new path must do the same, or a message that replaces
    // this one would wait for nothing.
    campaign->messageWrites().begin(sendID);
    const QPointer<BlocksmithViewController> self(this);
    const auto ended = [self, recording, documentKept, campaign, sendID] {
        // A recording that failed tells its first waiters too.
        documentKept();
        // Forgotten before the waiters are told, so a waiter that asks for another recording
        // starts a new one instead of joining this one.
        if (self && self->m_recording == recording)
            self->m_recording.reset();
        campaign->messageWrites().end(sendID);
        for (const Callback& waiter : std::exchange(recording->over, {}))
            waiter();
        if (self)
            emit self->messageRecorded();
    };
    // Copied out of the screen, because the steps below may run after it has gone.
    const bool sendA = isSendA();
    const QPointer<BuilderWebView> view = m_webView;
    const auto record = [view, campaign, send, sendA, documentKept, ended] {
        if (!view)
            return ended();
        view->recordCleanHTML([campaign, send, sendA, documentKept, ended](const QString& html, const Error& error) {
            if (error) {
                QV_LOG_ERROR("BlocksmithViewController : the message could not be recorded: %1", error.description());
                return ended();
            }
            BuilderMessageRecording::recordAfterDocument(campaign, send, sendA, html, documentKept, ended);
        });
    };
    // The content panel's editor is read asynchronously: its last keystrokes reach the
    // document only after this returns, so the recording waits for them.
    if (BuilderEditionPanel* content = editionPanel(BuilderPanelRegistry::Edition::Content))
        content->finishPendingEdits(record);
    else
        record();
}

// Called when the user picks another step of the wizard. Accepted is called once the document is
// recorded, without waiting for the captures. The unsubscribe link is checked first only if the
// model says that leaving for this item needs it, and only on a loaded page, as the page itself
// has to answer.
void BlocksmithViewController::exitForItem(const CampaignWizardMenuItem* item, const Callback& accepted)
{
    const QPointer<BlocksmithViewController> page(this);
    const auto go = [page, accepted] {
        const auto leave = [accepted] {
            if (accepted)
                accepted();
        };
        if (!page)
            return leave();
        page->recordThen(leave, {});
    };
    const std::shared_ptr<CampaignManager> campaign = this->campaign();
    if (!item || !campaign || !m_webView || !m_webView->isLoaded() || m_model->isReadOnly() ||
        !BuilderScreenModel::leavingChecksUnsubscribeLink(item->flag(), isSendA(), false, m_moduleCount))
        return go();
    const QPointer<BlocksmithViewController> self(this);
    m_webView->bridge().call(
        QStringLiteral("builderBodyHtml"), {}, [self, campaign, go](const QJsonValue& state, const QString& error) {
            if (!self)
                return;
            const QJsonObject body = state.toObject();
            // An error, a document without modules and a link that is present all lead straight
            // on; the question is asked only about a message known to have modules and no link.
            if (!error.isEmpty() || body.value(QStringLiteral("modules")).toInt() <= 0 ||
                HTMLTarvonelParser::isUnsubscribeLinkInHtml(body.value(QStringLiteral("html")).toString()))
                return go();
            const std::weak_ptr<CampaignManager> weak = campaign;
            // Confirming stores that no link is needed and leaves. Cancelling stores that one is
            // needed, stays on the page and puts the footer back; accepted is then not called. The
            // campaign is held weakly, so an open question does not keep it alive.
            self->m_unsubscribeQuestion(
                [weak, go] {
                    if (const auto held = weak.lock(); held && held->metadata())
                        held->metadata()->setUnsubscribeLinkNeeded(false);
                    go();
                },
                [weak, self] {
                    if (const auto held = weak.lock(); held && held->metadata())
                        held->metadata()->setUnsubscribeLinkNeeded(true);
                    if (self)
                        self->addUnsubscribeFooter();
                });
        });
}

// Creates the saving object on first use, with the author taken from the account context when
// modelling and from the campaign's session otherwise. It is shared, not owned by the screen
// alone, so that a save can outlive the screen. followSave() comes last because it connects to the
// object just stored.
BuilderTemplateSaving* BlocksmithViewController::templateSaving()
{
    if (!m_templateSaving) {
        TemplateFileManager::Author author;
        if (m_isModeling) {
            if (m_context) {
                author.accountID = m_context->accountID;
                author.loginID = m_context->loginID;
            }
        } else if (const std::shared_ptr<CampaignManager> campaign = this->campaign()) {
            author.accountID = campaign->accountID();
            // currentLoginID is a function that may not be set, so it is tested before it is
            // called; the login then keeps its default.
            if (campaign->accountSession().currentLoginID)
                author.loginID = campaign->accountSession().currentLoginID();
        }
        m_templateSaving = std::make_shared<BuilderTemplateSaving>(author);
        if (m_modeling)
            m_templateSaving->setModelingData(std::move(m_modeling));
        followSave();
    }
    return m_templateSaving.get();
}

ModelingData* BlocksmithViewController::modelingData()
{
    return templateSaving()->modelingData();
}

// An empty answer means that the template has no name yet: saving and leaving test it to decide
// whether to ask for one.
QString BlocksmithViewController::templateName()
{
    ModelingData* data = modelingData();
    return data && data->templateObject ? data->templateObject->name : QString();
}

void BlocksmithViewController::followSave()
{
    // The notices go to the main window's task area, which outlives the screen: a save
    // started when the screen is left ends there too.
    const QPointer<BlocksmithViewController> self(this);
    // A box shared by the two handlers: the start of a save puts its notice in, and the end takes
    // it out.
    auto task = std::make_shared<std::shared_ptr<Notification>>();
    Navigator* navigator = shownOn();
    BuilderTemplateSaving* saving = m_templateSaving.get();
    // The saving object is the context of this connection, not the screen, so the handlers still
    // run when a save ends after the screen is gone.
    connect(saving, &BuilderTemplateSaving::savingStarted, saving, [navigator, task](const QString&) {
        if (!navigator)
            return;
        *task = Notification::notificationWithName(Strings::text(QStringLiteral("UcCampHtml_SavingTemplate")), 1);
        (*task)->setInfiniteProgressBar(true);
        navigator->addTask(*task);
    });
    connect(saving, &BuilderTemplateSaving::saved, saving, [self, navigator, task](bool success, const QString&) {
        if (self)
            self->refreshTitle();
        if (!navigator)
            return;
        // A save can fail before it starts, when the document could not be read: saved() is then
        // emitted without savingStarted() and there is no running notice to remove.
        if (*task)
            navigator->removeTask(std::exchange(*task, nullptr));
        auto ended = Notification::notificationWithName(QString(), success ? 1 : 3);
        navigator->addTask(ended);
        ended->didEndSuccessfully(success, Strings::text(success ? QStringLiteral("UcCampHtml_SavingTemplateFinished")
                                                                 : QStringLiteral("UcCampHtml_SavingTemplateFailed")));
    });
}

void BlocksmithViewController::refreshTitle()
{
    // The whole view is laid out again and not just the label, because a title of another length
    // can change the number of rows of the toolbar.
    if (m_titleLabel)
        layoutView();
    if (Navigator* navigator = shownOn(); navigator && m_isModeling)
        navigator->refreshBreadcrumbTitles();
}

// Hands over the document's HTML once the content panel's pending text is in it. Unlike recordThen
// it writes nothing to the campaign itself. If the page goes first, the callback still runs, with
// an error and an empty text, so a chain of callbacks does not stop there.
void BlocksmithViewController::recordDocument(std::function<void(const QString& html, const Error& error)> recorded)
{
    const QPointer<BuilderWebView> view = m_webView;
    const auto record = [view, recorded] {
        if (!view)
            return recorded(
                QString(), Error::withDescription(QStringLiteral("Blocksmith"), 1, QStringLiteral("the page is gone")));
        view->recordCleanHTML(recorded);
    };
    // The content panel's editor is read asynchronously: its last keystrokes reach the
    // document only after this returns.
    if (BuilderEditionPanel* content = editionPanel(BuilderPanelRegistry::Edition::Content))
        content->finishPendingEdits(record);
    else
        record();
}

// A name already in use is not refused at this point: saveAsTemplateNamed asks before it replaces
// the template of that name.
void BlocksmithViewController::actionSave()
{
    if (m_model->isReadOnly() || !campaign())
        return;
    const QPointer<BlocksmithViewController> self(this);
    SaveTemplatePopinController::displayWithForbiddenNames(templateSaving()->existingTemplateNames(), false,
                                                           [self](SaveTemplatePopinController* popin) {
                                                               if (self)
                                                                   self->saveAsTemplateNamed(popin->value());
                                                           },
                                                           {});
}

void BlocksmithViewController::saveAsTemplateNamed(const QString& name)
{
    if (name.isEmpty() || m_model->isReadOnly())
        return;
    // A confirmed overwrite replaces the template of the typed name, under that name.
    const std::optional<QString> existing = templateSaving()->folderOfTemplateNamed(name);
    if (!existing)
        return saveSendAsTemplate(name, std::nullopt);
    const QPointer<BlocksmithViewController> self(this);
    m_overwriteConfirmation(name, [self, name, existing](bool yes) {
        if (self && yes)
            self->saveSendAsTemplate(name, existing);
    });
}

void BlocksmithViewController::saveSendAsTemplate(const QString& name, const std::optional<QString>& replacedFolder)
{
    const std::shared_ptr<CampaignManager> campaign = this->campaign();
    const auto send = campaign ? (isSendA() ? campaign->sendA() : campaign->sendB()) : nullptr;
    // A second request during a save is dropped, as the saving object handles one at a time.
    if (!send || !m_webView || templateSaving()->isSaving())
        return;
    const std::shared_ptr<BuilderTemplateSaving> saving = m_templateSaving;
    const bool sendA = isSendA();
    m_webView->recordCleanHTML(
        [saving, campaign, send, sendA, name, replacedFolder](const QString& html, const Error& error) {
            if (error) {
                QV_LOG_ERROR("BlocksmithViewController : the message could not be recorded: %1", error.description());
                // No save has started, so nothing else would report the failure: the signal is
                // emitted by hand, and followSave turns it into the failure notice.
                emit saving->saved(false, name);
                return;
            }
            if (!saving->saveSendAsTemplate(name, campaign, send, sendA, html, replacedFolder))
                emit saving->saved(false, name);
        });
}

// Save writes over the template when it has a name. Save without a name and Save as both ask for
// one, then save under that name without erasing the old template.
void BlocksmithViewController::saveMenuChosen(int key)
{
    if (!m_isModeling || m_model->isReadOnly())
        return;
    if (key == kSaveKey && !templateName().isEmpty())
        return saveTemplate();
    const QPointer<BlocksmithViewController> self(this);
    m_nameQuestion(templateSaving()->existingTemplateNames(),
                   [self](const QString& name) {
                       if (self)
                           self->saveTemplateAs(name);
                   },
                   {});
}

// Reads from the page which of the two blocks show and ticks the menu to match. Each read takes a
// number, and an answer counts only while its number is still the latest. If read 4 is waiting
// when the user changes a block, the counter goes to 5 and the read that follows takes 6, so
// answer 4 is dropped.
void BlocksmithViewController::readHeaderFooter()
{
    const QPointer<BlocksmithViewController> self(this);
    const int asked = ++m_headerFooterAsked;
    m_operations->headerIsVisible([self, asked](bool header) {
        if (!self || self->m_headerFooterAsked != asked)
            return;
        self->m_operations->footerIsVisible([self, asked, header](bool footer) {
            if (!self || self->m_headerFooterAsked != asked)
                return;
            // The ticks are not changed under the user's hand while the list is open. The flag
            // makes didClose ask again.
            if (self->m_headerFooterButton->isOpen()) {
                self->m_headerFooterUnshown = true;
                return;
            }
            QVariantList shown;
            if (header)
                shown.append(0);
            if (footer)
                shown.append(1);
            self->m_headerFooterButton->selectItemWithKeys(shown);
        });
    });
}

// Brings the page to the wanted state one block after the other, each step starting from the
// previous answer, so the two changes do not overlap. A block already in the wanted state is left
// alone: with the header shown, the footer hidden and both wanted, only the footer is changed.
// Done is called on each path, even when nothing could be changed.
void BlocksmithViewController::setHeaderFooterShown(bool header, bool footer, Callback done)
{
    if (m_model->isReadOnly() || !m_webView || !m_webView->isLoaded()) {
        if (done)
            done();
        return;
    }
    // The selector shows what the page holds once the change is made; what it answers
    // before that is about the page as it was.
    ++m_headerFooterAsked;
    const QPointer<BlocksmithViewController> alive(this);
    const auto finished = [alive, done] {
        if (alive)
            alive->readHeaderFooter();
        if (done)
            done();
    };
    // A block shown again takes the theme's links colour.
    const QString colour =
        m_settings ? m_settings->getParameterWithName(QStringLiteral("Links")).toString() : QString();
    const QPointer<BlocksmithViewController> self(this);
    const auto footerStep = [self, footer, colour, finished] {
        if (!self)
            return finished();
        self->m_operations->footerIsVisible([self, footer, colour, finished](bool shown) {
            if (!self || shown == footer)
                return finished();
            // The colour is given only when the footer is shown, since a hidden one has no links
            // to paint.
            self->m_operations->setFooterVisible(footer, footer ? colour : QString(), finished);
        });
    };
    m_operations->headerIsVisible([self, header, colour, footerStep](bool shown) {
        if (!self || shown == header)
            return footerStep();
        self->m_operations->setHeaderVisible(header, header ? colour : QString(), footerStep);
    });
}

void BlocksmithViewController::addUnsubscribeFooter()
{
    if (m_model->isReadOnly() || !m_webView || !m_webView->isLoaded())
        return;
    const QString colour =
        m_settings ? m_settings->getParameterWithName(QStringLiteral("Links")).toString() : QString();
    const QPointer<BlocksmithViewController> alive(this);
    // Shown again when it shows already: the footer then carries a new link in place of
    // the one that went.
    m_operations->setFooterVisible(true, colour, [alive] {
        if (alive)
            alive->readHeaderFooter();
    });
}

void BlocksmithViewController::selectedItem(ScrollButton* button)
{
    if (!button)
        return;
    if (button == m_headerFooterButton) {
        const QVariantList keys = button->selectedKeys();
        // The list reports the whole selection, so a missing key means that the block is to be
        // hidden.
        setHeaderFooterShown(keys.contains(0), keys.contains(1), {});
        return;
    }
    const QVariant key = button->selectedKey();
    // The save menu works like a set of buttons: clearing the choice lets the same entry be picked
    // again. The key is read before that, and an invalid one, from an empty selection, is ignored.
    button->unselectAll();
    if (button == m_saveButton && key.isValid())
        saveMenuChosen(key.toInt());
}

void BlocksmithViewController::didClose(ScrollButton* button)
{
    // An answer held back while the list was open is asked for again; after a choice, the
    // change that follows asks last and its answer is the one shown.
    if (button == m_headerFooterButton && m_headerFooterUnshown) {
        m_headerFooterUnshown = false;
        readHeaderFooter();
    }
}

void BlocksmithViewController::saveTemplate(Callback done)
{
    // True erases the previous version: the template is written over itself. saveTemplateAs passes
    // false and keeps it.
    saveModel(templateName(), true, std::move(done));
}

void BlocksmithViewController::saveTemplateAs(const QString& name, Callback done)
{
    saveModel(name, false, std::move(done));
}

// Reads the document, then starts the save. Started is called once the reading is over and the
// save is launched or has failed, and done once the write has ended. Both are also called when
// nothing can be saved, such as a page not loaded or another save under way, so a caller that is
// leaving does not wait for ever.
void BlocksmithViewController::saveModel(const QString& name, bool eraseOld, Callback done, Callback started)
{
    const auto finished = [done] {
        if (done)
            done();
    };
    const auto launched = [started] {
        if (started)
            started();
    };
    if (!m_isModeling || name.isEmpty() || !m_webView || !m_webView->isLoaded() || templateSaving()->isSaving()) {
        launched();
        return finished();
    }
    // Set by now, since the last test above went through templateSaving(), which creates it.
    const std::shared_ptr<BuilderTemplateSaving> saving = m_templateSaving;
    recordDocument([saving, name, eraseOld, finished, launched](const QString& html, const Error& error) {
        if (error) {
            QV_LOG_ERROR("BlocksmithViewController : the template could not be recorded: %1", error.description());
            emit saving->saved(false, name);
            launched();
            return finished();
        }
        // The save holds itself until it is over: it ends in the task area even when the
        // screen is left before the previews are drawn.
        auto once = std::make_shared<QMetaObject::Connection>();
        *once = QObject::connect(saving.get(), &BuilderTemplateSaving::saved, saving.get(),
                                 [saving, once, finished](bool, const QString&) {
                                     // Listens once. The connection sits in a shared box because
                                     // the handler is built before connect() returns it, and a
                                     // handler left connected would answer the next save too.
                                     QObject::disconnect(*once);
                                     // Let go once the signal is over, not from inside it.
                                     QTimer::singleShot(0, qApp, [saving] {});
                                     finished();
                                 });
        // A save that does not start gives no end to wait for, so the listener is removed and done
        // is called here.
        if (!saving->saveModel(name, eraseOld, html)) {
            QObject::disconnect(*once);
            finished();
        }
        launched();
    });
}

// Asks nothing when there is nothing to lose: a campaign's message, which viewWillDisappear
// records, an empty document or a read-only one.
void BlocksmithViewController::viewCouldDisappear(Callback success, Callback fail)
{
    if (!m_isModeling || m_moduleCount <= 0 || m_model->isReadOnly()) {
        if (success)
            success();
        return;
    }
    leaveModeling(std::move(success), std::move(fail));
}

// Unlike leaveModeling, this passes done as the end of the write, not as its start. Staying, or
// giving up the name, is reported through failed, so the caller knows that the screen was kept.
void BlocksmithViewController::finish(Callback done, std::function<void(const QString& message)> failed)
{
    if (!m_isModeling || m_moduleCount <= 0 || m_model->isReadOnly()) {
        if (done)
            done();
        return;
    }
    // The sign-out waits for the write itself, not only for the answer.
    const QPointer<BlocksmithViewController> self(this);
    if (!templateName().isEmpty())
        return saveTemplate(done);
    m_leaveQuestion([self, done, failed](LeaveChoice choice) {
        if (!self || choice == LeaveChoice::DoNotSave) {
            if (done)
                done();
            return;
        }
        const auto stay = [failed] {
            if (failed)
                failed(QStringLiteral("the template being modelled was kept on screen"));
        };
        if (choice == LeaveChoice::Stay)
            return stay();
        // The template may have received a name while the question was open; it is then saved
        // under it without asking again.
        if (!self->templateName().isEmpty())
            return self->saveTemplate(done);
        self->m_nameQuestion(
            self->templateSaving()->existingTemplateNames(),
            [self, done](const QString& name) {
                if (self)
                    self->saveTemplateAs(name, done);
                else if (done)
                    done();
            },
            stay);
    });
}

void BlocksmithViewController::leaveModeling(Callback success, Callback fail)
{
    const auto go = [success] {
        if (success)
            success();
    };
    const auto stay = [fail] {
        if (fail)
            fail();
    };
    // The document is recorded before the screen goes; the write ends later.
    if (!templateName().isEmpty())
        return saveModel(templateName(), true, {}, go);
    const QPointer<BlocksmithViewController> self(this);
    m_leaveQuestion([self, go, stay](LeaveChoice choice) {
        if (!self || choice == LeaveChoice::DoNotSave)
            return go();
        if (choice == LeaveChoice::Stay)
            return stay();
        if (!self->templateName().isEmpty())
            return self->saveModel(self->templateName(), true, {}, go);
        self->m_nameQuestion(
            self->templateSaving()->existingTemplateNames(),
            [self, go](const QString& name) {
                if (!self)
                    return go();
                self->saveModel(name, false, {}, go);
            },
            stay);
    });
}

void BlocksmithViewController::actionStorage()
{
    const std::shared_ptr<CampaignManager> campaign = this->campaign();
    const auto send = campaign ? (isSendA() ? campaign->sendA() : campaign->sendB()) : nullptr;
    if (m_isModeling || !send || !m_webView)
        return;
    const QPointer<BlocksmithViewController> self(this);
    const auto show = [self] {
        if (!self)
            return;
        // The side panel is reloaded from the popin's callback, as the storage may have changed
        // there.
        openStoragePopin(*self, self->isSendA(), [self](StoragePopinController*) {
            if (self)
                self->reloadLeftInfoPanel();
        });
    };
    // With a read-only or unloaded page there is nothing new to record, so the popin shows what is
    // already stored.
    if (m_model->isReadOnly() || !m_webView->isLoaded())
        return show();
    // The popin lists the images the message holds now: the document, its links and
    // its images are recorded first (no captures).
    recordDocument([campaign, send, show](const QString& html, const Error& error) {
        if (error) {
            QV_LOG_ERROR("BlocksmithViewController : the message could not be recorded: %1", error.description());
            // A failed read does not block the popin: it opens with the images recorded earlier.
            return show();
        }
        BuilderMessageRecording::recordLinksAndImages(campaign, send, html, show);
    });
}

void BlocksmithViewController::actionAttachment()
{
    const std::shared_ptr<CampaignManager> campaign = this->campaign();
    if (m_isModeling || !campaign)
        return;
    const QPointer<BlocksmithViewController> self(this);
    // The same handler is given for both of the popin's callbacks, and each reloads the side panel
    // if the screen is still there.
    const auto changed = [self](AttachmentPopinController*) {
        if (self)
            self->reloadLeftInfoPanel();
    };
    auto popin = AttachmentPopinController::make(campaign, isSendA(), changed, changed);
    // Without a navigator the popin is shown over this screen's own view by the popin manager.
    if (Navigator* navigator = shownOn())
        navigator->showPopin(popin);
    else
        PopinManager::instance().display(popin, view());
}

void BlocksmithViewController::reloadLeftInfoPanel()
{
    // The parent screen can be of another class or absent, as when modelling; the cast then gives
    // null and nothing is reloaded.
    if (auto* screen = qobject_cast<CampaignsViewController*>(campaignsViewController()))
        screen->reloadLeftInfoPanel();
}
