/*
 * Turns a plain record of values into the objects a home screen works with: storeManager() spreads
 * the record over a license and its account, and context() joins the result to a clock and a
 * campaign index. Campaigns for the index and campaigns for the statistics are added separately,
 * and neither function fills the other's place. Nothing here creates a TemporaryHome, though
 * settings are written and account paths asked for, so a test needs one standing first.
 */
#pragma once

// An open account for the home screen's tests: its record (credits, their end, the
// subscription kind, bought domains), its campaign index and, on demand, campaigns in
// its statistics stores.
#include "FakeNavigator.h"
#include "TemporaryHome.h"

#include "account/Account.h"
#include "account/License.h"
#include "account/Store.h"
#include "campaignmanager/CampaignManager.h"
#include "core/DateManager.h"
#include "core/FileSystem.h"
#include "core/SettingsManager.h"
#include "core/UserDefaults.h"
#include "domains/Domain.h"
#include "session/AccountContext.h"
#include "session/StoreManager.h"
#include "statistics/ActivityCampaignRepository.h"
#include "statistics/ActivityGlobalRepository.h"
#include "storage/CampaignIndex.h"
#include "storage/CampaignIndexer.h"
#include "ui/home/NewsFeed.h"

#include <QJsonObject>

#include <memory>

namespace hometest {

inline const QString AccountID = QStringLiteral("acc-home");

// Midnight by default, which a zone behind UTC shows as the day before.
inline QDateTime utc(int y, int mo, int d, int h = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, 0), Qt::UTC);
}

// Defaults for a whole account, so a test changes just the fields it is about. storeManager() does
// not read timeZone: it has to be passed to context() as well.
struct AccountRecord
{
    qint64 credits = 12345;
    // 12:00 UTC is 14:00 in Paris at that date, so the day is the same in both.
    QDateTime creditsEnd = utc(2027, 6, 30, 12);
    qint64 subscriptionKind = 0;
    bool isAdmin = true;
    QString timeZone = QStringLiteral("Europe/Paris");
};

// A sending domain as the account record lists it.
inline std::shared_ptr<Domain> domain(const QString& name, const QDateTime& expiration, bool purchased,
                                      int validity = Domain::Valid)
{
    QJsonObject object{
        {QStringLiteral("Id"), name}, {QStringLiteral("Validity"), validity}, {QStringLiteral("Purchased"), purchased}};
    // An invalid date leaves the key out instead of writing an empty text. A valid one such as
    // utc(2026, 5, 1) is written as 2026-05-01T00:00:00Z.
    if (expiration.isValid())
        object.insert(QStringLiteral("Expiration"), expiration.toString(Qt::ISODate));
    return Domain::fromJsonObject(object);
}

// Credits and the admin right sit on the license, their end and the subscription kind on the
// account it points to. The license is filled before it is assigned to the store, because later
// changes to the local object would not reach it.
inline std::shared_ptr<StoreManager> storeManager(const AccountRecord& record)
{
    auto account = std::make_shared<Account>();
    account->uid = AccountID;
    account->displayName = QStringLiteral("Atelier Lumière");
    account->creditsExpirationDate = record.creditsEnd;
    account->creditsSubscriptionKind = record.subscriptionKind;
    License license;
    license.uid = QStringLiteral("lic-home");
    license.credits = record.credits;
    license.isAdmin = record.isAdmin;
    license.account = account;
    Store store;
    store.license = license;
    return std::make_shared<StoreManager>(store);
}

// The manager comes from the caller, who can keep it and go on working with it while the screen
// uses the context.
inline std::shared_ptr<AccountContext> context(const std::shared_ptr<StoreManager>& manager,
                                               const QString& timeZone = QStringLiteral("Europe/Paris"))
{
    // No blog on the network: the news come from a port where nothing listens.
    UserDefaults::setValue(QString::fromLatin1(NewsFeed::FeedURLKey), QStringLiteral("http://127.0.0.1:1/feed"));
    auto made = std::make_shared<AccountContext>();
    made->accountID = AccountID;
    made->accountDisplayName = QStringLiteral("Atelier Lumière");
    made->storeManager = manager;
    made->clock = std::make_shared<DateManager>(timeZone);
    made->campaignIndexer = std::make_shared<CampaignIndexer>(FileSystem::pathForKind(DataKind::Campaigns, AccountID),
                                                              CampaignManager::itemClass());
    return made;
}

// A campaign in the index, its name and last change given.
inline void addCampaign(const std::shared_ptr<CampaignIndexer>& index, const QString& name, const QDateTime& modified)
{
    // Sets index properties only: the campaign is not loaded and gets no recipients.
    const auto entry = index->createItem();
    auto campaign = std::dynamic_pointer_cast<CampaignIndexObject>(entry);
    campaign->setDisplayName(name);
    campaign->setModificationDate(modified);
}

// `count` campaigns in the statistics from campaign `first` on, campaign i sent on day i
// of March 2026 with activity over its first twelve hours; the last one is the newest.
inline bool addCampaignsWithStatistics(int count, int first = 1)
{
    ActivityGlobalRepository global(AccountID);
    QList<QVariantMap> ids;
    QList<QVariantMap> totals;
    // The number doubles as the day of March, so it must stay between 1 and 31: first = 30 with
    // count = 2 uses the 30th and 31st.
    for (int i = first; i < first + count; ++i) {
        const QString campaignID = QStringLiteral("cmp%1-aaaaaaaaaaaaaaaaaa").arg(i);
        ids.append({{"ShortCampaignID", i},
                    {"CampaignID", campaignID},
                    {"DisplayName", QStringLiteral("Campaign %1").arg(i)}});
        // Figures grow with the number: campaign 4 has 40 opens, 12 clicks and 4 % 3 = 1
        // unsubscription.
        totals.append({{"ShortCampaignID", i},
                       {"RecipientCount", 100},
                       {"SentDate", utc(2026, 3, i, 8)},
                       {"OpenCount", 10 * i},
                       {"OpenDistinctCount", 10 * i},
                       {"ClickCount", 3 * i},
                       {"ClickDistinctCount", 3 * i},
                       {"BounceCount", 1},
                       {"UnsubscribeCount", i % 3},
                       {"AbuseCount", 0},
                       {"Test", 0}});
        ActivityCampaignRepository activity(campaignID, AccountID);
        QList<QVariantMap> hours;
        for (int hour = 0; hour < 12; ++hour) {
            // Hours run from 8:00 to 19:00 UTC, so a campaign's activity stays within its own day.
            const QDateTime at = utc(2026, 3, i, 8 + hour);
            // Opens fall hour by hour: campaign 2 goes from 24 down to 2. Clicks use integer
            // division and ignore the number: 6, 5, 5, 4 and so on to 0. These rows are not a
            // breakdown of the totals: campaign 1 has 78 opens here and 10 there.
            hours.append({{"Year", at.date().year()},
                          {"Month", at.date().month()},
                          {"Day", at.date().day()},
                          {"Hour", at.time().hour()},
                          {"OpenCount", (12 - hour) * i},
                          {"OpenDistinctCount", 0},
                          {"ClickCount", (12 - hour) / 2},
                          {"ClickDistinctCount", 0},
                          {"AbuseCount", 0},
                          {"AbuseDistinctCount", 0},
                          {"UnsubscribeCount", hour == 3 ? 1 : 0},
                          {"UnsubscribeDistinctCount", 0},
                          {"BounceCount", hour == 0 ? 2 : 0},
                          {"Test", 0}});
        }
        // Leaves before the global tables are written; hours already stored for earlier campaigns
        // stay.
        if (!activity.insertOrReplaceTimeframesBulk(hours))
            return false;
    }
    // Totals are written only once the IDs went in. The caller has to check the result.
    return global.insertCampaignIDsBulk(ids) && global.insertOrReplaceStatCampaignsTotalBulk(totals);
}

// A navigator whose sections are those given.
class SectionsNavigator : public FakeNavigator
{
public:
    QList<int> sections;
    bool hasSection(int section) const override { return sections.contains(section); }
    bool openSection(int section) override
    {
        // Noted before the answer, so a test also sees a request for a section that is not there.
        sectionsOpened.append(section);
        return sections.contains(section);
    }
};

} // namespace hometest
