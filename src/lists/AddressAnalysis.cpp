#include "AddressAnalysis.h"

#include "DomainCheck.h"
#include "core/EmailAddress.h"
#include "core/StringAdditions.h"
#include "core/StringEmailAddress.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace {

const QString kLocalPart = QStringLiteral("LocalPart");
const QString kDomain = QStringLiteral("Domain");
const QString kState = QStringLiteral("State");
const QString kSendID = QStringLiteral("Send_ID");

bool hasText(const QVariant& value)
{
    return value.isValid() && !value.isNull() && !value.toString().isEmpty();
}

QString trimmedLower(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return QStringLiteral("");
    using namespace StringAdditions;
    return stringByTrimmingTrailingWhitespace(stringByTrimmingLeadingWhitespace(value.toString())).toLower();
}

QString extensionOf(const QString& domain)
{
    const qsizetype dot = domain.lastIndexOf(u'.');
    return dot < 0 ? QString() : domain.mid(dot + 1);
}

} // namespace

AddressAnalysis::AddressAnalysis(Mode mode, DomainCheckList& checkList)
    : m_mode(mode)
    , m_checkList(checkList)
{
}

AddressAnalysis::~AddressAnalysis() = default;

void AddressAnalysis::setBlockedAddresses(QSet<QString> bounces, QSet<QString> unsubscribers, QSet<QString> complaints)
{
    m_bounces = std::move(bounces);
    m_unsubscribers = std::move(unsubscribers);
    m_complaints = std::move(complaints);
}

void AddressAnalysis::setWorkers(int addressWorkers, int domainWorkers)
{
    m_addressWorkers = std::max(1, addressWorkers);
    m_domainWorkers = std::max(1, domainWorkers);
}

void AddressAnalysis::stop()
{
    m_stop.store(true);
    std::lock_guard lock(m_mutex);
    m_workQueued.notify_all();
    m_stateChanged.notify_all();
}

AddressAnalysis::Counts AddressAnalysis::counts() const
{
    std::lock_guard lock(m_mutex);
    return m_counts;
}

int AddressAnalysis::undecidedDomains() const
{
    std::lock_guard lock(m_mutex);
    return int(std::count(m_domainResults.cbegin(), m_domainResults.cend(), int(DomainCheck::Answer::Undecided)));
}

namespace {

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

QList<qsizetype> AddressAnalysis::run(Rows& rows, Checks checks, const Progress& progress)
{
    {
        std::lock_guard lock(m_mutex);
        m_rows = &rows;
        m_checks = checks;
        m_nextRow = 0;
        m_noMoreRows = false;
        m_newDomainEntries = false;
        m_seenAddresses.clear();
        m_rejected.clear();
        m_counts = {};
        m_queue.clear();
        m_domainsClaimed.clear();
        m_waiting.clear();
        m_waitingCount = 0;
        m_extensions = m_checkList.extensions().value_or(QSet<QString>());
        // A check without anything to look for is off for the run.
        if (m_bounces.isEmpty())
            m_checks.bounces = false;
        if (m_unsubscribers.isEmpty() && m_complaints.isEmpty())
            m_checks.blacklists = false;
    }
    const bool small = rows.size() < 20;
    const int addressWorkers = small ? 1 : m_addressWorkers;
    const int domainWorkers = small ? 1 : m_domainWorkers;

    std::vector<std::thread> addressThreads;
    std::vector<std::thread> domainThreads;
    {
        std::lock_guard lock(m_mutex);
        m_runningAddressWorkers = addressWorkers;
    }
    for (int i = 0; i < addressWorkers; ++i)
        addressThreads.emplace_back([this] { addressWorker(); });
    if (m_checks.domains) {
        for (int i = 0; i < domainWorkers; ++i)
            domainThreads.emplace_back([this] { domainWorker(); });
    }

    // Reports until the rows are classified and every domain question is settled, or
    // until a stop.
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            const bool finished = m_runningAddressWorkers == 0 && m_queue.empty() && m_domainsInFlight == 0;
            if (finished || m_stop.load())
                break;
            const Counts now = countsLocked();
            const float share = progressLocked();
            lock.unlock();
            if (progress)
                progress(now, share);
            lock.lock();
            m_stateChanged.wait_for(lock, std::chrono::milliseconds(20));
        }
        m_noMoreRows = true;
        m_workQueued.notify_all();
    }
    for (std::thread& thread : addressThreads)
        thread.join();
    for (std::thread& thread : domainThreads)
        thread.join();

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
    if (save)
        m_checkList.saveDomains();
    if (progress)
        progress(final, 2.0f);
    return rejected;
}

float AddressAnalysis::progressLocked() const
{
    const qsizetype total = m_rows ? m_rows->size() : 0;
    if (total == 0)
        return 0.0f;
    const qsizetype done = m_nextRow - qsizetype(m_queue.size()) - m_waitingCount - m_domainsInFlight;
    return float(std::max<qsizetype>(0, done)) / float(total);
}

void AddressAnalysis::addressWorker()
{
    for (;;) {
        qsizetype index;
        {
            std::lock_guard lock(m_mutex);
            if (m_stop.load() || m_nextRow >= m_rows->size())
                break;
            index = m_nextRow++;
        }
        classify(index);
    }
    std::lock_guard lock(m_mutex);
    --m_runningAddressWorkers;
    m_stateChanged.notify_all();
}

void AddressAnalysis::classify(qsizetype index)
{
    Rows& rows = *m_rows;
    QString domain;
    QString address;
    bool hasSend = false;
    if (m_mode == Mode::Recipients) {
        domain = trimmedLower(rows.value(index, kDomain));
        const QString local = trimmedLower(rows.value(index, kLocalPart));
        rows.setValue(index, kDomain, domain);
        rows.setValue(index, kLocalPart, local);
        const QString joined = EmailAddress::emailAddressStringFromLocalpart(local, domain);
        address = joined.isNull() ? QStringLiteral("") : joined;
        hasSend = hasText(rows.value(index, kSendID));
    } else {
        const QString domainPart = rows.value(index, kDomain).toString();
        domain = domainPart.toLower();
        const QString joined =
            EmailAddress::emailAddressStringFromLocalpart(rows.value(index, kLocalPart).toString(), domainPart);
        address = joined.isNull() ? QStringLiteral("") : joined;
    }
    const bool valid = StringEmailAddress::isValidEmailAddress(address);

    std::unique_lock lock(m_mutex);
    if (m_mode == Mode::Recipients) {
        if (m_checks.bounces && !hasSend && m_bounces.contains(address))
            return reject(index, Cause::Bounce);
        if (m_checks.blacklists && !hasSend) {
            if (m_unsubscribers.contains(address))
                return reject(index, Cause::Unsubscribed);
            if (m_complaints.contains(address))
                return reject(index, Cause::Complaint);
        }
        if (m_checks.syntax && !valid && !hasSend)
            return reject(index, Cause::Syntax);
        if (m_checks.duplicates) {
            const bool seen = m_seenAddresses.contains(address);
            m_seenAddresses.insert(address);
            if (seen && !hasSend)
                return reject(index, Cause::Duplicate);
        }
        if (hasSend)
            return;
    } else {
        if (m_checks.duplicates) {
            const bool seen = m_seenAddresses.contains(address);
            m_seenAddresses.insert(address);
            if (seen)
                return reject(index, Cause::Duplicate);
        }
        if (m_checks.syntax && !valid)
            return reject(index, Cause::Syntax);
    }
    if (!m_checks.domains)
        return;
    lock.unlock();
    classifyDomain(index, domain);
}

void AddressAnalysis::classifyDomain(qsizetype index, const QString& domain)
{
    const std::optional<bool> known = m_checkList.isValidDomain(domain);
    const QString extension = extensionOf(domain);
    std::lock_guard lock(m_mutex);
    if (known) {
        if (!*known)
            reject(index, Cause::Domain);
        return;
    }
    if (extension.isEmpty() || !m_extensions.contains(extension)) {
        reject(index, Cause::Domain);
        m_checkList.addDomain(domain, false);
        m_newDomainEntries = true;
        return;
    }
    m_queue.push_back({index, domain});
    m_workQueued.notify_one();
}

void AddressAnalysis::domainWorker()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_workQueued.wait(lock, [this] { return m_stop.load() || !m_queue.empty() || m_noMoreRows; });
        if (m_stop.load() || m_queue.empty())
            break;
        const QueuedRow queued = m_queue.front();
        m_queue.pop_front();
        const auto decided = m_domainResults.constFind(queued.domain);
        if (decided != m_domainResults.constEnd()) {
            if (*decided == 0)
                reject(queued.index, Cause::Domain);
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
        const std::optional<bool> known = m_checkList.isValidDomain(queued.domain);
        if (known) {
            code = *known ? 1 : 0;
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
}

void AddressAnalysis::reject(qsizetype index, Cause cause)
{
    const bool recipients = m_mode == Mode::Recipients;
    int state = 0;
    switch (cause) {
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
