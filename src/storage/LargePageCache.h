#pragma once

#include "QVDatabase.h"

// A larger page cache while one statement or transaction touches up to a million rows,
// whose random identifiers and indexes otherwise send most pages through the
// write-ahead log again and again. The cache is bounded, so memory stays flat whatever
// the count, and it shrinks back when the work is done.
class LargePageCache
{
public:
    explicit LargePageCache(QVDatabase& db)
        : m_db(db)
    {
        QVResultSet current = db.executeQuery(QStringLiteral("PRAGMA cache_size"));
        if (current.next())
            m_previous = current.longLongIntForColumnIndex(0);
        current.close();
        db.executeUpdate(QStringLiteral("PRAGMA cache_size = -65536")); // KiB
    }
    ~LargePageCache() { m_db.executeUpdate(QStringLiteral("PRAGMA cache_size = %1").arg(m_previous)); }
    LargePageCache(const LargePageCache&) = delete;
    LargePageCache& operator=(const LargePageCache&) = delete;

private:
    QVDatabase& m_db;
    qint64 m_previous = -2000; // SQLite's default
};
