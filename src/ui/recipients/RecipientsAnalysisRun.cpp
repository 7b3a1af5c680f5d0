#include "RecipientsAnalysisRun.h"

#include "RecipientRowModel.h"
#include "RecipientsAnalysis.h"
#include "campaignmanager/CampaignManager.h"
#include "campaigns/BaseRecipientObject.h"
#include "core/Dispatch.h"

#include <QHash>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace {

const QString kState = QStringLiteral("State");
const QString kLocalPart = QStringLiteral("LocalPart");
const QString kDomain = QStringLiteral("Domain");

// A state not written.
constexpr qint8 kNoState = -1;
// Rejected recipients repacked by one thread at least, and the most threads.
constexpr qsizetype kRejectedPerWorker = 5000;
constexpr int kMostWorkers = 8;

// Whether the part is ASCII, without blanks at its ends and in lower case: as
// AddressAnalysis::normalisedPart leaves it.
bool isNormalisedAscii(QByteArrayView part)
{
    for (const char c : part)
        if (uchar(c) >= 0x80 || (c >= 'A' && c <= 'Z'))
            return false;
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    return part.isEmpty() || (!blank(part.front()) && !blank(part.back()));
}

// The part trimmed of blanks and lower-cased into `out`, as AddressAnalysis::
// normalisedPart gives it; false when it holds other than ASCII.
bool asciiNormalised(QByteArrayView part, QByteArray& out)
{
    for (const char c : part)
        if (uchar(c) >= 0x80)
            return false;
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!part.isEmpty() && blank(part.front()))
        part = part.sliced(1);
    while (!part.isEmpty() && blank(part.back()))
        part.chop(1);
    out = part.toByteArray().toLower();
    return true;
}

} // namespace

// The campaign's recipients as the engine reads them: straight from their packed
// entries. What the analysis writes is kept beside them (the recipients are shared with
// the campaign and stay as they are) and goes into the excluded copies of the rejected.
class RecipientRecordRows : public AddressAnalysis::Rows
{
public:
    explicit RecipientRecordRows(const QList<std::shared_ptr<CampaignRecipientEntity>>& records)
        : m_records(records)
        , m_states(std::size_t(records.size()), kNoState)
        , m_readings(std::size_t(records.size()), 0)
    {
    }

    // What the address step read of each row (RecipientsAnalysisRun::Reading flags).
    const std::vector<quint8>& readings() const { return m_readings; }

    qsizetype size() const override { return m_records.size(); }

    QVariant value(qsizetype row, const QString& key) const override
    {
        {
            std::lock_guard lock(m_mutex);
            const auto written = m_written.constFind(row);
            if (written != m_written.cend() && written->contains(key))
                return written->value(key);
        }
        if (key == kState && m_states[std::size_t(row)] != kNoState)
            return qint64(m_states[std::size_t(row)]);
        const auto& record = m_records.at(row);
        return record ? record->objectForKeyedSubscript(key) : QVariant();
    }

    void setValue(qsizetype row, const QString& key, const QVariant& value) override
    {
        const qint64 state = value.toLongLong();
        if (key == kState && state >= 0 && state <= 127) {
            m_states[std::size_t(row)] = qint8(state);
            return;
        }
        std::lock_guard lock(m_mutex);
        m_written[row].insert(key, value);
    }

    void readAddress(qsizetype row, QByteArray& address, bool& hasSend) const override
    {
        static const int sendKey = BaseRecipientObject::columnKey(QStringLiteral("Send_ID"));
        thread_local const QList<int> keys{sendKey};
        thread_local QList<QByteArrayView> texts;
        thread_local QList<QByteArray> held;
        const auto& record = m_records.at(row);
        if (!record) {
            address.resize(0);
            hasSend = false;
            return;
        }
        record->emailUtf8(address);
        record->utf8Values(keys, texts, held);
        hasSend = !texts.at(0).isEmpty();
        // Kept for the readings that follow the analysis. A row is read by one thread at
        // a time: by its stretch's worker, then again only by the worker that compares
        // its address.
        const bool withoutSend = !hasSend && record->objectForColumnKey(sendKey).isNull();
        m_readings[std::size_t(row)] = RecipientsAnalysisRun::Read |
                                       (withoutSend ? RecipientsAnalysisRun::WithoutSend : 0) |
                                       (record->isNewRecipient() ? RecipientsAnalysisRun::New : 0);
    }

    // The parts are written into the rejected recipients only, as they move. Read before
    // written: every worker passes here for each of its rows.
    void normalise(qsizetype) override
    {
        if (!m_normalised.load(std::memory_order_relaxed))
            m_normalised.store(true, std::memory_order_relaxed);
    }

    // The excluded copy of a row: its own packed entries, with what the analysis wrote
    // in their place. The entries are taken as they are and only those written are
    // replaced (the record would take seconds to decode and pack again a hundred
    // thousand times). Once the analysis has ended, from several threads at once.
    std::shared_ptr<CampaignExcludeRecipientEntity> excludedCopy(qsizetype row, const BaseRecipientObject& record) const
    {
        auto copy = std::make_shared<CampaignExcludeRecipientEntity>(QVariantMap());
        // The base part is the entries (shared until written) and the flags; the flags
        // are put back to those of a new record.
        static_cast<BaseRecipientObject&>(*copy) = record;
        copy->setUpdate(false);
        copy->setIsNewRecipient(true);
        copy->setIsNewExcludedRecipient(true);
        // The parts as the analysis normalised them: a text part already trimmed and in
        // lower case stays as it is.
        if (m_normalised.load(std::memory_order_relaxed)) {
            static const int localKey = BaseRecipientObject::columnKey(kLocalPart);
            static const int domainKey = BaseRecipientObject::columnKey(kDomain);
            thread_local const QList<int> partKeys{localKey, domainKey};
            thread_local QList<QByteArrayView> parts;
            thread_local QList<QByteArray> held;
            record.utf8Values(partKeys, parts, held);
            const QString names[2] = {kLocalPart, kDomain};
            for (int i = 0; i < 2; ++i) {
                // An empty view may be a null, missing or empty part, and a view into
                // `held` a value of another kind: each is written as the text it gives.
                const QByteArrayView part = parts.at(i);
                const bool text = !part.isEmpty() && part.data() != held.at(i).constData();
                if (text && isNormalisedAscii(part))
                    continue;
                QByteArray normalised;
                copy->setObject(
                    text && asciiNormalised(part, normalised)
                        ? QVariant(QString::fromLatin1(normalised))
                        : QVariant(AddressAnalysis::normalisedPart(record.objectForColumnKey(partKeys.at(i)))),
                    names[i]);
            }
        }
        if (m_states[std::size_t(row)] != kNoState)
            copy->setObject(qint64(m_states[std::size_t(row)]), kState);
        // Read once the analysis has ended: nothing is written any more. Written last, a
        // value written here wins over the state and the parts.
        if (!m_written.isEmpty()) {
            const QVariantMap others = m_written.value(row);
            // A value written empty stays as an empty entry.
            for (auto it = others.cbegin(); it != others.cend(); ++it)
                copy->setObject(it.value().isValid() ? it.value() : QVariant(QMetaType::fromType<QString>()), it.key());
        }
        return copy;
    }

private:
    const QList<std::shared_ptr<CampaignRecipientEntity>>& m_records;
    // The state written into each row; what else is written (rarely), by row.
    std::vector<qint8> m_states;
    mutable std::vector<quint8> m_readings;
    mutable std::mutex m_mutex;
    QHash<qsizetype, QVariantMap> m_written;
    std::atomic<bool> m_normalised{false};
};

RecipientsAnalysisRun::RecipientsAnalysisRun(CampaignManager& campaign)
    : m_taken(recipientsmoves::listsOf(campaign))
    , m_prepared(m_taken)
{
}

RecipientsAnalysisRun::~RecipientsAnalysisRun() = default;

void RecipientsAnalysisRun::analyse(RecipientsAnalyser& analyser, const AddressAnalysis::Checks& checks,
                                    const AddressAnalysis::Progress& progress)
{
    const QList<std::shared_ptr<CampaignRecipientEntity>>& included = m_taken.included;
    m_rows = std::make_unique<RecipientRecordRows>(included);
    const QList<qsizetype> rejected =
        analyser.run(*m_rows, checks, [&](const AddressAnalysis::Counts& counts, float fraction) {
            m_counts = counts;
            if (progress)
                progress(counts, fraction);
        });
    // The rejected rows in order; rows sent to never move.
    QList<qsizetype> rows;
    rows.reserve(rejected.size());
    for (const qsizetype row : rejected)
        if (const auto& record = included.at(row); record && !RecipientRowModel::isBound(*record))
            rows.append(row);
    std::sort(rows.begin(), rows.end());
    m_rejected.reserve(rows.size());
    for (const qsizetype row : std::as_const(rows))
        m_rejected.append(included.at(row));
    // The excluded copies, several at once: a hundred thousand recipients take a while.
    const qsizetype count = m_rejected.size();
    m_copies.resize(count);
    const int workers = int(std::clamp<qsizetype>(count / kRejectedPerWorker, 1, kMostWorkers));
    const qsizetype part = (count + workers - 1) / workers;
    std::shared_ptr<CampaignExcludeRecipientEntity>* copy = m_copies.data();
    std::vector<std::thread> threads;
    for (int w = 0; w < workers; ++w) {
        threads.emplace_back([this, &rows, copy, w, part, count] {
            for (qsizetype i = w * part; i < std::min(count, (w + 1) * part); ++i)
                copy[i] = m_rows->excludedCopy(rows.at(i), *m_rejected.at(i));
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    m_moved = recipientsmoves::excludeRows(m_prepared, rows, m_copies);
    // What was read of the recipients left included, in their order.
    const std::vector<quint8>& readings = m_rows->readings();
    m_keptReadings.reserve(readings.size() - std::size_t(rows.size()));
    auto moved = rows.cbegin();
    for (qsizetype row = 0; row < qsizetype(readings.size()); ++row) {
        if (moved != rows.cend() && *moved == row)
            ++moved;
        else
            m_keptReadings.push_back(readings[std::size_t(row)]);
    }
}

qsizetype RecipientsAnalysisRun::moveRejected(recipientsmoves::Lists& lists) const
{
    QHash<const BaseRecipientObject*, qsizetype> rejectedAt;
    rejectedAt.reserve(m_rejected.size());
    for (qsizetype i = 0; i < m_rejected.size(); ++i)
        rejectedAt.insert(m_rejected.at(i).get(), i);
    return recipientsmoves::excludeRewritten(
        lists, m_rejected, [&](const BaseRecipientObject& record) { return m_copies.at(rejectedAt.value(&record)); });
}

qsizetype RecipientsAnalysisRun::apply(CampaignManager& campaign)
{
    if (m_moved == 0)
        return 0;
    if (!recipientsmoves::unchangedSince(campaign, m_taken)) {
        // The lists changed meanwhile: the rejected recipients still there move now.
        m_prepared = recipientsmoves::listsOf(campaign);
        m_moved = moveRejected(m_prepared);
    }
    recipientsmoves::adoptLists(campaign, m_prepared);
    if (m_moved > 0)
        campaign.setIsRecipientsChanged(true);
    return m_moved;
}

void RecipientsAnalysisRun::releaseInBackground()
{
    m_rows.reset();
    struct Held
    {
        recipientsmoves::Lists taken;
        recipientsmoves::Lists prepared;
        recipientsmoves::Selection rejected;
    };
    auto held = std::make_shared<Held>(Held{std::move(m_taken), std::move(m_prepared), std::move(m_rejected)});
    m_taken = {};
    m_prepared = {};
    m_rejected = {};
    m_copies = {};
    m_keptReadings = {};
    runInBackground([held = std::move(held)]() mutable { held.reset(); });
}
