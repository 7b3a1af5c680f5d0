#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class StoreManager;

// The support ticket as the screens start it (the issue-report popin, and the
// sign-in screen, which has no session).
namespace StoreManagerSupport {

// Uploads today's log (when asked for: "Logs/<today's log file>" in the data root)
// and the screenshot (JPEG data, or none), with the user's and the account record's
// identifiers of the session when one is given. Success receives the ticket form
// address to open in the browser; failure is called without arguments.
void createSupportTicket(bool attachLogs, const std::optional<QByteArray>& screenshotJPEG,
                         const std::shared_ptr<StoreManager>& storeManager,
                         std::function<void(const QString& url)> success, std::function<void()> failure);

// The path of today's log file; empty without a data root.
QString todayLogFilePath();

} // namespace StoreManagerSupport
