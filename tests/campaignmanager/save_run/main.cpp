// Saves of campaigns in a process of its own, so that a test can kill it at any point:
//   save_run <account> <recipients per save> <campaign id>...
// HOME names the data root. Each campaign is named "Save <n>" and holds n × <recipients
// per save> recipients; the run saves them in turn, one more save each time (that many
// new recipients and the next name), and prints "ready" once they are open, then
// "saved <campaign> <n>" after each save, until it is killed.

#include "campaignmanager/CampaignManager.h"
#include "campaignmanager/CampaignSession.h"
#include "campaigns/BaseRecipientObject.h"
#include "campaigns/CampaignMetadata.h"
#include "core/FileSystem.h"
#include "core/SettingsManager.h"
#include "storage/CampaignIndex.h"
#include "storage/CampaignIndexer.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() < 4 || !SettingsManager::paths())
        return 2;
    const QString account = arguments.at(1);
    const int perSave = arguments.at(2).toInt();
    const QString screen = QStringLiteral("CampaignsViewController");

    CampaignSession session;
    session.currentLoginID = [] { return QStringLiteral("login-7"); };
    const auto index = CampaignManager::makeIndex(FileSystem::pathForKind(DataKind::Campaigns, account), session);
    QList<std::shared_ptr<CampaignManager>> campaigns;
    QList<int> saves;
    for (const QString& id : arguments.mid(3)) {
        const std::shared_ptr<IndexObject> entry = index->objectForKey(id);
        auto campaign = entry ? std::dynamic_pointer_cast<CampaignManager>(entry->loadBy(screen)) : nullptr;
        if (!campaign)
            return 3;
        campaigns.append(campaign);
        saves.append(campaign->metadata()->DisplayName().section(u' ', 1).toInt());
    }
    std::printf("ready\n");
    std::fflush(stdout);
    for (qsizetype turn = 0;; ++turn) {
        const qsizetype i = turn % campaigns.size();
        CampaignManager& campaign = *campaigns.at(i);
        const int next = saves.at(i) + 1;
        for (int r = 0; r < perSave; ++r) {
            auto recipient = std::make_shared<CampaignRecipientEntity>();
            recipient->setObject(QStringLiteral("s%1r%2").arg(next).arg(r), QStringLiteral("LocalPart"));
            recipient->setObject(QStringLiteral("example.org"), QStringLiteral("Domain"));
            campaign.recipientObjects().append(recipient);
        }
        campaign.metadata()->setDisplayName(QStringLiteral("Save %1").arg(next));
        Error error;
        if (!index->saveItem(campaigns.at(i), screen, {}, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error.description()));
            return 4;
        }
        // Written recipients need not stay in memory for the next saves.
        campaign.recipientObjects().clear();
        saves[i] = next;
        std::printf("saved %s %d\n", qPrintable(campaign.indexKey()), next);
        std::fflush(stdout);
    }
}
