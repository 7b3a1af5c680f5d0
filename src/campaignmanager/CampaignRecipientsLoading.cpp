// Background loading of a campaign's recipients and excluded recipients.
#include "CampaignManager.h"

#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRepository.h"
#include "core/Dispatch.h"
#include "core/FirstTouch.h"
#include "core/Log.h"

#include <QElapsedTimer>
#include <QSet>

#include <algorithm>
#include <thread>

namespace {

// Room for the count the metadata gives, so that a million rows are not copied as the
// list grows, its pages first written by several threads at once.
template <typename List> void readyRoom(List& list, qint64 count)
{
    if (!list.isEmpty() || count <= 0) {
        list.reserve(qsizetype(count));
        return;
    }
    // A fresh list's room starts where its data does.
    List fresh;
    fresh.reserve(qsizetype(count));
    firstTouchInParts(fresh.data(), std::size_t(fresh.capacity()) * sizeof(typename List::value_type));
    list = std::move(fresh);
}

QString identifierOf(const BaseRecipientObject& recipient)
{
    static const int key = BaseRecipientObject::columnKey(QStringLiteral("ID"));
    return recipient.objectForColumnKey(key).toString();
}

// The identifiers of the recipients the lists already hold. An import writes its rows
// and hands them to the lists before any load (a new campaign's paste or file): those
// rows are read already, and the lists' copy, changed since maybe, is the one kept.
template <typename... Lists> QSet<QString> heldIdentifiers(const Lists&... lists)
{
    QSet<QString> held;
    const auto add = [&](const auto& list) {
        for (const auto& recipient : list)
            held.insert(identifierOf(*recipient));
    };
    (add(lists), ...);
    held.remove(QString());
    return held;
}

} // namespace

void CampaignManager::loadRecipientsAsyncWithProgress(Progress progress, std::function<void()> complete)
{
    // The object lives until the load ends, whoever releases it meanwhile.
    std::shared_ptr<CampaignManager> self = shared_from_this();
    runInBackground([self, progress = std::move(progress), complete = std::move(complete)] {
        CampaignManager* campaign = self.get();
        const auto done = [&complete] {
            if (complete)
                complete();
        };
        if (campaign->m_isRecipientsLoaded)
            return done();
        const float total =
            campaign->m_metadata ? float(campaign->m_metadata->Count() + campaign->m_metadata->ExcludeCount()) : 0.0f;
        // One load at a time: the test of the flag and its setting are one step.
        bool expected = false;
        while (!campaign->m_isRecipientsLoading.compare_exchange_strong(expected, true)) {
            quint64 seen = campaign->m_progressCount;
            while (campaign->m_isRecipientsLoading) {
                std::this_thread::sleep_for(std::chrono::microseconds(500));
                const quint64 now = campaign->m_progressCount;
                if (progress && now != seen && total > 0) {
                    progress(float(now) / total);
                    seen = now;
                }
            }
            if (campaign->m_isRecipientsLoaded)
                return done();
            expected = false;
        }
        campaign->m_progressCount = 0;
        const QString id = campaign->indexKey();
        int lastPercent = 0;
        const auto step = [&] {
            const quint64 count = ++campaign->m_progressCount;
            if (total <= 0)
                return;
            const int percent = int(float(count) / total * 100.0f);
            if (percent != lastPercent) {
                lastPercent = percent;
                // From inside the database's queue: a progress that waited for the main
                // thread would stall any main-thread read of this campaign's database.
                if (progress)
                    progress(float(count) / total);
            }
        };
        if (campaign->m_repository) {
            QV_LOG_INFO("[cid:%1|CAMPAIGNMANAGER_RECIPIENTS] Recipient load started", id);
            QElapsedTimer clock;
            clock.start();
            // The counts the metadata gives; a count beyond any real campaign is not trusted.
            constexpr qint64 plausible = 50'000'000;
            const qint64 expected =
                campaign->m_metadata ? std::clamp<qint64>(campaign->m_metadata->Count(), 0, plausible) : 0;
            const qint64 expectedExcluded =
                campaign->m_metadata ? std::clamp<qint64>(campaign->m_metadata->ExcludeCount(), 0, plausible) : 0;
            const QSet<QString> held =
                heldIdentifiers(campaign->m_recipientObjects, campaign->m_recipientExcludeObjects,
                                campaign->m_recipientObjectsToRemove, campaign->m_recipientExcludeObjectsToRemove);
            const auto isHeld = [&held](const BaseRecipientObject& recipient) {
                return !held.isEmpty() && held.contains(identifierOf(recipient));
            };
            if (!held.isEmpty())
                QV_LOG_INFO("[cid:%1|CAMPAIGNMANAGER_RECIPIENTS] %2 recipient(s) held already are not read again", id,
                            held.size());
            readyRoom(campaign->m_recipientObjects, expected);
            readyRoom(campaign->m_recipientExcludeObjects, expectedExcluded);
            campaign->m_repository->enumerateRecipientsUsingBlock(
                [&](const auto& recipient) {
                    // The progress follows the rows read; a row told is in the lists.
                    if (isHeld(*recipient)) {
                        step();
                        return;
                    }
                    recipient->setIsNewRecipient(false);
                    recipient->setUpdate(false);
                    campaign->m_recipientObjects.append(recipient);
                    step();
                },
                expected);
            QV_LOG_INFO("[cid:%1|CAMPAIGNMANAGER_RECIPIENTS] %2 recipient(s) loaded in %3s", id,
                        campaign->m_recipientObjects.size(), double(clock.nsecsElapsed()) / 1e9);
            QV_LOG_INFO("[cid:%1|CAMPAIGNMANAGER_RECIPIENTS] Exclude recipient load started", id);
            clock.restart();
            campaign->m_repository->enumerateExcludeRecipientsUsingBlock(
                [&](const auto& recipient) {
                    if (isHeld(*recipient)) {
                        step();
                        return;
                    }
                    recipient->setIsNewExcludedRecipient(false);
                    recipient->setUpdate(false);
                    campaign->m_recipientExcludeObjects.append(recipient);
                    step();
                },
                expectedExcluded);
            QV_LOG_INFO("[cid:%1|CAMPAIGNMANAGER_RECIPIENTS] %2 exclude recipient(s) loaded in %3s", id,
                        campaign->m_recipientExcludeObjects.size(), double(clock.nsecsElapsed()) / 1e9);
        }
        // Logged before the caller is told: from then on the lists are the caller's.
        QV_LOG_INFO("[cid:%1|CAMPAIGNMANAGER_RECIPIENTS] Recipient load completed with %2 include(s) & %3 exclude(s)",
                    id, campaign->m_recipientObjects.size(), campaign->m_recipientExcludeObjects.size());
        campaign->m_isRecipientsLoaded = true;
        campaign->m_isRecipientsLoading = false;
        done();
    });
}
