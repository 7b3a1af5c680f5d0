#include "SelectedAccountRecord.h"

#include "account/Account.h"
#include "account/Store.h"

void editSelectedAccount(Store& store, const std::function<void(Account&)>& edit)
{
    if (!store.license || !store.license->account)
        return;
    auto account = std::make_shared<Account>(*store.license->account);
    edit(*account);
    store.license->account = account;
    if (!store.login.licenses)
        return;
    for (License& license : *store.login.licenses) {
        if (license.uid == store.license->uid)
            license.account = account;
    }
}
