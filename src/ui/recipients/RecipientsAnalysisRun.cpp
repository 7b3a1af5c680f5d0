#include "RecipientsAnalysisRun.h"

#include "RecipientsAnalysis.h"
#include "campaignmanager/CampaignManager.h"
#include "campaigns/BaseRecipientObject.h"
#include "core/Dispatch.h"

#include <QHash>

#include <atomic>
#include <mutex>
#include <vector>

namespace {

const QString kState = QStringLiteral("State");
const QString kLocalPart = QStringLiteral("LocalPart");
const QString kDomain = QStringLiteral("Domain");

// A state not written.
constexpr qint8 kNoState = -1;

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

    // The parts are written into the rejected recipients only, as they move.
    void normalise(qsizetype) override { m_normalised.store(true, std::memory_order_relaxed); }

    // The packed entries of the excluded copy of a row: its own, with what the analysis
    // wrote in their place.
    QByteArray excludedEntries(qsizetype row, const BaseRecipientObject& record) const
    {
        static const int stateKey = BaseRecipientObject::columnKey(kState);
        static const int localKey = BaseRecipientObject::columnKey(kLocalPart);
        static const int domainKey = BaseRecipientObject::columnKey(kDomain);
        QList<std::pair<int, QVariant>> written;
        if (m_states[std::size_t(row)] != kNoState)
            written.append({stateKey, qint64(m_states[std::size_t(row)])});
        if (m_normalised.load(std::memory_order_relaxed)) {
            written.append({localKey, AddressAnalysis::normalisedPart(record.objectForColumnKey(localKey))});
            written.append({domainKey, AddressAnalysis::normalisedPart(record.objectForColumnKey(domainKey))});
        }
        {
            std::lock_guard lock(m_mutex);
            const QVariantMap others = m_written.value(row);
            for (auto it = others.cbegin(); it != others.cend(); ++it)
                written.append({BaseRecipientObject::columnKey(it.key()), it.value()});
        }
        const auto isWritten = [&](int key) {
            return std::any_of(written.cbegin(), written.cend(), [key](const auto& entry) { return entry.first == key; });
        };
        BaseRecipientObject::Packer packer;
        record.enumerateEntries([&](int key, const QVariant& value) {
            if (!isWritten(key))
                packer.add(key, value);
        });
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
    m_rejected.reserve(rejected.size());
    m_rejectedRows.reserve(rejected.size());
    for (const qsizetype row : rejected) {
        const auto& record = included.at(row);
        if (!record)
            continue;
        m_rejected.append(record);
        m_rejectedRows.insert(record.get(), row);
    }
    m_moved = moveRejected(m_prepared);
}

qsizetype RecipientsAnalysisRun::moveRejected(recipientsmoves::Lists& lists) const
{
    const RecipientRecordRows& written = *m_rows;
    return recipientsmoves::excludeRewritten(lists, m_rejected, [&](const BaseRecipientObject& record) {
        return written.excludedEntries(m_rejectedRows.value(&record), record);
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
    m_rejectedRows = {};
    runInBackground([held = std::move(held)]() mutable { held.reset(); });
}
