#pragma once

#include "import/DatabaseConnection.h"
#include "import/ImportDBParameters.h"

#include <QMap>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>

// What an opener asks of the database connection popin.
struct ImportDBPopinRequest
{
    // Typed before (after a failure): when any of its four texts is set they fill the
    // form and the remembered parameters are not used.
    ImportDBParameters defaults;
    // The parameters remembered per driver (the account's local settings).
    QMap<qint64, ImportDBParameters> remembered;
    // How the connection is opened; DatabaseConnection::open when empty.
    DatabaseConnector connector;
    // Exactly one of the three answers comes, on the main thread.
    std::function<void(const std::shared_ptr<DatabaseConnection>& connection, const ImportDBParameters& parameters)>
        didOk;
    // The failure: "SERVER", "DATABASE", "USERNAME", "ERROR", "CHOICE_DB" (the driver
    // number). The password stays out of it: `typed` holds what the user typed.
    std::function<void(const QVariantMap& failure, const ImportDBParameters& typed)> didFail;
    std::function<void()> didCancel;
};

// What an opener asks of the table choice popin.
struct ChoiceTableDBPopinRequest
{
    QStringList choices;
    // The table chosen last time, lower-cased: the entry preselected.
    QString serverDB;
    // The table as listed; not called on cancel.
    std::function<void(const QString& table)> didChoose;
};
