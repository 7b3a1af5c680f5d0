#pragma once

#include <QString>

// How the reports name and class the technology codes of the activity rows: the
// operating-system groups (3 to 6 are mobile) and the mail-client groups (0, 1, 2 and
// 99 are e-mail applications, every other code webmail).
namespace TechnologyNames {

// The localized name of an operating-system group; empty for a code outside the table.
QString operatingSystemGroup(qint64 code);
// The localized name of a mail-client group; empty for a code outside the table.
QString mailClientGroup(qint64 code);
// "Desktop" or "Mobile", localized.
QString deviceCategory(qint64 operatingSystem);
// "E-mail client" or "Webmail", localized, as the enumeration tables class the code.
QString clientCategory(qint64 mailClient);

bool isMobile(qint64 operatingSystem);
bool isEmailApplication(qint64 mailClient);

} // namespace TechnologyNames
