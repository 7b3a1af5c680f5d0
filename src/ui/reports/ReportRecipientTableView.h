#pragma once

#include "statistics/ReportRecipientsFilter.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QTableView>
#include <QWidget>

#include <memory>
#include <vector>

class QLabel;

// The totals line under a recipients grid: a caption over the address column, then one
// cell per shown column after it, as wide as the column, each holding that column's total.
class ReportRecipientsFooterTableView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kCellWidth = 140;
    static constexpr int kHeight = 28;

    explicit ReportRecipientsFooterTableView(QWidget* parent = nullptr);

    // Rebuilds the cells: the caption over `firstWidth`, then the texts left to right,
    // each as wide as its column (`widths`; 140 points without one).
    void refreshWithData(const QStringList& texts, int firstWidth, const QList<int>& widths = {});
    QStringList texts() const { return m_texts; }
    int firstWidth() const { return m_firstWidth; }
    // The cell labels, the caption first.
    QList<QLabel*> labels() const;

private:
    QStringList m_texts;
    int m_firstWidth = 0;
};

// The recipients grid of a report: one row per recipient with its figures, a header that
// sorts by a click (descending first, then the other way), the columns the report shows,
// and the rows narrowed by the recipients criteria. All its operations run on the GUI
// thread; a filtering computed on a worker is handed back with showSelection.
class ReportRecipientTableView : public QTableView
{
    Q_OBJECT

public:
    using Rows = QList<ReportRecipientTableViewEntity>;
    static constexpr int kColumnWidth = ReportRecipientsFooterTableView::kCellWidth;
    static constexpr int kMinimumAddressWidth = 200;

    // The grid with these columns (identifiers of ReportRecipientsColumns), the
    // address column first.
    explicit ReportRecipientTableView(const QStringList& columns, QWidget* parent = nullptr);
    ~ReportRecipientTableView() override;

    QStringList columnIdentifiers() const { return m_columns; }
    ReportRecipientsFooterTableView* footerTableView() const { return m_footer; }
    void setFooterTableView(ReportRecipientsFooterTableView* footer);

    // Every row, in the given order, shown unfiltered; nothing is redrawn until reloadData.
    // Rows already ordered by address (A to Z) are taken as the address sort, which the
    // next viewWillAppear then does not do again.
    void setNewTableContent(Rows rows, bool orderedByAddress = false);
    // The rows given last, shared with the workers that filter them.
    std::shared_ptr<const Rows> allContent() const { return m_allContent; }
    // The positions (in allContent) of the rows shown, in shown order.
    const std::vector<int>& tableContent() const { return m_shown; }
    // Every recipient, whatever the filter.
    int countContentTableView() const { return int(m_allContent->size()); }
    const ReportRecipientTableViewEntity& shownRow(int row) const;

    // The result of a filtering of `rows` (ascending positions); false (nothing changes)
    // when other rows were given since. Redraws, unless the same rows were kept last time:
    // then the order and the drawn rows stay.
    bool showSelection(const std::shared_ptr<const Rows>& rows, std::vector<int> positions);
    // Filters here and now (GUI thread); the worker road is the panel's.
    void updateCriterions(const ReportRecipientsCriteria& criteria);

    // Redraws the rows, recomputes the totals and refreshes the footer.
    void reloadData();
    const QHash<QString, QString>& footerContent() const { return m_footerContent; }
    void refreshFooter();

    // Sorts the shown rows by the column at this position; a column without sort changes
    // nothing.
    void orderColumnAtIndex(int column, bool ascending);
    // Shows the columns whose code (position − 1) is in the set, hides the others, and
    // gives the address column the width they leave (at least 200).
    void selectColumIndexes(const QSet<int>& codes);
    // The address column takes the width the shown columns leave.
    void didResize();
    // Sorted by address, A to Z, with no sort arrow; rows already in that order are
    // neither sorted nor drawn again.
    void viewWillAppear();

    QString cellText(int row, int column) const;
    QString headerText(int column) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class Model;
    void headerClicked(int column);
    int availableWidth() const;

    QStringList m_columns;
    std::shared_ptr<const Rows> m_allContent;
    std::vector<int> m_shown;
    // The positions the last filtering kept, before any sort.
    std::vector<int> m_selection;
    // Whether m_shown is in the order of the sorted column, and whether it was drawn.
    bool m_ordered = false;
    bool m_drawn = false;
    // The rows were given in address order: ascending positions are in that order too.
    bool m_contentByAddress = false;
    QHash<QString, QString> m_footerContent;
    QPointer<ReportRecipientsFooterTableView> m_footer;
    Model* m_model = nullptr;
    int m_sortedColumn = -1;
    bool m_sortedAscending = true;
};
