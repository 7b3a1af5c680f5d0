#pragma once

#include "campaignmanager/CampaignManager.h"
#include "campaignmanager/CampaignSession.h"
#include "campaigns/BaseRecipientObject.h"
#include "core/FileSystem.h"
#include "core/SettingsManager.h"
#include "storage/CampaignIndex.h"
#include "storage/CampaignIndexer.h"

#include "TemporaryHome.h"

#include <gtest/gtest.h>

#include <memory>

// A temporary data root with an account's campaign index whose campaigns read the
// fixture's account answers, as the session layer makes it when it opens an account.
class CampaignSessionFixture : public ::testing::Test
{
protected:
    static inline const QString Account = QStringLiteral("acc-1");
    static inline const QString Screen = QStringLiteral("CampaignsViewController");

    void SetUp() override
    {
        ASSERT_TRUE(SettingsManager::paths().has_value());
        reopenIndex();
    }

    QString campaignsFolder() const { return FileSystem::pathForKind(DataKind::Campaigns, Account); }

    // A fresh index read from the folder, its campaigns reading `m_session`.
    void reopenIndex() { m_index = CampaignManager::makeIndex(campaignsFolder(), m_session); }

    // The answers the campaigns read, with this index.
    CampaignSession accountSession() const
    {
        CampaignSession session = m_session;
        session.campaignIndexer = [index = m_index]() -> std::shared_ptr<Indexer> { return index; };
        return session;
    }

    std::shared_ptr<CampaignManager> open(const std::shared_ptr<IndexObject>& entry, const QString& retainer = Screen)
    {
        return std::dynamic_pointer_cast<CampaignManager>(entry->loadBy(retainer));
    }

    // A new recipient user<i>@example.org, with an identifier of its own.
    static std::shared_ptr<CampaignRecipientEntity> newRecipient(int i)
    {
        auto recipient = std::make_shared<CampaignRecipientEntity>();
        recipient->setObject(QStringLiteral("user%1").arg(i), QStringLiteral("LocalPart"));
        recipient->setObject(QStringLiteral("example.org"), QStringLiteral("Domain"));
        return recipient;
    }

    std::shared_ptr<CampaignManager> createAndOpen()
    {
        const std::shared_ptr<IndexObject> entry = m_index->createItem();
        return entry ? open(entry) : nullptr;
    }

    TemporaryHome m_home;
    // Changed by a test before reopenIndex().
    CampaignSession m_session = [] {
        CampaignSession session;
        session.currentLoginID = [] { return QStringLiteral("login-7"); };
        return session;
    }();
    std::shared_ptr<CampaignIndexer> m_index;
};
