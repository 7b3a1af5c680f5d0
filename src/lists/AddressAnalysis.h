#pragma once

#include "DomainCheckList.h"

#include <QByteArray>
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
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

// The engine of the list and recipients analyses: it rejects rows (values under
// "LocalPart", "Domain", "State" and, for recipients, "Send_ID") that are bounced,
// blacklisted, duplicates, badly written or whose domain cannot receive mail, writing
// the cause into "State".
//
// A run goes in three steps, none of which takes a lock per row:
// - the rows are cut into one stretch per worker; each worker reads its rows' addresses
//   and looks them up in the blocked addresses and the address pattern, keeping what it
//   finds in arrays of its own rows (a hash of each row's address);
// - duplicates: each worker owns the addresses whose hash falls in its share and walks
//   every row in order, so that the first row of an address is always the one kept; rows
//   of the same hash read their addresses again to compare them;
// - the causes are written into the rows in row order; then, when asked, domain workers
//   ask the DNS once per domain of the rows still kept (later rows of a domain wait for
//   that answer), and only definite answers are remembered in the check lists.
//
// The caller must not change the rows while `run` runs. `stop` may be called from any
// thread: the workers leave their rows at their next look at it, queued domain checks are
// dropped (their rows stay), and `run` returns with the rejections made so far.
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
        int domains = 0; // rows rejected for their domain
        int domainNames = 0; // distinct domains those rows have
    };
    // Why the domain check could not be trusted during a run.
    enum class ResolverDoubt
    {
        None,
        NoAnswer, // the resolver answered none of the well-known domains
        DeniesKnownDomains // it says the well-known domains do not exist
    };
    // Counts and progress (0 to 1 while running, 2.0 once at the end), on the thread
    // that runs the analysis.
    using Progress = std::function<void(const Counts&, float progress)>;

    AddressAnalysis(Mode mode, DomainCheckList& checkList);
    ~AddressAnalysis();

    // Joined addresses of the bounce list and of the campaign's blacklists (recipients).
    void setBlockedAddresses(QSet<QString> bounces, QSet<QString> unsubscribers, QSet<QString> complaints);
    // Address workers: one per core (at most 8) by default, one for fewer than 20,000
    // rows; 20 domain workers by default, one below 20 rows. A DNS question is given up
    // after `domainDeadline`.
    void setWorkers(int addressWorkers, int domainWorkers);
    void setDomainDeadline(std::chrono::milliseconds deadline) { m_domainDeadline = deadline; }

    // The rows analysed, by index. The address step reads different rows at once from
    // different threads; rows are written one at a time by one thread.
    class Rows
    {
    public:
        virtual ~Rows() = default;
        virtual qsizetype size() const = 0;
        virtual QVariant value(qsizetype row, const QString& key) const = 0;
        virtual void setValue(qsizetype row, const QString& key, const QVariant& value) = 0;
        // The row's address as UTF-8, its parts trimmed and lower-cased and joined by
        // "@" (EmailAddress::emailAddressStringFromLocalpart), into `address`; and whether
        // the row was sent to ("Send_ID" gives a text). Read through value() unless a
        // kind of rows knows a quicker way. From several threads at once; a row whose
        // address repeats another's is read again while duplicates are looked for.
        virtual void readAddress(qsizetype row, QByteArray& address, bool& hasSend) const;
        // Recipients: the row takes its parts trimmed and lower-cased, as the analysis
        // reads them. Written through setValue() unless a kind of rows does it otherwise.
        // From several threads at once, each on its own rows.
        virtual void normalise(qsizetype row);
    };

    // Runs to its end and answers the indexes of the rejected rows: those of the address
    // checks in row order, then those of the domain checks in order of the answers.
    QList<qsizetype> run(Rows& rows, Checks checks, const Progress& progress);
    // The same over rows held as maps.
    QList<qsizetype> run(const QList<QVariantMap*>& rows, Checks checks, const Progress& progress);
    void stop();
    bool isStopped() const { return m_stop.load(); }
    Counts counts() const;
    // Domains asked during the analyser's life that got no definite answer (no answer in
    // time, server failure, an unreachable resolver): their rows were kept.
    int undecidedDomains() const;
    // Whether the last run's resolver could be trusted. Before it condemns a first domain,
    // a run asks about a few well-known domains that have mail servers; when none of them
    // is found, the resolver is not to be believed: every domain it would have been asked
    // about stays undecided (its rows kept, nothing remembered in the check lists).
    ResolverDoubt resolverDoubt() const;

    // A recipient's "LocalPart" or "Domain" as the analysis normalises it: trimmed of
    // blanks and lower-cased, the empty text for none.
    static QString normalisedPart(const QVariant& value);

private:
    enum class Cause : quint8
    {
        None,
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
    // The rows of one worker's address step.
    struct Stretch
    {
        qsizetype begin = 0;
        qsizetype end = 0;
    };

    void readStretch(Stretch& stretch);
    void findDuplicates(int share, int shares);
    void runDomainChecks(const Progress& progress);
    void domainWorker();
    void classifyDomain(qsizetype index, const QString& domain);
    void reject(qsizetype index, Cause cause); // under m_mutex once the workers run
    // The decided answer of a domain to its rows; under m_mutex.
    void settleDomain(const QString& domain, int code, qsizetype firstRow);
    void condemnDomainLocked(const QString& domain);
    // Asks the well-known domains once per run (the first caller asks, the others wait).
    bool resolverTrusted();
    Counts runningCounts() const;
    float domainProgressLocked() const;
    // Runs `work` on `workers` threads (the calling one among them) while reporting
    // every 20 ms on the calling thread; `share(i)` is worker i's job.
    void runWorkers(int workers, const std::function<void(int)>& share, const std::function<void()>& report);

    Mode m_mode;
    DomainCheckList& m_checkList;
    QSet<QString> m_bounces;
    QSet<QString> m_unsubscribers;
    QSet<QString> m_complaints;
    int m_addressWorkers = 0;
    int m_domainWorkers = 20;
    std::chrono::milliseconds m_domainDeadline{60000};

    // Set before the workers start, then only read.
    Rows* m_rows = nullptr;
    Checks m_checks;
    QSet<QByteArray> m_bounceBytes;
    QSet<QByteArray> m_unsubscriberBytes;
    QSet<QByteArray> m_complaintBytes;

    // The address step's findings, one entry per row; each row written by one worker,
    // first by the worker of its stretch (a million rows' fresh pages are first touched
    // by the workers together, not by the driver alone).
    std::vector<Stretch> m_stretches;
    qsizetype m_total = 0;
    std::unique_ptr<quint64[]> m_hashes;
    std::unique_ptr<Cause[]> m_causes;
    std::unique_ptr<quint8[]> m_sent; // the row has a send
    // Running figures of the workers, for the reports.
    std::atomic<qsizetype> m_rowsRead{0};
    std::atomic<qsizetype> m_rowsPaired{0};
    std::atomic<int> m_foundBounces{0};
    std::atomic<int> m_foundBlacklisted{0};
    std::atomic<int> m_foundDuplicates{0};
    std::atomic<int> m_foundSyntax{0};

    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    std::condition_variable m_workQueued; // domain workers: a row is queued, or the run ends
    std::condition_variable m_stateChanged; // the driver: progress or the end
    bool m_domainStep = false;
    qsizetype m_domainRows = 0; // rows handed to the domain step
    qsizetype m_domainRowsFed = 0;
    int m_domainsInFlight = 0;
    bool m_noMoreRows = false;
    bool m_newDomainEntries = false;
    QList<qsizetype> m_rejected;
    Counts m_counts;
    std::deque<QueuedRow> m_queue;
    QSet<QString> m_domainsClaimed;
    QHash<QString, QList<qsizetype>> m_waiting; // rows waiting for a claimed domain
    qsizetype m_waitingCount = 0;
    // Result code of each domain asked (0 none, 1 found, 2 undecided), for the life of
    // the analyser.
    QHash<QString, int> m_domainResults;
    QSet<QString> m_condemnedDomains; // of the run
    std::mutex m_probeMutex;
    bool m_resolverProbed = false; // under m_probeMutex
    std::atomic<ResolverDoubt> m_resolverDoubt{ResolverDoubt::None};
};
