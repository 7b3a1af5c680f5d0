#include "TechnologyNames.h"

#include "storage/Enums.h"

namespace TechnologyNames {

QString operatingSystemGroup(qint64 code)
{
    return Enums::stringForOperatingSystemGroupEnum(code);
}

QString mailClientGroup(qint64 code)
{
    return Enums::stringForBrowserGroupEnum(code);
}

QString deviceCategory(qint64 operatingSystem)
{
    return Enums::stringDeviceForOperatingSystem(operatingSystem);
}

QString clientCategory(qint64 mailClient)
{
    return Enums::browserCategoryForSoftwareOrBrowser(mailClient);
}

bool isMobile(qint64 operatingSystem)
{
    return operatingSystem >= 3 && operatingSystem <= 6;
}

bool isEmailApplication(qint64 mailClient)
{
    return (mailClient >= 0 && mailClient <= 2) || mailClient == 99;
}

} // namespace TechnologyNames
