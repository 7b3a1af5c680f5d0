#pragma once

// Helpers of the import tests: a fresh data root with an empty list, a target that
// records the fields a reader creates, and task notices that record what they show.

#include "core/Strings.h"
#include "core/TaskNotification.h"
#include "import/ImportTarget.h"
#include "lists/ListEntities.h"
#include "lists/ListMetadata.h"
#include "lists/ListRepository.h"
#include "lists/ListTestSupport.h"

#include <QFile>
#include <QTemporaryDir>

namespace importtest {

using listtest::kAccount;
using listtest::SqliteReader;

// What one notice showed.
struct NoticeRecord : TaskNotification
{
    void setName(const QString& name) override { names.append(name); }
    void didBegin() override { ++begun; }
    void didProgress(float progress) override { progresses.append(progress); }
    void didEndSuccessfully(bool success) override
    {
        ++ended;
        succeeded = success;
    }
    void isProgressEnabled(bool) override {}
    void setKind(int k) override { kind = k; }

    QStringList names;
    QList<float> progresses;
    int begun = 0;
    int ended = 0;
    bool succeeded = false;
    int kind = 0;
};

// A list's contacts, with the descriptions of the fields created, in order.
class RecordingTarget : public ListContactsTarget
{
public:
    explicit RecordingTarget(ListRepository& repository)
        : ListContactsTarget(repository)
    {
    }
    bool createFields(const QList<QVariantMap>& descriptions, Error* error) override
    {
        if (failFields)
            return false;
        created.append(descriptions);
        return ListContactsTarget::createFields(descriptions, error);
    }
    QStringList createdCaptions() const
    {
        QStringList captions;
        for (const QVariantMap& field : created)
            captions.append(field.value(QStringLiteral("Caption")).toString());
        return captions;
    }
    QList<QVariantMap> created;
    bool failFields = false;
};

class ImportFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Strings::setLanguage(QStringLiteral("en"));
        const auto list = ListMetadata::createWithAccountID(kAccount);
        ASSERT_TRUE(list);
        m_repository = std::make_unique<ListRepository>(list->getID(), kAccount);
        m_target = std::make_unique<RecordingTarget>(*m_repository);
    }

    TaskNotificationFactory notices()
    {
        return [this] {
            m_notices.append(std::make_shared<NoticeRecord>());
            return m_notices.last();
        };
    }

    QString writeFile(const QByteArray& bytes, const QString& name = QStringLiteral("in.csv"))
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        EXPECT_EQ(file.write(bytes), bytes.size());
        return path;
    }

    // The contacts in Index order: local part, domain, then the given fields ("NULL"
    // for a value never written), joined by "|".
    QStringList contacts(const QStringList& fieldIDs) const
    {
        QString columns = QStringLiteral("LocalPart, Domain");
        for (const QString& id : fieldIDs)
            columns += QStringLiteral(", \"%1\"").arg(id);
        return SqliteReader(m_repository->databasePath())
            .rows(QStringLiteral("SELECT %1 FROM Contact ORDER BY \"Index\"").arg(columns));
    }
    QStringList createdIDs() const
    {
        QStringList ids;
        for (const QVariantMap& field : m_target->created)
            ids.append(field.value(QStringLiteral("ID")).toString());
        return ids;
    }

    TemporaryHome m_home;
    QTemporaryDir m_dir;
    std::unique_ptr<ListRepository> m_repository;
    std::unique_ptr<RecordingTarget> m_target;
    QList<std::shared_ptr<NoticeRecord>> m_notices;
};

} // namespace importtest
