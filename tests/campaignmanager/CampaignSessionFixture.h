#pragma once

#include "campaignmanager/CampaignManager.h"
#include "campaignmanager/CampaignSession.h"
#include "core/FileSystem.h"
#include "core/SettingsManager.h"
#include "storage/CampaignIndex.h"
#include "storage/CampaignIndexer.h"

#include "TemporaryHome.h"

#include <gtest/gtest.h>

#include <memory>

// A temporary data root with an account's campaign index registered as the session's,
// as the session layer does when it opens an account.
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
    void TearDown() override { CampaignSession::registerSession({}); }

    QString campaignsFolder() const { return FileSystem::pathForKind(DataKind::Campaigns, Account); }

    // A fresh index read from the folder, registered as the session's.
    void reopenIndex()
    {
        m_index = std::make_shared<CampaignIndexer>(campaignsFolder(), CampaignManager::itemClass());
        CampaignSession session;
        session.campaignIndexer = [index = m_index] { return index; };
        session.currentLoginID = [] { return QStringLiteral("login-7"); };
        CampaignSession::registerSession(session);
    }

    std::shared_ptr<CampaignManager> open(const std::shared_ptr<IndexObject>& entry, const QString& retainer = Screen)
    {
        return std::dynamic_pointer_cast<CampaignManager>(entry->loadBy(retainer));
    }

    std::shared_ptr<CampaignManager> createAndOpen()
    {
        const std::shared_ptr<IndexObject> entry = m_index->createItem();
        return entry ? open(entry) : nullptr;
    }

    TemporaryHome m_home;
    std::shared_ptr<CampaignIndexer> m_index;
};
