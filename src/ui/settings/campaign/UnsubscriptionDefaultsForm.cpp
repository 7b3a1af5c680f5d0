/*
 * Translates between the stored unsubscribe kind, a single number, and the option and confirmation
 * step the page edits. load() splits the number into the public fields, which are then changed
 * directly, and kind() puts it together again for save(). No change is tracked, so a valid save()
 * writes whether or not anything was edited.
 */
#include "UnsubscriptionDefaultsForm.h"

#include "core/StringEmailAddress.h"
#include "session/AccountSettings.h"

namespace {

// The own page's address as the field starts it.
const QString AddressStart = QStringLiteral("http://");

} // namespace

UnsubscriptionDefaultsForm::UnsubscriptionDefaultsForm(std::shared_ptr<StoreManager> store)
    : m_store(std::move(store))
{
    load();
}

void UnsubscriptionDefaultsForm::load()
{
    const AccountSettings::LinkDefaults stored = AccountSettings::linkDefaults(m_store);
    if (!stored.unsubscribeKind)
        option = Option::None;
    else
        option = *stored.unsubscribeKind == 3 ? Option::OwnWebsite : Option::ServicePage;
    // Only kind 1 means no confirmation step. Unset, 2 and 3 all give true, so someone moving from
    // their own page to the service's page starts with confirmation on.
    confirmation = stored.unsubscribeKind.value_or(0) != 1;
    pageLook = stored.unsubscribeTemplate.value_or(AccountSettings::DefaultUnsubscribePageLook);
    emailAdmin = stored.unsubscribeEmailAdmin;
    url = stored.unsubscribeURL.isEmpty() ? AddressStart : stored.unsubscribeURL;
}

bool UnsubscriptionDefaultsForm::isAdminValid() const
{
    return StringEmailAddress::isValidEmailAddress(emailAdmin);
}

bool UnsubscriptionDefaultsForm::isValid(bool urlIsValid) const
{
    // Only the chosen option's input counts: a bad administrator address does not block the user's
    // own page.
    switch (option) {
    case Option::ServicePage:
        return isAdminValid();
    case Option::OwnWebsite:
        return urlIsValid;
    case Option::None:
        break;
    }
    return true;
}

qint64 UnsubscriptionDefaultsForm::kind() const
{
    switch (option) {
    case Option::ServicePage:
        return confirmation ? 2 : 1;
    case Option::OwnWebsite:
        return 3;
    case Option::None:
        break;
    }
    return 0;
}

bool UnsubscriptionDefaultsForm::save(bool urlIsValid)
{
    // None is tested separately because isValid() accepts it.
    if (option == Option::None || !isValid(urlIsValid))
        return false;
    // Read again so that the values of the option not chosen are written back as stored, dropping
    // any edits made to them here.
    const AccountSettings::LinkDefaults stored = AccountSettings::linkDefaults(m_store);
    std::optional<qint64> look = stored.unsubscribeTemplate;
    QString admin = stored.unsubscribeEmailAdmin;
    QString address = stored.unsubscribeURL;
    if (option == Option::ServicePage) {
        look = pageLook;
        admin = emailAdmin;
    } else {
        address = url;
    }
    return AccountSettings::storeUnsubscribeDefaults(m_store, kind(), look, admin, address);
}
