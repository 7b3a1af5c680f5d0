/*
 * Opens one new campaign for an account in a temporary home, then lets a test write link rows and
 * read them back. The constructor does the whole setup; valid() tells whether the campaign opened
 * and is to be asked before the other methods. Rows go straight to the campaign's repository,
 * under the content of one send and one format. Reads first wait for the queued message writes, so
 * that they see what was saved just before.
 */
#pragma once

// A draft campaign of a temporary account with Link rows in the HTML and text contents
// of its sends, and a store with the account's settings, for the links page and its
// popins.
#include "TemporaryHome.h"

#include "campaignmanager/CampaignManager.h"
#include "campaignmanager/CampaignSession.h"
#include "campaigns/CampaignContentEntities.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRepository.h"
#include "campaigns/CampaignSendEntities.h"
#include "core/FileSystem.h"
#include "core/SettingsManager.h"
#include "core/Strings.h"
#include "session/StoreManager.h"
#include "storage/CampaignIndexer.h"
#include "storage/IndexObject.h"
#include "storage/MainEntities.h"
#include "storage/MainMetadata.h"
#include "storage/MainRepository.h"

#include <QTest>

namespace linksfixture {

inline const QString AccountID = QStringLiteral("acc-1");
inline const QString UserName = QStringLiteral("owner@shop.example");

// A Link row: tracked (TrackingID '') unless told, without a display name unless given.
struct LinkRow
{
    // The defaults differ in type: tracking is a QVariant holding a QString, name an invalid
    // QVariant. addLinks hands both on as they are.
    LinkRow(QString id, QVariant kind, QString url, QVariant tracking = QString(), QVariant name = QVariant())
        : id(std::move(id))
        , kind(std::move(kind))
        , url(std::move(url))
        , tracking(std::move(tracking))
        , name(std::move(name))
    {
    }
    QString id;
    QVariant kind;
    QString url;
    QVariant tracking;
    QVariant name;
};

class LinksCampaign
{
public:
    LinksCampaign()
        : m_home(std::make_unique<TemporaryHome>())
    {
        Strings::setLanguage(QStringLiteral("en"));
        m_index = CampaignManager::makeIndex(FileSystem::pathForKind(DataKind::Campaigns, AccountID), {});
        m_entry = m_index->createItem();
        // No item, a failed load or an object of another type all end as a null campaign. The
        // store is still filled below, so the failure shows in valid().
        campaign =
            m_entry ? std::dynamic_pointer_cast<CampaignManager>(m_entry->loadBy(QStringLiteral("test"))) : nullptr;
        if (campaign)
            campaign->metadata()->setState(0);

        Store record;
        record.username = UserName;
        License license;
        license.defaultTrackingDomain = QStringLiteral("track.shop.example");
        license.defaultTestTrackingDomain = QStringLiteral("test.track.example");
        license.formsRealUnsubscribePreviewURL =
            QStringLiteral("forms/unsub?theme=[$local$themeId]&amp;admin=[$local$adminEmail]&amp;to=[email]");
        license.formsShowUnsubscribePreviewURL =
            QStringLiteral("forms/confirm?theme=[$local$themeId]&amp;admin=[$local$adminEmail][$local$language]");
        // The record takes its copy of the license here; a field set on `license` further down
        // would not reach the store.
        record.license = license;
        store = std::make_shared<StoreManager>(record);
        main = std::make_shared<MainMetadata>(AccountID);
        user = std::make_shared<MainUserSettingEntity>(AccountID);
        repository = std::make_shared<MainRepository>(AccountID);
        // The row is written from the object the session then holds, so database and session start
        // out equal.
        repository->insertUserSetting(*user);
        store->setSessionObject(&StoreManager::SessionObjects::mainMetadata, main);
        store->setSessionObject(&StoreManager::SessionObjects::mainUserSettingEntity, user);
        store->setSessionObject(&StoreManager::SessionObjects::mainRepository, repository);
    }

    bool valid() const { return campaign && campaign->sendAhtmlContent() && campaign->sendAtextContent(); }

    // The content must exist for the send and format asked for, since its ID is read directly;
    // valid() answers for those of send A.
    QString contentID(bool html, bool sendA = true) const
    {
        const auto& content = html ? (sendA ? campaign->sendAhtmlContent() : campaign->sendBhtmlContent())
                                   : (sendA ? campaign->sendAtextContent() : campaign->sendBtextContent());
        return content->ID().toString();
    }

    // Files the rows under one content: addLinks(false, rows, false) gives each the ID of send B's
    // text content. The call does not pass through the message queue, so its result is known on
    // return.
    bool addLinks(bool html, const QList<LinkRow>& rows, bool sendA = true)
    {
        QList<QVariantMap> maps;
        for (const LinkRow& row : rows) {
            maps.append({{QStringLiteral("ID"), row.id},
                         {QStringLiteral("DisplayName"), row.name},
                         {QStringLiteral("TrackingID"), row.tracking},
                         {QStringLiteral("Kind"), row.kind},
                         {QStringLiteral("URL"), row.url},
                         {QStringLiteral("GoogleAnalyticsContent"), QVariant()},
                         {QStringLiteral("XPath"), QVariant()},
                         {QStringLiteral("Content_ID"), contentID(html, sendA)}});
        }
        return campaign->repository()->insertOrReplaceLinks(maps);
    }

    // Whether the writes of both sends' messages asked for so far (on the campaign's row
    // queue) have ended, waiting for them at most `timeoutMs`.
    bool writesSettled(int timeoutMs = 30000) const
    {
        // Writes are looked up by the send's ID, so a pending write counts whichever link it
        // touches. A missing send is passed over.
        const auto pending = [this] {
            for (const auto& send : {campaign->sendA(), campaign->sendB()}) {
                if (send && campaign->messageWrites().isPending(send->ID().toString()))
                    return true;
            }
            return false;
        };
        // qWaitFor runs the event loop between checks, so work that ends through events on this
        // thread can complete. It gives false when the time runs out.
        return QTest::qWaitFor([&] { return !pending(); }, timeoutMs);
    }

    // The stored row of a link, by its identifier, once the writes asked for have ended.
    QVariantMap row(const QString& id) const
    {
        writesSettled();
        // Searched in the order HTML A, HTML B, text A, text B; the first match wins, and an
        // unknown identifier gives an empty map.
        for (const bool html : {true, false}) {
            for (const bool sendA : {true, false}) {
                for (const QVariantMap& stored : campaign->repository()->linksWhereContentID(contentID(html, sendA))) {
                    if (stored.value(QStringLiteral("ID")).toString() == id)
                        return stored;
                }
            }
        }
        return {};
    }

    // Every stored row of the campaign, in a stable order, to tell whether anything moved,
    // once the writes asked for have ended.
    QList<QVariantMap> allRows() const
    {
        writesSettled();
        QList<QVariantMap> rows;
        for (const bool html : {true, false}) {
            for (const bool sendA : {true, false})
                rows += campaign->repository()->linksWhereContentID(contentID(html, sendA));
        }
        // Identifiers compare as text, so "link-10" comes before "link-2"; what counts is that two
        // calls give the same order.
        std::sort(rows.begin(), rows.end(), [](const QVariantMap& a, const QVariantMap& b) {
            return a.value(QStringLiteral("ID")).toString() < b.value(QStringLiteral("ID")).toString();
        });
        return rows;
    }

    // The hosted unsubscribe page with a valid administrator and a look.
    void useHostedUnsubscribe(qint64 kind = 1)
    {
        campaign->metadata()->setUnsubscriptionKind(kind);
        campaign->metadata()->setUnsubscriptionEmailAdmin(QStringLiteral("admin@shop.example"));
        campaign->metadata()->setUnsubscriptionTemplate(30);
    }

    // Declared first, so destroyed last: the repositories, campaign and index below are released
    // while the temporary home still exists.
    std::unique_ptr<TemporaryHome> m_home;
    std::shared_ptr<CampaignIndexer> m_index;
    std::shared_ptr<IndexObject> m_entry;
    std::shared_ptr<CampaignManager> campaign;
    std::shared_ptr<StoreManager> store;
    std::shared_ptr<MainMetadata> main;
    std::shared_ptr<MainUserSettingEntity> user;
    std::shared_ptr<MainRepository> repository;
};

} // namespace linksfixture
