#pragma once

// Helpers of the list tests: a fresh data root with a signed-in account, and a
// read-only SQLite connection of its own to read databases back past the code under
// test.

#include "QtPrinters.h"
#include "TemporaryHome.h"
#include "core/FileSystem.h"

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace listtest {

inline const QString kAccount = QStringLiteral("acc1");

class SqliteReader
{
public:
    explicit SqliteReader(const QString& path)
    {
        EXPECT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READONLY, nullptr),
                  SQLITE_OK);
    }
    ~SqliteReader() { sqlite3_close(m_db); }
    SqliteReader(const SqliteReader&) = delete;
    SqliteReader& operator=(const SqliteReader&) = delete;

    // Every row, each as its columns' texts ("NULL" for NULL) joined by "|".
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
    QStringList columns(const QString& table) const
    {
        return rows(QStringLiteral("SELECT name FROM pragma_table_info('%1') ORDER BY cid").arg(table));
    }

private:
    sqlite3* m_db = nullptr;
};

// A fresh data root for kAccount's lists.
class ListFixture : public ::testing::Test
{
protected:
    TemporaryHome m_home;
};

} // namespace listtest
