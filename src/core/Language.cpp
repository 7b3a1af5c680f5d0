#include "Language.h"

#include "Log.h"
#include "UserDefaults.h"

#include <QStringList>

#include <memory>

void Language::setLanguage(const QString& code, std::function<void(bool stored)> done)
{
    QV_LOG_INFO("setLanguage : %1", code);
    // Set by the refusal, which is heard before the writes are said to have landed.
    auto refused = std::make_shared<bool>(false);
    UserDefaults::setValuesLater({{QStringLiteral("AppleLanguages"), QStringList{code, QStringLiteral("fr")}}},
                                 [refused](const QString&) { *refused = true; });
    if (done)
        UserDefaults::afterWrites([refused, done = std::move(done)] { done(!*refused); });
}

QString Language::storedIn()
{
    return UserDefaults::filePath();
}
