#pragma once

#include "campaignmanager/CampaignSendingDomains.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QTimeZone>

#include <memory>

class CampaignManager;
class Domain;

// The choice of a campaign's sending domains, without its views: the account's default
// domains, or one of its dedicated domains, of which only a valid one (code 1) may be
// taken. Storing the choice writes the campaign's metadata, both its sends and the
// account's chosen sending domain. Main thread only.
class TrackingDomainChoice
{
public:
    enum Mode
    {
        DefaultDomains = 0,
        DedicatedDomain = 1
    };

    // How a purchased domain's end shows beside its name.
    enum class Expiry
    {
        None,
        Later, // 31 days or more from now
        Soon, // fewer than 31 whole days from now
        Passed
    };

    // A dedicated domain as the menu lists it.
    struct Item
    {
        QString key;
        qint64 validity = 0;
        // The account's chosen sending domain (compared without case).
        bool isDefault = false;
        Expiry expiry = Expiry::None;
        // The end as the interface's short date in the user's time zone; empty without one.
        QString expiryText;
    };

    TrackingDomainChoice(std::shared_ptr<CampaignManager> campaign, QList<std::shared_ptr<Domain>> domains,
                         CampaignSendingDomains::AccountMetadata accountMetadata,
                         QDateTime now = QDateTime::currentDateTimeUtc(), QTimeZone zone = QTimeZone::utc());

    // The dedicated mode when the campaign already has a sending domain.
    Mode mode() const { return m_mode; }
    // Switching to the dedicated mode selects the preselected domain again.
    void setMode(Mode mode);

    // The account's domains sorted by name (case-sensitive; an empty name first).
    QList<Item> items() const;
    bool hasDomains() const { return !m_domains.isEmpty(); }
    // The account's chosen sending domain if it is listed (the last such), else the
    // first listed; empty without domains.
    QString preselectedKey() const;
    QString selectedKey() const { return m_selectedKey; }
    // A key that names no domain changes nothing.
    void select(const QString& key);

    // The default domains, or a valid dedicated domain.
    bool canConfirm() const;

    // Writes the choice; false when nothing (or not all) could be stored: a dedicated
    // choice that names no domain writes nothing, and a campaign metadata that cannot
    // be saved leaves the account's untouched.
    bool save();

private:
    std::shared_ptr<Domain> domainNamed(const QString& key) const;

    std::shared_ptr<CampaignManager> m_campaign;
    QList<std::shared_ptr<Domain>> m_domains;
    CampaignSendingDomains::AccountMetadata m_accountMetadata;
    QDateTime m_now;
    QTimeZone m_zone;
    Mode m_mode = DefaultDomains;
    QString m_selectedKey;
};
