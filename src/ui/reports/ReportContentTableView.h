#pragma once

#include "statistics/ReportRows.h"

#include <QList>
#include <QSet>
#include <QStringList>
#include <QTableView>

class QPushButton;

// One row of a links table: a link or a link kind with its clicks, and (global report)
// the recipients of the campaigns that carried it.
struct ReportContentTableRow
{
    ReportContentTableViewEntity entity;
    qint64 recipientCount = 0;
};

namespace ReportContentRows {
// The text of the link column: the kind's name for the unsubscribe and web-copy links
// (kinds 18, 19 and 20), the stored address otherwise.
QString urlText(const ReportContentTableViewEntity& entity);
// "<count> (<rate>%)": the count with thousands separators, the rate over the total
// cut to two decimals (0.00 over a total of 0).
QString countAndRate(const std::optional<qint64>& count, qint64 total);
} // namespace ReportContentRows

// What a links table asks of the screen that holds it: the recipients who clicked a
// link, or a link of a kind.
class ReportContentTableViewDelegate
{
public:
    virtual ~ReportContentTableViewDelegate() = default;
    virtual void showEmailsForUrl(qint64 urlID) = 0;
    virtual void showEmailsForKind(qint64 kindEnum) = 0;
};

// The table of a report's links (one row per link) or link kinds (one row per kind):
// the link, its kind and name, clicks and distinct clicks with their share of the
// totals the screen gives, the campaigns and recipients columns of the global report,
// and a show-contacts button per row. A click on a header sorts by that column,
// descending first, then the other way. Both reports use it; the screen chooses the
// middle columns it shows.
class ReportContentTableView : public QTableView
{
    Q_OBJECT

public:
    enum class Kind
    {
        Links,
        LinkKinds
    };
    using Rows = QList<ReportContentTableRow>;

    explicit ReportContentTableView(Kind kind, QWidget* parent = nullptr);
    ~ReportContentTableView() override;

    Kind kind() const { return m_kind; }
    QStringList columnIdentifiers() const { return m_columns; }

    qint64 clickTotal() const { return m_clickTotal; }
    void setClickTotal(qint64 total) { m_clickTotal = total; }
    qint64 clickDistinctTotal() const { return m_clickDistinctTotal; }
    void setClickDistinctTotal(qint64 total) { m_clickDistinctTotal = total; }
    void setShowEmailsDelegate(ReportContentTableViewDelegate* delegate) { m_showEmailsDelegate = delegate; }

    // The rows in their shown order; replacing them keeps no sort.
    const Rows& tableContent() const { return m_rows; }
    void setTableContent(Rows rows);
    void reloadData();

    // Shows the middle columns whose index (position − 1) is in the set; the first and
    // the last column always show, and the first takes the width left.
    void selectColumIndexes(const QSet<int>& indexes);
    // Sorts by the column at this position; the show-contacts column does not sort.
    void orderColumnAtIndex(int column, bool ascending);

    QString headerText(int column) const;
    QString cellText(int row, int column) const;
    QPushButton* showContactsButton(int row) const;
    // The row's button was pressed: the delegate is asked for its recipients.
    void showEmails(int row);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class Model;
    void headerClicked(int column);
    void fitFirstColumn();
    void installButtons();

    Kind m_kind;
    QStringList m_columns;
    Rows m_rows;
    qint64 m_clickTotal = 0;
    qint64 m_clickDistinctTotal = 0;
    ReportContentTableViewDelegate* m_showEmailsDelegate = nullptr;
    Model* m_model = nullptr;
    int m_sortedColumn = -1;
    bool m_sortedAscending = false;
};
