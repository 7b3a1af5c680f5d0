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
    {
    }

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
    }

    // The parts are written into the rejected recipients only, as they move. Read before
    // written: every worker passes here for each of its rows.
    void normalise(qsizetype) override
    {
        if (!m_normalised.load(std::memory_order_relaxed))
            m_normalised.store(true, std::memory_order_relaxed);
    }

    // The packed entries of the excluded copy of a row: its own, with what the analysis
    // wrote in their place. Once the analysis has ended, from several threads at once.
    QByteArray excludedEntries(qsizetype row, const BaseRecipientObject& record) const
    {
        static const int stateKey = BaseRecipientObject::columnKey(kState);
        static const int localKey = BaseRecipientObject::columnKey(kLocalPart);
        static const int domainKey = BaseRecipientObject::columnKey(kDomain);
        QList<std::pair<int, QVariant>> written;
        if (m_states[std::size_t(row)] != kNoState)
            written.append({stateKey, qint64(m_states[std::size_t(row)])});
        // The parts as the analysis normalised them, straight from their bytes when
        // those are ASCII.
        thread_local const QList<int> partKeys{localKey, domainKey};
        thread_local QList<QByteArrayView> parts;
        thread_local QList<QByteArray> held;
        QByteArray normalised[2];
        const bool normalise = m_normalised.load(std::memory_order_relaxed);
        if (normalise) {
            record.utf8Values(partKeys, parts, held);
            for (int i = 0; i < 2; ++i) {
                if (!asciiNormalised(parts.at(i), normalised[i]))
                    written.append(
                        {partKeys.at(i), AddressAnalysis::normalisedPart(record.objectForColumnKey(partKeys.at(i)))});
            }
        }
        // Read once the analysis has ended: nothing is written any more.
        if (!m_written.isEmpty()) {
            const QVariantMap others = m_written.value(row);
            for (auto it = others.cbegin(); it != others.cend(); ++it)
                written.append({BaseRecipientObject::columnKey(it.key()), it.value()});
        }
        const auto isWritten = [&](int key) {
            return std::any_of(written.cbegin(), written.cend(),
                               [key](const auto& entry) { return entry.first == key; });
        };
        const auto isPart = [&](int key) { return normalise && (key == localKey || key == domainKey); };
        BaseRecipientObject::Packer packer;
        record.enumerateEntries([&](int key, const QVariant& value) {
            if (!isWritten(key) && !isPart(key))
                packer.add(key, value);
        });
        for (int i = 0; normalise && i < 2; ++i)
            if (!isWritten(partKeys.at(i)))
                packer.addUtf8(partKeys.at(i), normalised[i]);
        // A value written twice (a state beside other entries) counts once, the last.
        for (qsizetype i = 0; i < written.size(); ++i) {
            const int key = written.at(i).first;
            const bool later = std::any_of(written.cbegin() + i + 1, written.cend(),
                                           [key](const auto& entry) { return entry.first == key; });
            if (!later)
                packer.add(key, written.at(i).second);
        }
        return packer.take();
    }

private:
    const QList<std::shared_ptr<CampaignRecipientEntity>>& m_records;
    // The state written into each row; what else is written (rarely), by row.
    std::vector<qint8> m_states;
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
    m_rejectedAt.reserve(rows.size());
    for (const qsizetype row : std::as_const(rows)) {
        m_rejectedAt.insert(included.at(row).get(), m_rejected.size());
        m_rejected.append(included.at(row));
    }
    // The excluded copies, several at once: repacking a hundred thousand recipients is
    // most of the move.
    const qsizetype count = m_rejected.size();
    m_excludedEntries.resize(std::size_t(count));
    QList<std::shared_ptr<CampaignExcludeRecipientEntity>> copies(count);
    const int workers = int(std::clamp<qsizetype>(count / kRejectedPerWorker, 1, kMostWorkers));
    const qsizetype part = (count + workers - 1) / workers;
    std::shared_ptr<CampaignExcludeRecipientEntity>* copy = copies.data();
    std::vector<std::thread> threads;
    for (int w = 0; w < workers; ++w) {
        threads.emplace_back([this, &rows, copy, w, part, count] {
            for (qsizetype i = w * part; i < std::min(count, (w + 1) * part); ++i) {
                QByteArray& entries = m_excludedEntries[std::size_t(i)];
                entries = m_rows->excludedEntries(rows.at(i), *m_rejected.at(i));
                copy[i] = std::make_shared<CampaignExcludeRecipientEntity>(QVariantMap());
                copy[i]->setPacked(entries);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    m_moved = recipientsmoves::excludeRows(m_prepared, rows, std::move(copies));
}

qsizetype RecipientsAnalysisRun::moveRejected(recipientsmoves::Lists& lists) const
{
    return recipientsmoves::excludeRewritten(lists, m_rejected, [this](const BaseRecipientObject& record) {
        return m_excludedEntries[std::size_t(m_rejectedAt.value(&record))];
    });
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
    m_rejectedAt = {};
    m_excludedEntries = {};
    runInBackground([held = std::move(held)]() mutable { held.reset(); });
}
