#include "StoreManagerSupport.h"

#include "StoreManager.h"

#include "account/APIClientSupport.h"
#include "core/FileSystem.h"
#include "core/Log.h"
#include "core/ZKLogFileManager.h"

#include <QDir>

namespace StoreManagerSupport {

QString todayLogFilePath()
{
    const QString root = FileSystem::homeDirectory();
    if (root.isEmpty())
        return QString();
    return QDir(root).filePath(QStringLiteral("Logs/") + ZKLogFileManager::newLogFileName());
}

void createSupportTicket(bool attachLogs, const std::optional<QByteArray>& screenshotJPEG,
                         const std::shared_ptr<StoreManager>& storeManager,
                         std::function<void(const QString& url)> success, std::function<void()> failure)
{
    std::optional<QString> logPath;
    if (attachLogs) {
        const QString path = todayLogFilePath();
        if (!path.isEmpty())
            logPath = path;
    }
    std::optional<QString> userId;
    std::optional<QString> licenseId;
    if (storeManager) {
        const Store& store = storeManager->store();
        if (!store.login.uid.isEmpty())
            userId = store.login.uid;
        if (store.license && !store.license->uid.isEmpty())
            licenseId = store.license->uid;
        else if (store.licenseId && !store.licenseId->isEmpty())
            licenseId = store.licenseId;
    }
    APIClientSupport::createAutoTicketWithLogs(
        logPath, screenshotJPEG, userId, licenseId,
        [success = std::move(success)](const QString& url) {
            if (success)
                success(url);
        },
        [failure = std::move(failure)](const QString& answer) {
            if (failure)
                failure();
            QV_LOG_DEBUG("ERROR createAutoTicketWithLogs response : %1", answer);
        });
}

} // namespace StoreManagerSupport
