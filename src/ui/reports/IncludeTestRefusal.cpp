/*
 * Shows a one-button popin over the report when the include-tests choice could not be saved, its
 * message built from the failure key and the database path.
 */
#include "IncludeTestRefusal.h"

#include "core/StorageFailure.h"
#include "core/Strings.h"
#include "session/StoreManager.h"
#include "ui/screen/Navigator.h"
#include "ui/screen/popins/ChoicePopinController.h"

namespace IncludeTestRefusal {

void tell(Navigator* navigator, bool included, const std::shared_ptr<StoreManager>& store)
{
    // Without a navigator there is nowhere to show the popin, so the call does nothing.
    if (!navigator)
        return;
    const QString key = included ? QStringLiteral("UcStatSingleMonitoring_TestIncludedNotSaved")
                                 : QStringLiteral("UcStatSingleMonitoring_TestExcludedNotSaved");
    // A null store still gives a message, built with an empty path.
    auto popin = PopinContentController::create<ChoicePopinController>(
        Strings::text(QStringLiteral("UcStatSingleMonitoring_TestIncluded")),
        StorageFailure::failureText(key, {}, store ? store->mainDatabasePath() : QString()),
        Strings::text(QStringLiteral("UcGeneral_OK")), QString(), -1, ChoicePopinController::Delegate(), QVariant(),
        false);
    popin->setObjectName(QStringLiteral("reportIncludeTestsNotSaved"));
    navigator->showPopin(popin);
}

} // namespace IncludeTestRefusal
