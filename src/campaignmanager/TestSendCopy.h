#pragma once

#include <memory>

class CampaignManager;
class CampaignRepository;
class CampaignSendEntity;

namespace TestSendCopy {

// A test send of the campaign made as a copy of its send A in the campaign's database
// and folder: a new Send row (kind test, not routed, marked as the test of message A
// for a split campaign) with new Content and Link rows under new identifiers, the
// files of send A's folder copied into the new send's folder (a file that cannot be
// copied is logged and skipped), and a new SendSetting row taking send A's header and
// options. The new Send row, or null when the campaign
// has no send A. Every row is read by bound identifiers.
std::shared_ptr<CampaignSendEntity> createTestSendOfCampaign(CampaignManager& campaign, CampaignRepository& repository);

} // namespace TestSendCopy
