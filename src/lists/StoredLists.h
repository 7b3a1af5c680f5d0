#pragma once

#include "ListMetadata.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

// The account's lists as their metadata files hold them, read in one go off the GUI
// thread for a menu or a table. A file that is there but does not read is named, never
// passed over as if the list did not exist; a file gone between the walk and its read
// is a list deleted meanwhile and is left out; a folder of lists that cannot be walked
// is told, never shown as an account without lists.
struct StoredLists
{
    // The lists that read, in walk order.
    QList<std::shared_ptr<ListMetadata>> lists;
    // The folder of each list whose metadata file is there but cannot be read.
    QStringList unreadableFolders;
    // Why the folder of the lists cannot be walked, in the person's language; empty when
    // it could be.
    QString failure;

    // Reads every list of the account. Never on the GUI thread.
    static StoredLists read(const QString& accountID);
};
