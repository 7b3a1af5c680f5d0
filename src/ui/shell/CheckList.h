#pragma once

#include <QString>
#include <QStringList>

// The check lists used by the contact import: files copied, when missing, from the
// application's resources into the data root's "CheckList" folder. A copy is never
// replaced, even when the user changed it.
namespace CheckList {

// "tlds", "genders", "domains", "firstnames".
QStringList names();
// Copies each "<name>.qv" missing from `destinationFolder` from `sourceFolder`
// (creating the folder); answers the names copied. Failures are logged and the other
// files are still tried.
QStringList installMissing(const QString& sourceFolder, const QString& destinationFolder);

} // namespace CheckList
