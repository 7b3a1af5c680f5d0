#include "DatabaseImportOpeners.h"

#include "core/FailureReason.h"
#include "core/Strings.h"
#include "import/DatabaseImport.h"
#include "import/ListDatabaseReader.h"
#include "import/RememberedDatabaseConnections.h"
#include "session/StoreManager.h"

#include "core/Dispatch.h"
#include <QCoreApplication>

namespace databaseimportopeners {

namespace {

// Runs `work` off the main thread, then `after` with its error (none: success) on it.
void offMainThread(std::function<Error()> work, std::function<void(const Error&)> after)
{
    runInBackground([work = std::move(work), after = std::move(after)] {
        const Error error = work();
        QMetaObject::invokeMethod(qApp, [after, error] { after(error); });
    });
}

std::shared_ptr<RememberedDatabaseConnections> rememberedIn(const std::shared_ptr<StoreManager>& store)
{
    return store ? std::make_shared<RememberedDatabaseConnections>(store->mainLocal()) : nullptr;
}

QString importFailure(const Error& error)
{
    return Strings::text(QStringLiteral("UcImportDB_ImportFailed")) + QLatin1Char(' ') + FailureReason::text(error);
}

} // namespace

void importBlacklistEntries(Navigator& navigator, std::shared_ptr<StoreManager> store, TaskNotificationFactory notices,
                            std::function<void(const QStringList&)> addEmails, DatabaseConnector connector)
{
    DatabaseImportRequest request;
    request.rememberedConnections = rememberedIn(store);
    request.connector = std::move(connector);
    Navigator* nav = &navigator;
    request.didChooseTable = [nav, request, notices, addEmails](const std::shared_ptr<DatabaseConnection>& connection,
                                                                const QString& name,
                                                                const ImportDBParameters& parameters) {
        auto emails = std::make_shared<QStringList>();
        offMainThread(
            [connection, name, notices, emails]() -> Error {
                Error error;
                const std::unique_ptr<DatabaseTable> table = connection->table(name, &error);
                if (!table)
                    return error;
                DatabaseImport import(*table);
                import.setTaskNotifications(notices);
                const std::optional<QStringList> read = import.importEmails(&error);
                if (!read)
                    return error;
                *emails = *read;
                return {};
            },
            [nav, request, parameters, emails, addEmails](const Error& error) {
                if (error)
                    databaseimportflow::showFailure(*nav, request, importFailure(error), parameters);
                else if (addEmails)
                    addEmails(*emails);
            });
    };
    databaseimportflow::start(navigator, request);
}

void chooseListContactsTable(Navigator& navigator, std::shared_ptr<StoreManager> store, TaskNotificationFactory notices,
                             std::function<void(const std::shared_ptr<listimport::Reader>&)> didChoose,
                             std::function<void()> didCancel, DatabaseConnector connector)
{
    DatabaseImportRequest request;
    request.rememberedConnections = rememberedIn(store);
    request.connector = std::move(connector);
    request.didCancel = std::move(didCancel);
    auto mainRepository = store ? store->mainRepository() : nullptr;
    request.didChooseTable = [mainRepository, notices, didChoose](const std::shared_ptr<DatabaseConnection>& connection,
                                                                  const QString& name, const ImportDBParameters&) {
        if (didChoose)
            didChoose(listimport::readerOf(connection, name, notices, emailCorrectionsOf(mainRepository)));
    };
    databaseimportflow::start(navigator, request);
}

} // namespace databaseimportopeners
