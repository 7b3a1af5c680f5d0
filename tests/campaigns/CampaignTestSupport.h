#pragma once

// Helpers of the campaign tests. Files are read back independently of the code under
// test: ".metadata" with msgpack-cxx's object API, Campaign.db with the SQLite C
// interface.

#define MSGPACK_NO_BOOST
#include <msgpack.hpp>

#include "QtPrinters.h"
#include "TemporaryHome.h"
#include "core/FileSystem.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QStringList>
#include <QVariant>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

namespace campaigntest {

inline const QString kAccount = QStringLiteral("acc1");

inline QDateTime utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC);
}

inline QString campaignsFolder()
{
    return FileSystem::pathForKind(DataKind::Campaigns, kAccount);
}

// --- ".metadata" ---------------------------------------------------------------------------

// The file decoded by msgpack-cxx: Base64 by Qt's strict decoder, then one object.
inline msgpack::object_handle decodeMetadataFile(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    const auto text = QByteArray::fromBase64Encoding(file.readAll(), QByteArray::AbortOnBase64DecodingErrors);
    EXPECT_TRUE(text) << "not strict Base64: " << path.toStdString();
    const QByteArray bytes = text.decoded;
    return msgpack::unpack(bytes.constData(), std::size_t(bytes.size()));
}

inline std::string str(const msgpack::object& o)
{
    EXPECT_EQ(o.type, msgpack::type::STR);
    return o.type == msgpack::type::STR ? std::string(o.via.str.ptr, o.via.str.size) : std::string();
}

// --- Campaign.db ---------------------------------------------------------------------------

// A read-only connection of its own on a database file.
class SqliteReader
{
public:
    explicit SqliteReader(const QString& path)
    {
        const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READONLY, nullptr);
        EXPECT_EQ(rc, SQLITE_OK) << path.toStdString();
    }
    ~SqliteReader() { sqlite3_close(m_db); }
    SqliteReader(const SqliteReader&) = delete;
    SqliteReader& operator=(const SqliteReader&) = delete;

    // Every row of the query, each as its columns' texts ("NULL" for NULL) joined by "|".
    QStringList rows(const QString& sql) const
    {
        QStringList result;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sqlite3_errmsg(m_db) << " in " << sql.toStdString();
            return result;
        }
        while (sqlite3_step(statement) == SQLITE_ROW) {
            QStringList columns;
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
                columns.append(text ? QString::fromUtf8(text) : QStringLiteral("NULL"));
            }
            result.append(columns.join(QLatin1Char('|')));
        }
        sqlite3_finalize(statement);
        return result;
    }
    QString value(const QString& sql) const
    {
        const QStringList all = rows(sql);
        return all.isEmpty() ? QString() : all.first();
    }

    QStringList tables() const
    {
        return rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
    }
    QStringList columns(const QString& table) const
    {
        return rows(QStringLiteral("SELECT name FROM pragma_table_info('%1') ORDER BY cid").arg(table));
    }
    QStringList keyColumns(const QString& table) const
    {
        return rows(QStringLiteral("SELECT name FROM pragma_table_info('%1') WHERE pk > 0 ORDER BY pk").arg(table));
    }
    QStringList notNullColumns(const QString& table) const
    {
        return rows(
            QStringLiteral("SELECT name FROM pragma_table_info('%1') WHERE \"notnull\" = 1 ORDER BY cid").arg(table));
    }

private:
    sqlite3* m_db = nullptr;
};

// A temporary HOME, so that the data root lies in a fresh folder.
class CampaignFixture : public ::testing::Test
{
protected:
    TemporaryHome m_home;
};

} // namespace campaigntest

inline void PrintTo(const QVariant& value, std::ostream* os)
{
    *os << (value.isValid() ? value.metaType().name() : "invalid") << '(' << value.toString().toStdString() << ')';
}
