#pragma once

#include <functional>
#include <memory>

class CampaignManager;
class Template;

// A template of the gallery made the builder message of send A or B of the campaign in
// edition: written off the GUI thread (CampaignManager::importTemplateIntoSend), then,
// on the GUI thread, the campaign's rows in memory follow (the send's editor is the
// builder, its design settings the template's) and `done` is told. A downloaded
// template's links are cleaned of the service's tags first and its folder removed in
// every case. A failure is logged and leaves the send's message as it was. A write of
// the send's message still under way (the builder's, once left) ends first
// (CampaignManager::messageWrites).
namespace TemplateSendLoader {

void load(const std::shared_ptr<CampaignManager>& campaign, bool isSendA, const std::shared_ptr<Template>& entry,
          std::function<void(bool loaded)> done);

} // namespace TemplateSendLoader
