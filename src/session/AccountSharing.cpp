/*
 * Posts account changes to the users API and reduces the answer to one of three outcomes. The two
 * public functions supply only a path, a log tag and their own body fields; a shared helper adds
 * the account and user identifiers and sends the request. Once the service accepts, the helper
 * refreshes the account before reporting, so a change that was accepted but not yet visible can be
 * told from a refused one.
 */
#include "AccountSharing.h"

#include "StoreManager.h"

#include "api/APIClient.h"
#include "api/APIHttpClient.h"
#include "core/Error.h"
#include "core/Log.h"

#include <QJsonObject>

namespace AccountSharing {
namespace {

// Posts the body; `tag` names the change in the log lines.
void post(const std::shared_ptr<StoreManager>& manager, const QString& path, const QString& tag, QJsonObject body,
          Done done)
{
    // The callback is optional: testing it once here lets the paths below report without a check
    // of their own.
    const auto finish = [done](Outcome outcome) {
        if (done)
            done(outcome);
    };
    // Without a manager both values come out empty, so the single test below covers a missing
    // manager, client or account id.
    const std::shared_ptr<APIClient> client = manager ? manager->apiClient() : nullptr;
    const QString accountId = manager ? manager->accountId() : QString();
    if (!client || accountId.isEmpty()) {
        QV_LOG_ERROR("%1 => no open session", tag);
        return finish(Outcome::Refused);
    }
    body.insert(QStringLiteral("AccountID"), accountId);
    body.insert(QStringLiteral("UserID"), manager->loginId());
    QV_LOG_DEBUG("%1 for the account %2", tag, accountId);
    // Held weakly so that a request still under way does not keep a closed session's manager
    // alive.
    const std::weak_ptr<StoreManager> weak = manager;
    client->usersHttpClient().postPath(
        path, body,
        [weak, tag, finish](const APIOperation&, const QByteArray& answer) {
            QV_LOG_INFO("%1 => success response = %2", tag, QString::fromUtf8(answer));
            const std::shared_ptr<StoreManager> manager = weak.lock();
            // The service has already accepted by now, so a session that has gone gives
            // NotRefreshed and not Refused.
            if (!manager)
                return finish(Outcome::NotRefreshed);
            manager->refreshAccount([finish] { finish(Outcome::Refreshed); },
                                    [tag, finish] {
                                        QV_LOG_DEBUG("%1 - check failed", tag);
                                        finish(Outcome::NotRefreshed);
                                    });
        },
        [tag, finish](const APIOperation& operation, const Error& error) {
            QV_LOG_ERROR("%1 => failure response = %2 (%3)", tag, QString::fromUtf8(operation.body),
                         error.description());
            finish(Outcome::Refused);
        });
}

} // namespace

void changeDisplayName(const std::shared_ptr<StoreManager>& manager, const QString& name, Done done)
{
    post(manager, QStringLiteral("users/account/displayname"), QStringLiteral("Share Edit Name"),
         {{QStringLiteral("DisplayName"), name}}, std::move(done));
}

void invite(const std::shared_ptr<StoreManager>& manager, const Invitation& invitation, Done done)
{
    post(manager, QStringLiteral("users/invite"), QStringLiteral("Share Invite User"),
         {{QStringLiteral("Firstname"), invitation.firstname},
          {QStringLiteral("Lastname"), invitation.lastname},
          {QStringLiteral("Username"), invitation.username}},
         std::move(done));
}

} // namespace AccountSharing
