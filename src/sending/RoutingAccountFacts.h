#pragma once

#include <QString>

#include <optional>

// What the send documents read of the open account: the default domains of normal
// and test sends, the account's HTML signature (base64 of ISO 8859-1 text) and the
// interface time zone of the user's settings (empty: the system's).
struct RoutingAccountFacts
{
    std::optional<QString> defaultTrackingDomain;
    std::optional<QString> defaultImageDomain;
    std::optional<QString> defaultSslDomain;
    std::optional<QString> defaultTestTrackingDomain;
    std::optional<QString> defaultTestImageDomain;
    std::optional<QString> defaultTestSslDomain;
    QString signature;
    QString timeZoneName;
};
