#pragma once

#include <QString>

namespace ApplicationVersion {

// The application's version (QCoreApplication::applicationVersion, such as 8.1.2) with
// every "." replaced by the separator; a null text when the application has none.
QString versionWithSeparator(const QString& separator);

} // namespace ApplicationVersion
