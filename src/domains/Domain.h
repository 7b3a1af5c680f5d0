#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <atomic>
#include <memory>
#include <optional>

struct Error;

// A sending domain of the account, as the account record gives it ("Domains"): its
// name, tracking and image hosts and how far its set-up has gone. The validity may be
// changed by the checks while screens read it.
class Domain
{
public:
    // Validity codes.
    enum : qint64
    {
        NotAccepted = 0,
        Valid = 1,
        Invalid = 2,
        Expired = 3,
        DelegationRequested = 6,
        DelegationAccepted = 7,
    };

    // None (with the error) without "Id" or "Validity".
    static std::shared_ptr<Domain> fromJsonObject(const QJsonObject& object, Error* error = nullptr);
    QJsonObject toJsonObject() const;
    // The readable domains of an account record's "Domains", in order; the others are
    // logged and skipped.
    static QList<std::shared_ptr<Domain>> listFromJson(const std::optional<QJsonArray>& array);

    const QString& uid() const { return m_uid; }
    qint64 validity() const { return m_validity.load(); }
    void setValidity(qint64 validity) { m_validity.store(validity); }
    bool purchased() const { return m_purchased; }
    const QDateTime& expiration() const { return m_expiration; }
    const QDateTime& creation() const { return m_creation; }
    const QDateTime& lastCheck() const { return m_lastCheck; }

    // At most one check of the domain is in flight: beginCheck answers false while one
    // is, and endCheck lets the next one start. From any thread.
    bool beginCheck() { return !m_checking.exchange(true); }
    void endCheck() { m_checking.store(false); }
    bool isChecking() const { return m_checking.load(); }

    // The tracking host: "TrackingDomain", else "TrackingDomainName"; the image host likewise.
    QString effectiveTrackingDomain() const;
    QString effectiveImgDomain() const;

private:
    QString m_uid;
    QDateTime m_lastCheck;
    std::atomic<qint64> m_validity = 0;
    std::atomic<bool> m_checking = false;
    bool m_purchased = false;
    std::optional<QString> m_imgDomain;
    std::optional<QString> m_trackingDomain;
    std::optional<QString> m_trackingDomainName;
    std::optional<QString> m_imgDomainName;
    QDateTime m_creation;
    QDateTime m_expiration;
};
