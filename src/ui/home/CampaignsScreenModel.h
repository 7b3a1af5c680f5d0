#pragma once

#include "CampaignsListing.h"
#include "session/CampaignsBoard.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

struct AccountContext;

// What the campaigns screen shows, apart from its widgets: the campaigns and the sends
// of the open account kept by the search and the period, their order, the remembered
// period and the actions on a campaign or a send. It follows the campaign index and the
// sending progress: each change rebuilds the rows off the GUI thread with the filters of
// the last load and puts them in place on it (rowsChanged). Main thread only, except
// where said.
class CampaignsScreenModel : public QObject
{
    Q_OBJECT

public:
    enum class Table
    {
        Campaigns,
        History
    };

    // The period's defaults: the last 180 days.
    static constexpr int DefaultRange = 18;

    explicit CampaignsScreenModel(std::shared_ptr<const AccountContext> context, QObject* parent = nullptr);
    ~CampaignsScreenModel() override;

    const std::shared_ptr<const AccountContext>& context() const { return m_context; }
    QTimeZone zone() const;

    Table table() const { return m_table; }
    void setTable(Table table);
    QString search() const { return m_search; }
    void setSearch(const QString& search);
    QDateTime start() const { return m_start; }
    QDateTime end() const { return m_end; }

    // The period to preselect in the date-range button: the stored one when usable (a
    // predefined number, or 0 with both dates), else the default. `stored` tells which.
    struct RangeChoice
    {
        int code = DefaultRange;
        QDateTime first;
        QDateTime second;
        bool stored = false;
    };
    RangeChoice rangeToRestore(const QDateTime& now) const;
    // The range the button applied: kept, remembered in the main metadata, rows reloaded.
    void applyRange(const QDateTime& first, const QDateTime& second, int code);

    // Loads the rows of both tables again, at once, with the current filters.
    void reload();
    const QList<CampaignRow>& campaigns() const { return m_campaigns; }
    const QList<SendRow>& sends() const { return m_sends; }
    std::optional<SendRow> lastSendOf(const QString& campaignID) const;
    // The index holds at least one campaign (before any filter).
    bool hasAnyCampaign() const { return m_totalCampaigns > 0; }
    // The visible table has no row.
    bool visibleTableIsEmpty() const;
    // The start of "all the period" of the visible table: its first campaign or send.
    QDateTime firstDate() const;

    CampaignsListing::Sort campaignSort() const { return m_campaignSort; }
    CampaignsListing::Sort sendSort() const { return m_sendSort; }
    // A header click; a column that does not sort changes nothing.
    void sortBy(int column, bool ascending);

    // The actions. Each runs its files off the GUI thread and answers on it: `done`
    // with an empty text on success, else the reason to show.
    using Done = std::function<void(const QString& failure)>;
    void removeCampaign(const QString& uid, Done done);
    void duplicateCampaign(const QString& uid, bool allParameters, Done done);
    void renameCampaign(const QString& uid, const QString& name, Done done);
    void cancelSend(const QString& sendID, const QString& campaignID, Done done);
    // The display names of every campaign (forbidden names of a rename).
    QStringList campaignNames() const;

    // Waits until no rebuild runs (tests and benchmarks).
    bool waitForRebuilds(int milliseconds);

signals:
    void rowsChanged();
    void tableChanged();

private:
    void changed(CampaignsBoard::Change change);
    void rebuildInBackground();
    void loadRows(const QList<CampaignRow>& all, const QList<SendRow>& sends);

    std::shared_ptr<const AccountContext> m_context;
    Table m_table = Table::Campaigns;
    QString m_search;
    QDateTime m_start;
    QDateTime m_end;
    CampaignsListing::Sort m_campaignSort;
    CampaignsListing::Sort m_sendSort{0, false};
    // What every filter starts from, read at the last load or change.
    QList<CampaignRow> m_allCampaigns;
    QList<SendRow> m_allSends;
    QList<CampaignRow> m_campaigns;
    QList<SendRow> m_sends;
    QHash<QString, SendRow> m_lastSends;
    qsizetype m_totalCampaigns = 0;
    QDateTime m_firstCampaign;
    QDateTime m_firstSend;
    std::shared_ptr<void> m_watch;
    // Background rebuilds: one at a time, another one asked while it runs.
    bool m_rebuilding = false;
    bool m_rebuildAgain = false;
};
