#include "ZKLogManager.h"

#include <cstdio>

ZKLogManager& ZKLogManager::sharedInstance()
{
    static ZKLogManager instance;
    return instance;
}

void ZKLogManager::log(int, const char*, const char*, unsigned, const QString& message)
{
    std::fprintf(stderr, "%s\n", message.toUtf8().constData());
}
