#include "DatabaseImportOpeners.h"

#include "core/Strings.h"
#include "import/DatabaseImport.h"
#include "lists/ListRepository.h"
#include "storage/MainRepository.h"

#include <QCoreApplication>
#include <QThreadPool>

namespace databaseimportopeners {

namespace {

// Runs `work` off the main thread, then `after` with its error (none: success) on it.
void offMainThread(std::function<Error()> work, std::function<void(const Error&)> after)
{
    QThreadPool::globalInstance()->start([work = std::move(work), after = std::move(after)] {
        const Error error = work();
        QMetaObject::invokeMethod(qApp, [after, error] { after(error); });
    });
}

QString importFailure(const Error& error)
{
    return Strings::text(QStringLiteral("UcImportDB_ImportFailed")) + QLatin1Char(' ') + error.description();
}

} // namespace

void importBlacklistEntries(Navigator& navigator, std::shared_ptr<MainLocal> mainLocal, TaskNotificationFactory notices,
                            std::function<void(const QStringList&)> addEmails, DatabaseConnector connector)
{
    DatabaseImportRequest request;
    request.mainLocal = std::move(mainLocal);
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

void importListContacts(Navigator& navigator, std::shared_ptr<MainLocal> mainLocal,
                        std::shared_ptr<MainRepository> mainRepository, TaskNotificationFactory notices,
                        const QString& listID, const QString& accountID, std::function<void(bool imported)> done,
                        DatabaseConnector connector)
{
    DatabaseImportRequest request;
    request.mainLocal = std::move(mainLocal);
    request.connector = std::move(connector);
    request.didCancel = [done] {
        if (done)
            done(false);
    };
    Navigator* nav = &navigator;
    request.didChooseTable = [nav, request, mainRepository, notices, listID, accountID,
                              done](const std::shared_ptr<DatabaseConnection>& connection, const QString& name,
                                    const ImportDBParameters& parameters) {
        offMainThread(
            [connection, name, mainRepository, notices, listID, accountID]() -> Error {
                Error error;
                const std::unique_ptr<DatabaseTable> table = connection->table(name, &error);
                if (!table)
                    return error;
                ListRepository repository(listID, accountID);
                ListContactsTarget target(repository);
                DatabaseImport import(*table);
                import.setTaskNotifications(notices);
                import.setExistingFieldCount(int(repository.allContactFields().size()));
                if (mainRepository)
                    import.setEmailCorrections(emailCorrectionsOf(*mainRepository));
                if (!import.importRows(target, nullptr, &error))
                    return error ? error : importsupport::importError(4, QStringLiteral("the rows were not written"));
                return {};
            },
            [nav, request, parameters, done](const Error& error) {
                if (error)
                    databaseimportflow::showFailure(*nav, request, importFailure(error), parameters);
                if (done)
                    done(!error);
            });
    };
    databaseimportflow::start(navigator, request);
}

} // namespace databaseimportopeners
