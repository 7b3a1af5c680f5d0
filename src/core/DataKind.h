#pragma once

#include <QString>

// The kinds of account data that each have their own folder under
// <root>/Data/<account>. Repository, metadata and local-settings classes each map to
// one kind.
enum class DataKind
{
    BounceList,
    Blacklists,
    Lists,
    Templates,
    Main,
    Campaigns
};

// The folder of the kind inside the account folder ("BounceList", "Lists", …).
QString dataKindFolderName(DataKind kind);

// Whether each object of the kind has a folder of its own, named by its identifier.
// The bounce list and the main data are single per account and have none.
bool dataKindHasObjectFolders(DataKind kind);
