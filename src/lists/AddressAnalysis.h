#pragma once

#include "DomainCheckList.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariantMap>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

// The engine of the list and recipients analyses: it rejects rows (values under
// "LocalPart", "Domain", "State" and, for recipients, "Send_ID") that are bounced,
// blacklisted, duplicates, badly written or whose domain cannot receive mail, writing
// the cause into "State". Address workers classify the rows; domain workers ask the DNS
// once per domain (later rows of a domain wait for that answer), and only definite
// answers are remembered in the check lists. Workers wait on condition variables.
//
// Each row is used by one worker at a time; the caller must not touch the rows while
// `run` runs. `stop` may be called from any thread: address workers finish the row in
// hand, queued domain checks are dropped (their rows stay), and `run` returns with the
// rejections made so far.
class AddressAnalysis
{
public:
    // List: states 1 duplicate, 2 syntax, 3 domain, duplicates checked before syntax.
    // Recipients: 1 bounce, 2 complaint, 3 unsubscribed, 5 duplicate, 6 syntax, 7
    // domain; rows are normalised (lower-cased, trimmed parts) and rows with a send are
    // never rejected.
    enum class Mode
    {
        List,
        Recipients
    };
    struct Checks
    {
        bool bounces = false;
        bool blacklists = false;
        bool duplicates = false;
        bool syntax = false;
        bool domains = false;
    };
    struct Counts
    {
        int bounces = 0;
        int blacklisted = 0; // unsubscribers and complaints
        int duplicates = 0;
        int syntax = 0;
        int domains = 0;
    };
    // Counts and progress (0 to 1 while running, 2.0 once at the end), on the thread
    // that runs the analysis.
    using Progress = std::function<void(const Counts&, float progress)>;

    AddressAnalysis(Mode mode, DomainCheckList& checkList);
    ~AddressAnalysis();

    // Joined addresses of the bounce list and of the campaign's blacklists (recipients).
    void setBlockedAddresses(QSet<QString> bounces, QSet<QString> unsubscribers, QSet<QString> complaints);
    // 5 address workers and 20 domain workers by default, one of each below 20 rows; a
    // DNS question is given up after `domainDeadline`.
    void setWorkers(int addressWorkers, int domainWorkers);
    void setDomainDeadline(std::chrono::milliseconds deadline) { m_domainDeadline = deadline; }

    // The rows analysed, by index: a worker reads and writes one row at a time, and
    // different rows at once from different threads.
    class Rows
    {
    public:
        virtual ~Rows() = default;
        virtual qsizetype size() const = 0;
        virtual QVariant value(qsizetype row, const QString& key) const = 0;
        virtual void setValue(qsizetype row, const QString& key, const QVariant& value) = 0;
    };

    // Runs to its end and answers the indexes of the rejected rows, in order of
    // rejection.
    QList<qsizetype> run(Rows& rows, Checks checks, const Progress& progress);
    // The same over rows held as maps.
    QList<qsizetype> run(const QList<QVariantMap*>& rows, Checks checks, const Progress& progress);
    void stop();
    bool isStopped() const { return m_stop.load(); }
    Counts counts() const;
    // Domains asked during the analyser's life that got no definite answer (no answer in
    // time, server failure, an unreachable resolver): their rows were kept.
    int undecidedDomains() const;

private:
    enum class Cause
    {
        Bounce,
        Complaint,
        Unsubscribed,
        Duplicate,
        Syntax,
        Domain
    };
    struct QueuedRow
    {
        qsizetype index;
        QString domain;
    };

    void addressWorker();
    void domainWorker();
    void classify(qsizetype index);
    void classifyDomain(qsizetype index, const QString& domain);
    void reject(qsizetype index, Cause cause); // under m_mutex
    // The decided answer of a domain to its rows; under m_mutex.
    void settleDomain(const QString& domain, int code, qsizetype firstRow);
    Counts countsLocked() const { return m_counts; }
    float progressLocked() const;

    Mode m_mode;
    DomainCheckList& m_checkList;
    QSet<QString> m_bounces;
    QSet<QString> m_unsubscribers;
    QSet<QString> m_complaints;
    int m_addressWorkers = 5;
    int m_domainWorkers = 20;
    std::chrono::milliseconds m_domainDeadline{60000};

    // Set before the workers start, then only read.
    Rows* m_rows = nullptr;
    Checks m_checks;
    QSet<QString> m_extensions;

    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    std::condition_variable m_workQueued; // domain workers: a row is queued, or the run ends
    std::condition_variable m_stateChanged; // the driver: progress or the end
    qsizetype m_nextRow = 0;
    int m_runningAddressWorkers = 0;
    int m_domainsInFlight = 0;
    bool m_noMoreRows = false;
    bool m_newDomainEntries = false;
    QSet<QString> m_seenAddresses;
    QList<qsizetype> m_rejected;
    Counts m_counts;
    std::deque<QueuedRow> m_queue;
    QSet<QString> m_domainsClaimed;
    QHash<QString, QList<qsizetype>> m_waiting; // rows waiting for a claimed domain
    qsizetype m_waitingCount = 0;
    // Result code of each domain asked (0 none, 1 found, 2 undecided), for the life of
    // the analyser.
    QHash<QString, int> m_domainResults;
};
