#pragma once

#include <QString>

// The bracketed context that begins the log lines of the events road:
// "[aid:<account>-uid:<login>]", with the parent of a container and the item of an
// item where they apply. Given by the session that runs the road.
class EventsLogContext
{
public:
    EventsLogContext() = default;
    EventsLogContext(QString accountID, QString loginID)
        : m_accountID(std::move(accountID))
        , m_loginID(std::move(loginID))
    {
    }

    const QString& accountID() const { return m_accountID; }
    const QString& loginID() const { return m_loginID; }

    QString prefix() const { return QStringLiteral("[aid:%1-uid:%2]").arg(m_accountID, m_loginID); }
    QString parentPrefix(const QString& parentID) const
    {
        return QStringLiteral("[aid:%1-uid:%2-pid:%3]").arg(m_accountID, m_loginID, parentID);
    }
    QString itemPrefix(const QString& itemID, const QString& parentID, qint64 type) const
    {
        return QStringLiteral("[aid:%1-uid:%2-iid:%3-pid:%4-type:%5]")
            .arg(m_accountID, m_loginID, itemID, parentID)
            .arg(type);
    }

private:
    QString m_accountID;
    QString m_loginID;
};
