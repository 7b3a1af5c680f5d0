/*
 * Builds the state the recipients tests start from: a temporary home, a campaign written there
 * through the repository, and the view that shows it. setUp comes first, then openCampaign, then
 * resultView, which loads the recipients itself before it creates the view. openCampaign stores
 * fields, recipients and counts, then opens the campaign again through an index, so a test works
 * on what was read back and not on the objects it filled in. Failures are reported as false or
 * null, which the caller has to check. tearDown ends each round, and the same Fixture can then be
 * set up again.
 */
#pragma once

// A campaign on a real campaign database, opened as the campaign screen opens it, with
// stored recipients (some bound to a send, some with a city field), and the recipients
// result view over it.
#include "CampaignFixture.h"
#include "FakeNavigator.h"
#include "TemporaryHome.h"
#include "campaignmanager/CampaignManager.h"
#include "campaigns/BaseRecipientObject.h"
#include "campaigns/CampaignRecipientFieldEntity.h"
#include "campaigns/CampaignSendEntities.h"
#include "core/FileSystem.h"
#include "core/SettingsManager.h"
#include "session/StoreManager.h"
#include "storage/CampaignIndex.h"
#include "storage/CampaignIndexer.h"
#include "ui/recipients/RecipientsResultView.h"
#include "ui/screen/Screen.h"

#include <QTest>

namespace recipientsfixture {

// The campaign's files, its repository and the index path all use this one account; with differing
// accounts the lookup at the end of openCampaign would search another folder.
inline const QString kAccount = QStringLiteral("acc-1");
// An upper bound only: the wait ends as soon as the load reports that it is done.
constexpr int kWaitMs = 60'000;

inline QString idOf(const BaseRecipientObject& recipient)
{
    return recipient.objectForKeyedSubscript(QStringLiteral("ID")).toString();
}

// For example {.included = 3, .bound = 1, .excluded = 2, .withCity = true} stores r0, r1 and r2,
// of which r0 carries a send ID, and x0 and x1. Numbering starts at 0 in both lists, so r0 and x0
// both have the city "city0".
struct Stored
{
    int included = 0;
    // The first `bound` included recipients belong to a send.
    int bound = 0;
    int excluded = 0;
    // A "city" field, each recipient's value "city<i>".
    bool withCity = false;
    // Fields after it, of these captions, each recipient's value "<caption><i>".
    QStringList moreFields = {};
};

class Fixture
{
public:
    std::unique_ptr<TemporaryHome> home;
    // Null until openCampaign has stored everything and creates it.
    std::shared_ptr<CampaignIndexer> index;
    std::shared_ptr<StoreManager> store;
    FakeNavigator navigator;
    // Built on a reference to navigator, so navigator is declared before it and outlives it.
    std::unique_ptr<Screen> container;
    // The key under which a recipient's city is read and written. Only openCampaign with withCity
    // sets it, and tearDown leaves the last value in place.
    QString cityFieldID;

    bool setUp()
    {
        home = std::make_unique<TemporaryHome>();
        // Asked for only once the temporary home exists. Without paths the set-up stops here,
        // before a store or a container is made.
        if (!SettingsManager::paths().has_value())
            return false;
        Store account;
        store = std::make_shared<StoreManager>(account);
        container = std::make_unique<Screen>(navigator);
        return true;
    }
    void tearDown()
    {
        // Taken down in reverse: what was opened over the home goes first and the home itself
        // last. Resetting an index that was never created does nothing.
        container.reset();
        index.reset();
        store.reset();
        home.reset();
    }

    // Recipients "r<i>@example.com" (included) and "x<i>@example.com" (excluded).
    std::shared_ptr<CampaignManager> openCampaign(const Stored& stored = {}, qint64 state = -1)
    {
        auto metadata = campaignfixture::writeCampaign(kAccount, QStringLiteral("Spring"), {{}});
        if (!metadata)
            return nullptr;
        // Recipients and fields are written straight through a repository on the new campaign's
        // ID, before any CampaignManager is opened on it.
        CampaignRepository repository(metadata->getID(), kAccount);
        if (stored.withCity) {
            CampaignRecipientFieldEntity city;
            city.setCaption(QStringLiteral("city"));
            city.setIndex(2);
            city.setType(0);
            city.setKind(0);
            if (!repository.insertRecipientField(city))
                return nullptr;
            cityFieldID = city.ID().toString();
        }
        // Kept in the order of stored.moreFields, because fill pairs caption and ID by position.
        QStringList moreFieldIDs;
        for (qsizetype i = 0; i < stored.moreFields.size(); ++i) {
            CampaignRecipientFieldEntity field;
            field.setCaption(stored.moreFields.at(i));
            // Index 2 belongs to the city field, so these start at 3 even when there is no city.
            field.setIndex(3 + int(i));
            field.setType(0);
            field.setKind(0);
            if (!repository.insertRecipientField(field))
                return nullptr;
            moreFieldIDs << field.ID().toString();
        }
        // setObject takes the value first and the key second. Extra fields are keyed by their ID
        // and not by their caption, which is why all fields are inserted before any recipient is
        // filled.
        const auto fill = [&](BaseRecipientObject& recipient, const QString& local, int i) {
            recipient.setObject(local, QStringLiteral("LocalPart"));
            recipient.setObject(QStringLiteral("example.com"), QStringLiteral("Domain"));
            if (stored.withCity)
                recipient.setObject(QStringLiteral("city%1").arg(i), cityFieldID);
            for (qsizetype field = 0; field < moreFieldIDs.size(); ++field)
                recipient.setObject(stored.moreFields.at(field) + QString::number(i), moreFieldIDs.at(field));
        };
        QList<std::shared_ptr<CampaignRecipientEntity>> included;
        for (int i = 0; i < stored.included; ++i) {
            auto recipient = std::make_shared<CampaignRecipientEntity>();
            fill(*recipient, QStringLiteral("r%1").arg(i), i);
            if (i < stored.bound)
                recipient->setObject(QStringLiteral("send-1"), QStringLiteral("Send_ID"));
            included.append(recipient);
        }
        if (!included.isEmpty() &&
            !repository.insertOrReplaceRecipients(included, [](BaseRecipientObject&) { return true; }))
            return nullptr;
        QList<std::shared_ptr<CampaignExcludeRecipientEntity>> excluded;
        for (int i = 0; i < stored.excluded; ++i) {
            auto recipient = std::make_shared<CampaignExcludeRecipientEntity>();
            fill(*recipient, QStringLiteral("x%1").arg(i), i);
            // State 6 is the incorrect syntax cause in the button cells' test, so a test that
            // wants other causes sets them after loading.
            recipient->setObject(qint64(6), QStringLiteral("State"));
            excluded.append(recipient);
        }
        if (!excluded.isEmpty() &&
            !repository.insertOrReplaceExcludeRecipients(excluded, [](BaseRecipientObject&) { return true; }))
            return nullptr;
        // The two counts are kept apart: setCount takes the included recipients alone, without the
        // excluded ones.
        metadata->setCount(stored.included);
        metadata->setExcludeCount(stored.excluded);
        // The default of -1 leaves the state that writeCampaign gave.
        if (state >= 0)
            metadata->setState(state);
        if (!metadata->saveToMetadata())
            return nullptr;
        // Created after the metadata is saved, so that the saved counts and state are there to be
        // read.
        index = std::make_shared<CampaignIndexer>(FileSystem::pathForKind(DataKind::Campaigns, kAccount),
                                                  CampaignManager::itemClass());
        const auto entry = index->objectForKey(metadata->getID());
        // Null when the index has no entry for the ID, or when the loaded object is not a
        // CampaignManager.
        return entry ? std::dynamic_pointer_cast<CampaignManager>(entry->loadBy(QStringLiteral("test"))) : nullptr;
    }

    // The campaign's stored recipients loaded, as the recipients page loads them.
    static bool load(const std::shared_ptr<CampaignManager>& campaign)
    {
        bool done = false;
        campaign->loadRecipientsAsyncWithProgress({}, [&done] { done = true; });
        // qWaitFor runs the event loop while it waits, so a completion delivered through that loop
        // can arrive.
        if (!QTest::qWaitFor([&] { return done; }, kWaitMs))
            return false;
        campaign->recipientFields() = campaign->repository()->recipientFields();
        return true;
    }

    // A send A whose subject is `subject`, as the campaign screen would hold it.
    static bool giveSendA(CampaignManager& campaign, const QString& subject)
    {
        auto send = std::make_shared<CampaignSendEntity>();
        send->setKind(0);
        send->setState(-101); // a draft, never routed
        send->setCampaignID(campaign.metadata()->getID());
        // The send is stored before the campaign receives it; if the insert fails, the campaign is
        // left as it was. The setting is handed to the campaign without an insert here.
        if (!campaign.repository()->insertSend(*send))
            return false;
        auto setting = std::make_shared<CampaignSendSettingEntity>();
        setting->setSubject(subject);
        campaign.setSendA(send);
        campaign.setSendConfigurationA(setting);
        return true;
    }

    // The result view over the loaded campaign, shown.
    std::unique_ptr<RecipientsResultView> resultView(const std::shared_ptr<CampaignManager>& campaign)
    {
        // The recipients and their fields must be in the campaign before the view is built on it.
        if (!load(campaign))
            return nullptr;
        auto view = std::make_unique<RecipientsResultView>(campaign);
        view->resize(1100, 700);
        view->show();
        view->reload();
        return view;
    }
};

} // namespace recipientsfixture
