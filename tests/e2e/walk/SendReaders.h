#pragma once

// The readers of a campaign's send, as the service learnt them from the send's upload:
// read from the campaign's database under the temporary home (the stand-in keeps only
// their count), to name them in the events it pushes.
#include "core/DataKind.h"
#include "core/FileSystem.h"

#include <QList>
#include <QString>

#include <sqlite3.h>

namespace walk {

struct SendReader
{
    QString id;
    QString address;
};

// The first `count` readers of the send, in the order of their identifiers; none when
// the database does not open.
inline QList<SendReader> readersOfSend(const QString& account, const QString& campaign, const QString& send, int count)
{
    const QString path =
        FileSystem::objectFolder(DataKind::Campaigns, account, campaign) + QStringLiteral("/Campaign.db");
    QList<SendReader> readers;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        const QByteArray id = send.toUtf8();
        if (sqlite3_prepare_v2(db,
                               "SELECT ID, LocalPart || '@' || Domain FROM Recipient WHERE Send_ID = ?1 "
                               "ORDER BY ID LIMIT ?2",
                               -1, &statement, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(statement, 1, id.constData(), int(id.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int(statement, 2, count);
            while (sqlite3_step(statement) == SQLITE_ROW)
                readers.append({QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))),
                                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 1)))});
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return readers;
}

} // namespace walk
