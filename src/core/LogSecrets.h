#pragma once

#include <QString>

// What must never reach a log: session tokens, credentials, the value of any
// Authorization header. The logger masks every line with `masked` before any sink sees
// it, so a secret logged by mistake, anywhere, stays out of the file, the console, the
// system log and the logs a person attaches to a support message.
namespace LogSecrets {

// The text that stands for a masked value.
inline constexpr QStringView Mask = u"[hidden]";

// Registers a value (a session token, a credential) to be masked wherever it appears,
// whatever its key. Values shorter than four characters are ignored: masking them would
// blank ordinary words. The most recent values are kept.
void add(const QString& secret);
// Forgets a value registered by `add` (a token that expired).
void remove(const QString& secret);

// `text` with the registered values, the values of secret-looking keys ("token=…",
// "\"password\":\"…\"", "pvw_token: …", "Cookie: …") and Authorization values
// ("Authorization: Basic …", "Bearer …") replaced by Mask.
QString masked(const QString& text);

} // namespace LogSecrets
