/*
 * Sets up one account in the fixture's constructor and lets a test fill it afterwards. Campaigns
 * go into the context's index, with a real database behind them when recipients are asked for,
 * while sends go to the routing progress manager. That manager is also handed to the context's
 * store manager, so code that works from the context meets the sends a test adds.
 */
#pragma once

// An open account for the campaigns screen's tests: its campaign index, main metadata,
// user clock and a routing progress history, all in a temporary home.
#include "TemporaryHome.h"

#include "account/Store.h"
#include "campaignmanager/CampaignManager.h"
#include "campaigns/BaseRecipientObject.h"
#include "campaigns/CampaignRepository.h"
#include "core/DateManager.h"
#include "core/FileSystem.h"
#include "core/SettingsManager.h"
#include "sending/RoutingProgressManager.h"
#include "session/AccountContext.h"
#include "session/StoreManager.h"
#include "storage/CampaignIndex.h"
#include "storage/CampaignIndexer.h"
#include "storage/MainMetadata.h"

#include <QFileInfo>

#include <memory>

namespace campaignstest {

inline const QString AccountID = QStringLiteral("acc-campaigns");

// Noon by default: utc(2026, 3, 5) is 12:00 UTC, which stays on 5 March in a zone less than twelve
// hours from UTC.
inline QDateTime utc(int y, int mo, int d, int h = 12, int mi = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::UTC);
}

// The account's objects; the home lives as long as the fixture.
struct CampaignsAccount
{
    // Declared first, so it exists before the constructor body asks for the account's paths, and
    // it is destroyed after the other members.
    std::unique_ptr<TemporaryHome> home = std::make_unique<TemporaryHome>();
    std::shared_ptr<AccountContext> context;
    std::shared_ptr<RoutingProgressManager> progress;

    CampaignsAccount()
    {
        auto made = std::make_shared<AccountContext>();
        made->accountID = AccountID;
        made->clock = std::make_shared<DateManager>(QStringLiteral("UTC"));
        made->campaignIndexer = std::make_shared<CampaignIndexer>(
            FileSystem::pathForKind(DataKind::Campaigns, AccountID), CampaignManager::itemClass());
        made->mainMetadata = MainMetadata::initCurrentMainWithAccountID(AccountID);
        made->storeManager = std::make_shared<StoreManager>(Store());
        RoutingProgressManager::Account routing;
        routing.accountID = AccountID;
        // path() drops the last component, leaving the folder that holds the main metadata.
        routing.folder = QFileInfo(FileSystem::pathForKind(DataKind::Main, AccountID)).path();
        progress = std::make_shared<RoutingProgressManager>(routing);
        made->storeManager->setSessionObject(&StoreManager::SessionObjects::routingProgressManager, progress);
        context = made;
    }
    // Gives up the fixture's shares while the home still stands. A test that keeps its own copy of
    // the context makes those objects outlive the folder.
    ~CampaignsAccount()
    {
        progress.reset();
        context.reset();
    }

    const std::shared_ptr<CampaignIndexer>& index() const { return context->campaignIndexer; }

    // A campaign in the index with the properties the tables show; `recipients` real
    // recipients are written in its database.
    std::shared_ptr<CampaignIndexObject> addCampaign(const QString& name, const QDateTime& created, qint64 state = 0,
                                                     const QString& subject = QString(), int recipients = 0,
                                                     bool sent = false)
    {
        const auto entry = index()->createItem();
        // Written before the index fields below, so the values given by the caller are set last.
        // The key passed to loadBy is the one given back on release.
        if (recipients > 0) {
            auto campaign = std::dynamic_pointer_cast<CampaignManager>(entry->loadBy(QStringLiteral("test")));
            for (int i = 0; i < recipients; ++i)
                campaign->recipientObjects().append(std::make_shared<CampaignRecipientEntity>());
            index()->saveAndReleaseItem(campaign, QStringLiteral("test"), {}, nullptr);
        }
        auto campaign = std::dynamic_pointer_cast<CampaignIndexObject>(entry);
        campaign->setDisplayName(name);
        campaign->setCreationDate(created);
        campaign->setModificationDate(created.addDays(1));
        campaign->setState(state);
        campaign->setCount(recipients);
        // A null subject leaves the entry's own untouched; an empty but non-null one is set.
        if (!subject.isNull())
            campaign->setSubject(subject);
        // The dates step by a day: created on 5 March, changed on the 6th, sent on the 7th. The
        // send and the campaign carry the same sent date.
        if (sent) {
            SendIndexObject finished;
            finished.uid = QStringLiteral("row-") + name;
            finished.state = -106;
            finished.sentDate = created.addDays(2);
            campaign->setSends(QList<SendIndexObject>{finished});
            campaign->setSentDate(finished.sentDate);
        }
        return campaign;
    }

    // A send of the history, stored and told to the observers.
    RoutingProgressSend addSend(const QString& uid, const QString& campaignID, const QString& name,
                                const QString& state, qint64 kind, const QDateTime& created,
                                std::optional<double> cost = std::nullopt)
    {
        RoutingProgressSend send;
        send.uid = uid;
        send.campaignId = campaignID;
        send.displayName = name;
        send.sendState = state;
        send.kind = kind;
        send.creationDate = created;
        send.originalRecipientsCount = 250;
        // Tests presence, not value, so a cost of 0 is stored while no cost leaves the send's
        // field as it was.
        if (cost) {
            RoutingProgressSendCost amount;
            amount.cost = cost;
            send.cost = amount;
        }
        progress->setObject(send, uid);
        return send;
    }

    // Counts in the campaign's database, not from the index's own count. Returns -1 when the entry
    // is unknown or does not load as a campaign, so 0 means a campaign without recipients.
    qint64 recipientsOf(const QString& uid) const
    {
        const auto entry = index()->objectForKey(uid);
        auto campaign =
            entry ? std::dynamic_pointer_cast<CampaignManager>(entry->loadBy(QStringLiteral("check"))) : nullptr;
        const qint64 count = campaign ? campaign->repository()->countRecipient(QString()) : -1;
        // Released after the count, under the key it was loaded by, even when the cast gave
        // nothing.
        if (entry)
            entry->releasedBy(QStringLiteral("check"));
        return count;
    }
};

} // namespace campaignstest
