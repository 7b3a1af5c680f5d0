/*
 * Holds an editable copy of the session's sending defaults between load() and save(). A switch
 * setter changes the copy and passes the switch values on to the session through put(), while the
 * reply-to setters change only the copy, so half-typed text stays out of the session until save().
 * One flag says there is something to write; the other makes a failed write outlast a later
 * load().
 */
#include "CampaignDefaultsForm.h"

#include "core/Log.h"
#include "core/StringEmailAddress.h"

CampaignDefaultsForm::CampaignDefaultsForm(std::shared_ptr<StoreManager> store)
    : m_store(std::move(store))
{
    load();
}

void CampaignDefaultsForm::load()
{
    m_values = CampaignDefaults::sending(m_store);
    // Values whose write failed are still to save, whatever is shown since.
    m_needSave = m_writeFailed;
}

bool CampaignDefaultsForm::behaviouralTracking() const
{
    return !m_values.monitorEvents || *m_values.monitorEvents != 0;
}

bool CampaignDefaultsForm::linksTracking() const
{
    return !m_values.monitorEvents || *m_values.monitorEvents >= CampaignDefaults::TrackOpensAndClicks;
}

void CampaignDefaultsForm::put()
{
    // The switches reach the whole session at once; the reply-to only when kept.
    CampaignDefaults::Sending stored = CampaignDefaults::sending(m_store);
    // Only the switches are copied over the session's row: handing over m_values whole would also
    // publish a reply-to that is still being typed.
    stored.removeDuplicate = m_values.removeDuplicate;
    stored.authenticated = m_values.authenticated;
    stored.monitorEvents = m_values.monitorEvents;
    CampaignDefaults::putSending(m_store, stored);
    m_needSave = true;
}

void CampaignDefaultsForm::setDuplication(bool on)
{
    m_values.removeDuplicate = on;
    put();
}

void CampaignDefaultsForm::setAuthentication(bool on)
{
    m_values.authenticated = on;
    put();
}

void CampaignDefaultsForm::setBehaviouralTracking(bool on)
{
    // When clicks are already tracked the value is kept, so unset stays unset and 3 stays 3. From
    // 0 it becomes TrackOpens, and link tracking has to be switched on again separately.
    if (!on)
        m_values.monitorEvents = 0;
    else if (!behaviouralTracking() || !linksTracking())
        m_values.monitorEvents = CampaignDefaults::TrackOpens;
    put();
}

void CampaignDefaultsForm::setLinksTracking(bool on)
{
    // Clicks are never tracked without opens.
    if (!behaviouralTracking())
        return;
    m_values.monitorEvents = on ? CampaignDefaults::TrackOpensAndClicks : CampaignDefaults::TrackOpens;
    put();
}

void CampaignDefaultsForm::setReplyAddress(const QString& address)
{
    m_values.replyAddress = address;
    m_needSave = true;
}

void CampaignDefaultsForm::setReplyName(const QString& name)
{
    m_values.replyName = name;
    m_needSave = true;
}

CampaignDefaultsForm::ReplyError CampaignDefaultsForm::replyError() const
{
    if (!m_values.replyAddress.isEmpty())
        return StringEmailAddress::isValidEmailAddress(m_values.replyAddress) ? ReplyError::None : ReplyError::Invalid;
    // Both parts empty is a valid state: there is then no default reply-to.
    return m_values.replyName.isEmpty() ? ReplyError::None : ReplyError::Required;
}

bool CampaignDefaultsForm::save()
{
    if (!m_needSave)
        return true;
    // A reply-to in error is not kept: the stored one stays.
    CampaignDefaults::Sending kept = m_values;
    if (replyError() != ReplyError::None) {
        const CampaignDefaults::Sending stored = CampaignDefaults::sending(m_store);
        kept.replyAddress = stored.replyAddress;
        kept.replyName = stored.replyName;
    }
    // The session's row is replaced before the write, so after a failure the new values are still
    // there for load() to read.
    CampaignDefaults::putSending(m_store, kept);
    if (!CampaignDefaults::write(m_store)) {
        QV_LOG_ERROR("CampSettings update failed");
        m_writeFailed = true;
        return false;
    }
    m_needSave = m_writeFailed = false;
    QV_LOG_DEBUG("CampSettings updated");
    return true;
}
