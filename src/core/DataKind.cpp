#include "DataKind.h"

QString dataKindFolderName(DataKind kind)
{
    switch (kind) {
    case DataKind::BounceList:
        return QStringLiteral("BounceList");
    case DataKind::Blacklists:
        return QStringLiteral("Blacklists");
    case DataKind::Lists:
        return QStringLiteral("Lists");
    case DataKind::Templates:
        return QStringLiteral("Templates");
    case DataKind::Main:
        return QStringLiteral("Main");
    case DataKind::Campaigns:
        return QStringLiteral("Campaigns");
    }
    return {};
}

bool dataKindHasObjectFolders(DataKind kind)
{
    return kind != DataKind::BounceList && kind != DataKind::Main;
}
