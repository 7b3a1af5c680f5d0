#pragma once

#include "session/CampaignDefaults.h"

#include <memory>

class StoreManager;

// What the campaign settings page edits, without its views: the account's duplicate
// removal, authentication and tracking defaults and its default reply-to. A switch
// puts its value into the session's row at once; the reply-to goes there when the page
// is left, and the row is written then, only when something changed. Main thread only.
class CampaignDefaultsForm
{
public:
    // What stops the reply-to from being kept.
    enum class ReplyError
    {
        None,
        Invalid, // an address was typed that is not one
        Required // a name was given without an address
    };

    explicit CampaignDefaultsForm(std::shared_ptr<StoreManager> store);

    // Reads the session's row again and forgets the changes (the page is shown); values
    // whose write failed stay to be saved.
    void load();

    // An unset value shows on; opens are tracked for any stored value but 0, clicks for
    // 3 and more (or unset).
    bool duplication() const { return m_values.removeDuplicate.value_or(true); }
    bool authentication() const { return m_values.authenticated.value_or(true); }
    bool behaviouralTracking() const;
    bool linksTracking() const;

    void setDuplication(bool on);
    void setAuthentication(bool on);
    // Off switches link tracking off too (0); on keeps it as it is (1 or 3).
    void setBehaviouralTracking(bool on);
    // Only together with opens: 3 on, 1 off.
    void setLinksTracking(bool on);

    const QString& replyAddress() const { return m_values.replyAddress; }
    const QString& replyName() const { return m_values.replyName; }
    void setReplyAddress(const QString& address);
    void setReplyName(const QString& name);
    ReplyError replyError() const;

    bool needSave() const { return m_needSave; }
    // When something changed: the reply-to into the session's row (unless it is in
    // error: the stored one stays) and the row written. False when the write failed:
    // the session keeps the values in memory and they still need saving.
    bool save();

private:
    void put();

    std::shared_ptr<StoreManager> m_store;
    CampaignDefaults::Sending m_values;
    bool m_needSave = false;
    bool m_writeFailed = false;
};
