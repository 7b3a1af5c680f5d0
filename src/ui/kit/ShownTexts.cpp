#include "ShownTexts.h"

#include "Button.h"
#include "ButtonCell.h"
#include "DrawnContent.h"
#include "StyledLabel.h"

#include "core/Strings.h"
#include "core/UUIDShort.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QStyleOptionButton>
#include <QStyleOptionHeader>
#include <QTableView>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace {

// A pixel of slack for the rounding of text advances.
constexpr int Slack = 1;
// Half the descent below the room is only the tail of a letter.
constexpr int Tail = 3;

// Shown and at least partly inside each of its parents (a scroll area's viewport clips
// what scrolled off).
bool shown(const QWidget* widget)
{
    if (!widget->isVisible() || widget->width() <= 0 || widget->height() <= 0)
        return false;
    QRect area = widget->rect();
    for (const QWidget* child = widget; !child->isWindow() && child->parentWidget(); child = child->parentWidget()) {
        area = area.translated(child->pos()) & child->parentWidget()->rect();
        if (area.isEmpty())
            return false;
    }
    return true;
}

QString nameOf(const QWidget* widget, const QString& text)
{
    if (!widget->objectName().isEmpty())
        return widget->objectName();
    return QStringLiteral("%1 \u201c%2\u201d").arg(QString::fromLatin1(widget->metaObject()->className()), text);
}

// A widget of one of Qt's own classes draws its text as it is, clipped when too wide: only
// a class of the application's may elide on purpose.
bool mayElideOnPurpose(const QWidget* widget, const QString& text)
{
    const QString className = QString::fromLatin1(widget->metaObject()->className());
    return !className.startsWith(u'Q') && widget->toolTip().contains(text);
}

class Faults
{
public:
    void add(const QWidget* widget, const QString& text, const QString& why)
    {
        m_faults.append({nameOf(widget, text), text, why});
        m_told.insert(widget);
    }
    // A key or a placeholder shown as it is.
    void checkWords(const QWidget* widget, const QString& text)
    {
        if (const QString why = unfinishedTextReason(text); !why.isEmpty())
            add(widget, text, why);
    }
    void checkFits(const QWidget* widget, const QString& text, int needed, int room)
    {
        if (needed > room + Slack && !mayElideOnPurpose(widget, text))
            add(widget, text, QStringLiteral("cut: %1 points of text in %2").arg(needed).arg(room));
    }
    // Whether a fault of the widget is told already.
    bool toldOf(const QWidget* widget) const { return m_told.contains(widget); }
    QList<ShownTextFault> take() { return std::move(m_faults); }

private:
    QList<ShownTextFault> m_faults;
    QSet<const QWidget*> m_told;
};

bool isRich(const QLabel* label)
{
    return label->textFormat() == Qt::RichText ||
           (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
}

void checkLabel(const QLabel* label, Faults& faults)
{
    const QString text = label->text();
    if (text.isEmpty())
        return;
    QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
    if (label->indent() > 0)
        room.setWidth(room.width() - label->indent());
    QString plain = text;
    int neededWidth = 0;
    int neededHeight = 0;
    if (isRich(label)) {
        QTextDocument document;
        document.setDocumentMargin(0);
        document.setDefaultFont(label->font());
        document.setHtml(text);
        plain = document.toPlainText();
        if (label->wordWrap())
            document.setTextWidth(room.width());
        neededWidth = int(std::ceil(document.idealWidth()));
        neededHeight = int(std::ceil(document.size().height()));
    } else if (label->wordWrap()) {
        const QRect bounds = label->fontMetrics().boundingRect(QRect(0, 0, room.width(), 1 << 20),
                                                               Qt::TextWordWrap | label->alignment(), text);
        neededWidth = bounds.width();
        neededHeight = bounds.height();
    } else {
        neededWidth = label->fontMetrics().size(Qt::TextShowMnemonic, text).width();
    }
    faults.checkWords(label, plain);
    faults.checkFits(label, plain, neededWidth, room.width());
    // A wrapped text cut at the bottom.
    if (label->wordWrap() && neededHeight > room.height() + label->fontMetrics().descent() &&
        !mayElideOnPurpose(label, plain))
        faults.add(label, plain,
                   QStringLiteral("cut: %1 points of text high in %2").arg(neededHeight).arg(room.height()));
}

// A drawn caption wraps when its style lets it and its height holds the lines; any other
// text wider than its room is clipped or elided, which only a tool tip holding it makes
// whole.
void checkStyledLabel(const StyledLabel* label, Faults& faults)
{
    const AttributedString value = label->attributedStringValue();
    const QString text = value.string();
    if (text.isEmpty())
        return;
    faults.checkWords(label, text);
    const int natural = int(std::ceil(value.size().width()));
    if (natural <= label->width() + Slack || label->toolTip().contains(text))
        return;
    const LineBreakMode mode = value.attributesAt(0).paragraphStyle.value_or(ParagraphStyle{}).lineBreakMode;
    const bool wraps = mode == LineBreakMode::WordWrapping || mode == LineBreakMode::CharWrapping;
    const int height = int(std::ceil(value.heightForWidth(label->width())));
    if (wraps && height <= label->height() + Slack)
        return;
    faults.add(label, text,
               wraps ? QStringLiteral("cut: %1 points of text high in %2").arg(height).arg(label->height())
                     : QStringLiteral("cut: %1 points of text in %2").arg(natural).arg(label->width()));
}

int textWidth(const QWidget* widget, const QString& text)
{
    return widget->fontMetrics().size(Qt::TextShowMnemonic, text).width();
}

void checkButton(const QAbstractButton* button, Faults& faults)
{
    if (const auto* kit = qobject_cast<const Button*>(button)) {
        const QString title = kit->title();
        if (title.isEmpty())
            return;
        faults.checkWords(button, title);
        int needed = int(std::ceil(kit->attributedTitle().size().width()));
        const QImage image = kit->cell() ? kit->cell()->image() : QImage();
        if (!image.isNull())
            needed += int(image.deviceIndependentSize().width());
        faults.checkFits(button, title, needed, button->width());
        return;
    }
    const QString text = button->text();
    if (text.isEmpty())
        return;
    faults.checkWords(button, text);
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = text;
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    int iconRoom = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
    QRect contents;
    if (const auto* push = qobject_cast<const QPushButton*>(button)) {
        if (push->isFlat())
            option.features |= QStyleOptionButton::Flat;
        if (push->menu()) {
            option.features |= QStyleOptionButton::HasMenu;
            iconRoom += button->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, button);
        }
        contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    } else if (qobject_cast<const QCheckBox*>(button)) {
        contents = button->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, button);
        iconRoom = 0;
    } else if (qobject_cast<const QRadioButton*>(button)) {
        contents = button->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, button);
        iconRoom = 0;
    } else if (const auto* tool = qobject_cast<const QToolButton*>(button)) {
        if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
            return;
        if (tool->toolButtonStyle() == Qt::ToolButtonTextUnderIcon)
            iconRoom = 0;
        const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, &option, button);
        contents = button->rect().adjusted(margin / 2, 0, -margin / 2, 0);
    } else {
        return;
    }
    faults.checkFits(button, text, textWidth(button, text), contents.width() - iconRoom);
}

void checkHeader(const QHeaderView* header, Faults& faults)
{
    const QAbstractItemModel* model = header->model();
    if (!model || header->orientation() != Qt::Horizontal)
        return;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        const int size = header->sectionSize(logical);
        const int at = header->sectionViewportPosition(logical);
        if (header->isSectionHidden(logical) || size <= 0 || at + size <= 0 || at >= header->viewport()->width())
            continue;
        const QString text = model->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString();
        if (text.isEmpty())
            continue;
        faults.checkWords(header, text);
        if (model->headerData(logical, Qt::Horizontal, Qt::ToolTipRole).toString().contains(text))
            continue;
        QStyleOptionHeader option;
        option.initFrom(header);
        option.rect = QRect(at, 0, size, header->height());
        option.section = logical;
        option.text = text;
        if (header->isSortIndicatorShown() && header->sortIndicatorSection() == logical)
            option.sortIndicator = header->sortIndicatorOrder() == Qt::AscendingOrder ? QStyleOptionHeader::SortDown
                                                                                      : QStyleOptionHeader::SortUp;
        const QRect label = header->style()->subElementRect(QStyle::SE_HeaderLabel, &option, header);
        const QVariant fontData = model->headerData(logical, Qt::Horizontal, Qt::FontRole);
        const QFont font = fontData.isValid() ? qvariant_cast<QFont>(fontData) : header->font();
        const int needed = QFontMetrics(font).size(0, text).width();
        if (needed > label.width() + Slack)
            faults.add(header, text, QStringLiteral("cut: %1 points of text in %2").arg(needed).arg(label.width()));
    }
}

// The width a cell's picture takes before its text.
int decorationWidth(const QAbstractItemView* view, const QModelIndex& index)
{
    const QVariant decoration = index.data(Qt::DecorationRole);
    if (!decoration.isValid())
        return 0;
    if (decoration.canConvert<QImage>() && !decoration.value<QImage>().isNull())
        return int(decoration.value<QImage>().deviceIndependentSize().width()) + 4;
    if (decoration.canConvert<QPixmap>() && !decoration.value<QPixmap>().isNull())
        return int(decoration.value<QPixmap>().deviceIndependentSize().width()) + 4;
    return decoration.canConvert<QIcon>() && !decoration.value<QIcon>().isNull() ? view->iconSize().width() + 4 : 0;
}

// A cell's text wider (or, wrapped, taller) than its cell: the view elides or clips it.
// Shortened on purpose, its tool tip holds the whole text.
void checkCellFits(const QAbstractItemView* view, const QModelIndex& index, const QString& text, Faults& faults)
{
    if (index.data(Qt::ToolTipRole).toString().contains(text))
        return;
    const QRect cell = view->visualRect(index);
    const QVariant fontData = index.data(Qt::FontRole);
    const QFontMetrics metrics(fontData.isValid() ? qvariant_cast<QFont>(fontData) : view->font());
    // The text's margins as the item delegates draw it.
    const int margins = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
    const int room = cell.width() - margins - decorationWidth(view, index);
    const auto* table = qobject_cast<const QTableView*>(view);
    if (table && table->wordWrap() && text.contains(u' ')) {
        const int height =
            metrics.boundingRect(QRect(0, 0, std::max(room, 1), 1 << 20), Qt::TextWordWrap, text).height();
        if (height > cell.height() + Slack)
            faults.add(view, text,
                       QStringLiteral("cut in its cell: %1 points of text high in %2").arg(height).arg(cell.height()));
        return;
    }
    int needed = 0;
    for (const QString& line : text.split(u'\n'))
        needed = std::max(needed, metrics.horizontalAdvance(line));
    if (needed > room + Slack)
        faults.add(view, text, QStringLiteral("cut in its cell: %1 points of text in %2").arg(needed).arg(room));
}

// Columns past the view's right edge are read only after a sideways scroll, which a
// person rarely thinks of: a view scrolls sideways on purpose only when it says so.
void checkColumnsInSight(const QTableView* table, Faults& faults)
{
    const QScrollBar* sideways = table->horizontalScrollBar();
    if (table->property("scrollsSideways").toBool() || table->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff ||
        !sideways || sideways->maximum() <= 0 || !table->model())
        return;
    const QHeaderView* header = table->horizontalHeader();
    const int width = table->viewport()->width();
    QStringList away;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (header->isSectionHidden(logical))
            continue;
        const int at = header->sectionViewportPosition(logical);
        if (at + header->sectionSize(logical) > width + Slack || at < -Slack) {
            const QString title = table->model()->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString();
            away << (title.isEmpty() ? QStringLiteral("#%1").arg(logical) : title);
        }
    }
    if (!away.isEmpty())
        faults.add(table, away.join(QStringLiteral(", ")),
                   QStringLiteral("out of sight: %1 columns a sideways scroll away").arg(away.size()));
}

// Qt's own file dialog lays its folder view out itself (its dates elide): only its words
// are the application's to read.
bool insideQtFileDialog(const QWidget* widget)
{
    for (const QWidget* ancestor = widget; ancestor; ancestor = ancestor->parentWidget()) {
        if (qobject_cast<const QFileDialog*>(ancestor))
            return true;
    }
    return false;
}

// The cells on screen: a key or a placeholder is a fault wherever it shows, and so is a
// text its cell cuts.
void checkCells(const QAbstractItemView* view, Faults& faults)
{
    const QAbstractItemModel* model = view->model();
    if (!model)
        return;
    const bool laidOutByUs = !insideQtFileDialog(view);
    const QRect viewport = view->viewport()->rect();
    const int rows = std::min(model->rowCount(view->rootIndex()), 500);
    const int columns = model->columnCount(view->rootIndex());
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const QModelIndex index = model->index(row, column, view->rootIndex());
            const QRect cell = view->visualRect(index);
            if (!cell.intersects(viewport))
                continue;
            const QString text = index.data(Qt::DisplayRole).toString();
            if (text.isEmpty())
                continue;
            faults.checkWords(view, text);
            if (laidOutByUs)
                checkCellFits(view, index, text, faults);
        }
    }
    if (const auto* table = qobject_cast<const QTableView*>(view); table && laidOutByUs)
        checkColumnsInSight(table, faults);
}

void checkMenu(const QMenu* menu, Faults& faults)
{
    for (const QAction* action : menu->actions()) {
        if (action->isVisible() && !action->isSeparator())
            faults.checkWords(menu, action->text());
    }
}

// Texts as they are drawn, which a widget's own measure may not foresee: a run cut by
// its widget's edge or its painter's clip, one shortened with "…" whose whole text no tool
// tip holds, and one drawn over by a later picture, shape or text (of its widget, or of a
// widget stacked above it).
class DrawnReading
{
public:
    explicit DrawnReading(QWidget* window)
        : m_window(window)
    {
    }

    // The widget's own drawing read; its faults told unless `told` (the widget's own
    // measure said it already).
    void read(QWidget* widget, bool told, Faults& faults)
    {
        if (widget->window() != m_window || !readsAsDrawn(widget))
            return;
        const DrawnContent content = drawnContent(widget, m_order);
        m_order += int(content.texts.size() + content.covers.size());
        const QPoint offset = widget->mapTo(m_window, QPoint(0, 0));
        const QRectF visible = visibleArea(widget);
        for (const DrawnText& drawn : content.texts) {
            if (!told)
                checkRoom(widget, drawn, faults);
            if (!told && !faults.toldOf(widget))
                checkBoxes(widget, drawn, faults);
            const QRectF bounds = drawn.bounds.translated(offset) & visible;
            if (!bounds.isEmpty())
                m_texts.append({widget, layerOf(widget), drawn.text, bounds, drawn.order, told});
        }
        for (const DrawnCover& cover : content.covers) {
            const QRectF bounds = cover.bounds.translated(offset) & visible;
            if (!bounds.isEmpty())
                m_covers.append({widget, layerOf(widget), bounds, cover.order});
        }
    }

    // Once every widget is read: the texts something drawn later lies over.
    void checkCovered(Faults& faults) const
    {
        for (const Placed& text : m_texts) {
            if (text.told)
                continue;
            const auto over = [&](const QRectF& bounds, int order, const QWidget* layer) {
                if (order <= text.order || layer != text.layer)
                    return false;
                const QRectF common = bounds & text.bounds;
                // A text wholly under something drawn later is hidden, not cut.
                return common.width() > 2 && common.height() > 2 && common != text.bounds;
            };
            QString by;
            for (const Cover& cover : m_covers) {
                if (over(cover.bounds, cover.order, cover.layer)) {
                    by = cover.widget->objectName().isEmpty()
                             ? QString::fromLatin1(cover.widget->metaObject()->className())
                             : cover.widget->objectName();
                    break;
                }
            }
            for (const Placed& later : m_texts) {
                if (!by.isEmpty())
                    break;
                if (over(later.bounds, later.order, later.layer) && !sameTextShifted(text, later))
                    by = QStringLiteral("%1 \u201c%2\u201d").arg(nameOf(later.widget, later.text), later.text);
            }
            if (!by.isEmpty())
                faults.add(viewOfViewport(text.widget) ? text.widget->parentWidget() : text.widget, text.text,
                           QStringLiteral("cut: drawn over by %1").arg(by));
        }
    }

private:
    struct Placed
    {
        const QWidget* widget;
        const QWidget* layer;
        QString text;
        QRectF bounds; // in the window, where it shows
        int order;
        bool told;
    };
    struct Cover
    {
        const QWidget* widget;
        const QWidget* layer;
        QRectF bounds;
        int order;
    };

    // A field's text scrolls within it, and a web page or Qt's own dialog lays out its own.
    static bool readsAsDrawn(const QWidget* widget)
    {
        if (qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget) ||
            insideQtFileDialog(widget))
            return false;
        const QWidget* parent = widget->parentWidget();
        if (parent && (qobject_cast<const QTextEdit*>(parent) || qobject_cast<const QPlainTextEdit*>(parent) ||
                       qobject_cast<const QAbstractSpinBox*>(parent)))
            return false;
        const QString className = QString::fromLatin1(widget->metaObject()->className());
        return !className.contains(QStringLiteral("WebEngine")) && !className.contains(QStringLiteral("Quick")) &&
               !className.contains(QStringLiteral("RenderWidgetHost")) && !className.contains(QStringLiteral("OpenGL"));
    }

    // The window's child that holds the widget: the screen, or a popin or menu laid over
    // it, whose texts it hides on purpose until it closes.
    const QWidget* layerOf(const QWidget* widget) const
    {
        const QWidget* layer = widget;
        while (layer != m_window && layer->parentWidget() && layer->parentWidget() != m_window)
            layer = layer->parentWidget();
        return layer;
    }

    // The part of the widget that its parents let show, in the window.
    QRectF visibleArea(const QWidget* widget) const
    {
        QRect area = widget->rect();
        for (const QWidget* child = widget; child != m_window && child->parentWidget(); child = child->parentWidget())
            area = area.translated(child->pos()) & child->parentWidget()->rect();
        return QRectF(area);
    }

    // A text drawn twice a pixel apart (an engraved look) is one text.
    static bool sameTextShifted(const Placed& a, const Placed& b)
    {
        return a.text == b.text && std::abs(a.bounds.left() - b.bounds.left()) <= 2 &&
               std::abs(a.bounds.top() - b.bounds.top()) <= 2;
    }

    // The view whose cells the widget shows, when it is a view's viewport.
    static const QAbstractItemView* viewOfViewport(const QWidget* widget)
    {
        const auto* view = qobject_cast<const QAbstractItemView*>(widget->parentWidget());
        return view && view->viewport() == widget ? view : nullptr;
    }

    // Whether a tool tip near the text holds the whole of what "…" shortened (or, not
    // `longer`, the text itself).
    static bool wholeInToolTip(const QWidget* widget, const QString& shortened, const QPointF& at, bool longer = true)
    {
        QStringList tips{widget->toolTip()};
        if (widget->parentWidget())
            tips << widget->parentWidget()->toolTip();
        if (const QAbstractItemView* view = viewOfViewport(widget)) {
            if (const auto* header = qobject_cast<const QHeaderView*>(view)) {
                const int section = header->logicalIndexAt(at.toPoint());
                if (header->model() && section >= 0)
                    tips << header->model()->headerData(section, header->orientation(), Qt::ToolTipRole).toString();
            } else {
                tips << view->indexAt(at.toPoint()).data(Qt::ToolTipRole).toString();
            }
        }
        const QString start = shortened.trimmed();
        for (const QString& tip : std::as_const(tips)) {
            if ((tip.size() > start.size() || !longer) && tip.contains(start))
                return true;
        }
        return false;
    }

    // Whether the text drawn is the widget's (or cell's) whole text, which may end with
    // "…" of its own ("Loading…").
    static bool isOwnText(const QWidget* widget, const QString& text, const QPointF& at)
    {
        QString own;
        if (const auto* kit = qobject_cast<const Button*>(widget))
            own = kit->title();
        else if (const auto* caption = qobject_cast<const StyledLabel*>(widget))
            own = caption->attributedStringValue().string();
        else if (const QAbstractItemView* view = viewOfViewport(widget))
            own = qobject_cast<const QHeaderView*>(view) ? QString() : view->indexAt(at.toPoint()).data().toString();
        else
            own = widget->property("text").toString();
        return !own.isEmpty() && own.contains(text);
    }

    static QRect cellAt(const QAbstractItemView* view, QPoint at)
    {
        const auto* header = qobject_cast<const QHeaderView*>(view);
        if (!header)
            return view->visualRect(view->indexAt(at));
        const int section = header->logicalIndexAt(at);
        if (section < 0)
            return {};
        const QRect viewport = header->viewport()->rect();
        return header->orientation() == Qt::Horizontal
                   ? QRect(header->sectionViewportPosition(section), 0, header->sectionSize(section), viewport.height())
                   : QRect(0, header->sectionViewportPosition(section), viewport.width(), header->sectionSize(section));
    }

    static void checkRoom(const QWidget* widget, const DrawnText& drawn, Faults& faults)
    {
        const QString text = drawn.text.trimmed();
        const QPointF centre = drawn.bounds.center();
        // A view's cells are drawn in its viewport: the fault is the view's.
        const QWidget* named = viewOfViewport(widget) ? widget->parentWidget() : widget;
        if (text.endsWith(u'\u2026') && !isOwnText(widget, text, centre) &&
            !wholeInToolTip(widget, text.chopped(1), centre)) {
            faults.add(named, text, QStringLiteral("cut: shortened with no tool tip holding the whole text"));
            return;
        }
        QRectF room = drawn.room;
        const QRectF bounds = drawn.bounds;
        if (const QAbstractItemView* view = viewOfViewport(widget)) {
            // A cell past the viewport's edge scrolls into sight: its own cell (a header's
            // section) is its room.
            const QRect cell = cellAt(view, centre.toPoint());
            if (cell.isEmpty())
                return;
            // The viewport's edges clip what scrolls; the cell and the delegate's own clip
            // are the text's room.
            const QRectF viewport(widget->rect());
            QRectF inCell(cell);
            if (room.left() > viewport.left() + Slack)
                inCell.setLeft(std::max(inCell.left(), room.left()));
            if (room.right() < viewport.right() - Slack)
                inCell.setRight(std::min(inCell.right(), room.right()));
            if (room.top() > viewport.top() + Slack)
                inCell.setTop(std::max(inCell.top(), room.top()));
            if (room.bottom() < viewport.bottom() - Slack)
                inCell.setBottom(std::min(inCell.bottom(), room.bottom()));
            room = inCell;
        }
        const bool wide = bounds.left() < room.left() - Slack || bounds.right() > room.right() + Slack;
        const bool high = bounds.top() < room.top() - Tail || bounds.bottom() > room.bottom() + Tail;
        // A widget of the application's may cut its text on purpose, its tool tip whole.
        const bool onPurpose =
            mayElideOnPurpose(widget, text) || (viewOfViewport(widget) && wholeInToolTip(widget, text, centre, false));
        if ((wide || high) && !onPurpose)
            faults.add(named, text,
                       QStringLiteral("cut: %1×%2 points of text drawn in %3×%4")
                           .arg(int(std::ceil(bounds.width())))
                           .arg(int(std::ceil(bounds.height())))
                           .arg(int(std::floor(room.width())))
                           .arg(int(std::floor(room.height()))));
    }

    // Whether a person can scroll the area that way: a scroll bar kept off offers nothing,
    // unless the area says it scrolls sideways with another (a grid's footer).
    static bool scrolls(const QAbstractScrollArea* area, Qt::Orientation orientation)
    {
        const bool sideways = orientation == Qt::Horizontal;
        const QScrollBar* bar = sideways ? area->horizontalScrollBar() : area->verticalScrollBar();
        const Qt::ScrollBarPolicy policy =
            sideways ? area->horizontalScrollBarPolicy() : area->verticalScrollBarPolicy();
        const bool offered =
            policy != Qt::ScrollBarAlwaysOff || (sideways && area->property("scrollsSideways").toBool());
        return offered && bar->maximum() > 0;
    }

    // A text whole in its own widget may still be cut by a box that holds it: a container
    // narrower than what it places clips its children, which their own measure never
    // sees. What a scroll area's viewport holds past its edge is a scroll away, when the
    // area scrolls that way; a text wholly out of a box is hidden, not cut.
    void checkBoxes(const QWidget* widget, const DrawnText& drawn, Faults& faults) const
    {
        QRectF bounds = drawn.bounds & drawn.room;
        if (bounds.isEmpty() || viewOfViewport(widget))
            return;
        for (const QWidget* child = widget; child != m_window && child->parentWidget(); child = child->parentWidget()) {
            const QWidget* box = child->parentWidget();
            bounds.translate(child->pos());
            const QRectF room(box->rect());
            if (!bounds.intersects(room))
                return;
            const bool wide = bounds.left() < room.left() - Slack || bounds.right() > room.right() + Slack;
            const bool high = bounds.top() < room.top() - Tail || bounds.bottom() > room.bottom() + Tail;
            if (!wide && !high)
                continue;
            if (const auto* area = qobject_cast<const QAbstractScrollArea*>(box->parentWidget());
                area && area->viewport() == box && (!wide || scrolls(area, Qt::Horizontal)) &&
                (!high || scrolls(area, Qt::Vertical)))
                return;
            if (mayElideOnPurpose(widget, drawn.text.trimmed()))
                return;
            const QRectF shown = bounds & room;
            faults.add(widget, drawn.text.trimmed(),
                       QStringLiteral("cut by its box %1: %2×%3 points of text, %4×%5 of them shown")
                           .arg(box->objectName().isEmpty() ? QString::fromLatin1(box->metaObject()->className())
                                                            : box->objectName())
                           .arg(int(std::ceil(bounds.width())))
                           .arg(int(std::ceil(bounds.height())))
                           .arg(int(std::floor(shown.width())))
                           .arg(int(std::floor(shown.height()))));
            return;
        }
    }

    QWidget* m_window;
    int m_order = 0;
    QList<Placed> m_texts;
    QList<Cover> m_covers;
};

} // namespace

QString unfinishedTextReason(const QString& text)
{
    static const QRegularExpression key(QStringLiteral("^[A-Z][a-z0-9]+[A-Z][A-Za-z0-9]*_[A-Za-z0-9_]+$"));
    static const QRegularExpression path(QStringLiteral("^/[A-Z][A-Za-z]*$"));
    static const QRegularExpression argument(QStringLiteral("%[1-9]"));
    const QString trimmed = text.trimmed();
    // Any word with an underscore that the table holds as a key, whatever its shape.
    const bool tableKey =
        trimmed.contains(u'_') && !trimmed.contains(u' ') && Strings::text(trimmed, QStringLiteral("en")) != trimmed;
    // A campaign's generated identifier, shown to be copied, may take a key's shape.
    const bool generated = trimmed.size() == 22 && UUIDShort::isInAlphabet(trimmed);
    if (tableKey || (!generated && key.match(trimmed).hasMatch()))
        return QStringLiteral("a strings-table key");
    if (path.match(trimmed).hasMatch())
        return QStringLiteral("a placeholder path");
    if (argument.match(trimmed).hasMatch())
        return QStringLiteral("an unfilled placeholder");
    return {};
}

QList<ShownTextFault> shownTextFaults(QWidget* window)
{
    Faults faults;
    DrawnReading drawn(window);
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* widget : widgets) {
        if (!shown(widget))
            continue;
        if (const auto* label = qobject_cast<const QLabel*>(widget))
            checkLabel(label, faults);
        else if (const auto* caption = qobject_cast<const StyledLabel*>(widget))
            checkStyledLabel(caption, faults);
        else if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            checkButton(button, faults);
        else if (const auto* header = qobject_cast<const QHeaderView*>(widget))
            checkHeader(header, faults);
        else if (const auto* view = qobject_cast<const QAbstractItemView*>(widget))
            checkCells(view, faults);
        else if (const auto* menu = qobject_cast<const QMenu*>(widget))
            checkMenu(menu, faults);
        else if (const auto* field = qobject_cast<const QLineEdit*>(widget); field && field->text().isEmpty())
            faults.checkWords(field, field->placeholderText());
        // A view's cells are drawn in its viewport: what the view said of them is told.
        const QWidget* owner = widget->parentWidget() && qobject_cast<const QAbstractItemView*>(widget->parentWidget())
                                   ? widget->parentWidget()
                                   : widget;
        drawn.read(widget, faults.toldOf(widget) || faults.toldOf(owner), faults);
    }
    drawn.checkCovered(faults);
    return faults.take();
}
