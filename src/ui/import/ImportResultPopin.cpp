/*
 * Builds, without showing it, the popin that sums up an import.
 */
#include "ImportResultPopin.h"

#include "core/Strings.h"
#include "lists/AddressRowsImport.h"
#include "lists/ImportResultText.h"

namespace ImportResultPopin {

// One refused row is enough for the first title; with 0 refused the second is used. The same
// `next` fills both of the last two arguments, so either callback leads to the same step.
std::shared_ptr<ChoicePopinController> make(const addressrows::Counts& counts, ChoicePopinController::Block next)
{
    const QString title = Strings::text(counts.refused > 0 ? QStringLiteral("UcListContacts_ImportResultTitle")
                                                           : QStringLiteral("UcListContacts_ImportResultLeftOutTitle"));
    return PopinContentController::create<ChoicePopinController>(
        title, importresult::summary(counts), QString(), Strings::text(QStringLiteral("UcListContacts_ImportFailedOk")),
        -1, ChoicePopinController::Delegate(), QVariant(), false, ChoicePopinController::Block(), next, next);
}

} // namespace ImportResultPopin
