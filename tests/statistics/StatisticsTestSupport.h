#pragma once

#include "TemporaryHome.h"
#include "statistics/ActivityGlobalRepository.h"
#include "storage/QVDatabaseQueue.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <memory>

namespace statisticstest {

inline QDateTime utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
}

// A temporary data root with the account's global activity database.
class ActivityGlobalFixture : public ::testing::Test
{
protected:
    std::shared_ptr<ActivityGlobalRepository> openRepository()
    {
        auto repository = std::make_shared<ActivityGlobalRepository>(QStringLiteral("acc1"));
        EXPECT_TRUE(repository->databaseQueue()) << repository->openError().description().toStdString();
        return repository;
    }
    // Runs SQL of the test's own beside the repository (triggers that make writes fail).
    void execute(const QString& sql)
    {
        ASSERT_TRUE(m_db->databaseQueue()->inDatabase(
            [&](QVDatabase& db) { EXPECT_TRUE(db.executeStatements(sql)) << db.lastErrorMessage().toStdString(); }));
    }
    qint64 rowCount(const QString& table) { return m_db->countBaseObject(QString(), table); }

    TemporaryHome m_home;
    std::shared_ptr<ActivityGlobalRepository> m_db = openRepository();
};

} // namespace statisticstest
