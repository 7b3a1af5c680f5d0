#pragma once

#include "ImportDBParameters.h"

#include <QMap>

#include <memory>

class MainLocal;

// The last connection of each database driver, kept in the account's local settings
// so that the next import starts from it (the password protected there). Main thread.
class RememberedDatabaseConnections
{
public:
    explicit RememberedDatabaseConnections(std::shared_ptr<MainLocal> local);

    // Per driver, the parameters remembered; a driver never used has no entry. The
    // table chosen last is in `serverDB`.
    QMap<qint64, ImportDBParameters> all() const;
    // Keeps the parameters as their driver's last connection. False (logged) when the
    // settings could not be written.
    bool remember(const ImportDBParameters& parameters);

private:
    std::shared_ptr<MainLocal> m_local;
};
