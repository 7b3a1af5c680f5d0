#include "CampaignSessionFixture.h"

#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRepository.h"
#include "campaigns/CampaignSaveJournal.h"

#include "QtPrinters.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>

#include <chrono>
#include <csignal>
#include <iostream>
#include <random>
#include <thread>

namespace {

constexpr int kKills = 20;
constexpr int kRecipientsPerSave = 2000;

class CampaignSaveKills : public CampaignSessionFixture
{};

} // namespace

// Saves that add recipients and rename their campaign, in a process killed at random
// moments: every campaign reopens as one of its saves, its name, its metadata's count,
// its rows and its index entry all of the same save.
TEST_F(CampaignSaveKills, EveryCampaignReopensAsOneOfItsSaves)
{
    QStringList ids;
    for (int i = 0; i < 2; ++i) {
        auto campaign = createAndOpen();
        ASSERT_TRUE(campaign);
        campaign->metadata()->setDisplayName(QStringLiteral("Save 0"));
        ASSERT_TRUE(m_index->saveAndReleaseItem(campaign, Screen, {}, nullptr));
        ids.append(campaign->indexKey());
    }
    m_index.reset();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), m_home.path());
    std::mt19937 random(20261229);
    int journalsLeft = 0;
    int savesSeen = 0;
    for (int kill = 1; kill <= kKills; ++kill) {
        SCOPED_TRACE(kill);
        QProcess run;
        run.setProcessEnvironment(environment);
        run.setStandardErrorFile(QProcess::nullDevice());
        run.start(QStringLiteral(TARVONEL_CAMPAIGN_SAVE_RUN),
                  QStringList{Account, QString::number(kRecipientsPerSave)} + ids);
        ASSERT_TRUE(run.waitForStarted());
        QByteArray said;
        while (!said.contains("ready\n") && run.state() == QProcess::Running) {
            run.waitForReadyRead(1000);
            said += run.readAllStandardOutput();
        }
        ASSERT_TRUE(said.contains("ready\n")) << said.toStdString();
        std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(5, 600)(random)));
        ASSERT_EQ(::kill(pid_t(run.processId()), SIGKILL), 0) << "the run ended by itself";
        ASSERT_TRUE(run.waitForFinished(30000));
        ASSERT_EQ(run.exitStatus(), QProcess::CrashExit) << said.toStdString();
        said += run.readAllStandardOutput();
        for (const QByteArray& line : said.split('\n'))
            savesSeen += int(line.startsWith("saved "));

        for (const QString& id : std::as_const(ids)) {
            const QDir folder(CampaignManager::pathForCampaignID(id, Account));
            const QStringList found =
                folder.entryList({CampaignSaveJournal::journalPrefix() + u'*'}, QDir::Files | QDir::Hidden);
            for (const QString& name : found)
                journalsLeft += int(!name.contains(QStringLiteral(".tvtmp-")));
        }
        // Read as the next start reads them: the index first, then each campaign opened.
        reopenIndex();
        for (const QString& id : std::as_const(ids)) {
            SCOPED_TRACE(id.toStdString());
            const auto entry = std::dynamic_pointer_cast<CampaignIndexObject>(m_index->objectForKey(id));
            ASSERT_TRUE(entry && entry->displayName() && entry->count());
            const QString name = *entry->displayName();
            ASSERT_TRUE(name.startsWith(QStringLiteral("Save "))) << name.toStdString();
            const qint64 save = name.section(u' ', 1).toLongLong();
            EXPECT_EQ(*entry->count(), save * kRecipientsPerSave) << name.toStdString();

            const auto campaign = open(entry);
            ASSERT_TRUE(campaign);
            // Nothing of the stopped save is left beside the campaign.
            EXPECT_TRUE(QDir(campaign->campaignPath())
                            .entryList({QStringLiteral(".metadata.*")}, QDir::Files | QDir::Hidden)
                            .isEmpty());
            EXPECT_EQ(campaign->metadata()->DisplayName(), name);
            EXPECT_EQ(campaign->metadata()->Count(), save * kRecipientsPerSave);
            EXPECT_EQ(campaign->repository()->countRecipient(QString()), save * kRecipientsPerSave)
                << name.toStdString();
            entry->releasedBy(Screen);
        }
        m_index.reset();
    }
    // How many kills fell between a save's commit and its metadata, where the journal
    // decided which save the campaign is.
    std::cout << "[ kill loop ] kills " << kKills << ", saves ended " << savesSeen << ", journals settled "
              << journalsLeft << std::endl;
}
