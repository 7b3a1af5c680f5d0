/*
 * Finds the rows of an address list that are blocked, malformed, repeated or at a domain without
 * mail, gives each a numeric state and returns their row numbers. Workers first read stretches of
 * rows and test blocked addresses and syntax, then look for duplicates by hash; last, the domains
 * of the remaining rows are put to the DNS resolver. The first two passes note one cause per row
 * in arrays, split so that no two workers write the same element, and run() turns the causes into
 * states. The domain pass shares its queue, answers and counts under m_mutex.
 */
#include "AddressAnalysis.h"

#include "DomainCheck.h"
#include "TopLevelDomains.h"
#include "core/EmailAddress.h"
#include "core/Log.h"
#include "core/StringAdditions.h"
#include "core/StringEmailAddress.h"

#include <algorithm>
#include <thread>
#include <utility>

namespace {

const QString kLocalPart = QStringLiteral("LocalPart");
const QString kDomain = QStringLiteral("Domain");
const QString kState = QStringLiteral("State");
const QString kSendID = QStringLiteral("Send_ID");

// Rows read between two looks at a stop and two updates of the running figures.
constexpr qsizetype kStride = 4096;
// Below this many rows per worker, fewer workers.
constexpr qsizetype kRowsPerWorker = 20'000;
// The ceiling when the number is taken from the processor; setWorkers() may ask for more.
constexpr int kMostAddressWorkers = 8;

// Any non-empty text counts, so a Send_ID of 0 also means that the row was sent to.
bool hasText(const QVariant& value)
{
    return value.isValid() && !value.isNull() && !value.toString().isEmpty();
}

// Addresses are looked up as UTF-8 bytes, so the blocked lists are converted once per run.
QSet<QByteArray> utf8Set(const QSet<QString>& texts)
{
    QSet<QByteArray> bytes;
    bytes.reserve(texts.size());
    for (const QString& text : texts)
        bytes.insert(text.toUtf8());
    return bytes;
}

bool containsBytes(const QSet<QByteArray>& set, const QByteArray& key)
{
    return !set.isEmpty() && set.contains(key);
}

quint64 addressHash(QByteArrayView address)
{
    // Mixed so that both the low bits (the worker's share) and the high bits (the slot)
    // spread.
    quint64 h = quint64(qHash(address, 0));
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    return h;
}

// The rows of one share of the addresses, by address: open addressing over row numbers,
// the addresses themselves compared by the caller.
class RowsByAddress
{
public:
    // At least twice as many slots as expected addresses: 100,016 expected gives 18 bits (262,144
    // slots), since 17 bits (131,072) fall short of 200,032.
    explicit RowsByAddress(qsizetype expected)
    {
        int bits = 4;
        while ((qsizetype(1) << bits) < expected * 2)
            ++bits;
        resize(bits);
    }
    // Adds the row; true when a row of the same address was there already.
    template <typename Same> bool add(quint32 row, quint64 hash, const Same& same)
    {
        // At most half of the slots are filled, so the probing below always meets a free one. With
        // 32 slots, the 17th address moves the table to 64.
        if (std::size_t(m_used + 1) * 2 > m_slots.size())
            resize(m_bits + 1, same);
        for (std::size_t slot = slotOf(hash);; slot = (slot + 1) & m_mask) {
            const quint32 held = m_slots[slot];
            if (held == 0) {
                // The shift by one means that row numbers must stay below the largest quint32.
                m_slots[slot] = row + 1;
                ++m_used;
                return false;
            }
            if (same(held - 1, row))
                return true;
        }
    }

private:
    // Takes the top m_bits bits of the product. The low bits alone would crowd the table: with 8
    // shares, all rows of one worker have the same three low bits.
    std::size_t slotOf(quint64 hash) const { return std::size_t((hash * 0x9E3779B97F4A7C15ULL) >> (64 - m_bits)); }
    void resize(int bits)
    {
        m_bits = bits;
        m_slots.assign(std::size_t(1) << bits, 0);
        m_mask = m_slots.size() - 1;
    }
    // Grows the table. The rows held have different addresses, so they are placed by hash alone,
    // without comparing.
    template <typename Same> void resize(int bits, const Same& same)
    {
        std::vector<quint32> old;
        old.swap(m_slots);
        resize(bits);
        for (const quint32 held : old) {
            if (held == 0)
                continue;
            std::size_t slot = slotOf(same.hashOf(held - 1));
            while (m_slots[slot] != 0)
                slot = (slot + 1) & m_mask;
            m_slots[slot] = held;
        }
    }

    std::vector<quint32> m_slots; // row + 1, 0 for a free slot
    std::size_t m_mask = 0;
    qsizetype m_used = 0;
    int m_bits = 0;
};

} // namespace

void AddressAnalysis::Rows::readAddress(qsizetype row, QByteArray& address, bool& hasSend) const
{
    address =
        EmailAddress::emailAddressStringFromLocalpart(value(row, kLocalPart).toString(), value(row, kDomain).toString())
            .toUtf8();
    hasSend = hasText(value(row, kSendID));
}

void AddressAnalysis::Rows::normalise(qsizetype row)
{
    setValue(row, kDomain, AddressAnalysis::normalisedPart(value(row, kDomain)));
    setValue(row, kLocalPart, AddressAnalysis::normalisedPart(value(row, kLocalPart)));
}

// A missing value becomes empty text; "  Example.COM " becomes "example.com".
QString AddressAnalysis::normalisedPart(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return QStringLiteral("");
    using namespace StringAdditions;
    return stringByTrimmingTrailingWhitespace(stringByTrimmingLeadingWhitespace(value.toString())).toLower();
}

AddressAnalysis::AddressAnalysis(Mode mode, DomainCheckList& checkList)
    : m_mode(mode)
    , m_checkList(checkList)
{
}

AddressAnalysis::~AddressAnalysis() = default;

// The lookups compare exact bytes, so the sets must hold addresses in the form that readAddress()
// gives.
void AddressAnalysis::setBlockedAddresses(QSet<QString> bounces, QSet<QString> unsubscribers, QSet<QString> complaints)
{
    m_bounces = std::move(bounces);
    m_unsubscribers = std::move(unsubscribers);
    m_complaints = std::move(complaints);
}

// At least one worker of each kind. While m_addressWorkers is 0, run() goes by the processor
// instead.
void AddressAnalysis::setWorkers(int addressWorkers, int domainWorkers)
{
    m_addressWorkers = std::max(1, addressWorkers);
    m_domainWorkers = std::max(1, domainWorkers);
}

void AddressAnalysis::stop()
{
    m_stop.store(true);
    // With the lock taken, a worker is either asleep, and gets woken, or has yet to test m_stop.
    // Without it the notification could fall between a worker's test and its sleep, and be lost.
    std::lock_guard lock(m_mutex);
    m_workQueued.notify_all();
    m_stateChanged.notify_all();
}

AddressAnalysis::Counts AddressAnalysis::counts() const
{
    std::lock_guard lock(m_mutex);
    return m_counts;
}

AddressAnalysis::ResolverDoubt AddressAnalysis::resolverDoubt() const
{
    return m_resolverDoubt.load();
}

// Asks about well-known domains once per run, before the first real question. One of them found is
// enough; if none is, an answer of "not found" would reject good rows, so domainWorker() leaves
// the domains undecided. The probe has its own mutex: other workers wait here for the verdict
// while m_mutex stays free for the queue and the progress. Must not be called with m_mutex held
// for that reason.
bool AddressAnalysis::resolverTrusted()
{
    std::lock_guard probe(m_probeMutex);
    if (!m_resolverProbed) {
        m_resolverProbed = true;
        // Asked together, so that a silent resolver costs one time-out, not one each.
        const QStringList known = DomainCheck::wellKnownDomains();
        const auto deadline = std::chrono::steady_clock::now() + m_domainDeadline;
        std::vector<DomainCheck::Answer> answers(std::size_t(known.size()), DomainCheck::Answer::Undecided);
        std::vector<std::thread> askers;
        // Each thread writes its own element of `answers`, which has its full size already, so no
        // lock is needed.
        for (qsizetype i = 0; i < known.size(); ++i)
            askers.emplace_back(
                [&, i] { answers[std::size_t(i)] = DomainCheck::hasMXOrA(known.at(i), deadline, &m_stop); });
        for (std::thread& asker : askers)
            asker.join();
        const auto count = [&](DomainCheck::Answer answer) {
            return std::count(answers.cbegin(), answers.cend(), answer);
        };
        // After a stop, missing answers say nothing about the resolver, so no doubt is raised.
        if (count(DomainCheck::Answer::Found) > 0 || m_stop.load())
            m_resolverDoubt = ResolverDoubt::None;
        else if (count(DomainCheck::Answer::NotFound) > 0)
            m_resolverDoubt = ResolverDoubt::DeniesKnownDomains;
        else
            m_resolverDoubt = ResolverDoubt::NoAnswer;
        if (m_resolverDoubt != ResolverDoubt::None)
            QV_LOG_ERROR("The DNS resolver finds none of %1: no domain is judged by it", known.join(u','));
    }
    return m_resolverDoubt == ResolverDoubt::None;
}

int AddressAnalysis::undecidedDomains() const
{
    std::lock_guard lock(m_mutex);
    return int(std::count(m_domainResults.cbegin(), m_domainResults.cend(), int(DomainCheck::Answer::Undecided)));
}

namespace {

// Lets run() work on maps that belong to the caller. Only a reference to the list is kept, so the
// list must live as long as the run.
class MapRows : public AddressAnalysis::Rows
{
public:
    explicit MapRows(const QList<QVariantMap*>& rows)
        : m_rows(rows)
    {
    }
    qsizetype size() const override { return m_rows.size(); }
    QVariant value(qsizetype row, const QString& key) const override { return m_rows.at(row)->value(key); }
    void setValue(qsizetype row, const QString& key, const QVariant& value) override
    {
        m_rows.at(row)->insert(key, value);
    }

private:
    const QList<QVariantMap*>& m_rows;
};

} // namespace

QList<qsizetype> AddressAnalysis::run(const QList<QVariantMap*>& rows, Checks checks, const Progress& progress)
{
    MapRows maps(rows);
    return run(maps, checks, progress);
}

// Runs share(0) to share(workers - 1) on threads of their own and returns when all have ended.
// Meanwhile the calling thread calls `report` about every 20 ms, so progress callbacks arrive on
// the caller's thread.
void AddressAnalysis::runWorkers(int workers, const std::function<void(int)>& share,
                                 const std::function<void()>& report)
{
    int running = workers;
    std::vector<std::thread> threads;
    threads.reserve(std::size_t(workers));
    for (int i = 0; i < workers; ++i) {
        threads.emplace_back([this, i, &share, &running] {
            share(i);
            std::lock_guard lock(m_mutex);
            --running;
            m_stateChanged.notify_all();
        });
    }
    {
        std::unique_lock lock(m_mutex);
        while (running > 0) {
            // `report` takes m_mutex itself, through runningCounts(); called with the lock held it
            // would block for ever.
            lock.unlock();
            report();
            lock.lock();
            m_stateChanged.wait_for(lock, std::chrono::milliseconds(20), [&] { return running == 0; });
        }
    }
    for (std::thread& thread : threads)
        thread.join();
}

// Returns the rows of the address checks first, in row order, then those of the domain checks in
// the order they were decided. After a stop, the causes found until then are still written and
// returned.
QList<qsizetype> AddressAnalysis::run(Rows& rows, Checks checks, const Progress& progress)
{
    const qsizetype total = rows.size();
    {
        std::lock_guard lock(m_mutex);
        m_rows = &rows;
        m_checks = checks;
        m_domainStep = false;
        m_domainRows = 0;
        m_domainRowsFed = 0;
        m_noMoreRows = false;
        m_newDomainEntries = false;
        m_rejected.clear();
        m_counts = {};
        m_queue.clear();
        m_domainsClaimed.clear();
        m_waiting.clear();
        m_waitingCount = 0;
        m_condemnedDomains.clear();
    }
    {
        // The verdict on the resolver holds for one run only; the next run probes again.
        std::lock_guard probe(m_probeMutex);
        m_resolverProbed = false;
        m_resolverDoubt = ResolverDoubt::None;
    }
    // A check without anything to look for is off for the run.
    if (m_bounces.isEmpty())
        m_checks.bounces = false;
    if (m_unsubscribers.isEmpty() && m_complaints.isEmpty())
        m_checks.blacklists = false;
    m_bounceBytes = m_checks.bounces ? utf8Set(m_bounces) : QSet<QByteArray>();
    m_unsubscriberBytes = m_checks.blacklists ? utf8Set(m_unsubscribers) : QSet<QByteArray>();
    m_complaintBytes = m_checks.blacklists ? utf8Set(m_complaints) : QSet<QByteArray>();
    m_rowsRead = 0;
    m_rowsPaired = 0;
    m_foundBounces = 0;
    m_foundBlacklisted = 0;
    m_foundDuplicates = 0;
    m_foundSyntax = 0;

    // hardware_concurrency() may return 0 when the number is unknown; the clamp makes that 1.
    const int mostWorkers = m_addressWorkers > 0
                                ? m_addressWorkers
                                : std::clamp(int(std::thread::hardware_concurrency()), 1, kMostAddressWorkers);
    // One worker per full 20,000 rows: 5,000 rows give 1 worker, 50,000 give 2, if that many are
    // allowed.
    const int workers = int(std::clamp<qsizetype>(total / kRowsPerWorker, 1, mostWorkers));
    const int steps = 1 + (m_checks.duplicates ? 1 : 0) + (m_checks.domains ? 1 : 0);
    const auto report = [&] {
        if (!progress || total == 0)
            return;
        double done = double(m_rowsRead.load()) / double(total);
        // Each duplicate worker walks all the rows, hence total * workers for this step.
        if (m_checks.duplicates)
            done += double(m_rowsPaired.load()) / (double(total) * workers);
        if (m_checks.domains) {
            std::lock_guard lock(m_mutex);
            done += domainProgressLocked();
        }
        progress(runningCounts(), float(std::min(1.0, done / steps)));
    };

    // Addresses, blocked addresses and the pattern, one stretch of rows per worker.
    m_total = total;
    // The three arrays start uninitialised; readStretch() clears each worker's part.
    m_hashes.reset(new quint64[std::size_t(total)]);
    m_causes.reset(new Cause[std::size_t(total)]);
    m_sent.reset(new quint8[std::size_t(total)]);
    m_stretches.assign(std::size_t(workers), Stretch());
    // Rounded up, so that no row is left over: 50,001 rows for 2 workers make stretches of 25,001
    // and 25,000.
    const qsizetype stretchSize = (total + workers - 1) / std::max(1, workers);
    for (int i = 0; i < workers; ++i) {
        m_stretches[std::size_t(i)].begin = std::min(total, i * stretchSize);
        m_stretches[std::size_t(i)].end = std::min(total, (i + 1) * stretchSize);
    }
    if (total > 0)
        runWorkers(
            workers, [this](int i) { readStretch(m_stretches[std::size_t(i)]); }, report);

    // Duplicates: each worker keeps the rows of its share of the hashes, in row order.
    if (m_checks.duplicates && total > 0 && !m_stop.load())
        runWorkers(
            workers, [this, workers](int i) { findDuplicates(i, workers); }, report);

    // The causes written into the rows, in row order.
    {
        // States, counts and result list are filled under one lock, and m_domainStep is set under
        // the same one, so runningCounts() never shows half-filled counts.
        std::lock_guard lock(m_mutex);
        for (qsizetype row = 0; row < total; ++row)
            if (m_causes[std::size_t(row)] != Cause::None)
                reject(row, m_causes[std::size_t(row)]);
        m_domainStep = true;
    }
    // The arguments that runDomainChecks() passes are ignored: report() collects the figures
    // itself.
    if (m_checks.domains && !m_stop.load())
        runDomainChecks(progress ? Progress([&](const Counts&, float) { report(); }) : Progress());

    // Freed only here, because runDomainChecks() still reads the causes and the sent marks.
    m_stretches = {};
    m_total = 0;
    m_hashes.reset();
    m_causes.reset();
    m_sent.reset();

    QList<qsizetype> rejected;
    Counts final;
    bool save;
    {
        std::lock_guard lock(m_mutex);
        rejected = m_rejected;
        final = m_counts;
        save = m_newDomainEntries;
        m_rows = nullptr;
    }
    // Done without m_mutex, and also after a stop, so definite answers received before it are
    // kept.
    if (save)
        m_checkList.saveDomains();
    // 2.0 tells the end apart from the running reports, which are capped at 1.0.
    if (progress)
        progress(final, 2.0f);
    return rejected;
}

// Until the causes are written into the rows, the figures come from the workers' atomic counters;
// from then on m_counts holds them and the domain step adds to it.
AddressAnalysis::Counts AddressAnalysis::runningCounts() const
{
    std::lock_guard lock(m_mutex);
    if (m_domainStep)
        return m_counts;
    Counts running;
    running.bounces = m_foundBounces.load();
    running.blacklisted = m_foundBlacklisted.load();
    running.duplicates = m_foundDuplicates.load();
    running.syntax = m_foundSyntax.load();
    return running;
}

// Gives each row of the stretch a hash and at most one cause. The figures are gathered in local
// variables and published every 4,096 rows, so that workers seldom touch the shared counters.
void AddressAnalysis::readStretch(Stretch& stretch)
{
    Rows& rows = *m_rows;
    const bool recipients = m_mode == Mode::Recipients;
    QByteArray address;
    bool hasSend = false;
    StringEmailAddress::Utf8AddressParts parts;
    int bounces = 0;
    int blacklisted = 0;
    int syntax = 0;
    const auto publish = [&](qsizetype rowsDone) {
        m_rowsRead += rowsDone;
        m_foundBounces += std::exchange(bounces, 0);
        m_foundBlacklisted += std::exchange(blacklisted, 0);
        m_foundSyntax += std::exchange(syntax, 0);
    };
    // Done for the whole stretch before a row is read, so that rows not reached because of a stop
    // carry no cause.
    std::fill(m_hashes.get() + stretch.begin, m_hashes.get() + stretch.end, 0);
    std::fill(m_causes.get() + stretch.begin, m_causes.get() + stretch.end, Cause::None);
    std::fill(m_sent.get() + stretch.begin, m_sent.get() + stretch.end, quint8(0));
    qsizetype unpublished = 0;
    for (qsizetype row = stretch.begin; row < stretch.end; ++row, ++unpublished) {
        if (unpublished == kStride) {
            publish(std::exchange(unpublished, 0));
            if (m_stop.load())
                return;
        }
        rows.readAddress(row, address, hasSend);
        if (recipients)
            rows.normalise(row);
        const auto index = std::size_t(row);
        m_hashes[index] = addressHash(address);
        // A recipient already sent to is never rejected, but its hash stays, so that a later row
        // of the same address is found as a duplicate.
        if (recipients && hasSend) {
            m_sent[index] = 1;
            continue;
        }
        // Shares the bytes of `address` without a copy, so it is valid only until the next row is
        // read.
        const QByteArray key = QByteArray::fromRawData(address.constData(), address.size());
        Cause cause = Cause::None;
        // The first match wins: an address on both the unsubscribers' and the complaints' list
        // counts as unsubscribed and gets state 3, not 2.
        if (recipients && m_checks.bounces && containsBytes(m_bounceBytes, key))
            cause = Cause::Bounce;
        else if (recipients && m_checks.blacklists && containsBytes(m_unsubscriberBytes, key))
            cause = Cause::Unsubscribed;
        else if (recipients && m_checks.blacklists && containsBytes(m_complaintBytes, key))
            cause = Cause::Complaint;
        else if (m_checks.syntax && !StringEmailAddress::splitValidEmailAddress(address, parts))
            cause = Cause::Syntax;
        m_causes[index] = cause;
        bounces += cause == Cause::Bounce;
        blacklisted += cause == Cause::Unsubscribed || cause == Cause::Complaint;
        syntax += cause == Cause::Syntax;
    }
    publish(unpublished);
}

// Each worker walks all the rows but takes only those whose hash leaves its own remainder: with 4
// shares, hash 14 goes to worker 2. Equal addresses have equal hashes, so they meet in one worker,
// and no other worker writes their causes.
void AddressAnalysis::findDuplicates(int share, int shares)
{
    const qsizetype total = m_total;
    const bool recipients = m_mode == Mode::Recipients;
    // Rows of the same hash are compared by their addresses, read again: keeping every
    // row's address for the comparison would take tens of megabytes for a million rows,
    // while only the repeated addresses (and the rare same hash) are read twice. The row
    // at hand is read at most once.
    struct Same
    {
        const AddressAnalysis& analysis;
        QByteArray& current;
        qsizetype& currentRow;
        QByteArray& held;
        bool operator()(quint32 heldRow, quint32 row) const
        {
            if (analysis.m_hashes[heldRow] != analysis.m_hashes[row])
                return false;
            bool hasSend = false;
            if (currentRow != qsizetype(row)) {
                analysis.m_rows->readAddress(row, current, hasSend);
                currentRow = row;
            }
            analysis.m_rows->readAddress(heldRow, held, hasSend);
            return held == current;
        }
        quint64 hashOf(quint32 row) const { return analysis.m_hashes[row]; }
    };
    QByteArray current;
    qsizetype currentRow = -1;
    QByteArray held;
    const Same same{*this, current, currentRow, held};
    RowsByAddress seen(total / shares + 16);
    int duplicates = 0;
    qsizetype unpublished = 0;
    for (qsizetype row = 0; row < total; ++row, ++unpublished) {
        if (unpublished == kStride) {
            m_rowsPaired += std::exchange(unpublished, 0);
            m_foundDuplicates += std::exchange(duplicates, 0);
            if (m_stop.load())
                return;
        }
        const auto index = std::size_t(row);
        const quint64 hash = m_hashes[index];
        if (int(hash % quint64(shares)) != share)
            continue;
        // The first row of an address is kept; a later one is a duplicate unless it was
        // sent to, or (recipients) is rejected already for a cause checked before.
        if (!seen.add(quint32(row), hash, same))
            continue;
        // Outside Recipients mode, Duplicate replaces a syntax cause. The final counts are made
        // from the causes that remain.
        if (recipients ? (m_sent[index] == 0 && m_causes[index] == Cause::None) : true) {
            m_causes[index] = Cause::Duplicate;
            ++duplicates;
        }
    }
    m_rowsPaired += unpublished;
    m_foundDuplicates += duplicates;
}

// This thread feeds the kept rows to the queue while the workers already ask, then reports until
// nothing is open. It needs the causes and sent marks of the earlier passes.
void AddressAnalysis::runDomainChecks(const Progress& progress)
{
    Rows& rows = *m_rows;
    const bool recipients = m_mode == Mode::Recipients;
    const qsizetype total = rows.size();
    // The rows the address checks kept; rows sent to are not asked about.
    QList<qsizetype> kept;
    for (qsizetype row = 0; row < total; ++row)
        if (m_causes[std::size_t(row)] == Cause::None && !(recipients && m_sent[std::size_t(row)]))
            kept.append(row);
    {
        std::lock_guard lock(m_mutex);
        m_domainRows = kept.size();
    }
    const int domainWorkers = total < 20 ? 1 : m_domainWorkers;
    std::vector<std::thread> threads;
    for (int i = 0; i < domainWorkers; ++i)
        threads.emplace_back([this] { domainWorker(); });

    for (qsizetype i = 0; i < kept.size() && !m_stop.load(); ++i) {
        const qsizetype row = kept.at(i);
        const QString domain = recipients ? AddressAnalysis::normalisedPart(rows.value(row, kDomain))
                                          : rows.value(row, kDomain).toString().toLower();
        classifyDomain(row, domain);
        if (i % kStride == 0 && progress)
            progress({}, 0.0f);
    }

    // Reports until every domain question is settled, or until a stop.
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            // Waiting rows need no test of their own, as they wait for a domain in flight. A
            // worker takes a row and counts its domain as in flight under one lock, so no question
            // goes unseen between the two.
            const bool finished = m_queue.empty() && m_domainsInFlight == 0;
            if (finished || m_stop.load())
                break;
            lock.unlock();
            if (progress)
                progress({}, 0.0f);
            lock.lock();
            m_stateChanged.wait_for(lock, std::chrono::milliseconds(20));
        }
        // Set only now, since a worker that finds the queue empty with this flag set ends.
        m_noMoreRows = true;
        m_workQueued.notify_all();
    }
    for (std::thread& thread : threads)
        thread.join();
}

// The rows fed less those not yet settled. With 100 rows to judge, 60 fed, 20 queued, 5 waiting
// and 3 in flight, 32 are done, which gives 0.32. The caller holds m_mutex.
float AddressAnalysis::domainProgressLocked() const
{
    if (!m_domainStep || m_domainRows == 0)
        return 0.0f;
    const qsizetype done = m_domainRowsFed - qsizetype(m_queue.size()) - m_waitingCount - m_domainsInFlight;
    return float(std::max<qsizetype>(0, done)) / float(m_domainRows);
}

// Settles a row at once when the check list knows its domain or the top-level domain is not
// delegated, and queues it otherwise. Both lookups come before the lock, so that they do not hold
// up the workers.
void AddressAnalysis::classifyDomain(qsizetype index, const QString& domain)
{
    const std::optional<bool> known = m_checkList.isValidDomain(domain);
    const bool delegated = !known && TopLevelDomains::isDelegated(TopLevelDomains::topLevelLabel(domain));
    std::lock_guard lock(m_mutex);
    ++m_domainRowsFed;
    if (known) {
        if (!*known) {
            reject(index, Cause::Domain);
            condemnDomainLocked(domain);
        }
        return;
    }
    // A domain under no delegated top-level domain cannot receive mail: no question is
    // asked. Every other one goes to the resolver.
    if (!delegated) {
        reject(index, Cause::Domain);
        condemnDomainLocked(domain);
        // Remembered like a definite answer of the resolver, and saved at the end of run().
        m_checkList.addDomain(domain, false);
        m_newDomainEntries = true;
        return;
    }
    m_queue.push_back({index, domain});
    m_workQueued.notify_one();
}

// Takes rows off the queue until a stop, or until no more will come. One worker asks about a
// domain, with m_mutex released; rows of the same domain met meanwhile are parked in m_waiting and
// settled together with its answer.
void AddressAnalysis::domainWorker()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_workQueued.wait(lock, [this] { return m_stop.load() || !m_queue.empty() || m_noMoreRows; });
        if (m_stop.load() || m_queue.empty())
            break;
        const QueuedRow queued = m_queue.front();
        m_queue.pop_front();
        // Looked up before the claims. A claim outlasts its answer, so a row tested against the
        // claims first would be parked after the parked rows had been settled, and would stay
        // there.
        const auto decided = m_domainResults.constFind(queued.domain);
        if (decided != m_domainResults.constEnd()) {
            if (*decided == 0) {
                reject(queued.index, Cause::Domain);
                condemnDomainLocked(queued.domain);
            }
            m_stateChanged.notify_all();
            continue;
        }
        if (m_domainsClaimed.contains(queued.domain)) {
            m_waiting[queued.domain].append(queued.index);
            ++m_waitingCount;
            continue;
        }
        m_domainsClaimed.insert(queued.domain);
        ++m_domainsInFlight;
        lock.unlock();

        int code;
        // Asked again, because the check list may have gained the domain since classifyDomain()
        // looked; that spares a question.
        const std::optional<bool> known = m_checkList.isValidDomain(queued.domain);
        if (known) {
            code = *known ? 1 : 0;
        } else if (!resolverTrusted()) {
            // Neither rejects the rows nor enters the check list.
            code = int(DomainCheck::Answer::Undecided);
        } else {
            const auto deadline = std::chrono::steady_clock::now() + m_domainDeadline;
            code = int(DomainCheck::hasMXOrA(queued.domain, deadline, &m_stop));
            // Only definite answers are remembered; a question cut short by a stop is
            // remembered nowhere.
            if (code != int(DomainCheck::Answer::Undecided) && !m_stop.load())
                m_checkList.addDomain(queued.domain, code == 1);
        }

        lock.lock();
        --m_domainsInFlight;
        // An answer that comes after a stop may have been cut short, so it is dropped and the row
        // is not rejected.
        if (m_stop.load()) {
            m_stateChanged.notify_all();
            break;
        }
        if (!known && code != int(DomainCheck::Answer::Undecided))
            m_newDomainEntries = true;
        settleDomain(queued.domain, code, queued.index);
        m_stateChanged.notify_all();
    }
}

// Called with m_mutex held. Records the answer for rows still in the queue and applies it to the
// row that asked and to those parked: with two parked, `rows` holds three and m_waitingCount drops
// by 2. Only code 0 rejects; an undecided domain leaves its rows in the list.
void AddressAnalysis::settleDomain(const QString& domain, int code, qsizetype firstRow)
{
    m_domainResults.insert(domain, code);
    QList<qsizetype> rows{firstRow};
    rows.append(m_waiting.take(domain));
    m_waitingCount -= rows.size() - 1;
    if (code != 0)
        return;
    for (qsizetype index : std::as_const(rows))
        reject(index, Cause::Domain);
    condemnDomainLocked(domain);
}

// Counts different domains, while reject() counts rows: three rows at one bad domain add 3 to
// `domains` but 1 to `domainNames`.
void AddressAnalysis::condemnDomainLocked(const QString& domain)
{
    m_condemnedDomains.insert(domain);
    m_counts.domainNames = int(m_condemnedDomains.size());
}

// Writes the state, counts the cause and adds the row to the result. The caller holds m_mutex and
// rejects a row at most once per run, or it would be counted and listed twice. The state numbers
// depend on the mode: a duplicate is 5 for recipients and 1 otherwise, a syntax error 6 or 2, a
// domain 7 or 3.
void AddressAnalysis::reject(qsizetype index, Cause cause)
{
    const bool recipients = m_mode == Mode::Recipients;
    int state = 0;
    switch (cause) {
    case Cause::None:
        return;
    case Cause::Bounce:
        state = 1;
        ++m_counts.bounces;
        break;
    case Cause::Complaint:
        state = 2;
        ++m_counts.blacklisted;
        break;
    case Cause::Unsubscribed:
        state = 3;
        ++m_counts.blacklisted;
        break;
    case Cause::Duplicate:
        state = recipients ? 5 : 1;
        ++m_counts.duplicates;
        break;
    case Cause::Syntax:
        state = recipients ? 6 : 2;
        ++m_counts.syntax;
        break;
    case Cause::Domain:
        state = recipients ? 7 : 3;
        ++m_counts.domains;
        break;
    }
    m_rows->setValue(index, kState, qint64(state));
    m_rejected.append(index);
}
