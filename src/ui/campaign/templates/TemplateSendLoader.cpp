#include "TemplateSendLoader.h"

#include "DownloadedTemplateLinks.h"

#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignContentEntities.h"
#include "campaigns/CampaignSendEntities.h"
#include "campaigns/CampaignWizardContentEntity.h"
#include "campaigns/templates/Template.h"
#include "core/Dispatch.h"
#include "core/FilePath.h"
#include "core/Log.h"

#include <QTimer>

#include <utility>

namespace TemplateSendLoader {

namespace {
constexpr int kWriteWaitLimitMs = 30'000;
}

void load(const std::shared_ptr<CampaignManager>& campaign, bool isSendA, const std::shared_ptr<Template>& entry,
          std::function<void(bool loaded)> done)
{
    const std::shared_ptr<CampaignSendEntity> send =
        campaign ? (isSendA ? campaign->sendA() : campaign->sendB()) : nullptr;
    if (!send || !entry) {
        if (done)
            done(false);
        return;
    }
    const bool downloaded = entry->templateKind != Template::Saved;
    const QString folder = downloaded ? entry->workFolder() : (entry->metadata ? entry->metadata->path() : QString());
    // The background works on its own copy of the send's row: the pages edit theirs.
    const auto row = std::dynamic_pointer_cast<CampaignSendEntity>(send->copyWithZone());
    if (!row) {
        if (done)
            done(false);
        return;
    }
    // The copy of a send is a new send: this one keeps the send's identity.
    row->setID(send->ID());
    const std::weak_ptr<CampaignManager> weak = campaign;
    const auto import = [weak, row, folder, downloaded, isSendA, done = std::move(done)] {
        runInBackground([weak, row, folder, downloaded, isSendA, done] {
            std::shared_ptr<CampaignWizardContentEntity> settings;
            bool loaded = false;
            if (const std::shared_ptr<CampaignManager> held = weak.lock(); held && !folder.isEmpty()) {
                if (downloaded)
                    cleanDownloadedTemplateLinks(folder);
                Error error;
                loaded = held->importTemplateIntoSend(*row, folder, &settings, &error);
                if (!loaded)
                    QV_LOG_ERROR("The template could not become the message: %1", error.description());
            }
            if (downloaded && !FilePath::removeFolderTree(folder))
                QV_LOG_WARN("The downloaded template's folder could not be removed");
            runOnMainThreadAsync([weak, isSendA, loaded, settings, done] {
                const std::shared_ptr<CampaignManager> held = weak.lock();
                if (held && loaded) {
                    if (const auto& content = isSendA ? held->sendAhtmlContent() : held->sendBhtmlContent())
                        content->setEditorUsed(0);
                    if (settings)
                        isSendA ? held->setSendAWizardProperties(settings) : held->setSendBWizardProperties(settings);
                }
                if (done)
                    done(held && loaded);
            });
        });
    };
    // The builder left a moment ago may still be writing this send's message: the
    // template goes in once it is over, so that the builder's write cannot land after
    // it. A write that never says it ended holds the template back only so long.
    const auto once = std::make_shared<std::function<void()>>(import);
    const auto start = [once] {
        if (const std::function<void()> run = std::exchange(*once, {}))
            run();
    };
    const QString sendID = send->ID().toString();
    if (campaign->messageWrites().isPending(sendID)) {
        QTimer::singleShot(kWriteWaitLimitMs, [once, start] {
            if (*once)
                QV_LOG_WARN("The builder's write of the message did not end: the template goes in all the same");
            start();
        });
    }
    campaign->messageWrites().whenSettled(sendID, start);
}

} // namespace TemplateSendLoader
