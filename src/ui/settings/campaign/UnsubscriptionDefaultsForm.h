#pragma once

#include <QString>

#include <memory>

class StoreManager;

// What the campaign tab's unsubscription page edits, without its views: the account's
// default unsubscribe link, either the service's page (one of its looks, an
// administrator address, with or without a confirmation step) or a page of the user's
// own site (an address that may hold merge tags). Kept in the account's main metadata,
// where the campaigns' unsubscribe popin finds it. Main thread only.
class UnsubscriptionDefaultsForm
{
public:
    enum class Option
    {
        None, // never chosen
        ServicePage,
        OwnWebsite
    };

    explicit UnsubscriptionDefaultsForm(std::shared_ptr<StoreManager> store);

    // Reads the stored default again.
    void load();

    Option option = Option::None;
    qint64 pageLook = 0;
    bool confirmation = true;
    QString emailAdmin;
    QString url;

    bool isAdminValid() const;
    // Whether the chosen option may be kept; `urlIsValid` tells whether the address
    // field's pieces make an address (merge tags counting as text).
    bool isValid(bool urlIsValid) const;
    // The unsubscribe kind stored for the chosen option (1, 2 or 3); 0 for none.
    qint64 kind() const;

    // Stores the chosen option's values, those of the other option keep their stored
    // values. Nothing is stored without an option or while it is not valid. False when
    // nothing was stored.
    bool save(bool urlIsValid);

private:
    std::shared_ptr<StoreManager> m_store;
};
