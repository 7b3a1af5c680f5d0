/*
 * Builds the page that edits a message's text version and links its widgets to MessTextModel,
 * which does the reading and storing. When the page appears, its controls are locked and the model
 * is asked to open the text; showOpened then fills the editor, unlocks it for a draft and may copy
 * from the HTML version. Edits pass through contentDidChange to the model's delayed save, and
 * m_loading holds that back while the page itself sets the text. Answers from the model arrive
 * later, so their callbacks hold the page by QPointer and do nothing once it is gone.
 */
#include "MessTextViewController.h"

#include "TextEditorTextView.h"
#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignMetadata.h"
#include "core/Strings.h"
#include "html/LinkMergeTag.h"
#include "html/LinkTypeTag.h"
#include "html/TextEditorText.h"
#include "ui/campaign/CampaignWizardMenu.h"
#include "ui/campaign/CampaignsViewController.h"
#include "ui/campaign/links/NoUnsubscribeAlert.h"
#include "ui/campaign/links/UnsubscribeLinkPopin.h"
#include "ui/campaign/links/WebCopyLinkPopin.h"
#include "ui/kit/Button.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/KitImages.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/screen/Navigator.h"
#include "ui/screen/popins/ChoicePopinController.h"
#include "ui/screen/popins/PopinManager.h"
#include "ui/shell/toolbar/Toolbar.h"

#include <QLabel>

#include <cmath>

namespace {

constexpr int kToolbarHeight = 50;
constexpr int kMargin = 20;
constexpr int kMenuStyle = 230;
constexpr int kItemStyle = 2301;
// The unsubscribe link of the links menu (its kind 18 is not offered there).
constexpr int UnsubscribeLinkKind = 19;

// The button takes the width of its styled title rounded up, plus 20 pixels: a title 61.3 wide
// gives a button 82 wide.
void setButtonTitle(Button* button, const QString& text, int style)
{
    const AttributedString title = FontManager::styledText(text, style);
    button->setAttributedTitle(title);
    button->resize(int(std::ceil(title.size().width())) + 20, 28);
}

} // namespace

MessTextViewController::MessTextViewController(const std::shared_ptr<StoreManager>& store,
                                               const std::shared_ptr<CampaignManager>& campaign,
                                               Screen* campaignsViewController, bool isSendA)
    : SplittedCampaignRightViewController(store, campaign, campaignsViewController, isSendA)
    , m_model(new MessTextModel(campaign, isSendA, store, this))
{
    connect(m_model, &MessTextModel::saveFailed, this, &MessTextViewController::showMessage);
    // The message's size in the campaign's information panel follows the text, and so do
    // the pages the menu opens (the links page waits for a text).
    connect(m_model, &MessTextModel::saved, this, [this] {
        // The campaign screen is held as a plain Screen, so the cast decides whether there is a
        // panel to reload; with another kind of screen this step is skipped.
        if (auto* screen = qobject_cast<CampaignsViewController*>(this->campaignsViewController()))
            screen->reloadLeftInfoPanel();
        if (delegate())
            delegate()->refreshMenu();
    });
}

// A change made less than kSaveDelay ago may still be waiting for its timer. The model is a child
// object of this page, deleted after this body has run, so it can still be reached here.
MessTextViewController::~MessTextViewController()
{
    if (m_model)
        m_model->flush();
}

QString MessTextViewController::sectionTitle() const
{
    return Strings::text(QStringLiteral("UcCampMain_Menu_Message_Text"));
}

// makeView has to run first: the source and both connections below need m_textView, and
// configLinkTypes needs m_linksButton.
QWidget* MessTextViewController::loadView()
{
    QWidget* view = makeView();
    // The model asks for the text through this function when it has something to save, so edits
    // need not hand their text over: textChanged carries none.
    m_model->setSource(
        [view = QPointer<TextEditorTextView>(m_textView)] { return view ? view->content() : QString(); });
    connect(m_textView, &TextEditorTextView::contentDidChange, this, &MessTextViewController::contentDidChange);
    connect(m_textView, &TextEditorTextView::didSettings, this, [this](const LinkMergeTagPtr& tag, bool forced) {
        // didSettings takes a reference, so a null tag has to be stopped here.
        if (tag)
            didSettings(*tag, forced);
    });
    configLinkTypes();
    return view;
}

// Creates the widgets and sets their looks and signals. Positions inside the page are left to
// layoutPage, and the texts and states that depend on the campaign to viewDidAppear and
// showOpened. Each widget is parented under the returned view, which therefore owns it; the
// members are QPointers that turn null when it goes.
QWidget* MessTextViewController::makeView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("messageTextPage"));
    view->resize(824, 628);
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, Qt::white);
    view->setPalette(palette);

    m_toolbar = new Toolbar(view);
    m_copyButt = new Button(m_toolbar);
    m_copyButt->setObjectName(QStringLiteral("textCopyFromHtml"));
    setButtonTitle(m_copyButt, Strings::text(QStringLiteral("UcCampTextMsg_CopyFromHTML")), 12);
    m_deleteButt = new Button(m_toolbar);
    m_deleteButt->setObjectName(QStringLiteral("textDelete"));
    setButtonTitle(m_deleteButt, Strings::text(QStringLiteral("HtmlEditor_Delete")), 12);
    m_personalizationButton = new ScrollButton(m_toolbar);
    m_personalizationButton->setObjectName(QStringLiteral("textPersonalization"));
    m_personalizationButton->setAttributedTitle(
        FontManager::styledText(Strings::text(QStringLiteral("UcCampHeader_Personalization")), kMenuStyle));
    m_linksButton = new ScrollButton(m_toolbar);
    m_linksButton->setObjectName(QStringLiteral("textLinks"));
    m_linksButton->setAttributedTitle(
        FontManager::styledText(Strings::text(QStringLiteral("UcCampTextMsg_Links")), kMenuStyle));
    m_symbolsSlot = new ToolbarItemView(m_toolbar);
    m_symbolsSlot->resize(150, 28);
    for (QWidget* control :
         {static_cast<QWidget*>(m_copyButt.data()), static_cast<QWidget*>(m_deleteButt.data()),
          static_cast<QWidget*>(m_personalizationButton.data()), static_cast<QWidget*>(m_linksButton.data()),
          static_cast<QWidget*>(m_symbolsSlot.data())}) {
        // The text keeps the keyboard focus while a control is used.
        control->setFocusPolicy(Qt::NoFocus);
        control->resize(control->width(), 28);
        // Centres the control in the bar: (50 - 28) / 2 puts it 11 pixels from the top.
        control->move(control->x(), (kToolbarHeight - 28) / 2);
    }
    for (Button* button : {m_copyButt.data(), m_deleteButt.data()})
        button->setBordered(false);
    for (ScrollButton* button : {m_personalizationButton.data(), m_linksButton.data()}) {
        button->setDynamicTitle(false);
        button->setDelegate(this);
    }
    connect(m_copyButt, &QAbstractButton::clicked, this, &MessTextViewController::importFromHTML);
    connect(m_deleteButt, &QAbstractButton::clicked, this, &MessTextViewController::displayFinaleString);
    // Made after the loop above because it takes the slot's geometry, which has its final height
    // and vertical position from there on.
    m_symbols = std::make_unique<MessageHeaderSymbolsButtonViewController>(m_symbolsSlot->geometry());
    m_symbols->setDelegate(this);
    m_symbolsSlot->setChild(m_symbols->buttonMenuView());
    m_symbols->setCloseWhenResizing(false);
    m_symbols->setTitle(Strings::text(QStringLiteral("UcCampHeader_SpecialCharacters")), kMenuStyle);
    m_symbols->setImageAtLeft(QStringLiteral("star"));
    m_symbols->setAutoresizingButton();
    m_toolbar->fillControlsWithExistingViews();

    m_innerTitle = new QLabel(view);
    m_innerTitle->setObjectName(QStringLiteral("textInnerTitle"));
    m_innerTitle->setText(Strings::text(QStringLiteral("UcCampTextMsg_Content")));
    QFont titleFont = m_innerTitle->font();
    titleFont.setPixelSize(18);
    m_innerTitle->setFont(titleFont);
    m_innerTitle->adjustSize();
    m_requiredLabel = new QLabel(view);
    m_requiredLabel->setObjectName(QStringLiteral("textRequired"));
    m_requiredLabel->setText(Strings::text(QStringLiteral("VmSettingsAccount_Mandatory")));
    m_requiredLabel->setStyleSheet(QStringLiteral("color: #e2571e;"));
    m_requiredLabel->adjustSize();
    // Stays hidden until contentDidChange finds the text empty.
    m_requiredLabel->hide();

    m_header = new QWidget(view);
    m_header->setObjectName(QStringLiteral("textHeader"));
    m_header->setAutoFillBackground(true);
    QPalette grey = m_header->palette();
    grey.setColor(QPalette::Window, QColor::fromRgbF(0.858f, 0.858f, 0.858f));
    m_header->setPalette(grey);
    m_headerText = new QLabel(m_header);
    m_headerText->setObjectName(QStringLiteral("textHeaderText"));
    m_headerText->setWordWrap(true);
    // Rich text is what makes the link in the header work, and it is why setHeaderText escapes the
    // strings it puts in.
    m_headerText->setTextFormat(Qt::RichText);
    m_headerText->setOpenExternalLinks(true);
    m_headerText->setAlignment(Qt::AlignJustify | Qt::AlignTop);
    auto* close = new PointingHandCursorButton(m_header);
    close->setObjectName(QStringLiteral("textHeaderClose"));
    close->setBordered(false);
    close->setAttributedTitle(FontManager::styledText(QStringLiteral("×"), 230));
    close->resize(24, 24);
    connect(close, &QAbstractButton::clicked, this, &MessTextViewController::closeHeader);
    m_header->hide();

    m_surrounder = new QWidget(view);
    m_surrounder->setObjectName(QStringLiteral("textSurrounder"));
    m_surrounder->setStyleSheet(QStringLiteral("#textSurrounder { border: 1px solid rgb(176,175,175); }"));
    m_textView = new TextEditorTextView(m_surrounder);
    m_textView->setFrameShape(QFrame::NoFrame);

    // A half-transparent white sheet that layoutPage keeps exactly over the editor. showOpened
    // shows it when the campaign is read-only.
    m_disabledView = new QWidget(view);
    m_disabledView->setObjectName(QStringLiteral("textReadOnly"));
    m_disabledView->setAttribute(Qt::WA_StyledBackground);
    m_disabledView->setStyleSheet(QStringLiteral("background: rgba(255,255,255,110);"));
    m_disabledView->hide();

    m_messageLabel = new QLabel(view);
    m_messageLabel->setObjectName(QStringLiteral("textMessage"));
    m_messageLabel->setStyleSheet(QStringLiteral("color: #c0392b;"));
    m_messageLabel->setWordWrap(true);
    m_messageLabel->hide();
    return view;
}

// The header explains the two versions, so it shows when the message has both and the user has not
// closed it. This is decided again each time the page appears.
void MessTextViewController::setHeaderText()
{
    const bool both = m_model->hasBothVersions();
    m_header->setVisible(both && !m_headerClosed);
    // The three strings are passed to one arg() call, which fills the markers in a single pass: a
    // percent sign followed by a digit inside a translated string is not taken for a marker.
    m_headerText->setText(QStringLiteral("%1 <a href=\"%2\" style=\"color:#2a7ab0;\">%3</a>")
                              .arg(Strings::text(QStringLiteral("UcCampTextMsg_HeaderMessage")).toHtmlEscaped(),
                                   Strings::text(QStringLiteral("UcCampTextMsg_HeaderMessageMoreLink")).toHtmlEscaped(),
                                   Strings::text(QStringLiteral("UcCampTextMsg_HeaderMessageMore")).toHtmlEscaped()));
}

// Places everything from the page's current size, working down from the toolbar with the editor
// taking the height that is left. Whatever shows or hides the header or the message line must call
// this afterwards, since both change the editor's share.
void MessTextViewController::layoutPage()
{
    // A resize can arrive before the page has been built; there is nothing to place then, and the
    // widget members are still null.
    if (!isViewLoaded())
        return;
    QWidget* page = view();
    const int width = page->width();
    m_toolbar->setGeometry(0, 0, width, kToolbarHeight);
    m_innerTitle->move(kMargin, kToolbarHeight + 14);
    m_requiredLabel->move(m_innerTitle->geometry().right() + 8,
                          m_innerTitle->y() + (m_innerTitle->height() - m_requiredLabel->height()) / 2);
    int top = m_innerTitle->geometry().bottom() + 10;
    if (m_header->isVisible()) {
        // On a page 824 wide the header is 824 - 40 = 784 and its text 724. The 60 pixels left
        // over hold the 10 pixel left margin and the close button, which starts 34 pixels from the
        // right edge.
        const int headerWidth = width - 2 * kMargin;
        const int textWidth = headerWidth - 60;
        const int textHeight = m_headerText->heightForWidth(textWidth);
        m_header->setGeometry(kMargin, top, headerWidth, textHeight + 20);
        m_headerText->setGeometry(10, 10, textWidth, textHeight);
        if (auto* close = m_header->findChild<QWidget*>(QStringLiteral("textHeaderClose")))
            close->move(headerWidth - 34, 8);
        top = m_header->geometry().bottom() + 8;
    }
    // The message line needs 44 pixels at the foot instead of the usual 20. On a page 628 high the
    // editor's frame ends near 584 with a message and near 608 without; the message itself starts
    // at 588.
    const int bottom = page->height() - (m_messageLabel->isVisible() ? 44 : kMargin);
    // The frame keeps a height of at least 40 even when the page is too low for it, so it can then
    // run past the bottom edge.
    m_surrounder->setGeometry(kMargin, top, width - 2 * kMargin, std::max(40, bottom - top));
    // One pixel is left free on each side so that the editor does not cover the frame's border.
    m_textView->setGeometry(m_surrounder->rect().adjusted(1, 1, -1, -1));
    m_disabledView->setGeometry(m_surrounder->geometry());
    m_messageLabel->setGeometry(kMargin, page->height() - 40, width - 2 * kMargin, 36);
    m_toolbar->relayout();
}

void MessTextViewController::didResize()
{
    layoutPage();
}

// Rebuilds the fields menu from the tokens the model read. A field's menu key is its index in
// m_fields: the first token gets 0, the next 1. selectedItem finds the field again by that index,
// so the list and the menu have to be rebuilt together.
void MessTextViewController::reloadTokens()
{
    m_fields.clear();
    KeyedValues<AttributedString> titles;
    QVariantList keys;
    for (const QString& token : m_model->personalisationTokens()) {
        FieldMergeTag field;
        const QString caption = FieldMergeTag::pTagCaptionWithString(token);
        field.setCaption(caption);
        field.setID(caption);
        // The size before the append is the index the field is about to get; moving the append
        // above these two lines would shift each key by one.
        titles.insert(int(m_fields.size()), FontManager::styledText(caption, kItemStyle));
        keys << int(m_fields.size());
        m_fields << field;
    }
    m_textView->setPersoFields(m_fields);
    m_personalizationButton->setMenuTitles(titles, keys);
}

// Here the menu key is the link type's own code, not an index, and selectedItem passes it on
// unchanged as the kind of link to insert.
void MessTextViewController::configLinkTypes()
{
    KeyedValues<AttributedString> titles;
    KeyedValues<QImage> pictos;
    QVariantList keys;
    for (const LinkTypeTag& type : LinkTypeTag::allLinkTypes()) {
        if (type.code() == 18)
            continue;
        titles.insert(type.code(), FontManager::styledText(type.caption(), kItemStyle));
        pictos.insert(type.code(), KitImages::imageNamed(type.icon()));
        keys << type.code();
    }
    m_linksButton->setMenuTitles(titles, keys, pictos);
}

// Runs at each appearance: it brings the header and toolbar up to date, locks the editing controls
// and starts the read. The page stays locked until showOpened runs. If a read is already under way
// the model refuses this one, and the callback of the first fills the page.
void MessTextViewController::viewDidAppear()
{
    // Called for its effect: the widgets must exist before setHeaderText uses them.
    view();
    setHeaderText();
    // The copy from the HTML version is offered only when there is one, first in the bar.
    if (m_model->hasBothVersions()) {
        m_toolbar->insertControl(m_copyButt, 0);
        m_copyButt->show();
    } else {
        m_toolbar->removeControl(m_copyButt);
        m_copyButt->hide();
    }
    // Nothing to edit until the stored text is here.
    m_textView->setReadOnly(true);
    for (QWidget* control :
         {static_cast<QWidget*>(m_copyButt.data()), static_cast<QWidget*>(m_deleteButt.data()),
          static_cast<QWidget*>(m_personalizationButton.data()), static_cast<QWidget*>(m_linksButton.data())})
        control->setEnabled(false);
    layoutPage();
    const QPointer<MessTextViewController> self(this);
    m_model->open([self](const MessTextModel::Opened& opened) {
        if (self)
            self->showOpened(opened);
    });
}

// Runs once the read has finished. Order matters: the text must be in the editor before askRefresh
// compares it with the HTML version, and before importFromHTML looks at whether the editor is
// empty.
void MessTextViewController::showOpened(const MessTextModel::Opened& opened)
{
    reloadTokens();
    // Without the flag, a change signal from setContent would count as an edit and schedule a
    // save. A file read as Latin-1 would then be written back although the user had not touched
    // it.
    m_loading = true;
    m_textView->setContent(opened.text);
    m_loading = false;
    if (opened.readAsLatin1)
        showMessage(Strings::text(QStringLiteral("UcCampTextMsg_Latin1Read")));
    else
        m_messageLabel->hide();

    const bool editable = m_model->isEditable();
    for (QWidget* control :
         {static_cast<QWidget*>(m_copyButt.data()), static_cast<QWidget*>(m_deleteButt.data()),
          static_cast<QWidget*>(m_personalizationButton.data()), static_cast<QWidget*>(m_linksButton.data())})
        control->setEnabled(editable);
    m_deleteButt->setEnabled(editable && !m_textView->document()->isEmpty());
    m_symbols->setEnable(editable);
    m_textView->setReadOnly(!editable);
    m_disabledView->setVisible(!editable);
    m_disabledView->raise();

    // With stored text the user is asked about a refresh if the HTML version now differs. Without
    // any, importFromHTML finds an empty editor and copies straight away, with no question.
    if (!opened.text.isEmpty())
        askRefresh();
    else
        importFromHTML();
    // The page's state only: what was loaded is no edit.
    m_loading = true;
    contentDidChange();
    m_loading = false;
    layoutPage();
}

// The save is started here but not waited for; the model carries it out on the campaign's queue.
void MessTextViewController::viewWillDisappear()
{
    m_model->flush();
}

void MessTextViewController::forceViewWillDisappear()
{
    m_model->flush();
}

// No move is refused here. The unsubscribe check belongs to exitForItem, which can hold a move
// back by not calling its callback until the user has answered.
bool MessTextViewController::canGoToItem(const CampaignWizardMenuItem*) const
{
    return true;
}

// Leaves for another menu item in three steps: start the pending save, wait until the stored text
// is on the page, then check for an unsubscribe link. Without a callback the save is all that
// happens.
void MessTextViewController::exitForItem(const CampaignWizardMenuItem* item, const Callback& accepted)
{
    m_model->flush();
    if (!accepted)
        return;
    // The text shown is the one being stored: its links answer without the database,
    // once the stored text is on the page.
    const QPointer<MessTextViewController> self(this);
    // The flag is copied now because the rest may run later, when the item pointer need no longer
    // be valid. No item means no flag, and so no check.
    const std::optional<quint32> flag = item ? std::optional<quint32>(quint32(item->flag())) : std::nullopt;
    m_model->whenTextShown([self, flag, accepted] {
        if (self)
            self->checkUnsubscribeThen(flag, accepted);
    });
}

// Calls `accepted` at once when no check is needed. Otherwise the alert decides: going on without
// a link records that choice and then moves, while adding a link records the opposite, inserts it
// and stays on this page, as `accepted` is not called.
void MessTextViewController::checkUnsubscribeThen(std::optional<quint32> destinationFlag, const Callback& accepted)
{
    if (!destinationFlag || !m_model->needsUnsubscribeCheck(*destinationFlag))
        return accepted();
    const QPointer<MessTextViewController> self(this);
    showPopin(PopinContentController::create<NoUnsubscribeAlert>(
        [self, accepted] {
            if (self)
                self->m_model->setUnsubscribeLinkNeeded(false);
            accepted();
        },
        [self] {
            if (!self)
                return;
            self->m_model->setUnsubscribeLinkNeeded(true);
            self->addUnsubscribeLink();
        }));
}

// Compares what the editor gives back, not the text as it was read, because the editor's form is
// the one that would be stored. Nothing is asked when the HTML version gives no text.
void MessTextViewController::askRefresh()
{
    if (!m_model->differsFromHTML(m_textView->content()))
        return;
    ask(QStringLiteral("UcCampTextMsg_UpdateFromHTMLTitle"), QStringLiteral("UcCampTextMsg_UpdateFromHTMLMessage"),
        [this] { copyFromHTML(); });
}

void MessTextViewController::importFromHTML()
{
    if (m_textView->document()->isEmpty()) {
        copyFromHTML();
        return;
    }
    ask(QStringLiteral("UcCampTextMsg_CopyFromHTMLTitle"), QStringLiteral("UcCampTextMsg_CopyFromHTMLMessage"),
        [this] { copyFromHTML(); });
}

// Replaces the text without asking; callers put the question first where one is needed. A call
// made while a copy is under way is refused by the model and has no effect.
void MessTextViewController::copyFromHTML()
{
    const QPointer<MessTextViewController> self(this);
    m_model->copyFromHTML([self](const std::optional<QString>& text) {
        // No HTML text: the shown text stays.
        if (!self || !text)
            return;
        self->m_loading = true;
        self->m_textView->setContent(*text);
        self->m_loading = false;
        // Called by hand after the flag is cleared, so that the new text updates the page's state
        // and is reported to the model once, as an edit.
        self->contentDidChange();
    });
}

// Empties the editor at once, with no question.
void MessTextViewController::displayFinaleString()
{
    m_textView->clear();
}

// The flag outlives this appearance: setHeaderText reads it, so the header stays closed for as
// long as this controller exists. The new layout gives its space to the editor.
void MessTextViewController::closeHeader()
{
    m_headerClosed = true;
    m_header->hide();
    layoutPage();
}

// Brings the required mark, the delete button and the page's validity in line with the text; an
// empty text makes the page invalid. It is reached from the editor's signal and by direct calls
// after loading, and m_loading tells the two apart: while it is set, no save is scheduled.
void MessTextViewController::contentDidChange()
{
    const bool empty = m_textView->document()->isEmpty();
    m_requiredLabel->setVisible(empty);
    // Nothing to delete in an empty text.
    m_deleteButt->setEnabled(m_model->isEditable() && !empty);
    setIsValid(!empty);
    if (!m_loading)
        m_model->textChanged();
}

// Serves both toolbar menus, told apart by the button. The key is read before unselectAll, which
// drops the selection it comes from.
void MessTextViewController::selectedItem(ScrollButton* button)
{
    const QVariant key = button->selectedKey();
    button->unselectAll();
    if (!m_model->isEditable() || !key.isValid())
        return;
    if (button == m_personalizationButton) {
        const int index = key.toInt();
        // The bounds check keeps a key that matches no entry of m_fields from reading outside the
        // list.
        if (index >= 0 && index < m_fields.size())
            m_textView->insertTag(std::make_shared<FieldMergeTag>(m_fields[index]));
        return;
    }
    if (button != m_linksButton)
        return;
    insertLinkOfKind(key.toInt());
}

// Kinds shown as tokens go in as a tag, and their settings may have to be chosen right after. The
// other kinds go in as a link whose visible text is its address, and need no further step here.
void MessTextViewController::insertLinkOfKind(int kind)
{
    auto tag = std::make_shared<LinkMergeTag>(m_model->linkTagForKind(kind));
    if (TextEditorText::isTokenKind(kind)) {
        m_textView->insertTag(tag);
        didSettings(*tag, false);
    } else {
        m_textView->insertLink(tag->URLString(), tag);
    }
}

void MessTextViewController::addUnsubscribeLink()
{
    // A text that already holds such a link is left alone, so answering the alert again does not
    // add a second one.
    if (!m_model->isEditable() || m_model->hasUnsubscribeLink())
        return;
    // insertLinkOfKind inserts at the cursor, so the cursor has to be moved to the end first;
    // otherwise the link would land wherever the user was last typing.
    QTextCursor cursor = m_textView->textCursor();
    cursor.movePosition(QTextCursor::End);
    m_textView->setTextCursor(cursor);
    // Two line breaks leave one blank line before the link: "Bye" is followed by an empty line and
    // then the link. In an empty text the link goes on the first line.
    if (!m_textView->document()->isEmpty())
        m_textView->insertPlainText(QStringLiteral("\n\n"));
    insertLinkOfKind(UnsubscribeLinkKind);
    m_textView->setFocus();
    m_textView->ensureCursorVisible();
}

// The symbol replaces the selection if there is one. The menu is then closed and the toolbar laid
// out again.
void MessTextViewController::selectedSymbolItem(const QString& symbol)
{
    if (!m_model->isEditable())
        return;
    m_textView->textCursor().insertText(symbol);
    m_symbols->closeMenu();
    m_toolbar->relayout();
}

// Opens the settings a link calls for, if the model names any and the campaign can be edited.
void MessTextViewController::didSettings(const LinkMergeTag& tag, bool forced)
{
    const MessTextModel::Followup followup = m_model->settingsFollowup(tag, forced);
    if (followup == MessTextModel::Followup::None || !m_model->isEditable())
        return;
    // The popin changes the stored links: the text's own are stored first.
    const QPointer<MessTextViewController> self(this);
    // The address is copied because the write ends later, when the tag reference may be gone.
    // After a failed write no popin opens; the model's saveFailed signal brings the message
    // instead.
    m_model->save([self, followup, url = tag.URLString()](bool written) {
        if (self && written)
            self->showLinkSettings(followup, url);
    });
}

void MessTextViewController::showLinkSettings(MessTextModel::Followup followup, const QString& url)
{
    LinkPopinContext context;
    context.campaign = campaign();
    context.isSendA = isSendA();
    context.defaultURL = url;
    context.store = store();
    context.recipientFieldCaptions = m_model->recipientFieldCaptions();
    const QPointer<MessTextViewController> self(this);
    // Runs when the popin is confirmed. It stores the campaign's metadata, then reads the text
    // again, even if that storing failed, since the editor still shows the links as they were
    // before.
    const auto ok = [self] {
        if (!self)
            return;
        const auto current = self->campaign();
        if (current && current->metadata() && !current->metadata()->saveToMetadata())
            self->showMessage(Strings::text(QStringLiteral("UcCampTextMsg_SaveError")));
        // The links now hold the chosen addresses.
        self->m_model->open([self](const MessTextModel::Opened& opened) {
            if (!self)
                return;
            // The text comes from storage, so putting it in the editor must not schedule a save.
            self->m_loading = true;
            self->m_textView->setContent(opened.text);
            self->m_loading = false;
        });
    };
    if (followup == MessTextModel::Followup::UnsubscribeSettings) {
        showPopin(PopinContentController::create<UnsubscribeLinkPopin>(
            Strings::text(QStringLiteral("UcCampUnsubsubscribeLink_Title")), context, ok));
    } else {
        showPopin(PopinContentController::create<WebCopyLinkPopin>(
            Strings::text(QStringLiteral("UcCampSettings_InfoWebCopyTitle")), context, ok));
    }
}

// Puts a yes/no question whose two answers share one builder: both close the popin, and only the
// one built with true goes on to run `yes`.
void MessTextViewController::ask(const QString& titleKey, const QString& messageKey, std::function<void()> yes)
{
    const auto answer = [yes = std::move(yes)](bool agreed) {
        return [yes, agreed](ChoicePopinController* popin) {
            popin->close();
            if (agreed && yes)
                yes();
        };
    };
    showPopin(PopinContentController::create<ChoicePopinController>(
        Strings::text(titleKey), Strings::text(messageKey), Strings::text(QStringLiteral("UcCampYesNoCancelPopin_Yes")),
        Strings::text(QStringLiteral("UcCampYesNoCancelPopin_No")), -1, ChoicePopinController::Delegate(), QVariant(),
        false, answer(true), answer(false), ChoicePopinController::Block()));
}

// The page keeps a weak reference, so it does not hold the popin alive, and openPopin gives null
// once the popin has been released. A page without a navigator falls back to the shared popin
// manager, with its own view as the place to show it.
void MessTextViewController::showPopin(const std::shared_ptr<PopinContentController>& popin)
{
    m_popin = popin;
    if (Navigator* navigator = pageNavigator())
        navigator->showPopin(popin);
    else
        PopinManager::instance().display(popin, view());
}

// The message stays until showOpened next fills the page from a file that was read as UTF-8.
// Laying out again makes room for it under the editor.
void MessTextViewController::showMessage(const QString& message)
{
    m_messageLabel->setText(message);
    m_messageLabel->show();
    m_messageLabel->raise();
    layoutPage();
}
