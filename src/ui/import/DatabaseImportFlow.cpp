#include "DatabaseImportFlow.h"

#include "ChoiceTableDBPopinController.h"
#include "ImportDBPopinController.h"
#include "core/FailureReason.h"
#include "core/Strings.h"
#include "import/RememberedDatabaseConnections.h"
#include "ui/screen/Navigator.h"
#include "ui/screen/popins/ChoicePopinController.h"

#include "core/Dispatch.h"
#include <QCoreApplication>

namespace databaseimportflow {

namespace {

void chosen(const DatabaseImportRequest& request, const std::shared_ptr<DatabaseConnection>& connection,
            const QString& table, ImportDBParameters parameters)
{
    parameters.serverDB = table.toLower();
    if (request.rememberedConnections)
        request.rememberedConnections->remember(parameters);
    if (request.didChooseTable)
        request.didChooseTable(connection, table, parameters);
}

void listTables(Navigator& navigator, const DatabaseImportRequest& request,
                const std::shared_ptr<DatabaseConnection>& connection, const ImportDBParameters& parameters)
{
    Navigator* nav = &navigator;
    runInBackground([nav, request, connection, parameters] {
        Error error;
        const std::optional<QStringList> tables = connection->tables(&error);
        QMetaObject::invokeMethod(qApp, [nav, request, connection, parameters, tables, error] {
            if (!tables) {
                showFailure(*nav, request, FailureReason::text(error), parameters);
            } else if (tables->isEmpty()) {
                showFailure(*nav, request, Strings::text(QStringLiteral("UcImportDB_NoTable")), parameters);
            } else if (tables->size() == 1) {
                chosen(request, connection, tables->first(), parameters);
            } else {
                ChoiceTableDBPopinRequest choice;
                choice.choices = *tables;
                choice.serverDB = parameters.serverDB;
                choice.didChoose = [request, connection, parameters](const QString& table) {
                    chosen(request, connection, table, parameters);
                };
                ChoiceTableDBPopinController::open(*nav, choice);
            }
        });
    });
}

} // namespace

void start(Navigator& navigator, const DatabaseImportRequest& request, const ImportDBParameters& typed)
{
    ImportDBPopinRequest popin;
    popin.defaults = typed;
    if (request.rememberedConnections)
        popin.remembered = request.rememberedConnections->all();
    popin.connector = request.connector;
    Navigator* nav = &navigator;
    popin.didOk = [nav, request](const std::shared_ptr<DatabaseConnection>& connection,
                                 const ImportDBParameters& parameters) {
        listTables(*nav, request, connection, parameters);
    };
    popin.didFail = [nav, request](const QVariantMap& failure, const ImportDBParameters& parameters) {
        showFailure(*nav, request, failure.value(QStringLiteral("ERROR")).toString(), parameters);
    };
    popin.didCancel = request.didCancel;
    ImportDBPopinController::open(navigator, popin);
}

void showFailure(Navigator& navigator, const DatabaseImportRequest& request, const QString& errorText,
                 const ImportDBParameters& typed)
{
    const QString caption =
        Strings::text(QStringLiteral("Sheet_FailedConnectionDB_Caption")) + QStringLiteral("\n\"%1\"").arg(errorText);
    Navigator* nav = &navigator;
    const auto reopen = [nav, request, typed](ChoicePopinController*) { start(*nav, request, typed); };
    auto popin = PopinContentController::create<ChoicePopinController>(
        Strings::text(QStringLiteral("UcListContacts_UnableToConnect")), caption,
        Strings::text(QStringLiteral("UcModalInformation_CloseButton")), QString(), -1,
        ChoicePopinController::Delegate(), QVariant(), false, reopen, ChoicePopinController::Block(), reopen);
    popin->setObjectName(QStringLiteral("DatabaseImportFailure"));
    navigator.showPopin(popin);
    if (popin->okButt())
        popin->okButt()->setObjectName(QStringLiteral("DatabaseImportFailureClose"));
}

} // namespace databaseimportflow
