#pragma once

// An open account for the blacklist screens' tests: a fresh data root, the account's
// context and blacklists seeded through the lists' own repositories.
#include "TemporaryHome.h"

#include "core/DateManager.h"
#include "lists/BlacklistEntries.h"
#include "lists/BlacklistManager.h"
#include "lists/BlacklistMetadata.h"
#include "lists/BlacklistRepository.h"
#include "session/AccountContext.h"
#include "ui/blacklists/BlacklistsTableModel.h"

#include <QDateTime>
#include <QTest>
#include <QTimeZone>

#include <memory>

namespace blacklisttest {

inline const QString AccountID = QStringLiteral("acc-blacklists");

inline std::shared_ptr<AccountContext> context()
{
    auto made = std::make_shared<AccountContext>();
    made->accountID = AccountID;
    made->accountDisplayName = QStringLiteral("Atelier Lumière");
    made->clock = std::make_shared<DateManager>(QStringLiteral("Europe/Paris"));
    return made;
}

// An entry of an address, inserted on a given day, last touched by a campaign.
template <typename Entity>
std::shared_ptr<Entity> entry(const QString& address, const QDateTime& created, const QString& campaign = {})
{
    auto made = std::make_shared<Entity>();
    const qsizetype at = address.indexOf(u'@');
    made->setObject(at < 0 ? address : address.left(at), QStringLiteral("LocalPart"));
    made->setObject(at < 0 ? QString() : address.mid(at + 1), QStringLiteral("Domain"));
    made->setObject(created, QStringLiteral("CreationDate"));
    if (!campaign.isEmpty())
        made->setObject(campaign, QStringLiteral("LastCampaignName"));
    return made;
}

inline QDateTime day(int d, int hour = 9)
{
    return QDateTime(QDate(2026, 3, d), QTime(hour, 30), QTimeZone::utc());
}

// Writes the entries into the blacklist's database.
inline bool seed(const QString& blacklistID, const QStringList& unsubscribers, const QStringList& complaints,
                 const QStringList& deletedUnsubscribers = {})
{
    BlacklistRepository store(blacklistID, AccountID);
    BlacklistRepository::Unsubscribers live;
    for (int i = 0; i < unsubscribers.size(); ++i)
        live.append(entry<BlacklistUnsubscriberEntity>(unsubscribers[i], day(1 + i % 28),
                                                       i % 2 ? QStringLiteral("Spring sale") : QString()));
    for (const QString& address : deletedUnsubscribers) {
        auto removed = entry<BlacklistUnsubscriberEntity>(address, day(2));
        removed->setObject(true, QStringLiteral("Deleted"));
        live.append(removed);
    }
    BlacklistRepository::Complaints abuse;
    for (int i = 0; i < complaints.size(); ++i)
        abuse.append(entry<BlacklistComplaintEntity>(complaints[i], day(3 + i % 20), QStringLiteral("Autumn news")));
    return store.insertOrReplaceUnsubscribers(live) && store.insertOrReplaceComplaints(abuse);
}

inline std::shared_ptr<BlacklistMetadata> defaultBlacklist()
{
    const auto all = BlacklistManager::getAllBlacklistMetadataForAccountID(AccountID);
    for (const auto& blacklist : all) {
        if (blacklist->getID() == QStringLiteral("0000000000000000000000"))
            return blacklist;
    }
    return nullptr;
}

// The table's rows are read off the GUI thread: true once the last load asked for has come.
inline bool loaded(const BlacklistsTableModel& model)
{
    return QTest::qWaitFor([&model] { return !model.isLoading(); }, 20000);
}

} // namespace blacklisttest
