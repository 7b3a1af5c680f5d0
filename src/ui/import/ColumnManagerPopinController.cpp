/*
 * Runs the popin in which the rows of a column table are edited, with a height that follows the
 * number of rows. loadView() asks the subclass for a filled table, then initFramePopin() grows the
 * view from its empty height; from there adding and deleting change the height by one row at a
 * time. The table's own row list is the single state: adding appends to it, and OK strips its
 * first row and hands the rest to the delegate.
 */
#include "ColumnManagerPopinController.h"

#include "core/Strings.h"
#include "ui/widgets/ColumnManagerEntity.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QPalette>
#include <QPointer>
#include <QPushButton>

namespace {

// The view without rows: the table header, the add button and the OK and Cancel buttons.
constexpr int kViewWidth = 520;
// The sum of 10 above the table, 28 of header, a gap of 16, 30 of buttons and 20 below. Without
// rows, resizeView() therefore leaves the table just its header.
constexpr int kBaseHeight = 104;
constexpr int kTableTop = 10;
constexpr int kHeaderHeight = 28;

QString text(const char* key)
{
    return Strings::text(QString::fromLatin1(key));
}

} // namespace

// Texts holds bare pointers, and most are read later (newField at each added column), so a
// subclass must pass strings that outlive the popin, such as literals.
ColumnManagerPopinController::ColumnManagerPopinController(const Texts& texts)
    : PopinContentController(text(texts.title))
    , m_texts(texts)
{
}

ColumnManagerPopinController::~ColumnManagerPopinController() = default;

QWidget* ColumnManagerPopinController::loadView()
{
    m_view = new QWidget;
    m_view->setAutoFillBackground(true);
    {
        QPalette palette = m_view->palette();
        palette.setColor(QPalette::Window, Qt::white);
        m_view->setPalette(palette);
    }
    m_view->resize(kViewWidth, kBaseHeight);
    m_tableView = makeTable(m_view);
    m_tableView->setDelegateColumnManager(this);
    m_tableView->setGeometry(20, kTableTop, kViewWidth - 40, kHeaderHeight);
    m_tableView->horizontalHeader()->setFixedHeight(kHeaderHeight);
    m_tableView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_tableView->setFrameShape(QFrame::NoFrame);
    m_addColumnButton = new QPushButton(text(m_texts.addField), m_view);
    m_okButton = new QPushButton(text(m_texts.ok), m_view);
    m_cancelButton = new QPushButton(text(m_texts.cancel), m_view);
    m_okButton->setDefault(true);
    m_view->setObjectName(QString::fromLatin1(m_texts.viewName));
    m_addColumnButton->setObjectName(QStringLiteral("ColumnManagerAddButton"));
    m_okButton->setObjectName(QStringLiteral("ColumnManagerOkButton"));
    m_cancelButton->setObjectName(QStringLiteral("ColumnManagerCancelButton"));
    // The view is the context object of these connections, so they end when it is destroyed.
    QObject::connect(m_addColumnButton, &QPushButton::clicked, m_view, [this] { actionAddColumn(); });
    QObject::connect(m_okButton, &QPushButton::clicked, m_view, [this] { ActionOk(); });
    QObject::connect(m_cancelButton, &QPushButton::clicked, m_view, [this] { actionCancel(); });
    initFramePopin();
    m_tableView->customizeHeaders();
    return m_view;
}

void ColumnManagerPopinController::setUpAfterLoad()
{
    // Cancel as wide as its title plus 20, 10 points left of OK.
    const int cancelWidth = QFontMetrics(m_cancelButton->font()).horizontalAdvance(m_cancelButton->text()) + 20 + 12;
    m_cancelButton->setGeometry(m_okButton->x() - 10 - cancelWidth, m_okButton->y(), cancelWidth, m_okButton->height());
}

// Meant for a view still at kBaseHeight, as the height is added to the current one. Three rows add
// 84, giving 188; twelve or more add 336, giving 440. With no rows the call still places the
// buttons.
void ColumnManagerPopinController::initFramePopin()
{
    const int shown = std::min<int>(int(m_tableView->rows().size()), kMaxShownRows);
    resizeView(shown > 0 ? kRowHeight * shown : 0);
    m_tableView->reloadRows();
}

// `delta` is relative and may be negative. At a height of 188 the buttons start at 138 and the
// table is 112 high: 28 of header and three rows of 28.
void ColumnManagerPopinController::resizeView(int delta)
{
    m_view->resize(kViewWidth, m_view->height() + delta);
    // The table takes the room above the buttons; the buttons keep to the bottom.
    const int bottom = m_view->height() - 20 - 30;
    m_tableView->setGeometry(20, kTableTop, kViewWidth - 40, bottom - 16 - kTableTop);
    m_addColumnButton->setGeometry(20, bottom, 140, 30);
    m_okButton->setGeometry(kViewWidth - 20 - 90, bottom, 90, 30);
    if (m_cancelButton->width() > 0)
        m_cancelButton->move(m_okButton->x() - 10 - m_cancelButton->width(), bottom);
    // Refitted and centred again, so that a tall popin keeps its head on screen.
    updateAndCenterContainerView();
}

void ColumnManagerPopinController::actionAddColumn()
{
    // Text still being typed is saved first, so that the names gathered below include it.
    m_tableView->saveCurrentTextField();
    auto row = newRow();
    QStringList names;
    for (const auto& entity : m_tableView->rows())
        names.append(entity->name);
    // The first number no row bears.
    row->name = ColumnManagerNames::firstFreeName(text(m_texts.newField), names);
    m_tableView->rows().append(row);
    // Tested after the append: the 12th row still makes the popin taller, the 13th makes the table
    // scroll.
    if (m_tableView->rows().size() <= kMaxShownRows)
        resizeView(kRowHeight);
    m_tableView->reloadRows();
    const int last = int(m_tableView->rows().size()) - 1;
    m_tableView->scrollRowToVisible(last);
    m_tableView->selectRowIndexes({last}, false);
    // Once the new cells are laid out, the last row is brought into view again.
    QPointer<ColumnManagerTableView> table(m_tableView);
    QMetaObject::invokeMethod(
        m_tableView,
        [table] {
            if (table)
                table->scrollToBottom();
        },
        Qt::QueuedConnection);
}

void ColumnManagerPopinController::actionCancel()
{
    if (m_delegate)
        m_delegate->didCancelColumnManager();
    close();
}

void ColumnManagerPopinController::ActionOk()
{
    m_tableView->saveCurrentTextField();
    // A reference to the table's own list, not a copy: dropping the e-mail row changes the table
    // itself. The delegate is called before close(), while that list is still there.
    QList<std::shared_ptr<ColumnManagerEntity>>& rows = m_tableView->rows();
    if (!rows.isEmpty())
        rows.removeFirst();
    if (m_delegate)
        m_delegate->didOkColumnManager(rows);
    close();
}

// Mirrors the growth in actionAddColumn(), counting the rows without the deleted one: going from
// 12 to 11 takes 28 points off, going from 13 to 12 leaves the height alone.
void ColumnManagerPopinController::deleteItem()
{
    if (m_tableView->rows().size() < kMaxShownRows)
        resizeView(-kRowHeight);
}
