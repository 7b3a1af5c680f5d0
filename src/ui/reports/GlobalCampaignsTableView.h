#pragma once

#include "statistics/GlobalReportManager.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QTableView>
#include <memory>

class DateManager;
class QScrollArea;

// The texts of a row of the global report's campaigns table: a count with its rate over
// the row's recipients, "1,234 (12.3%)", and the reactivity, distinct clicks over
// distinct opens, both rounded as every rate (InterfaceNumbers; 0 over 0). The float
// values are the unrounded rates, to sort by.
namespace GlobalCampaignTexts {

using Row = GlobalReportManager::CampaignRow;

float rate(qint64 count, qint64 recipients);
QString rateString(qint64 count, qint64 recipients);
float reactivity(qint64 clickDistinct, qint64 openDistinct);
QString reactivityString(qint64 clickDistinct, qint64 openDistinct);

} // namespace GlobalCampaignTexts

// The campaigns of the period in the global report's home tab: name, send date,
// recipients, the figure columns with their rates, the reactivity and a show-report
// cell. A header click sorts by that column (descending first; numbers and rates by
// value, names case-sensitively); the figure columns can be hidden; a totals footer
// under the grid keeps one cell per shown column, aligned after a sideways scroll. The
// name and the show-report cell of a row open that campaign's report.
class GlobalCampaignsTableView : public QWidget
{
    Q_OBJECT

public:
    enum Column
    {
        CampaignNameColumn,
        SentDateColumn,
        RecipientColumn,
        OpenColumn,
        OpenDistinctColumn,
        ClickColumn,
        ClickDistinctColumn,
        UnsubscribeColumn,
        BounceColumn,
        AbuseColumn,
        ReactivityColumn,
        ShowStatColumn,
        ColumnCount
    };
    // The narrowest a figure column is; a longer title widens them all.
    static constexpr int FigureWidth = 140;
    static constexpr int LastWidth = 202;
    static constexpr int MinimumFirstWidth = 160;

    explicit GlobalCampaignsTableView(QWidget* parent = nullptr);
    ~GlobalCampaignsTableView() override;

    // The rows, sorted again by the current order (or newest send first when none).
    void setRows(QList<GlobalCampaignTexts::Row> rows);
    const QList<GlobalCampaignTexts::Row>& rows() const { return m_rows; }
    // The account's dates (zone and formats) for the sent dates; null: the default ones.
    void setDateManager(std::shared_ptr<const DateManager> dates) { m_dates = std::move(dates); }

    // Column identifier key → footer text; the footer shows the shown columns' ones.
    void setFooterContent(const QHash<int, QString>& content);
    // The footer's texts, in the order of the shown columns between the first and last.
    QStringList footerTexts() const;

    // Menu key k stands for column k + 1; the first and the last column always show.
    void selectColumIndexes(const QSet<int>& keys);
    bool isColumnShown(int column) const;
    int columnWidth(int column) const;
    // The width of each figure column.
    int figureWidth() const;

    void orderColumnAtIndex(int column, bool ascending);
    int sortedColumn() const { return m_sortedColumn; }
    bool isSortedAscending() const { return m_sortedAscending; }

    QString cellText(int row, int column) const;
    QString headerText(int column) const;
    // The table's own header click.
    void headerClicked(int column);
    // A click on a row's cell: the name and show-report cells open the campaign.
    void cellClicked(int row, int column);

    QTableView* grid() const { return m_grid; }
    QWidget* footer() const { return m_footer; }
    QScrollArea* footerScrollArea() const { return m_footerScroll; }
    void scrollToTop();
    // Lays the columns and the footer out again over the width.
    void didResize();

signals:
    void openCampaign(const QString& campaignID);

protected:
    void resizeEvent(QResizeEvent* event) override;
    // The grid's viewport settles after this widget's resize: the columns follow it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Model;
    void sortRows();
    void refreshFooter();
    void alignFooter();

    QList<GlobalCampaignTexts::Row> m_rows;
    QHash<int, QString> m_footerContent;
    std::shared_ptr<const DateManager> m_dates;
    int m_sortedColumn = -1;
    bool m_sortedAscending = false;
    QTableView* m_grid = nullptr;
    Model* m_model = nullptr;
    QScrollArea* m_footerScroll = nullptr;
    QWidget* m_footer = nullptr;
};
