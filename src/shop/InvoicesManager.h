#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <memory>
#include <mutex>
#include <optional>

// The content of a login's invoices file: the invoices the service last sent, one
// entry per year, kept so that the invoices tab can show them without the service.
// Keys: "id" (the login), "AccountId", "AllInvoices".
struct InvoiceItem;

struct Invoices
{
    std::optional<QString> uid;
    std::optional<QString> accountId;
    std::optional<QJsonArray> allInvoices;

    QJsonObject toJsonObject() const;
    static Invoices fromJsonObject(const QJsonObject& object);
};

// The invoices of the session's login, in the file ".inv.<login id>" of the data root's
// "Data" folder: the Base64 text of the record's JSON, written atomically.
class InvoicesManager
{
public:
    // Loads the login's file, or starts an empty record of the account and the login;
    // then saves.
    InvoicesManager(const QString& accountId, const QString& loginId);

    // The record of the login's file; none when it is missing or unreadable.
    static std::optional<Invoices> loadWithLoginId(const QString& loginId);
    // The path of the login's file; empty for an identifier that is not a plain name.
    static QString filePathForLoginId(const QString& loginId);

    std::optional<Invoices> invoices() const;
    void setInvoices(const std::optional<Invoices>& invoices);
    // Writes the record to the file named after its uid. False (logged) when it could not.
    bool save() const;
    // Keeps the account's year as received and saves; nothing when the manager holds no
    // record (the file could not be read when the invoices tab loaded).
    bool storeYear(const QString& accountId, int year, const QList<InvoiceItem>& items);

private:
    mutable std::mutex m_mutex;
    std::optional<Invoices> m_invoices;
};
