#pragma once

#include "AccountTestSupport.h"

#include "Service.h"
#include "db/Database.h"
#include "model/Seed.h"

#include <QTemporaryDir>

namespace accounttest {

// The stand-in service running in the test process (on the main thread) on a free
// loopback port, seeded with the demo data, and the application configured for it.
class InProcessServiceTest : public AccountTest
{
protected:
    void SetUp() override
    {
        AccountTest::SetUp();
        QString error;
        Service::Settings settings{m_data.path(), QStringLiteral("quillomer7")};
        settings.testRoutes = true;
        m_service = Service::open(settings, &error);
        ASSERT_TRUE(m_service) << error.toStdString();
        ASSERT_TRUE(Seed::createDemoData(m_service->database(), Seed::DefaultDemoPassword, &error))
            << error.toStdString();
        const quint16 port = m_service->listen(QHostAddress::LocalHost, 0, &error);
        ASSERT_NE(port, 0) << error.toStdString();
        useService(QStringLiteral("http://127.0.0.1:%1/").arg(port));
        useCertificate(m_service->keys().certificateDer());
    }

    // The first value of a one-row, one-column query of the service's database.
    QString queryText(const char* sql, const QString& argument = {})
    {
        Database::Statement statement(m_service->database(), sql);
        if (!argument.isNull())
            statement.bind(1, argument);
        return statement.next() ? statement.text(0) : QString();
    }

    QTemporaryDir m_data;
    std::unique_ptr<Service> m_service;
};

} // namespace accounttest
