#pragma once

#include <QString>
#include <QVariantMap>

// The one error value of the system: a domain text, an integer code and a map of
// details. A default-constructed Error means "no error".
struct Error
{
    static inline const QString DescriptionKey = QStringLiteral("description");

    QString domain;
    int code = 0;
    QVariantMap userInfo;

    Error() = default;
    Error(QString errorDomain, int errorCode, QVariantMap info = {})
        : domain(std::move(errorDomain))
        , code(errorCode)
        , userInfo(std::move(info))
    {
    }
    // An error with a readable description only.
    static Error withDescription(const QString& domain, int code, const QString& description)
    {
        return Error(domain, code, {{DescriptionKey, description}});
    }

    bool isNull() const { return domain.isEmpty() && code == 0; }
    explicit operator bool() const { return !isNull(); }

    // The description when one was given, otherwise "<domain> (<code>)".
    QString description() const
    {
        const QString text = userInfo.value(DescriptionKey).toString();
        return text.isEmpty() ? QStringLiteral("%1 (%2)").arg(domain).arg(code) : text;
    }

    friend bool operator==(const Error& a, const Error& b) { return a.domain == b.domain && a.code == b.code; }
};
