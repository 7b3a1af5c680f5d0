#pragma once

#include "statistics/ReportRecipientsFilter.h"

#include <QList>
#include <QSet>
#include <QWidget>

#include <memory>
#include <vector>

class QLabel;
class QToolButton;
class ReportRecipientTableView;
class ReportRecipientsFooterTableView;
class SpinnerView;

// The grid part of the global report's recipients tab: a title that counts the rows
// shown (and, once criteria apply, the rows before filtering), a menu choosing which
// statistics columns show, the recipients grid with every column the reports know and
// its totals footer. The tab gives it the period's rows and the filterings computed on
// its worker; everything here runs on the GUI thread.
class GlobalReportTableRecipientsViewController : public QWidget
{
    Q_OBJECT

public:
    using Rows = ReportRecipientsFilter::Rows;
    using Indexes = ReportRecipientsFilter::Indexes;
    // The statistics columns: key k stands for the grid's column k + 1.
    static constexpr int kColumnKeys = 13;

    explicit GlobalReportTableRecipientsViewController(QWidget* parent = nullptr);
    ~GlobalReportTableRecipientsViewController() override;

    // The counting title: `shown` of `total` rows, the filtered form once criteria apply.
    static QString titleText(qint64 shown, qint64 total, bool filtered);

    // The period's rows, in address order, all shown; the title counts them.
    void refresh(Rows rows);
    // A filtering of the rows given last: the rows kept (ascending positions) and whether
    // criteria were set; a filtering of former rows changes nothing (false).
    bool showFiltered(const std::shared_ptr<const Rows>& rows, Indexes kept, bool filtered);
    // A filtering runs: the title gives way to its spinner until the result is shown.
    void filteringStarted();

    // The rows the criteria read, and the positions shown, in shown order.
    std::shared_ptr<const Rows> allContent() const;
    const std::vector<int>& content() const;
    // The chosen column keys, ascending.
    QList<int> selectedHeaders() const;
    void selectColumns(const QSet<int>& keys);

    void viewLoading(bool loading);
    void viewWillAppear();
    void didResize();

    QLabel* titleTableView() const { return m_title; }
    QToolButton* columnsButton() const { return m_columnsButton; }
    ReportRecipientTableView* tableView() const { return m_table; }
    ReportRecipientsFooterTableView* footerTableView() const { return m_footer; }
    bool isTitleSpinning() const;

private:
    void showTitle(const QString& text);

    QSet<int> m_columns;
    QLabel* m_title = nullptr;
    SpinnerView* m_spinnerTitle = nullptr;
    QToolButton* m_columnsButton = nullptr;
    ReportRecipientTableView* m_table = nullptr;
    SpinnerView* m_spinnerTable = nullptr;
    ReportRecipientsFooterTableView* m_footer = nullptr;
};
