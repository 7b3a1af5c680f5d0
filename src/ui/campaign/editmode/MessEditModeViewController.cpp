/*
 * Shows the three cards from which the message of a send is started, and carries a click through
 * to the HTML page. A road button goes through startRoad, which asks before replacing a message,
 * then goOn, which calls the model with a callback that either shows the error or opens the page.
 * The templates menu takes its own way through selectedItem to a gallery or a web link. Callbacks
 * that can outlive the page hold it by QPointer and test it before use. loadView must have built
 * the widgets before viewDidAppear sets them to the state of the campaign.
 */
#include "MessEditModeViewController.h"

#include "WebHTMLImportPopinController.h"
#include "campaignmanager/CampaignManager.h"
#include "campaignmanager/CampaignSession.h"
#include "core/FailureReason.h"
#include "core/Log.h"
#include "core/Strings.h"
#include "session/StoreManager.h"
#include "ui/campaign/CampaignsViewController.h"
#include "ui/campaign/templates/TemplatesViewController.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/KitFonts.h"
#include "ui/kit/KitImages.h"
#include "ui/kit/LinkOpening.h"
#include "ui/screen/Navigator.h"
#include "ui/screen/popins/ChoicePopinController.h"
#include "ui/screen/popins/PopinManager.h"
#include "ui/widgets/NamedFileDialog.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using Road = MessEditModeModel::Road;

// The text styles of the templates menu's button and of its rows.
constexpr int kMenuButtonStyle = 253;
constexpr int kMenuItemStyle = 240;

// Indexed by the value of Road, like kButtonKeys and m_buttons: index 1 is WebPage and so
// "importWebPage". A change to the order of the enum has to be made in both tables as well.
constexpr const char* kButtonNames[] = {"importLocalFile", "importWebPage", "importPastedHtml", "createWithBuilder",
                                        "createWithCodeEditor"};
constexpr const char* kButtonKeys[] = {"UcCampMsg_SubHeadImportLocalFile", "UcCampMsg_SubHeadImportWebPage",
                                       "ImportMessage_CopyHtml", "UcCampMsg_CreateWithBuilder",
                                       "UcCampMsg_CreateWithCodeEditor"};

QLabel* label(const QString& key, QFont font, QWidget* parent)
{
    auto* text = new QLabel(Strings::text(key), parent);
    text->setFont(font);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return text;
}

// Hands the card's layout back through body, so that the caller can add its buttons below the two
// texts. body must not be null.
QFrame* card(const QString& titleKey, const QString& textKey, QWidget* parent, QVBoxLayout** body)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QStringLiteral("creationModeCard"));
    // The rule names the object because a style sheet also reaches child widgets: QLabel derives
    // from QFrame, so a rule for QFrame would draw the border around the texts too.
    frame->setStyleSheet(QStringLiteral("#creationModeCard { background: white; border: 1px solid #d8dde1; "
                                        "border-radius: 6px; }"));
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(20, 18, 20, 18);
    layout->setSpacing(10);
    layout->addWidget(label(titleKey, KitFonts::arial(16, KitFonts::Trait::Bold), frame));
    QLabel* text = label(textKey, KitFonts::fontNamed(QStringLiteral("Segoe Print"), 11), frame);
    text->setStyleSheet(QStringLiteral("color: rgb(150, 150, 150);"));
    layout->addWidget(text);
    layout->addSpacing(8);
    *body = layout;
    return frame;
}

} // namespace

MessEditModeViewController::MessEditModeViewController(const std::shared_ptr<StoreManager>& store,
                                                       const std::shared_ptr<CampaignManager>& campaign,
                                                       Screen* campaignsViewController, bool isSendA)
    : HTMLPartViewController(store, campaign, campaignsViewController, isSendA)
    , m_model(new MessEditModeModel(campaign, isSendA, this))
{
    // Kept as a function in a member, so importLocal depends only on getting a path back, not on
    // the dialog.
    m_fileChooser = [] {
        return NamedFileDialog::chooseExistingFile(nullptr,
                                                   Strings::text(QStringLiteral("UcCampMsg_SubHeadImportLocalFile")),
                                                   QStringLiteral("HTML (*.html *.htm)"));
    };
}

MessEditModeViewController::~MessEditModeViewController() = default;

QString MessEditModeViewController::title() const
{
    return Strings::text(QStringLiteral("UcCampMain_Menu_Message_Create"));
}

// Meant for use after loadView, which fills m_buttons. The index is the enum value itself and is
// not checked.
QPushButton* MessEditModeViewController::button(Road road) const
{
    return m_buttons[static_cast<int>(road)];
}

QWidget* MessEditModeViewController::loadView()
{
    auto* root = new QWidget;
    root->setObjectName(QStringLiteral("MessEditModeViewController"));
    root->setAutoFillBackground(true);
    root->setStyleSheet(QStringLiteral("#MessEditModeViewController { background: rgb(242, 244, 245); }"));
    auto* outer = new QVBoxLayout(root);
    outer->setContentsMargins(30, 24, 30, 24);
    QLabel* mainTitle = label(QStringLiteral("UcCampMsg_SelectMode"), KitFonts::arial(22, KitFonts::Trait::Bold), root);
    mainTitle->setObjectName(QStringLiteral("creationModeTitle"));
    outer->addWidget(mainTitle);
    // Hidden until viewDidAppear knows whether the campaign can still be edited.
    m_readOnlyNotice = label(QStringLiteral("UcCampMsg_ReadOnlyMessage"), KitFonts::arial(12), root);
    m_readOnlyNotice->hide();
    outer->addWidget(m_readOnlyNotice);
    outer->addSpacing(16);

    // The cards share this one parent so that viewDidAppear can disable them in a single call,
    // while the title and the read-only notice stay outside it and keep their normal look.
    m_content = new QWidget(root);
    auto* grid = new QGridLayout(m_content);
    grid->setSpacing(18);
    QVBoxLayout* importBody = nullptr;
    QVBoxLayout* createBody = nullptr;
    QVBoxLayout* modelsBody = nullptr;
    grid->addWidget(card(QStringLiteral("UcCampMsg_ImportTitle"), QStringLiteral("UcCampMsg_ImportMessage"), m_content,
                         &importBody),
                    0, 0);
    grid->addWidget(card(QStringLiteral("UcCampMsg_CreationTitle"),
                         QStringLiteral("UcCampMsg_NewCreationMessageBelvio"), m_content, &createBody),
                    0, 1);
    grid->addWidget(card(QStringLiteral("UcCampMsg_ModelsTitle"), QStringLiteral("UcCampMsg_ModelsMessage"), m_content,
                         &modelsBody),
                    0, 2);
    // Indexes 0 to 2 put their buttons in the import card, 3 and 4 in the creation card. The bound
    // 5 is the length of both tables and the number of roads.
    for (int index = 0; index < 5; ++index) {
        auto* button = new QPushButton(Strings::text(QLatin1String(kButtonKeys[index])), m_content);
        button->setObjectName(QLatin1String(kButtonNames[index]));
        button->setCursor(Qt::PointingHandCursor);
        button->setMinimumHeight(32);
        const Road road = static_cast<Road>(index);
        // road is captured by value, since the loop variable is gone by the time of a click.
        // Passing this as the context ends the connection with the controller.
        connect(button, &QPushButton::clicked, this, [this, road] { startRoad(road); });
        (index < 3 ? importBody : createBody)->addWidget(button);
        m_buttons[index] = button;
    }
    m_buttons[static_cast<int>(Road::Builder)]->setStyleSheet(
        QStringLiteral("QPushButton { background: rgb(236, 102, 8); color: white; border-radius: 4px; }"));
    m_templatesMenu = new ScrollButton(m_content);
    m_templatesMenu->setObjectName(QStringLiteral("templatesMenu"));
    m_templatesMenu->setMinimumHeight(32);
    m_templatesMenu->setDynamicTitle(false);
    m_templatesMenu->setAttributedTitle(
        FontManager::styledText(Strings::text(QStringLiteral("UcCampMsg_Select")), kMenuButtonStyle));
    m_templatesMenu->setDelegate(this);
    // As wide as the other cards' buttons: the layout, not the title, sizes it.
    m_templatesMenu->setAutoresizing(false);
    m_templatesMenu->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    modelsBody->addWidget(m_templatesMenu);
    // The first filling; viewDidAppear repeats it on each visit to an editable campaign.
    initModelesButton();
    for (QVBoxLayout* body : {importBody, createBody, modelsBody})
        body->addStretch(1);
    outer->addWidget(m_content);
    outer->addStretch(1);
    return root;
}

// The order counts: the widgets used below are made in loadView, so the view is asked for first.
// The state is read again at each visit because the campaign may have stopped being a draft since
// the last one.
void MessEditModeViewController::viewDidAppear()
{
    view();
    const bool editable = m_model->isEditable();
    // A template saved since the last visit shows in the menu.
    if (editable)
        initModelesButton();
    m_content->setEnabled(editable);
    m_readOnlyNotice->setVisible(!editable);
}

// Builds the whole list anew each time, so it can be called repeatedly. It does nothing while the
// menu has not been created.
void MessEditModeViewController::initModelesButton()
{
    if (!m_templatesMenu)
        return;
    struct Entry
    {
        // The same value that selectedItem switches on, so a new entry needs a case there.
        int key;
        const char* title;
        const char* picture;
    };
    static constexpr Entry kEntries[] = {{CatalogueTemplates, "VmCampMsg_StandardModels", "file-type-1"},
                                         {SavedTemplates, "VmCampMsg_MyTemplates", "file-type-3"},
                                         {CustomCreation, "VmCampMsg_CustomCreating", "file-type-2"}};
    const bool withSaved = m_model->hasSavedTemplates();
    KeyedValues<AttributedString> titles;
    KeyedValues<QImage> pictos;
    QVariantList keys;
    // The titles and pictures are looked up by key, while keys holds the order of the table.
    // Without saved templates, keys has two values, CatalogueTemplates then CustomCreation, and
    // the other two maps have no entry for SavedTemplates either.
    for (const Entry& entry : kEntries) {
        if (entry.key == SavedTemplates && !withSaved)
            continue;
        titles.insert(entry.key, FontManager::styledText(Strings::text(QLatin1String(entry.title)), kMenuItemStyle));
        pictos.insert(entry.key, KitImages::imageNamed(QLatin1String(entry.picture)));
        keys << entry.key;
    }
    m_templatesMenu->setMenuTitles(titles, keys, pictos);
}

void MessEditModeViewController::selectedItem(ScrollButton* button)
{
    if (!button || button != m_templatesMenu)
        return;
    // Read before the selection is cleared on the next step, which would lose it.
    const QVariant key = button->selectedKey();
    // The menu starts a road: it keeps no choice.
    button->selectItemWithKey(QVariant());
    // An invalid key means that nothing is chosen, which is also the state the reset above asks
    // for.
    if (!key.isValid() || !m_model->isEditable())
        return;
    switch (key.toInt()) {
    case CatalogueTemplates:
        openTemplates(TemplateGalleryModel::OnlineTemplates);
        break;
    case SavedTemplates:
        openTemplates(TemplateGalleryModel::UserTemplates);
        break;
    case CustomCreation:
        openCustomCreation();
        break;
    default:
        break;
    }
}

// mode is one of the TemplateGalleryModel values. The gallery gets the account's facts as a bundle
// collected here; without a store, accountKey keeps its default.
void MessEditModeViewController::openTemplates(int mode)
{
    // this-> is needed because the new variable already hides the method of the same name in its
    // own initialiser. The same goes for store below.
    const std::shared_ptr<CampaignManager> campaign = this->campaign();
    if (!campaign || !m_model->isEditable())
        return;
    TemplateAccount account;
    account.accountID = campaign->accountID();
    account.loginID = campaign->accountSession().loginID();
    if (const std::shared_ptr<StoreManager> store = this->store())
        account.accountKey = store->apiSessionFacts().licenseKey;
    auto gallery = std::make_shared<TemplatesViewController>(store(), campaign, campaignsViewController(), isSendA(),
                                                             mode, std::move(account));
    m_gallery = gallery;
    // The gallery is shown only when the parent screen really is a CampaignsViewController;
    // qobject_cast gives null for anything else.
    if (auto* screen = qobject_cast<CampaignsViewController*>(campaignsViewController()))
        screen->show(gallery);
}

// A send without a message goes straight on. Otherwise the road waits for the answer to the popin,
// and nothing has been changed if that answer is no.
void MessEditModeViewController::startRoad(Road road)
{
    if (!m_model->isEditable())
        return;
    if (!m_model->htmlExists()) {
        goOn(road);
        return;
    }
    // Makes the handler for either button: answer(true) closes the popin and goes on,
    // answer(false) only closes it. The page is tested after the closing, since it may have gone
    // while the question was open.
    const auto answer = [this, road](bool agreed) {
        return [self = QPointer<MessEditModeViewController>(this), road, agreed](ChoicePopinController* popin) {
            // Closed before the road goes on, because the road may open a dialog or a popin of its
            // own.
            popin->close();
            if (agreed && self)
                self->goOn(road);
        };
    };
    showPopin(PopinContentController::create<ChoicePopinController>(
        Strings::text(QStringLiteral("VmCampMsg_CrushActuelHtmlMessage_Titre")),
        Strings::text(QStringLiteral("VmCampMsg_CrushActuelHtmlMessage_Message")),
        Strings::text(QStringLiteral("UcCampYesNoCancelPopin_Yes")),
        Strings::text(QStringLiteral("UcCampYesNoCancelPopin_No")), static_cast<int>(road),
        ChoicePopinController::Delegate(), QVariant(), false, answer(true), answer(false),
        ChoicePopinController::Block()));
}

// The model's return value is not used here: on a refusal it does not call the roadEnd callback,
// so the page stays as it is with no message.
void MessEditModeViewController::goOn(Road road)
{
    switch (road) {
    case Road::LocalFile:
        importLocal();
        return;
    case Road::WebPage:
        importWeb();
        return;
    case Road::PastedHtml:
        m_model->pasteHtml(roadEnd(QStringLiteral("UcCampMsg_ImportFailed")));
        return;
    case Road::Builder:
        // Whether a message exists is asked again at this moment, so the builder file is removed
        // only when there is a message to replace. For a new send the flag is false and only the
        // editor is written.
        m_model->startBuilder(m_model->htmlExists(), roadEnd(QStringLiteral("UcCampMsg_MessageNotWritten")));
        return;
    case Road::CodeEditor:
        m_model->startCodeEditor(roadEnd(QStringLiteral("UcCampMsg_MessageNotWritten")));
        return;
    }
}

// Gives the model the callback that ends a road. failureTitleKey is the title of the error popin;
// a success leads to the HTML page instead. If the page has gone by then, neither happens.
MessEditModeModel::Done MessEditModeViewController::roadEnd(const QString& failureTitleKey)
{
    return [self = QPointer<MessEditModeViewController>(this), failureTitleKey](bool written, const Error& error) {
        if (!self)
            return;
        if (!written) {
            self->showError(failureTitleKey, error);
            return;
        }
        self->goToHtmlPage();
    };
}

void MessEditModeViewController::importLocal()
{
    // An empty path, from a cancelled dialog or a missing chooser, ends the road without a
    // message.
    const QString path = m_fileChooser ? m_fileChooser() : QString();
    if (path.isEmpty())
        return;
    m_model->importLocalFile(path, roadEnd(QStringLiteral("UcCampMsg_ImportFailed")));
}

// Unlike the other roads this one does not use roadEnd: the popin is still open when the write
// ends, so it is told the outcome through answer and the error is left to it.
void MessEditModeViewController::importWeb()
{
    auto popin = PopinContentController::create<WebHTMLImportPopinController>(
        Strings::text(QStringLiteral("UcCampImportWebSource_Title")));
    QPointer<MessEditModeViewController> self(this);
    popin->setImported(
        [self](const QString& html, const QUrl& baseUrl, const WebHTMLImportPopinController::Answer& answer) {
            // answer comes first and does not depend on the page, so the popin hears the outcome
            // even if the page has been destroyed.
            const auto stored = [self, answer](bool written, const Error& error) {
                answer(written, error);
                if (!written || !self)
                    return;
                // Left on a later turn: the popin closes first.
                QMetaObject::invokeMethod(
                    self.data(),
                    [self] {
                        if (self)
                            self->goToHtmlPage();
                    },
                    Qt::QueuedConnection);
            };
            // A refused importWebPage never calls stored, so the popin has to be answered here or
            // it would go on waiting. The empty Error stands for a refusal without a reason. When
            // the import is accepted, the answer comes from stored alone.
            if (!self || !self->m_model->importWebPage(html, baseUrl, stored))
                answer(false, Error());
        });
    showPopin(popin);
}

// The address is read from the text resources, like the labels. A link that cannot be opened is
// logged and no popin is shown.
void MessEditModeViewController::openCustomCreation()
{
    const QString address = Strings::text(QStringLiteral("VmCampMsg_CustomCreatingLink"));
    if (!LinkOpening::open(QUrl(address)))
        QV_LOG_ERROR("Failed to open url: %1", address);
}

// The flag selects the page of send A or of send B. The signal is emitted even when the parent is
// another kind of screen and no page was changed.
void MessEditModeViewController::goToHtmlPage()
{
    if (auto* screen = qobject_cast<CampaignsViewController*>(campaignsViewController()))
        screen->goTo(m_model->htmlPageFlag());
    emit wentToHtmlPage();
}

void MessEditModeViewController::showError(const QString& titleKey, const Error& error)
{
    // A refusal (a road still writing) has nothing to tell.
    if (!error)
        return;
    // A popin with a single button: the second label is empty. The -1 lies outside the 0 to 4 that
    // startRoad passes in the same position, so it cannot be mistaken for a road.
    showPopin(PopinContentController::create<ChoicePopinController>(
        Strings::text(titleKey), FailureReason::sentence(error),
        Strings::text(QStringLiteral("UcCampTestEmailOutRecipients_Close")), QString(), -1,
        ChoicePopinController::Delegate(), QVariant(), false, [](ChoicePopinController* popin) { popin->close(); },
        ChoicePopinController::Block(), ChoicePopinController::Block()));
}

// The page's navigator shows the popin when there is one; a page without it falls back on the
// PopinManager, with its own view as the place.
void MessEditModeViewController::showPopin(const std::shared_ptr<PopinContentController>& popin)
{
    m_popin = popin;
    if (Navigator* navigator = pageNavigator())
        navigator->showPopin(popin);
    else
        PopinManager::instance().display(popin, view());
}
