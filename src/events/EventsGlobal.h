#pragma once

#include <QString>

// The in-memory global activity of an account, made with the account's identifier when
// the account is opened.
class EventsGlobal
{
public:
    explicit EventsGlobal(const QString& accountID) : m_accountID(accountID) {}

    const QString& accountID() const { return m_accountID; }

private:
    QString m_accountID;
};
