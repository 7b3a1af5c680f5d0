/*
 * Draws the links of one content as a table and turns clicks and edits into calls on a
 * MessageLinksModel. The item model keeps no rows of its own: it and the delegate ask the links
 * model by content and row each time, so a change shows after a reload or a repaint. Mouse
 * releases go through the delegate's editorEvent() to the controller, which checks the mask and
 * the row before it acts or emits a signal. Running tests are remembered by link pointer, and the
 * mask is held twice, by the controller for clicks and by the item model for editing.
 */
#include "MessLinksTableController.h"

#include "core/Strings.h"
#include "html/Link.h"
#include "html/LinkTypeTag.h"
#include "ui/kit/MenuCloseRule.h"
#include "ui/widgets/TableCells.h"
#include "ui/widgets/ZKTableModel.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

constexpr int kRowHeight = 29;
// Used for the column width in the constructor, for the caption's room in paint() and for
// settingsButtonRect(); the three have to agree or the caption runs under the button.
constexpr int kSettingsWidth = 22;

QString kindText(int kind);

// The rows come straight from the links model.
class LinksTableModel : public ZKTableModel
{
public:
    LinksTableModel(MessageLinksModel* links, MessageLinksModel::Content content, QObject* parent)
        : ZKTableModel(parent)
        , m_links(links)
        , m_content(content)
    {
    }
    int rowCountOfContent() const override { return m_links->count(m_content); }
    QVariant valueAt(int row, const QString& identifier) const override
    {
        const Link* link = m_links->link(m_content, row);
        if (!link)
            return {};
        if (identifier == MessLinksTableController::NameColumn)
            return link->nameOrCategory();
        // This is the display form of the address. The editor starts from link->url() instead, so
        // the two texts can differ.
        if (identifier == MessLinksTableController::AddressColumn)
            return m_links->address(m_content, row).text;
        // The kind's caption as the cell draws it, for what reads the table's texts.
        if (identifier == MessLinksTableController::KindColumn)
            return kindText(link->type());
        // The box and test columns have no text: the delegate paints them from the links model.
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        Qt::ItemFlags result = ZKTableModel::flags(index);
        const QString identifier = columns().value(index.column()).identifier;
        // A cell can be edited when the campaign is editable, the table is unmasked and the column
        // is the name, or the address if that row's address allows it. In other cells the flag is
        // taken away, whatever the base class set.
        const bool editable = m_links->isEditable() && !m_masked &&
                              (identifier == MessLinksTableController::NameColumn ||
                               (identifier == MessLinksTableController::AddressColumn &&
                                m_links->address(m_content, index.row()).editable));
        return editable ? result | Qt::ItemIsEditable : result & ~Qt::ItemIsEditable;
    }
    // Mirrors the controller's m_masked. setMasked() writes both, so editors and clicks are
    // refused together.
    bool m_masked = false;

private:
    MessageLinksModel* m_links;
    MessageLinksModel::Content m_content;
};

QString kindCaption(int kind);

// The kind cell's text: its caption and the arrow of its menu.
QString kindText(int kind)
{
    return kindCaption(kind) + QStringLiteral(" ▾");
}

QString kindCaption(int kind)
{
    // An unsubscribe link of either kind shows as the one the menu offers.
    const int shown =
        kind == int(ItemActivityKindEnum::UNSUBSCRIBESHOW) ? int(ItemActivityKindEnum::UNSUBSCRIBEREAL) : kind;
    const QString caption = Link::verboseOfType(shown);
    // A kind outside CLICK to WEBCOPY, or one with an empty caption, falls back to the caption of
    // CLICK.
    return caption.isEmpty() || shown < int(ItemActivityKindEnum::CLICK) || shown > int(ItemActivityKindEnum::WEBCOPY)
               ? Link::verboseOfType(int(ItemActivityKindEnum::CLICK))
               : caption;
}

void paintCheck(QPainter& painter, const QRect& cell, bool ticked, bool enabled)
{
    // In a 40 by 29 cell at the origin the centre is (19, 14), so the box covers 12 to 25 across
    // and 7 to 20 down. The tick's points are offsets from this box and move with it.
    const QRect box(cell.center().x() - 7, cell.center().y() - 7, 14, 14);
    painter.setPen(QPen(enabled ? QColor(120, 120, 120) : QColor(190, 190, 190), 1));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(box, 2, 2);
    if (ticked) {
        QPainterPath tick;
        tick.moveTo(box.left() + 3, box.center().y());
        tick.lineTo(box.left() + 6, box.bottom() - 3);
        tick.lineTo(box.right() - 2, box.top() + 3);
        painter.setPen(QPen(enabled ? QColor(242, 113, 28) : QColor(190, 190, 190), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(tick);
    }
}

// The green round check of a link that answers, the red round cross of one that does
// not, or a turning arc while its test runs.
void paintTest(QPainter& painter, const QRect& cell, const Link& link, bool searching)
{
    const QRect round(cell.center().x() - 8, cell.center().y() - 8, 16, 16);
    if (searching) {
        painter.setPen(QPen(QColor(150, 150, 150), 2));
        painter.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock.
        // This one starts at the top and sweeps three quarters of the circle, leaving the upper
        // right quarter open.
        painter.drawArc(round.adjusted(2, 2, -2, -2), 90 * 16, 270 * 16);
        return;
    }
    // Without a stored status the cell stays empty. A running test is handled before this, so its
    // arc hides the result of an earlier test.
    if (!link.statusCode())
        return;
    // Only -1 counts as no answer; any other stored code draws the green check.
    const bool ok = *link.statusCode() != -1;
    painter.setPen(Qt::NoPen);
    painter.setBrush(ok ? QColor(76, 175, 80) : QColor(211, 47, 47));
    painter.drawEllipse(round);
    painter.setPen(QPen(Qt::white, 2));
    if (ok) {
        painter.drawLine(round.left() + 4, round.center().y(), round.left() + 7, round.bottom() - 4);
        painter.drawLine(round.left() + 7, round.bottom() - 4, round.right() - 3, round.top() + 5);
    } else {
        painter.drawLine(round.left() + 5, round.top() + 5, round.right() - 4, round.bottom() - 4);
        painter.drawLine(round.right() - 4, round.top() + 5, round.left() + 5, round.bottom() - 4);
    }
}

} // namespace

// Paints every cell of the links table and turns clicks on the box, the kind and the
// settings button into the table's actions; names and addresses are edited in a line.
class LinkCellDelegate : public TableCellDelegate
{
public:
    explicit LinkCellDelegate(MessLinksTableController* table)
        : TableCellDelegate(table, true)
        , m_table(table)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QString identifier = identifierOf(index);
        if (identifier == MessLinksTableController::NameColumn ||
            identifier == MessLinksTableController::AddressColumn) {
            TableCellDelegate::paint(painter, option, index);
            return;
        }
        // The background and border of the row's state; the cell draws its own content.
        paintBackground(painter, option, index);
        const Link* link = m_table->links()->link(m_table->content(), index.row());
        if (!link)
            return;
        // The view paints its cells with one painter, so the pen, brush and antialiasing set below
        // must be undone by restore() before the next cell. The return for a missing link comes
        // before save() and keeps the pair balanced.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        MessageLinksModel* links = m_table->links();
        const int row = index.row();
        if (identifier == MessLinksTableController::CheckColumn) {
            // The box is greyed under the same conditions that make toggleTracking() ignore the
            // click.
            paintCheck(*painter, option.rect, links->showsTracked(m_table->content(), row),
                       !m_table->isMasked() && links->canSwitchTracking(m_table->content(), row));
        } else if (identifier == MessLinksTableController::KindColumn) {
            // In a cell from x = 0 to 189 the caption may run from 10 to 179. With a settings
            // button it ends at 179 - 22 - 4 = 153, and the button starts at 159. A longer caption
            // is elided.
            QRect text = option.rect.adjusted(10, 0, -10, 0);
            if (MessLinksTableController::hasSettings(link->type()))
                text.setRight(text.right() - kSettingsWidth - 4);
            painter->setPen(m_table->isMasked() ? QColor(160, 160, 160) : QColor(80, 80, 80));
            painter->drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                              painter->fontMetrics().elidedText(kindText(link->type()), Qt::ElideRight, text.width()));
            const QRect settings = m_table->settingsButtonRect(row);
            if (!settings.isEmpty()) {
                painter->setPen(QColor(150, 150, 150));
                painter->setBrush(Qt::white);
                painter->drawRoundedRect(settings, 3, 3);
                painter->drawText(settings, Qt::AlignCenter, QStringLiteral("⚙"));
            }
        } else if (identifier == MessLinksTableController::TestColumn) {
            paintTest(*painter, option.rect, *link, m_table->isSearching(row));
        }
        painter->restore();
    }

    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override
    {
        // Only the release acts; presses, moves and everything on a masked table go to the base
        // class. Returning true further down marks the release as handled, so the base class does
        // not see it.
        if (event->type() != QEvent::MouseButtonRelease || m_table->isMasked())
            return TableCellDelegate::editorEvent(event, model, option, index);
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QString identifier = identifierOf(index);
        if (identifier == MessLinksTableController::CheckColumn) {
            m_table->toggleTracking(index.row());
            return true;
        }
        if (identifier == MessLinksTableController::KindColumn) {
            // The button is painted, not a widget, so the click is compared with the rectangle
            // paint() used. An empty rectangle contains no point, so on a row without settings the
            // whole cell opens the menu.
            if (m_table->settingsButtonRect(index.row()).contains(mouse->position().toPoint()))
                m_table->askSettings(index.row());
            else
                m_table->openKindMenu(index.row(), option.rect);
            return true;
        }
        return TableCellDelegate::editorEvent(event, model, option, index);
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        // The row being edited becomes the selected one.
        if (m_table->selectedRow() != index.row())
            m_table->selectRow(index.row());
        auto* editor = new QLineEdit(parent);
        editor->setObjectName(identifierOf(index) == MessLinksTableController::AddressColumn
                                  ? QStringLiteral("linkAddressEditor")
                                  : QStringLiteral("linkNameEditor"));
        editor->setFrame(false);
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        const Link* link = m_table->links()->link(m_table->content(), index.row());
        if (!link)
            return;
        // Addresses are edited in their stored form: only the display decodes them.
        static_cast<QLineEdit*>(editor)->setText(
            identifierOf(index) == MessLinksTableController::AddressColumn ? link->url() : link->nameOrCategory());
    }

    // Writes to the links model directly and leaves the item model passed by Qt unused. For an
    // address, changeAddress() tells whether the text was accepted, and the signal carries that to
    // the page, which shows or hides its message. A name change reports nothing.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        const QString text = static_cast<QLineEdit*>(editor)->text();
        MessageLinksModel* links = m_table->links();
        if (identifierOf(index) == MessLinksTableController::AddressColumn) {
            const int row = index.row();
            const bool valid = links->changeAddress(m_table->content(), row, text);
            emit m_table->addressEditEnded(row, valid);
        } else {
            links->setName(m_table->content(), index.row(), text);
        }
    }

    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        // A cell 29 pixels high gives a margin of (29 - 20) / 2 = 4 above and below, so the editor
        // is 21 high.
        editor->setGeometry(
            option.rect.adjusted(10, (option.rect.height() - 20) / 2, -10, -(option.rect.height() - 20) / 2));
    }

private:
    QString identifierOf(const QModelIndex& index) const
    {
        return m_table->tableModel()->columns().value(index.column()).identifier;
    }
    void paintBackground(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
    {
        const bool selected = option.state & QStyle::State_Selected;
        const bool over = m_table->currentRowMouseOver() == index.row();
        painter->fillRect(option.rect, TableCellLook::backgroundColor(selected, over, index.row() % 2 == 0));
        // The last column has no neighbour to be separated from, so it gets no border.
        if (index.column() + 1 < m_table->tableModel()->columnCount())
            TableCellLook::drawRightBorder(*painter, option.rect);
    }

    MessLinksTableController* m_table;
};

MessLinksTableController::MessLinksTableController(MessageLinksModel* links, MessageLinksModel::Content content,
                                                   QWidget* parent)
    : QV_SlaveTableView(parent)
    , m_links(links)
    , m_content(content)
{
    setObjectName(content == MessageLinksModel::Html ? QStringLiteral("linksTableHtml")
                                                     : QStringLiteral("linksTableText"));
    setTableModel(new LinksTableModel(links, content, this));
    // The kind column holds its longest caption in the interface's language, beside the
    // settings button ("Désinscription (en un clic)" is twice "Clic").
    int kindWidth = 190;
    // Each caption needs its width plus 48: 20 for the side margins of paint(), 22 for the button,
    // 4 for the gap and 2 spare. A caption of 150 pixels asks for 198 and widens the column, while
    // one of 120 asks for 168 and leaves it at 190.
    for (const int kind : offeredKinds())
        kindWidth = std::max(kindWidth, fontMetrics().horizontalAdvance(kindText(kind)) + 20 + kSettingsWidth + 4 + 2);
    setColumns(
        {{CheckColumn, QString(), 40, 40, 40, true, false, true},
         {KindColumn, Strings::text(QStringLiteral("UcCampLink_Kind")), kindWidth, kindWidth, std::max(260, kindWidth),
          true, false, true},
         {NameColumn, Strings::text(QStringLiteral("UcCampLink_NameOrCategory")), 170, 100, 400, true, true, true},
         {AddressColumn, Strings::text(QStringLiteral("UcCampLink_Address")), 300, 120, QWIDGETSIZE_MAX, true, true,
          true},
         {TestColumn, Strings::text(QStringLiteral("UcCampLink_Test")), 60, 60, 60, true, false, false}});
    // The address column takes the width the other columns leave.
    horizontalHeader()->setSectionResizeMode(columnWithIdentifier(AddressColumn), QHeaderView::Stretch);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    removeOrderArrow();
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // These triggers open an editor only where the item model's flags() leave the cell editable.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::EditKeyPressed);
    setItemDelegate(new LinkCellDelegate(this));
    // Qt sends move events without a pressed button only when tracking is on, and the background
    // colour depends on the row under the mouse.
    setMouseTracking(true);

    // The signal names the content that changed, so a table skips the changes of the other
    // content.
    connect(links, &MessageLinksModel::rowsChanged, this, [this](int changed) {
        if (changed == m_content)
            reload();
    });
    connect(links, &MessageLinksModel::linkTestStarted, this, &MessLinksTableController::testStarted);
    connect(links, &MessageLinksModel::linkTested, this, &MessLinksTableController::testEnded);
    // Qt gives a view a new selection model when its model is set, so this connection has to come
    // after setTableModel().
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { emit selectedLinkChanged(selectedRow()); });
}

void MessLinksTableController::reload()
{
    tableModel()->reload();
    // The boxes, buttons and test marks are painted from the links model and are not among the
    // item model's texts, so the viewport is asked to repaint as well.
    viewport()->update();
}

void MessLinksTableController::setMasked(bool masked)
{
    m_masked = masked;
    // The cast holds because the constructor installs a LinksTableModel; a table model of another
    // class would break it.
    static_cast<LinksTableModel*>(tableModel())->m_masked = masked;
    viewport()->update();
}

int MessLinksTableController::selectedRow() const
{
    const QList<int> rows = selectedRowIndexes();
    return rows.isEmpty() ? -1 : rows.first();
}

// Decides whether a row has a settings button at all: paint() keeps room for it and
// settingsButtonRect() returns its area only for these kinds.
bool MessLinksTableController::hasSettings(int kind)
{
    switch (ItemActivityKindEnum(kind)) {
    case ItemActivityKindEnum::FORWARD:
    case ItemActivityKindEnum::PRINT:
    case ItemActivityKindEnum::UNSUBSCRIBESHOW:
    case ItemActivityKindEnum::UNSUBSCRIBEREAL:
    case ItemActivityKindEnum::WEBCOPY:
        return true;
    default:
        return false;
    }
}

QList<int> MessLinksTableController::offeredKinds()
{
    QList<int> kinds;
    for (const LinkTypeTag& type : LinkTypeTag::allLinkTypes_diff())
        kinds.append(type.code());
    return kinds;
}

// Worked out anew on each call, since visualRect() follows scrolling and column widths. For a cell
// at the origin, 190 wide and 29 high, the button is at (189 - 8 - 22, 4) = (159, 4) and measures
// 22 by 21.
QRect MessLinksTableController::settingsButtonRect(int row) const
{
    const Link* link = m_links->link(m_content, row);
    if (!link || !hasSettings(link->type()))
        return {};
    const QRect cell = visualRect(tableModel()->index(row, columnWithIdentifier(KindColumn)));
    return QRect(cell.right() - 8 - kSettingsWidth, cell.top() + 4, kSettingsWidth, cell.height() - 8);
}

void MessLinksTableController::toggleTracking(int row)
{
    // The delegate has already turned away clicks on a masked table, but this method is public and
    // can be called without it.
    if (m_masked || !m_links->canSwitchTracking(m_content, row))
        return;
    m_links->setTracked(m_content, row, !m_links->link(m_content, row)->isSelected());
    viewport()->update();
}

void MessLinksTableController::chooseKind(int row, int kind)
{
    // A menu action carries a row number and fires some time after the menu was built, so the row
    // is checked again here. The link keeps its kind until the receiver of the signal changes it.
    if (m_masked || !m_links->link(m_content, row))
        return;
    emit kindChosen(row, kind);
}

void MessLinksTableController::askSettings(int row)
{
    if (!m_masked && m_links->link(m_content, row))
        emit settingsRequested(row);
}

void MessLinksTableController::openKindMenu(int row, const QRect& cell)
{
    if (!m_links->isEditable())
        return;
    // On the first click this deletes null, which does nothing. Later it removes the menu of the
    // previous click, so the table has one kind menu at most.
    delete m_kindMenu;
    m_kindMenu = new QMenu(this);
    m_kindMenu->setObjectName(QStringLiteral("linkKindMenu"));
    const int current = m_links->link(m_content, row)->type();
    for (const LinkTypeTag& type : LinkTypeTag::allLinkTypes_diff()) {
        QAction* action = m_kindMenu->addAction(kindCaption(type.code()));
        action->setCheckable(true);
        // A link of kind UNSUBSCRIBESHOW ticks the UNSUBSCRIBEREAL entry, in line with the caption
        // kindCaption() gives it.
        action->setChecked(type.code() == current || (type.code() == int(ItemActivityKindEnum::UNSUBSCRIBEREAL) &&
                                                      current == int(ItemActivityKindEnum::UNSUBSCRIBESHOW)));
        const int code = type.code();
        // The row and code are captured by value because the loop's variables are gone when the
        // action fires.
        connect(action, &QAction::triggered, this, [this, row, code] { chooseKind(row, code); });
    }
    MenuCloseRule::follow(m_kindMenu, viewport(), MenuCloseRule::Anchor::Place);
    // popup() returns at once; the choice arrives later through the action's signal.
    m_kindMenu->popup(viewport()->mapToGlobal(cell.bottomLeft()));
}

void MessLinksTableController::testStarted(int content, int row)
{
    if (content != m_content)
        return;
    // The set stores the pointer and isSearching() compares it with the link now at the row, so
    // the Link object must remain the same one until testEnded() takes it out.
    if (const Link* link = m_links->link(m_content, row))
        m_searching.insert(link);
    viewport()->update();
}

void MessLinksTableController::testEnded(int content, int row)
{
    if (content != m_content)
        return;
    // A row without a link gives null, which testStarted() never inserts, so nothing is removed
    // then.
    m_searching.remove(m_links->link(m_content, row));
    viewport()->update();
}

namespace {

// One key per column, in the order given to setColumns(): column 3, the address, sorts by "url". A
// column added or moved there needs the same change here.
const char* const sortKeys[] = {"isSelected", "type", "nameOrCategory", "url", "statusCode"};

} // namespace

void MessLinksTableController::orderAscendantColumn(int column)
{
    // Columns 0 to 4 have a key. Any other number, -1 included, is ignored rather than read
    // outside the array.
    if (column >= 0 && column < int(std::size(sortKeys)))
        m_links->sort(m_content, QString::fromLatin1(sortKeys[column]), true);
}

void MessLinksTableController::orderDescendantColumn(int column)
{
    if (column >= 0 && column < int(std::size(sortKeys)))
        m_links->sort(m_content, QString::fromLatin1(sortKeys[column]), false);
}
