#include "LogSecrets.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <mutex>

namespace LogSecrets {

namespace {

// Session tokens live as long as a session; a few dozen cover every session of a run.
constexpr qsizetype MaximumSecrets = 64;
constexpr qsizetype MinimumSecretLength = 4;

// Never destroyed: the logging thread masks lines until the process's very end, after
// static destructors have run.
std::mutex& secretsMutex()
{
    static auto* mutex = new std::mutex;
    return *mutex;
}

QStringList& secrets()
{
    static auto* list = new QStringList;
    return *list;
}

} // namespace

void add(const QString& secret)
{
    if (secret.size() < MinimumSecretLength)
        return;
    const std::lock_guard lock(secretsMutex());
    QStringList& list = secrets();
    list.removeAll(secret);
    if (list.size() >= MaximumSecrets)
        list.removeFirst(); // the oldest
    list.append(secret);
}

void remove(const QString& secret)
{
    const std::lock_guard lock(secretsMutex());
    secrets().removeAll(secret);
}

QString masked(const QString& text)
{
    // An Authorization value is masked whole: its scheme, credentials and parameters,
    // to the end of its quoted string or, bare, to the end of the line.
    static const QRegularExpression& quotedAuthorization =
        *new QRegularExpression(QStringLiteral(R"((\b(?:proxy-)?authorization["']?\s*[:=,]\s*)(["'])[^"'\r\n]*\2)"),
                                QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression& bareAuthorization =
        *new QRegularExpression(QStringLiteral(R"((\b(?:proxy-)?authorization["']?\s*[:=]\s*)(?![\["'])[^\r\n]+)"),
                                QRegularExpression::CaseInsensitiveOption);
    // Credentials after their scheme wherever they stand ("curl -H 'Bearer …'"); Basic
    // only before what looks like Base64, so that "Basic plan" stays.
    static const QRegularExpression& bearer = *new QRegularExpression(
        QStringLiteral(R"(\b(Bearer)\s+[A-Za-z0-9._~+/=-]{8,})"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression& basic =
        *new QRegularExpression(QStringLiteral(R"(\b(Basic)\s+(?=[A-Za-z0-9+/]*[0-9+/=])[A-Za-z0-9+/]{8,}={0,2})"));
    // key=value, key: value and "key":"value" forms of secret-looking keys, whatever
    // their prefix ("pvw_token", "X-Api-Key", "remember-me").
    static const QRegularExpression& keyed = *new QRegularExpression(
        QStringLiteral(R"((\b[\w-]*(?:password|passwd|pwd|token|secret|api[_-]?key|session[_-]?id|cookie|)"
                       R"(jsessionid|remember-me|credential)["']?\s*[:=]\s*["']?)([^\s"',;&|\[\]()]+))"),
        QRegularExpression::CaseInsensitiveOption);

    QString result = text;
    QStringList known;
    {
        // Copied whole under the lock: a copy that still shared the list would make its own
        // later, reading the list while add() changes it in place.
        const std::lock_guard lock(secretsMutex());
        known = secrets();
        known.detach();
    }
    const QString mask = Mask.toString();
    // Longest first, so that a secret holding another is masked whole.
    std::stable_sort(known.begin(), known.end(),
                     [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& secret : std::as_const(known))
        result.replace(secret, mask);
    result.replace(quotedAuthorization, QStringLiteral("\\1\\2") + mask + QStringLiteral("\\2"));
    result.replace(bareAuthorization, QStringLiteral("\\1") + mask);
    result.replace(bearer, QStringLiteral("\\1 ") + mask);
    result.replace(basic, QStringLiteral("\\1 ") + mask);
    result.replace(keyed, QStringLiteral("\\1") + mask);
    return result;
}

} // namespace LogSecrets
