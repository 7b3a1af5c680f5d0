#include "Language.h"

#include "Log.h"
#include "UserDefaults.h"

#include <QStringList>

void Language::setLanguage(const QString& code)
{
    QV_LOG_INFO("setLanguage : %1", code);
    UserDefaults::setValue(QStringLiteral("AppleLanguages"), QStringList{code, QStringLiteral("fr")});
}
