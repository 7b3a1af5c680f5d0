/*
 * Gives a send buffer's identifier and makes copies whose entity and settings can change without
 * touching the buffer they came from.
 */
#include "RoutingSendBuffer.h"

#include "campaigns/CampaignSendEntities.h"

QString RoutingSendBuffer::sendID() const
{
    return entity ? entity->ID().toString() : QString();
}

RoutingSendBuffer RoutingSendBuffer::copy() const
{
    // This first copy still shares both pointers; the assignments below separate them.
    RoutingSendBuffer copied = *this;
    copied.entity = entity ? entity->copy() : nullptr;
    copied.settings =
        settings ? std::static_pointer_cast<CampaignSendSettingEntity>(settings->copyWithZone()) : nullptr;
    copied.previewRecipient.reset();
    return copied;
}
