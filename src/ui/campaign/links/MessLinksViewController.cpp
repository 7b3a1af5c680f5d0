/*
 * Runs the links page of one message: a toolbar, two switch buttons and two tables over one
 * MessageLinksModel. makeView() builds the widgets, setUpAfterLoad() connects them, and
 * viewDidAppear() asks for the rows, which arrive later in a callback that refreshes the page.
 * m_linkContext, 1 for HTML and 0 for text, decides which table shows and which one the toolbar
 * buttons act on. A kind picked in a table goes to the links model, whose answer selects the
 * settings popin to open. Leaving the page saves the links.
 */
#include "MessLinksViewController.h"

#include "LinkChoicePopin.h"
#include "MessLinksTableController.h"
#include "UnsubscribeLinkPopin.h"
#include "WebCopyLinkPopin.h"
#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignMetadata.h"
#include "core/InterfaceNumbers.h"
#include "core/Log.h"
#include "core/Strings.h"
#include "html/Link.h"
#include "session/StoreManager.h"
#include "ui/kit/Button.h"
#include "ui/kit/FontManager.h"
#include "ui/screen/Navigator.h"
#include "ui/screen/popins/PopinManager.h"
#include "ui/shell/chrome/PanelViews.h"
#include "ui/shell/toolbar/Toolbar.h"

#include <QLabel>

#include <cmath>

namespace {

constexpr int kToolbarHeight = 50;
constexpr int kMargin = 20;
constexpr int kHeaderBand = 43;

// The count picks the string: with the key UcCampLink_FollowLinks, 0 reads
// UcCampLink_FollowLinks_empty, 1 reads the key itself and 5 reads UcCampLink_FollowLinks_plural.
// The empty text takes no number.
QString countTitle(int count, const char* key)
{
    const QString base = QString::fromLatin1(key);
    if (count == 0)
        return Strings::text(base + QStringLiteral("_empty"));
    if (count == 1)
        return Strings::text(base).arg(QStringLiteral("1"));
    return Strings::text(base + QStringLiteral("_plural")).arg(InterfaceNumbers::count(count));
}

void setTitle(Button* button, const QString& text, int style)
{
    const AttributedString title = FontManager::styledText(text, style);
    button->setAttributedTitle(title);
    // The width is rounded up so that a fraction of a pixel does not cut the text: 80.3 becomes 81
    // + 20 = 101. Whatever is placed beside the button has to be laid out again afterwards.
    button->resize(int(std::ceil(title.size().width())) + 20, 28);
}

} // namespace

MessLinksViewController::MessLinksViewController(const std::shared_ptr<StoreManager>& store,
                                                 const std::shared_ptr<CampaignManager>& campaign,
                                                 Screen* campaignsViewController, bool isSendA)
    : SplittedCampaignRightViewController(store, campaign, campaignsViewController, isSendA)
    , m_links(new MessageLinksModel(campaign, isSendA, store, this))
{
    // A failed save is told in the same label as a refused address.
    connect(m_links, &MessageLinksModel::saveFailed, this, &MessLinksViewController::showMessage);
}

MessLinksViewController::~MessLinksViewController() = default;

QString MessLinksViewController::sectionTitle() const
{
    return Strings::text(QStringLiteral("UcCampLink_Breadcrumb"));
}

QString MessLinksViewController::htmlLinksTitle(int count)
{
    return countTitle(count, "UcCampLink_FollowLinks");
}

QString MessLinksViewController::textLinksTitle(int count)
{
    return countTitle(count, "UcCampLink_FollowTextLinks");
}

QWidget* MessLinksViewController::makeView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("messageLinksPage"));
    view->resize(824, 628);
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, QColor(242, 242, 242));
    view->setPalette(palette);

    m_toolbar = new Toolbar(view);
    m_toolbar->setGeometry(0, 0, view->width(), kToolbarHeight);
    m_testButt = new Button(m_toolbar);
    m_testButt->setObjectName(QStringLiteral("linksTestAll"));
    m_desaboButt = new Button(m_toolbar);
    m_desaboButt->setObjectName(QStringLiteral("linksMakeUnsubscribe"));
    for (Button* button : {m_testButt.data(), m_desaboButt.data()}) {
        button->setBordered(false);
        button->setFocusPolicy(Qt::NoFocus);
        // (50 - 28) / 2 = 11 centres a button of the 28 pixel height that setTitle() gives it.
        button->move(0, (kToolbarHeight - 28) / 2);
    }

    m_panelView = new PanelWhiteHeader(view);
    m_htmlButt = new Button(m_panelView);
    m_htmlButt->setObjectName(QStringLiteral("linksShowHtml"));
    m_textButt = new Button(m_panelView);
    m_textButt->setObjectName(QStringLiteral("linksShowText"));
    for (Button* button : {m_htmlButt.data(), m_textButt.data()}) {
        button->setButtonType(Button::ButtonType::PushOnPushOff);
        button->setBordered(false);
        button->setFocusPolicy(Qt::NoFocus);
        // The method is given by name, so renaming changeContext() means changing this text too.
        button->setTarget(this, "changeContext");
    }
    m_switchMarker = new QWidget(m_panelView);
    m_switchMarker->setAutoFillBackground(true);
    QPalette orange = m_switchMarker->palette();
    orange.setColor(QPalette::Window, QColor(242, 113, 28));
    m_switchMarker->setPalette(orange);
    m_htmlTable = new MessLinksTableController(m_links, MessageLinksModel::Html, m_panelView);
    m_textTable = new MessLinksTableController(m_links, MessageLinksModel::Text, m_panelView);

    m_emptyView = new QWidget(m_panelView);
    m_emptyView->setObjectName(QStringLiteral("linksEmpty"));
    m_emptyView->resize(360, 80);
    m_noLinksMessage = new QLabel(m_emptyView);
    m_noLinksMessage->setObjectName(QStringLiteral("linksNoLink"));
    m_noLinksMessage->setAlignment(Qt::AlignCenter);
    m_noLinksMessage->setWordWrap(true);
    QFont font(QStringLiteral("Segoe Print"));
    font.setPointSize(14);
    m_noLinksMessage->setFont(font);
    m_noLinksMessage->setStyleSheet(QStringLiteral("color: #8a8a8a;"));
    m_noLinksMessage->setGeometry(0, 0, 360, 80);

    m_messageLabel = new QLabel(view);
    m_messageLabel->setObjectName(QStringLiteral("linksMessage"));
    m_messageLabel->setStyleSheet(QStringLiteral("color: #c0392b;"));
    m_messageLabel->hide();
    return view;
}

QWidget* MessLinksViewController::loadView()
{
    QWidget* view = makeView();
    // Uses the widgets makeView() has just created, so it cannot run before it.
    setUpAfterLoad();
    return view;
}

void MessLinksViewController::setUpAfterLoad()
{
    setTitle(m_testButt, Strings::text(QStringLiteral("UcCampLink_TestAllLinks")), 12);
    setTitle(m_desaboButt, Strings::text(QStringLiteral("UcCampLink_MakeUnsubscribe")), 12);
    connect(m_testButt, &QAbstractButton::clicked, this, &MessLinksViewController::testButtPressed);
    connect(m_desaboButt, &QAbstractButton::clicked, this, &MessLinksViewController::desaboButtPressed);
    // Off until updateDesabo() finds a selected link that is not yet an unsubscribe link.
    m_desaboButt->setEnabled(false);
    m_noLinksMessage->setText(Strings::text(QStringLiteral("UcCampLink_NoLink")));
    // The buttons have their titles, and with them their widths, before the toolbar takes them in.
    m_toolbar->fillControlsWithExistingViews();

    for (MessLinksTableController* table : {m_htmlTable.data(), m_textTable.data()}) {
        // The signals carry a row but no content, so each lambda keeps the content of its own
        // table.
        const MessageLinksModel::Content content = table->content();
        connect(table, &MessLinksTableController::kindChosen, this,
                [this, content](int row, int kind) { kindChosen(content, row, kind); });
        connect(table, &MessLinksTableController::settingsRequested, this,
                [this, content](int row) { showSettings(m_links->settingsFor(content, row), content, row); });
        connect(table, &MessLinksTableController::selectedLinkChanged, this, [this, table] {
            // Only the table on show decides about the button. A selection in the other one counts
            // once changeContext() refreshes the page.
            if (table == shownTable())
                updateDesabo();
        });
        connect(table, &MessLinksTableController::addressEditEnded, this, [this](int, bool valid) {
            if (!valid)
                showMessage(Strings::text(QStringLiteral("UcCampLink_AddressError")));
            else
                m_messageLabel->hide();
        });
    }
    // Set before the layout, which places the orange marker under the button of this context.
    m_linkContext = 1;
    layoutPanel();
}

void MessLinksViewController::viewDidAppear()
{
    setIsValid(true);
    // The rows come from the campaign's queue: the tables show, and their links can be
    // tested, once they are here.
    m_htmlTable->hide();
    m_textTable->hide();
    m_testButt->setEnabled(false);
    // The rows may arrive after the page is destroyed; the pointer is then null and the callback
    // does nothing.
    const QPointer<MessLinksViewController> self(this);
    m_links->load([self] {
        if (!self)
            return;
        self->makeCounts();
        self->refreshWithCurrentState();
        self->m_toolbar->relayout();
        // A campaign that is not a draft can still be looked at, table by table.
        self->m_htmlButt->setEnabled(true);
        self->m_textButt->setEnabled(true);
        if (!self->m_links->isEditable())
            self->m_desaboButt->setEnabled(false);
    });
}

void MessLinksViewController::viewWillDisappear()
{
    // Changes held only in memory, such as the type set by desaboButtPressed(), can wait until
    // this call to be written.
    m_links->save();
}

void MessLinksViewController::forceViewWillDisappear()
{
    m_links->save();
}

void MessLinksViewController::didResize()
{
    layoutPanel();
}

void MessLinksViewController::layoutPanel()
{
    // The sizes below come from view(), so there is nothing to place until it is loaded.
    if (!isViewLoaded())
        return;
    QWidget* page = view();
    m_toolbar->setGeometry(0, 0, page->width(), kToolbarHeight);
    // On a page of 824 by 628 the panel measures 784 by 558, and under the header band the tables
    // get 558 - 43 = 515 pixels of height.
    m_panelView->setGeometry(kMargin, kToolbarHeight, page->width() - 2 * kMargin,
                             page->height() - kToolbarHeight - kMargin);
    m_htmlButt->move(12, (kHeaderBand - m_htmlButt->height()) / 2);
    m_textButt->move(m_htmlButt->geometry().right() + 16, m_htmlButt->y());
    const Button* shown = m_linkContext == 1 ? m_htmlButt : m_textButt;
    // The marker is 12 pixels narrower than the button on show and sits right under it, so it
    // depends on the button's current width.
    m_switchMarker->setGeometry(shown->x() + 6, shown->geometry().bottom() + 1, shown->width() - 12, 2);
    const QRect body(0, kHeaderBand, m_panelView->width(), m_panelView->height() - kHeaderBand);
    m_htmlTable->setGeometry(body);
    m_textTable->setGeometry(body);
    m_emptyView->move(body.center().x() - m_emptyView->width() / 2, body.center().y() - m_emptyView->height() / 2);
    // The message takes the bottom margin, which the panel leaves free.
    m_messageLabel->setGeometry(kMargin, page->height() - kMargin, page->width() - 2 * kMargin, kMargin);
    m_toolbar->relayout();
}

MessLinksTableController* MessLinksViewController::shownTable() const
{
    return m_linkContext == 1 ? m_htmlTable : m_textTable;
}

void MessLinksViewController::changeContext(Button* sender)
{
    m_linkContext = sender == m_htmlButt ? 1 : 0;
    refreshWithCurrentState();
}

void MessLinksViewController::makeCounts()
{
    setTitle(m_htmlButt, htmlLinksTitle(m_links->count(MessageLinksModel::Html)), 2512);
    setTitle(m_textButt, textLinksTitle(m_links->count(MessageLinksModel::Text)), 2512);
    // New counts change the widths of both buttons, and the text button and the marker are placed
    // from those widths.
    layoutPanel();
}

void MessLinksViewController::refreshWithCurrentState()
{
    const bool masked = !m_links->isEditable();
    m_htmlTable->setMasked(masked);
    m_textTable->setMasked(masked);
    const bool html = m_linkContext == 1;
    m_htmlTable->setVisible(html);
    m_textTable->setVisible(!html);
    // Both states are set from the context, so one button is on and the other off even after a
    // click on the one already shown.
    m_htmlButt->setState(html);
    m_textButt->setState(!html);
    layoutPanel();
    m_htmlTable->reload();
    m_textTable->reload();
    makeCounts();
    const bool none = m_links->count(html ? MessageLinksModel::Html : MessageLinksModel::Text) == 0;
    m_emptyView->setVisible(none);
    // The tables fill the same area, so the note has to be raised to be seen above them.
    m_emptyView->raise();
    // No link in the table shown: nothing to test.
    m_testButt->setEnabled(!masked && !none);
    updateDesabo();
}

void MessLinksViewController::updateDesabo()
{
    const int row = shownTable()->selectedRow();
    // Without a selection the row is -1, and the button stays off when no link is found there.
    const Link* link = m_links->link(shownTable()->content(), row);
    const bool unsubscribe = link && (link->type() == int(ItemActivityKindEnum::UNSUBSCRIBESHOW) ||
                                      link->type() == int(ItemActivityKindEnum::UNSUBSCRIBEREAL));
    m_desaboButt->setEnabled(m_links->isEditable() && link && !unsubscribe);
}

void MessLinksViewController::testButtPressed()
{
    // Tests the table on show only. The tables hear of the progress from the links model's
    // signals, not from here.
    m_links->testAll(shownTable()->content());
}

void MessLinksViewController::desaboButtPressed()
{
    MessLinksTableController* table = shownTable();
    const int row = table->selectedRow();
    // The change is stored with the next write, without asking for the settings.
    if (Link* link = m_links->link(table->content(), row); link && m_links->isEditable())
        link->setType(int(ItemActivityKindEnum::UNSUBSCRIBESHOW));
    // The type was set on the Link itself and not through changeKind(), so the table is told to
    // reload here. updateDesabo() then turns the button off, as the link is now an unsubscribe
    // link.
    table->reload();
    updateDesabo();
}

void MessLinksViewController::kindChosen(MessageLinksModel::Content content, int row, int kind)
{
    // The change comes first because its answer says which settings to ask for; with None,
    // showSettings() returns at once. The button is updated last, since the new kind may be an
    // unsubscribe one.
    const MessageLinksModel::Followup followup = m_links->changeKind(content, row, kind);
    showSettings(followup, content, row);
    updateDesabo();
}

void MessLinksViewController::showSettings(MessageLinksModel::Followup followup, MessageLinksModel::Content content,
                                           int row)
{
    if (followup == MessageLinksModel::Followup::None)
        return;
    const Link* link = m_links->link(content, row);
    LinkPopinContext context;
    context.campaign = campaign();
    context.isSendA = isSendA();
    // A row that no longer has a link gives the popin an empty address to start from.
    context.defaultURL = link ? link->url() : QString();
    context.store = store();
    context.recipientFieldCaptions = m_links->recipientFieldCaptions();
    // The popin may call back after the page is gone, so the callback holds a guarded pointer
    // rather than this.
    const QPointer<MessLinksViewController> page(this);
    const auto ok = [page] {
        if (page)
            page->settingsDidChange();
    };
    // Any followup other than None and UnsubscribeSettings opens the web copy popin; a new value
    // of the enum needs a branch of its own here.
    if (followup == MessageLinksModel::Followup::UnsubscribeSettings) {
        showPopin(PopinContentController::create<UnsubscribeLinkPopin>(
            Strings::text(QStringLiteral("UcCampUnsubsubscribeLink_Title")), context, ok));
    } else {
        showPopin(PopinContentController::create<WebCopyLinkPopin>(
            Strings::text(QStringLiteral("UcCampSettings_InfoWebCopyTitle")), context, ok));
    }
}

void MessLinksViewController::showPopin(const std::shared_ptr<LinkChoicePopin>& popin)
{
    m_popin = popin;
    // A page without a navigator shows the popin over its own view through the popin manager.
    if (Navigator* navigator = pageNavigator())
        navigator->showPopin(popin);
    else
        PopinManager::instance().display(popin, view());
}

// saveToMetadata() stands last in the condition, so it runs only for an editable campaign that has
// metadata, and the error shows only when that write was tried and failed. The rows are loaded
// again in either case, because the popin wrote the links without going through this page's model.
void MessLinksViewController::settingsDidChange()
{
    // The popin changed the campaign's settings in memory and the links on disk.
    if (const auto current = campaign();
        current && m_links->isEditable() && current->metadata() && !current->metadata()->saveToMetadata())
        showMessage(Strings::text(QStringLiteral("UcCampLink_SaveError")));
    const QPointer<MessLinksViewController> self(this);
    m_links->load([self] {
        if (self)
            self->refreshWithCurrentState();
    });
}

void MessLinksViewController::showMessage(const QString& message)
{
    // One label serves every message: a new text replaces the last one and stays until a valid
    // address edit hides it.
    m_messageLabel->setText(message);
    m_messageLabel->show();
    m_messageLabel->raise();
}
