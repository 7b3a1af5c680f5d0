#pragma once

#include "domains/DomainPurchase.h"
#include "domains/OwnDomain.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <QUrl>

#include <memory>
#include <optional>

class Domain;
class StoreManager;
struct AccountContext;

// The domains tab of the settings, without its views: the account's sending domains
// with their state and expiry, the default one, whether campaigns always ask, the
// removal of a domain the user set up, the purchase of a domain from the service and
// the renewal of a bought one, and the two ways of adding a domain of the user's own
// (delegating a subdomain, or configuring the hosts by hand) as numbered steps. Requests go through the account's
// clients; their answers come back on the main thread and the model tells `changed`. Main thread only.
class DomainsSettingsModel : public QObject
{
    Q_OBJECT

public:
    // The steps the screen shows.
    enum State
    {
        Home = 1,
        HomeWithCredits = 2, // home, the account holds domain credits
        VendorName = 3, // buying: the name and its top-level domain
        VendorOrder = 4, // buying: the name is free, the order
        OrderDone = 5,
        Renewal = 6, // the selected bought domain renewed
        RenewalDone = 7,
        OwnDomainMode = 8, // choose delegation or manual set-up
        DelegationSubdomain = 9,
        DelegationNameServers = 10,
        DelegationSaved = 11,
        ManualDomain = 12,
        ManualHosts = 13,
        ManualSaved = 14,
    };

    enum class Expiry
    {
        None,
        Later, // more than 30 whole days ahead
        Soon,
        Passed
    };

    // An entry of the domain list; the account's own default has an empty key.
    struct Entry
    {
        QString key;
        qint64 validity = 0;
        bool isDefault = false;
        Expiry expiry = Expiry::None;
        QString expiryText;
    };

    // The result of the last check of a typed name.
    enum class Mark
    {
        None,
        Accepted,
        Refused
    };

    DomainsSettingsModel(std::shared_ptr<const AccountContext> context, QDateTime now = QDateTime());
    ~DomainsSettingsModel() override;

    State state() const { return m_state; }
    // Back one step; nothing at home.
    void goBack();
    // Straight back home; nothing while a request runs.
    void goHome();
    // The step home is now (with or without domain credits).
    State homeState() const;
    qint64 domainCredits() const;
    // Whether the back row, and its back button, are enabled (not while a request runs).
    bool isBusy() const { return m_busy; }

    // Home: reads the account's domains and choices again.
    void reload();
    const QList<Entry>& entries() const { return m_entries; }
    QString selectedKey() const { return m_selectedKey; }
    void select(const QString& key);
    bool hasDomains() const { return m_entries.size() > 1; }
    // Whether the selected entry is the one campaigns send with now.
    bool selectedIsDefault() const;
    bool canSetDefault() const;
    bool canRemove() const;
    bool canRenew() const;
    void setAsDefault();
    bool alwaysAsk() const { return m_alwaysAsk; }
    // The text key of the failure shown on the home page; empty without one.
    QString homeError() const { return m_homeError; }
    // That failure as the home page says it: a refused write with its cause.
    QString homeErrorText() const;
    // Shown at once and stored off the GUI thread; a refusal puts the box back and is said.
    void setAlwaysAsk(bool ask);
    bool isStoringAlwaysAsk() const { return m_storingAlwaysAsk; }
    // Removes the selected domain on the service, then from the account.
    void removeSelected();

    // Buying a domain from the service: a name, a top-level domain of the account's
    // shop, whether the name is free, then the order.
    void chooseVendor();
    // The shop's top-level domains, leading dots included.
    QStringList topLevelDomains() const { return m_topLevelDomains; }
    QString topLevelDomain() const { return m_topLevelDomain; }
    void selectTopLevelDomain(const QString& topLevelDomain);
    // Lower-cased as typed.
    void setVendorName(const QString& text);
    QString vendorName() const { return m_vendorName; }
    // The text key of the name's error; empty without one.
    QString vendorNameError() const;
    bool canCheckAvailability() const;
    QString fullName() const;
    void checkAvailability();
    enum class Availability
    {
        Unknown,
        Free,
        Taken
    };
    Availability availability() const { return m_availability; }
    // How an order or a renewal is paid now: with a domain credit the request is sent;
    // otherwise the screen hands over to the purchase of domain credits or the web shop.
    DomainPurchase::Route paymentRoute() const;
    // The web shop's domain pages an order may open, in the order to try them: those of
    // the account's currency, else the first shop's.
    QList<QUrl> orderShopPages() const;
    // The page a renewal opens: the account's currency only.
    QList<QUrl> renewalShopPages() const;
    // Sends the order of the free name; nothing without a domain credit.
    void order();
    // The domain just bought or renewed.
    QString paidDomain() const { return m_paidDomain; }
    // The selected bought domain's renewal.
    void chooseRenewal();
    QString renewedDomain() const { return m_renewed; }
    // Sends the renewal; nothing without a domain credit.
    void renew();
    // What went wrong with the last availability check, order or renewal, as a text
    // key whose argument is the name (renewedDomain or fullName); empty without.
    QString purchaseError() const { return m_purchaseError; }

    // Own domain.
    void chooseOwnDomain();
    void pickDelegation();
    void pickManual();

    // Delegation, first step: the subdomain and its TXT record.
    void setSubdomain(const QString& text);
    QString subdomain() const { return m_subdomain; }
    void checkSubdomain();
    Mark subdomainMark() const { return m_subdomainMark; }
    // The text key of the field's error; empty without one.
    QString subdomainError() const { return m_subdomainError; }
    QString txtValue() const { return m_txt; }
    QString delegationTxtRecord() const;
    bool canGoToNameServers() const { return m_subdomainMark == Mark::Accepted; }
    void goToNameServers();
    // Second step: the name-server records, then TXT check, delegation and save.
    QString nameServerRecords() const;
    void saveDelegation();
    // The text key of the failure shown under the save button; empty without one.
    QString delegationError() const { return m_delegationError; }
    QString delegatedDomain() const { return m_delegationName; }

    // Manual set-up, first step: the domain and its TXT record.
    void setManualDomain(const QString& text);
    QString manualDomainText() const { return m_manualText; }
    void checkManualDomain();
    Mark manualMark() const { return m_manualMark; }
    QString manualDomainError() const { return m_manualError; }
    QString manualDomain() const { return m_manualDomain; }
    QString manualTxtRecord() const;
    bool canGoToHosts() const { return m_manualMark == Mark::Accepted; }
    void goToHosts();
    // Second step: the first labels of the tracking and image hosts.
    void setTrackingLabel(const QString& text);
    void setImageLabel(const QString& text);
    void trackingEditingEnded();
    void imageEditingEnded();
    QString trackingLabel() const { return m_trackingLabel; }
    QString imageLabel() const { return m_imageLabel; }
    QString trackingHost() const;
    QString imageHost() const;
    QString trackingError() const { return m_trackingError; }
    QString imageError() const { return m_imageError; }
    bool canCheckHosts() const;
    // TXT check, configuration check and save.
    void checkAndSave();
    // The TXT failure's text key; empty without one.
    QString manualTxtError() const { return m_manualTxtError; }
    // Whether the configuration was found wrong, and the key of what the service named.
    bool isBadConfiguration() const { return m_badConfiguration; }
    QString badConfigurationReason() const { return m_badConfigurationReason; }

signals:
    void changed();

private:
    void setState(State state);
    void buildEntries();
    // Says on the home page whether the stored record of the domains could be written,
    // a later write that lands taking back what an earlier one said.
    void domainsStored(bool stored);
    std::shared_ptr<Domain> domainNamed(const QString& key) const;
    void refreshCheckedHosts();
    void refreshTrackingError();
    void refreshImageError();
    OwnDomain::Owner owner() const;
    void ended(const OwnDomain::Outcome& outcome, State next);
    void paid(bool accepted, const QString& domain, State next, const QString& refusalKey);
    void endRequest();
    std::shared_ptr<APIClient> client() const;
    QDateTime now() const;

    std::shared_ptr<const AccountContext> m_context;
    std::shared_ptr<StoreManager> m_store;
    QDateTime m_fixedNow;
    QTimeZone m_zone;
    State m_state = Home;
    bool m_busy = false;

    QList<Entry> m_entries;
    QString m_selectedKey;
    bool m_alwaysAsk = false;
    // Stores the choice; a refusal gives the box back `previous` and is said.
    void storeAlwaysAsk(bool ask, bool previous);
    // A choice of always asking on its way to the database, and the one made meanwhile.
    bool m_storingAlwaysAsk = false;
    std::optional<bool> m_waitingAlwaysAsk;
    QString m_homeError;
    // The file whose write the failure is about; empty for a failure of no file.
    QString m_homeErrorFile;

    QStringList m_topLevelDomains;
    QString m_topLevelDomain;
    QString m_vendorName;
    bool m_vendorNameEdited = false;
    Availability m_availability = Availability::Unknown;
    QString m_paidDomain;
    QString m_renewed;
    QString m_purchaseError;

    QString m_subdomain;
    Mark m_subdomainMark = Mark::None;
    QString m_subdomainError;
    QString m_delegationName;
    QString m_delegationParent;
    QString m_delegationLabel;
    QString m_txt;
    QString m_delegationError;

    QString m_manualText;
    QString m_manualDomain;
    Mark m_manualMark = Mark::None;
    QString m_manualError;
    QString m_trackingLabel;
    QString m_imageLabel;
    QString m_trackingError;
    QString m_imageError;
    bool m_trackingChecked = false;
    bool m_imageChecked = false;
    QString m_manualTxtError;
    bool m_badConfiguration = false;
    QString m_badConfigurationReason;
};
