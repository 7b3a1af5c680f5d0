#pragma once

#include "BlacklistEntriesGridModel.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <atomic>
#include <memory>

struct AccountContext;
class BlacklistMetadata;
class BounceListMetadata;

// What the unsubscribers and complaints screen of one blacklist holds apart from its
// widgets: the two grids, which one is shown, their loading from the blacklist's store
// (on a worker), and the search across both grids (one second after the last change of
// the text, on a worker, only the latest text). Edits stay in the grids' rows until the
// screen is left. Main thread.
class BlacklistEntriesScreenModel : public QObject
{
    Q_OBJECT

public:
    BlacklistEntriesScreenModel(std::shared_ptr<const AccountContext> context,
                                std::shared_ptr<BlacklistMetadata> blacklist, QObject* parent = nullptr);
    // The bounce list's entries: one grid, the bounces (unsubscriberTableView, shown),
    // the complaints grid left empty.
    BlacklistEntriesScreenModel(std::shared_ptr<const AccountContext> context,
                                std::shared_ptr<BounceListMetadata> bounceList, QObject* parent = nullptr);
    ~BlacklistEntriesScreenModel() override;

    const std::shared_ptr<BlacklistMetadata>& blacklistMetadata() const { return m_blacklist; }
    const std::shared_ptr<BounceListMetadata>& bounceListMetadata() const { return m_bounceList; }
    bool isBounceList() const { return m_bounceList != nullptr; }
    BlacklistEntriesGridModel* unsubscriberTableView() const { return m_unsubscribers; }
    BlacklistEntriesGridModel* complaintTableView() const { return m_complaints; }
    BlacklistEntriesGridModel* currentTableView() const;
    BlacklistEntriesGridModel* getUnfocusTableView() const;
    bool isUnsubscribeTableView() const { return m_isUnsubscribeTableView; }

    // Reads the live and deleted entries of both kinds on a worker; loaded() once the
    // grids hold them, or once the reading failed (hasReadFailed(): the grids then stay
    // empty and are not the blacklist's). Only the first call loads.
    void load();
    bool isLoading() const { return m_loading; }
    bool isLoaded() const { return m_loaded; }
    bool hasReadFailed() const { return m_readFailed; }
    // Why, in a sentence that says what to do.
    QString readFailureCause() const { return m_readFailureCause; }
    // Busy while entries are being imported into a grid.
    bool isLock() const { return m_isLock; }
    void setLock(bool lock) { m_isLock = lock; }

    // Shows one grid or the other; false when it was already shown.
    bool showUnsubscribers(bool unsubscribers);

    // The switch buttons' titles with their counts, and the selection menu's title.
    QString unsubscribersTitle() const;
    QString complaintsTitle() const;
    static QString countTitle(BlacklistEntriesGridModel::Kind kind, qsizetype count);
    static QString selectionTitle(BlacklistEntriesGridModel::Kind kind, qsizetype selected);

    // Search: each change restarts the one-second wait.
    void researchTextChanged(const QString& text);
    void nextResearch();
    void previousResearch();
    // Return in the field: the typed text searched without its wait, or the next hit.
    void researchNow();
    bool isSearching() const { return m_searching; }
    bool notFind() const { return m_notFind; }
    QString currentResearchString() const { return m_currentResearch; }
    QString previousResearchString() const { return m_previousResearch; }
    // How many searches reached the grids (a text given up before its wait ended, or
    // skipped as hopeless, does not count).
    int searchesRun() const { return m_searchesRun; }
    void setResearchDelay(int milliseconds) { m_researchTimer.setInterval(milliseconds); }

signals:
    void loaded();
    void shownGridChanged();
    // A search or a step begins: the screen clears the selections.
    void researchStarted();
    // It ended; notFind() tells the colour of the text.
    void researchFinished();
    void spinnerChanged(bool spinning);

private:
    void loadBounces();
    void readFailed(const QString& cause);
    void research(bool forward);
    void newResearch();
    void finishResearch(bool found, bool empty);

    std::shared_ptr<const AccountContext> m_context;
    std::shared_ptr<BlacklistMetadata> m_blacklist;
    std::shared_ptr<BounceListMetadata> m_bounceList;
    BlacklistEntriesGridModel* m_unsubscribers = nullptr;
    BlacklistEntriesGridModel* m_complaints = nullptr;
    bool m_isUnsubscribeTableView = true;
    bool m_loading = false;
    bool m_loaded = false;
    bool m_readFailed = false;
    QString m_readFailureCause;
    // Read by the save thread.
    std::atomic<bool> m_isLock = false;

    QTimer m_researchTimer;
    QString m_pendingResearch;
    QString m_currentResearch;
    QString m_previousResearch;
    bool m_notFind = false;
    bool m_searching = false;
    int m_searchesRun = 0;
    // Each search or step; a result that comes back for an older one is dropped.
    quint64 m_generation = 0;
};
