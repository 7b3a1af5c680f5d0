#pragma once

#include <QString>

#include <functional>
#include <memory>

class CampaignManager;
class CampaignSendEntity;

// What the builder records of a send's message once its document is written: the Link
// rows and the image records (off the GUI thread), the full capture and the thumbnail
// of the message (rendered off screen, written by the snapshot's writer thread). The
// work holds the campaign: it goes on when the screen that started it is gone.
namespace BuilderMessageRecording {

// Starts the three; runs `kept` on the GUI thread once the Link rows and the image
// records are written, then `done` once the captures are too. A step that fails is
// logged; the others still run (the captures are not the message).
void recordAfterDocument(std::shared_ptr<CampaignManager> campaign, std::shared_ptr<CampaignSendEntity> send,
                         bool isSendA, const QString& html, std::function<void()> kept, std::function<void()> done);

// Only the Link rows and the image records, off the GUI thread; `done` on the GUI thread.
void recordLinksAndImages(std::shared_ptr<CampaignManager> campaign, std::shared_ptr<CampaignSendEntity> send,
                          const QString& html, std::function<void()> done);

} // namespace BuilderMessageRecording
