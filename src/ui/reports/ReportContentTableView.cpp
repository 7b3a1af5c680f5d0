/*
 * Draws the links or link kinds of a report as a flat table with one button per row, and sorts it
 * when a header is clicked. The table owns the rows and the column names; its model keeps no copy
 * and asks the table for each text. Columns are known by name, as the two kinds of table hold them
 * at different positions. A change of rows becomes visible through reloadData, which resets the
 * model, puts the buttons back and fits the widths; sorting ends with it, while setTableContent
 * leaves that call to its caller.
 */
#include "ReportContentTableView.h"

#include "core/NumberString.h"
#include "core/Strings.h"
#include "ui/widgets/ColumnShare.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QPushButton>

#include <algorithm>

namespace ReportContentRows {

QString urlText(const ReportContentTableViewEntity& entity)
{
    // Rows of these three kinds show their kind text in place of the address, unless that text is
    // empty. The URL column sorts by this same text, so its order matches what is read on screen;
    // the CSV export writes the address itself.
    const bool named = entity.kindEnum == 18 || entity.kindEnum == 19 || entity.kindEnum == 20;
    return named && !entity.kind.isEmpty() ? entity.kind : entity.url;
}

QString countAndRate(const std::optional<qint64>& count, qint64 total)
{
    const qint64 value = count.value_or(0);
    // Both texts are put in by a single arg call, so the percent sign in the rate is never taken
    // for a place marker. A count of 1 over a total of 4 ends in "(25.00%)".
    return QStringLiteral("%1 (%2)").arg(NumberString::stringWithThousandAndDecimalFormat(double(value)),
                                         ReportRates::percentText(value, total));
}

} // namespace ReportContentRows

namespace {

const QString ShowRecipientColumn = QStringLiteral("ShowRecipientColumn");
constexpr int ColumnWidth = 140;
constexpr int ShowColumnWidth = 150;

QString headerKey(const QString& column)
{
    // The button column has no entry, so the lookup gives an empty key and headerText leaves its
    // heading blank.
    static const QHash<QString, QString> keys{
        {QStringLiteral("UrlColumn"), QStringLiteral("UcStatAllContent_GridHeader_Url")},
        {QStringLiteral("KindColumn"), QStringLiteral("UcStatAllContent_GridHeader_LinkType")},
        {QStringLiteral("CategoryColumn"), QStringLiteral("UcStatAllContent_GridHeader_LinkCategory")},
        {QStringLiteral("ClickColumn"), QStringLiteral("UcStatAllContent_GridHeader_Click")},
        {QStringLiteral("ClickDistinctColumn"), QStringLiteral("UcStatAllContent_GridHeader_ClickDistinct")},
        {QStringLiteral("CampaignColumn"), QStringLiteral("UcStatAllContent_GridHeader_ReferCampaign")},
        {QStringLiteral("EmailColumn"), QStringLiteral("UcStatAllContent_GridHeader_ReferEmail")},
    };
    return keys.value(column);
}

// A value to sort by: a number or a text. An absent count sorts as 0.
struct SortValue
{
    // Decides which of the two fields is compared. The comparison reads it from the left side
    // alone, so both values must come from the same column, as they do within one sort.
    bool isText = false;
    qint64 number = 0;
    QString text;
    bool operator<(const SortValue& other) const { return isText ? text < other.text : number < other.number; }
};

// Fills the sort key of a row for the named column. Returns false and leaves the value untouched
// for a column that can't be sorted, which is how the button column is refused.
bool sortValue(const ReportContentTableRow& row, const QString& column, SortValue& value)
{
    const ReportContentTableViewEntity& entity = row.entity;
    if (column == QLatin1String("UrlColumn"))
        value = {true, 0, ReportContentRows::urlText(entity)};
    else if (column == QLatin1String("KindColumn"))
        value = {true, 0, entity.kind};
    else if (column == QLatin1String("CategoryColumn"))
        value = {true, 0, entity.category};
    else if (column == QLatin1String("ClickColumn"))
        value = {false, entity.click.value_or(0), {}};
    else if (column == QLatin1String("ClickDistinctColumn"))
        value = {false, entity.clickDistinct.value_or(0), {}};
    else if (column == QLatin1String("CampaignColumn"))
        value = {false, qint64(entity.campaigns.size()), {}};
    else if (column == QLatin1String("EmailColumn"))
        value = {false, row.recipientCount, {}};
    else
        return false;
    return true;
}

} // namespace

// Reads the table's rows and columns live through a reference, so any change to them must be
// followed by reset, or the view keeps working from its former row count.
class ReportContentTableView::Model : public QAbstractTableModel
{
public:
    explicit Model(ReportContentTableView& table)
        : QAbstractTableModel(&table)
        , m_table(table)
    {
    }
    int rowCount(const QModelIndex& parent = {}) const override
    {
        // A valid parent is a cell, and cells have no children in a flat table; the same holds for
        // columns.
        return parent.isValid() ? 0 : int(m_table.m_rows.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_table.m_columns.size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        if (role == Qt::DisplayRole)
            return m_table.cellText(index.row(), index.column());
        // Tints every second row, starting with the second, by its position on screen, so the
        // stripes stay regular after a sort.
        if (role == Qt::BackgroundRole && index.row() % 2 == 1)
            return QColor(247, 247, 247);
        if (role == Qt::TextAlignmentRole && index.column() > 0)
            return int(Qt::AlignCenter);
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return m_table.headerText(section);
        return {};
    }
    void reset()
    {
        // The rows have already changed when this runs, so nothing stands between the two calls.
        // The reset makes the view drop its per-cell state, the row buttons included.
        beginResetModel();
        endResetModel();
    }

private:
    ReportContentTableView& m_table;
};

ReportContentTableView::ReportContentTableView(Kind kind, QWidget* parent)
    : QTableView(parent)
    , m_kind(kind)
{
    // The first column takes the width left by the others and the button column must stay last:
    // selectColumIndexes relies on both ends being fixed.
    m_columns = kind == Kind::Links
                    ? QStringList{QStringLiteral("UrlColumn"),           QStringLiteral("KindColumn"),
                                  QStringLiteral("CategoryColumn"),      QStringLiteral("ClickColumn"),
                                  QStringLiteral("ClickDistinctColumn"), QStringLiteral("CampaignColumn"),
                                  QStringLiteral("EmailColumn"),         ShowRecipientColumn}
                    : QStringList{QStringLiteral("KindColumn"),          QStringLiteral("ClickColumn"),
                                  QStringLiteral("ClickDistinctColumn"), QStringLiteral("CampaignColumn"),
                                  QStringLiteral("EmailColumn"),         ShowRecipientColumn};
    // Made after the column names, because the view asks for the column count as soon as the model
    // is set. The header sections exist only from then on, so the column widths are set further
    // down.
    m_model = new Model(*this);
    setModel(m_model);
    setObjectName(kind == Kind::Links ? QStringLiteral("reportContentLinks") : QStringLiteral("reportContentKinds"));
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setShowGrid(false);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(30);
    horizontalHeader()->setFixedHeight(28);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    for (int column = 1; column < m_columns.size(); ++column)
        setColumnWidth(column, m_columns.at(column) == ShowRecipientColumn ? ShowColumnWidth : ColumnWidth);
    setStyleSheet(QStringLiteral("QTableView { border: 1px solid rgb(220, 220, 220); background: white; }"
                                 "QHeaderView::section { background: rgb(245, 245, 245); color: rgb(70, 70, 70); "
                                 "border: none; border-right: 1px solid rgb(220, 220, 220); "
                                 "border-bottom: 1px solid rgb(220, 220, 220); padding: 0 6px; }"));
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &ReportContentTableView::headerClicked);
}

ReportContentTableView::~ReportContentTableView() = default;

void ReportContentTableView::setTableContent(Rows rows)
{
    // Only the data changes here; the caller must call reloadData to show it and to get buttons
    // for the new rows.
    m_rows = std::move(rows);
    // No column matches -1, so the next click on any header counts as a first click and sorts
    // descending.
    m_sortedColumn = -1;
    horizontalHeader()->setSortIndicatorShown(false);
}

void ReportContentTableView::reloadData()
{
    // The reset comes first because it discards the cell widgets: buttons installed before it
    // would be lost.
    m_model->reset();
    installButtons();
    fitFirstColumn();
}

void ReportContentTableView::installButtons()
{
    // Looked up by name, since it is column 7 in the links table and column 5 in the kinds table.
    const int column = int(m_columns.indexOf(ShowRecipientColumn));
    for (int row = 0; row < int(m_rows.size()); ++row) {
        auto* button = new QPushButton(Strings::text(QStringLiteral("UcStatAllContent_ShowContact")), this);
        button->setObjectName(objectName() + QStringLiteral("ShowContacts%1").arg(row));
        button->setCursor(Qt::PointingHandCursor);
        button->setFlat(true);
        button->setStyleSheet(
            QStringLiteral("QPushButton { color: rgb(110, 110, 110); border: none; "
                           "background: transparent; } QPushButton:hover { color: rgb(237, 72, 0); }"));
        // The button keeps its row number, not the row itself. This stays right because a sort
        // ends in reloadData, which makes new buttons for the new order.
        connect(button, &QPushButton::clicked, this, [this, row] { showEmails(row); });
        setIndexWidget(m_model->index(row, column), button);
    }
}

QPushButton* ReportContentTableView::showContactsButton(int row) const
{
    const int column = int(m_columns.indexOf(ShowRecipientColumn));
    // Null when the row doesn't exist or its buttons have not been installed yet.
    return qobject_cast<QPushButton*>(indexWidget(m_model->index(row, column)));
}

void ReportContentTableView::showEmails(int row)
{
    if (!m_showEmailsDelegate || row < 0 || row >= m_rows.size())
        return;
    const ReportContentTableViewEntity& entity = m_rows.at(row).entity;
    // A row with a link identifier asks for the recipients of that link; one without it stands for
    // a whole kind and asks by kind.
    if (entity.urlID)
        m_showEmailsDelegate->showEmailsForUrl(*entity.urlID);
    else
        m_showEmailsDelegate->showEmailsForKind(entity.kindEnum);
}

void ReportContentTableView::selectColumIndexes(const QSet<int>& indexes)
{
    // The indexes count from the second column, as the first and the last are not offered for
    // choice. In the links table, {2, 3} keeps columns 3 and 4, the two click figures, and hides
    // 1, 2, 5 and 6.
    const int last = int(m_columns.size()) - 1;
    for (int column = 1; column < last; ++column)
        setColumnHidden(column, !indexes.contains(column - 1));
    fitFirstColumn();
}

void ReportContentTableView::fitFirstColumn()
{
    // The figures keep their width while the window has room; in a smaller one they
    // share it rather than leave the last ones a sideways scroll away.
    QList<int> natural;
    // The list starts at column 1, so its entry 0 is the width of column 1. It must use the same
    // widths as the constructor.
    for (int column = 1; column < m_columns.size(); ++column)
        natural << (m_columns.at(column) == ShowRecipientColumn ? ShowColumnWidth : ColumnWidth);
    ColumnShare::fit(*this, natural, 200);
}

void ReportContentTableView::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    // The shares depend on the room available, so they are worked out again after the base class
    // has handled the new size.
    fitFirstColumn();
}

void ReportContentTableView::headerClicked(int column)
{
    if (column < 0 || column >= m_columns.size() || m_columns.at(column) == ShowRecipientColumn)
        return;
    // The first click on a column sorts it descending, each further click flips it.
    const bool ascending = column == m_sortedColumn ? !m_sortedAscending : false;
    orderColumnAtIndex(column, ascending);
}

void ReportContentTableView::orderColumnAtIndex(int column, bool ascending)
{
    if (column < 0 || column >= m_columns.size())
        return;
    const QString identifier = m_columns.at(column);
    SortValue probe;
    // Checks that the column can be sorted before anything is moved. With no rows a default one is
    // tried instead, so an empty table still records the order and shows its indicator.
    if (m_rows.isEmpty() ? !sortValue({}, identifier, probe) : !sortValue(m_rows.first(), identifier, probe))
        return;
    // Each key is worked out once per row and travels with it, rather than being rebuilt at every
    // comparison.
    std::vector<std::pair<SortValue, ReportContentTableRow>> keyed;
    keyed.reserve(size_t(m_rows.size()));
    for (const ReportContentTableRow& row : std::as_const(m_rows)) {
        SortValue value;
        sortValue(row, identifier, value);
        keyed.emplace_back(std::move(value), row);
    }
    std::stable_sort(keyed.begin(), keyed.end(), [ascending](const auto& a, const auto& b) {
        // Descending swaps the operands instead of negating the result, which keeps a strict
        // ordering. With the stable sort, rows of equal value keep their previous order in both
        // directions, so sorting by kind and then by clicks leaves equal clicks ordered by kind.
        return ascending ? a.first < b.first : b.first < a.first;
    });
    m_rows.clear();
    for (auto& [value, row] : keyed)
        m_rows.append(std::move(row));
    m_sortedColumn = column;
    m_sortedAscending = ascending;
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setSortIndicator(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    // Needed even though the row count is the same: the buttons must be rebuilt to match the rows
    // now at their positions.
    reloadData();
}

QString ReportContentTableView::headerText(int column) const
{
    if (column < 0 || column >= m_columns.size())
        return {};
    const QString key = headerKey(m_columns.at(column));
    return key.isEmpty() ? QString() : Strings::text(key);
}

QString ReportContentTableView::cellText(int row, int column) const
{
    // A row past the end (a reload racing with drawing) has no text.
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_columns.size())
        return {};
    const ReportContentTableRow& line = m_rows.at(row);
    const ReportContentTableViewEntity& entity = line.entity;
    const QString& identifier = m_columns.at(column);
    if (identifier == QLatin1String("UrlColumn"))
        return ReportContentRows::urlText(entity);
    if (identifier == QLatin1String("KindColumn"))
        return entity.kind;
    if (identifier == QLatin1String("CategoryColumn"))
        return entity.category;
    if (identifier == QLatin1String("ClickColumn"))
        return ReportContentRows::countAndRate(entity.click, m_clickTotal);
    if (identifier == QLatin1String("ClickDistinctColumn"))
        return ReportContentRows::countAndRate(entity.clickDistinct, m_clickDistinctTotal);
    if (identifier == QLatin1String("CampaignColumn"))
        return NumberString::stringWithThousandAndDecimalFormat(double(entity.campaigns.size()));
    if (identifier == QLatin1String("EmailColumn"))
        return NumberString::stringWithThousandAndDecimalFormat(double(line.recipientCount));
    // Reached by the button column, whose cell is covered by its widget.
    return {};
}
