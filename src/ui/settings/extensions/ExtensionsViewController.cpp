/*
 * Builds the extension cards in a scrolling grid and connects their switches to storage. A change
 * goes from the card to ExtensionSwitches; the answer comes back first to the card and then, if
 * storing failed, to a popin naming the feature. The grid is computed by hand in one place, which
 * is run after loading, on a resize of the view and when the screen is resized.
 */
#include "ExtensionsViewController.h"

#include "ExtensionCard.h"
#include "ExtensionsCatalogue.h"

#include "core/Log.h"
#include "core/StorageFailure.h"
#include "core/Strings.h"
#include "session/AccountContext.h"
#include "session/ExtensionSwitches.h"
#include "session/StoreManager.h"
#include "ui/kit/LinkOpening.h"
#include "ui/screen/Navigator.h"
#include "ui/screen/popins/ChoicePopinController.h"

#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>

namespace {

constexpr int Gap = 20;

} // namespace

ExtensionsViewController::ExtensionsViewController(Navigator& navigator, std::shared_ptr<const AccountContext> context)
    : Screen(navigator)
    , m_context(std::move(context))
{
}

ExtensionsViewController::~ExtensionsViewController() = default;

QString ExtensionsViewController::title() const
{
    return Strings::text(QStringLiteral("VmExtensions_Title"));
}

int ExtensionsViewController::breadcrumbSectionKey() const
{
    return Navigator::Extensions;
}

QWidget* ExtensionsViewController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("ExtensionsViewController"));
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, QColor(242, 242, 242));
    view->setPalette(palette);
    m_scroll = new QScrollArea(view);
    m_scroll->setObjectName(QStringLiteral("extensionsScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The collection's size is set in layoutCards; a resizable content widget would be sized by
    // the scroll area instead.
    m_scroll->setWidgetResizable(false);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_collection = new QWidget;
    m_collection->setObjectName(QStringLiteral("collectionView"));
    m_collection->setAutoFillBackground(true);
    m_collection->setPalette(palette);
    m_scroll->setWidget(m_collection);
    const std::shared_ptr<StoreManager> store = m_context ? m_context->storeManager : nullptr;
    // The answer to a change can arrive after the screen is gone, so the callbacks hold a guarded
    // pointer to it, and a shared one to the store.
    const QPointer<ExtensionsViewController> self(this);
    const auto switched = [self, store](int code, bool on, ExtensionCard::Answer answer) {
        ExtensionSwitches::setOnLater(store, code, on, [self, code, on, answer = std::move(answer)](bool stored) {
            // The card is answered before the screen is tested, so it learns the result even when
            // no popin can be shown.
            answer(stored);
            if (!stored && self)
                self->tellSwitchFailed(code, on);
        });
    };
    const auto learnMore = [](const QString& address) { LinkOpening::openWebPage(address); };
    for (const Extension& extension : ExtensionsCatalogue::allExtensions(store))
        m_cards.append(new ExtensionCard(extension, switched, learnMore, m_collection));
    view->installEventFilter(this);
    view->resize(1000, 700);
    layoutCards();
    return view;
}

bool ExtensionsViewController::eventFilter(QObject* watched, QEvent* event)
{
    // The loaded test comes first, so view() is asked for only once there is one.
    if (isViewLoaded() && watched == view() && event->type() == QEvent::Resize)
        layoutCards();
    return Screen::eventFilter(watched, event);
}

// Finds the feature's title through its card. If that card no longer exists the name stays empty
// and the failure is still told; without a navigator nothing is shown.
void ExtensionsViewController::tellSwitchFailed(int code, bool on)
{
    if (!navigator())
        return;
    QString name;
    for (ExtensionCard* card : cards()) {
        if (card->extension().extensionCode == code)
            name = card->extension().title;
    }
    const QString key =
        on ? QStringLiteral("VmExtensions_SwitchOnFailed") : QStringLiteral("VmExtensions_SwitchOffFailed");
    m_failurePopin = PopinContentController::create<ChoicePopinController>(
        title(),
        StorageFailure::failureText(key, {name},
                                    m_context && m_context->storeManager ? m_context->storeManager->mainDatabasePath()
                                                                         : QString()),
        Strings::text(QStringLiteral("UcGeneral_OK")), QString(), -1, ChoicePopinController::Delegate(), QVariant(),
        false);
    m_failurePopin->setObjectName(QStringLiteral("extensionSwitchFailed"));
    navigator()->showPopin(m_failurePopin);
}

void ExtensionsViewController::didResize()
{
    layoutCards();
}

// Leaves out cards already destroyed, whose guarded pointers have become null, so callers need not
// test the entries.
QList<ExtensionCard*> ExtensionsViewController::cards() const
{
    QList<ExtensionCard*> cards;
    for (const QPointer<ExtensionCard>& card : m_cards) {
        if (card)
            cards.append(card);
    }
    return cards;
}

void ExtensionsViewController::layoutCards()
{
    if (!m_scroll || !isViewLoaded())
        return;
    QWidget* root = m_scroll->parentWidget();
    m_scroll->setGeometry(root->rect());
    // As many columns as cards of the smallest width fit; the cards share the width.
    const int width = root->width() - m_scroll->verticalScrollBar()->sizeHint().width();
    // The scroll bar's width is set aside whether or not it shows. With 984 points left, (984 -
    // 20) / 302 gives 3 columns, and each card gets 964 / 3 - 20 = 301. With 300 left the division
    // gives 0, so one column is forced and the card keeps its minimum of 282.
    const int columns = std::max(1, (width - Gap) / (ExtensionCard::MinimumWidth + Gap));
    const int cardWidth = std::max(ExtensionCard::MinimumWidth, (width - Gap) / columns - Gap);
    const int cardHeight = ExtensionCard::MinimumHeight;
    int index = 0;
    for (ExtensionCard* card : cards()) {
        const int row = index / columns;
        const int column = index % columns;
        card->setGeometry(Gap + column * (cardWidth + Gap), Gap + row * (cardHeight + Gap), cardWidth, cardHeight);
        ++index;
    }
    // Rounds up so that a partly filled row counts: 8 cards in 3 columns make (8 + 2) / 3 = 3
    // rows, 20 + 3 * 378 = 1154 points high. Without cards there are 0 rows and just the top gap
    // remains.
    const int rows = (index + columns - 1) / columns;
    m_collection->resize(std::max(width, Gap + columns * (cardWidth + Gap)), Gap + rows * (cardHeight + Gap));
}
