/*
 * Combines a multi-selection drop-down with a wrapping list of chips for the chosen tokens. Menu
 * choices, chip removals and calls from outside all end in layoutTokens(), which rebuilds the
 * selection, the chips and the rows, then hands the kept keys back to the menu. User changes pass
 * through selectTokensAndInform() and reach the delegate; setTokens() and selectTokens() change
 * the selection without telling it. The offered tokens must be set before a selection, since
 * tokens not among them are dropped.
 */
#include "ui/widgets/TokenScrollButton.h"

#include "graphics/ImageColor.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/kit/TextField.h"
#include "ui/kit/TextKitImages.h"
#include "ui/widgets/MenuKeys.h"

#include <QScrollArea>

#include <algorithm>
#include <cmath>

namespace {

// The width is only a starting value, as each chip resizes itself to its title; the height stays
// and sets the row height.
constexpr int kChipWidth = 100;
constexpr int kChipHeight = 22;
constexpr int kButtonHeight = 26;

// A plain view with the chip's rounded 1-point frame.
class ChipFrame : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(176, 175, 175), 1));
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    }
};

} // namespace

// Full equality needs key and title, whereas the lookups in this class compare keys alone.
bool Token::operator==(const Token& other) const
{
    return MenuKeys::keysEqual(key, other.key) && title == other.title;
}

// Builds the chip at the given frame, then shrinks or widens it to its title. The close button is
// still placed for the starting width at the end, so setCloseHidden() must be called once before
// the chip is shown.
TokenItem::TokenItem(const QRect& frame, const Token& object, TokenScrollButton* tokenScrollButton, QWidget* parent)
    : QWidget(parent)
    , m_object(object)
    , m_tokenScrollButton(tokenScrollButton)
{
    setGeometry(frame);
    const int w = frame.width();
    const int h = frame.height();
    auto* frameView = new ChipFrame(this);
    frameView->setGeometry(1, 1, w - 2, h - 2);

    m_text = new TextField(frameView);
    m_text->QLineEdit::setFrame(false);
    m_text->setReadOnly(true);
    m_text->setFocusPolicy(Qt::NoFocus);
    // Together with the missing focus, this makes the field a mere label: mouse events pass
    // through it.
    m_text->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_text->setStyleSheet(QStringLiteral("background: transparent;"));
    m_text->setTextMargins(0, 0, 0, 0);
    const AttributedString title = FontManager::styledText(object.title, 230);
    m_text->setAttributedStringValue(title);
    // Kept at its x, as wide as its text plus 5.
    const int textWidth = int(std::ceil(title.size().width())) + 5;
    m_text->setGeometry(3, 2, textWidth, 17);

    m_closeButton = new PointingHandCursorButton(frameView);
    m_closeButton->setBordered(false);
    // The cross scaled down to leave the title room.
    QImage cross = ImageColor::colorizedToGrey(TextKitImages::imageNamed(QStringLiteral("close")));
    cross = cross.scaledToHeight(int(9 * cross.devicePixelRatio()), Qt::SmoothTransformation);
    cross.setDevicePixelRatio(2);
    m_closeButton->setImage(cross);
    m_closeButton->setGeometry(w - 2 - 15, 3, 15, 15);
    // The slot is given by name as a string, so a rename of removeAction() must be repeated here.
    m_closeButton->setTarget(this, "removeAction");

    // The width for a visible close button: a title measuring 40.3 gives 41 + 5 = 46, and the chip
    // becomes 60 wide. This equals the 12 + 2 used in setCloseHidden(), so layoutTokens() can
    // measure the chip before that call.
    resize(textWidth + 6 + 8, h);
    frameView->resize(width() - 2, h - 2);
}

// With a text field 46 wide the chip is 58 wide when the button is hidden and 60 when it shows.
// The frame and the button follow the new width.
void TokenItem::setCloseHidden(bool hidden)
{
    m_closeButton->setHidden(hidden);
    // The title's width plus 12, and 2 more when the button shows.
    resize(m_text->width() + 12 + (hidden ? 0 : 2), height());
    if (QWidget* frameView = m_text->parentWidget()) {
        frameView->resize(width() - 2, height() - 2);
        m_closeButton->move(frameView->width() - 15, m_closeButton->y());
    }
}

// The call leads to a new layout that discards this very chip; it survives until control returns
// to the event loop because its deletion is deferred.
void TokenItem::removeAction()
{
    if (m_tokenScrollButton)
        m_tokenScrollButton->removeToken(m_object);
}

TokenScrollButton::TokenScrollButton(QWidget* parent)
    : QWidget(parent)
{
    // The layout: the drop-down at the top, the chips in a scroll view below it.
    m_scrollButton = new ScrollButton(this);
    m_scrollButton->setAllowMultiSelection(true);
    m_scrollButton->setAllowCheck(true);
    m_scrollButton->setKeepSelection(true);
    m_scrollButton->setDynamicTitle(false);
    m_scrollView = new QScrollArea(this);
    m_scrollView->setFrameShape(QFrame::NoFrame);
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollView->setWidgetResizable(false);
    m_collectionView = new TokenCollectionView;
    m_scrollView->setWidget(m_collectionView);
    m_scrollView->viewport()->setAutoFillBackground(false);
    // Must come after setWidget(), which turns the background filling of the widget on.
    m_collectionView->setAutoFillBackground(false);
    resize(200, 30 + kButtonHeight);
}

void TokenScrollButton::placeSubviews()
{
    m_scrollButton->setGeometry(0, 0, width(), kButtonHeight);
    // The list begins 4 points below the button, at y 30. The maximum keeps the height from going
    // negative when the whole widget is lower than that.
    m_scrollView->setGeometry(0, kButtonHeight + 4, width(), std::max(0, height() - kButtonHeight - 4));
    // The chips wrap at the width of the scroll view (no vertical scroll bar counted:
    // the owner sizes the list to its rows).
    m_collectionView->resize(width(), m_collectionView->height());
}

void TokenScrollButton::resizeEvent(QResizeEvent*)
{
    // Rows depend on the width, so chips are laid out again after a resize, but not before a first
    // selection has been laid out. The delegate is not told, as the selection stays the same.
    placeSubviews();
    if (m_laidOut)
        layoutTokens(m_selectedTokens);
}

void TokenScrollButton::setTokens(const QList<Token>& tokens, const QList<Token>& selected)
{
    m_tokens = tokens;
    KeyedValues<AttributedString> titles;
    // The key list carries the order of the offered tokens to the menu alongside the titles.
    QVariantList keys;
    for (const Token& token : tokens) {
        titles.insert(token.key, FontManager::styledText(token.title, 240));
        keys.append(token.key);
    }
    m_scrollButton->setMenuTitles(titles, keys);
    m_scrollButton->setDelegate(this);
    // Comes last because layoutTokens() checks the selection against the new m_tokens and then
    // selects keys in the menu just filled.
    selectTokens(selected);
}

void TokenScrollButton::selectTokens(const QList<Token>& tokens)
{
    layoutTokens(tokens);
}

void TokenScrollButton::removeToken(const Token& token)
{
    const auto found = std::find_if(m_selectedTokens.cbegin(), m_selectedTokens.cend(),
                                    [&](const Token& s) { return MenuKeys::keysEqual(s.key, token.key); });
    if (found == m_selectedTokens.cend())
        return;
    // The stored token is copied and removed, not the one passed in: removeAll() also compares
    // titles, and the chip may carry another title for the same key.
    const Token removed = *found;
    QList<Token> remaining = m_selectedTokens;
    remaining.removeAll(removed);
    selectTokensAndInform(remaining);
}

void TokenScrollButton::selectTokensAndInform(const QList<Token>& tokens)
{
    layoutTokens(tokens);
    // The delegate receives the selection as rebuilt, without tokens that are not offered, rather
    // than the list that was requested.
    if (m_delegate)
        m_delegate->selectionDidChange(m_selectedTokens);
}

// Fills rows from left to right and starts a new one when the next chip does not fit. In a view
// 200 wide, chips of 90, 80 and 60 give a first row of 170, and the third chip opens a second row
// at x 0.
void TokenScrollButton::layoutTokens(const QList<Token>& requested)
{
    // A copy: the caller may hand the selection this pass rebuilds.
    const QList<Token> tokens = requested;
    m_laidOut = true;
    // Sets the collection view's width, which is read below as the space for a row.
    placeSubviews();
    // There is always at least one row, so last() is valid even with no tokens; that row then has
    // height 0.
    m_rows = {Row()};
    // The chips of the last pass go (later: a close button may be the caller).
    const QList<QWidget*> old = m_collectionView->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* chip : old) {
        chip->hide();
        chip->deleteLater();
    }
    m_selectedTokens.clear();
    qreal x = 0;
    qreal rowHeight = 0;
    qreal total = 0;
    const qreal available = m_collectionView->width();
    for (const Token& token : tokens) {
        const auto offered = std::find_if(m_tokens.cbegin(), m_tokens.cend(),
                                          [&](const Token& t) { return MenuKeys::keysEqual(t.key, token.key); });
        if (offered == m_tokens.cend())
            continue;
        // The offered token is stored, so the selection carries the title from the current list
        // even if the caller passed an older one.
        m_selectedTokens.append(*offered);
        auto* chip = new TokenItem(QRect(0, 0, kChipWidth, kChipHeight), token, this, m_collectionView);
        const QSize size = chip->itemSize();
        // A chip wider than the whole view gets a row of its own from the top, never an
        // empty row above it.
        if (x + size.width() > available && !m_rows.last().items.isEmpty()) {
            m_rows.last().height = rowHeight;
            total += rowHeight;
            m_rows.append(Row());
            x = 0;
        }
        rowHeight = std::max<qreal>(rowHeight, size.height());
        m_rows.last().items.append({chip, x});
        x += size.width();
    }
    m_rows.last().height = rowHeight;
    // The scroll area does not size its widget, so the height is set here: two rows of 22 make 44.
    m_collectionView->resize(m_collectionView->width(), int(total + rowHeight));
    // A lone chip loses its close button, so the last token cannot be removed through its chip.
    // The 2 points it shrinks by move no neighbour.
    const bool single = m_selectedTokens.size() == 1;
    for (int i = 0; i < m_rows.size(); ++i) {
        for (const auto& [chip, chipX] : std::as_const(m_rows[i].items)) {
            chip->setCloseHidden(single);
            // Multiplying by the row's own height works because all chips are equally high: the
            // third row starts at 2 × 22 = 44.
            chip->move(int(chipX), int(i * m_rows[i].height));
            chip->show();
        }
    }
    QVariantList keys;
    for (const Token& token : std::as_const(m_selectedTokens))
        keys.append(token.key);
    // The menu gets the kept keys, so it and the chips agree also after a removal or a dropped
    // token.
    m_scrollButton->selectItemWithKeys(keys);
}

// The height for at most count rows, never below 30. With three rows of 22, a count of 2 gives 44
// + 8 = 52, and a count above the number of rows takes them all. Rows come from the last layout,
// so ask after the selection and width are set.
float TokenScrollButton::heightForMaxRows(unsigned count) const
{
    if (count == 0)
        return 30;
    qreal sum = 0;
    for (int i = 0; i < m_rows.size() && i < int(count); ++i)
        sum += m_rows[i].height;
    return float(std::max<qreal>(30, sum + 8));
}

void TokenScrollButton::openIt()
{
    m_scrollButton->mouseDown();
}

// Reads the menu's whole selection rather than a single change, and turns the keys back into
// offered tokens in the order the menu returns them. Keys without a token are skipped.
void TokenScrollButton::selectedItem(ScrollButton*)
{
    QList<Token> chosen;
    const QVariantList keys = m_scrollButton->selectedKeys();
    for (const QVariant& key : keys) {
        const auto found = std::find_if(m_tokens.cbegin(), m_tokens.cend(),
                                        [&](const Token& t) { return MenuKeys::keysEqual(t.key, key); });
        if (found != m_tokens.cend())
            chosen.append(*found);
    }
    selectTokensAndInform(chosen);
}
