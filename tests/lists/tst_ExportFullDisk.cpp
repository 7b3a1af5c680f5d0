// The list, blacklist and bounce exports on a full disk: never a success that is not on
// disk, and an earlier export at the same place stays whole.
#include "ListTestSupport.h"
#include "SmallFileSystem.h"
#include "core/Strings.h"
#include "lists/CSVExport.h"
#include "lists/ListContactEntity.h"
#include "lists/ListEntities.h"

#include <QDir>
#include <QFile>

using namespace listtest;

namespace {

// A file that cannot be opened gives the marker "<missing>", so a lost export differs from an
// empty one and shows by name in a failed comparison.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// What one export's notice showed last.
struct LastNotice : TaskNotification
{
    void setName(const QString& text) override { name = text; }
    void didBegin() override {}
    void didProgress(float) override {}
    // A later call overwrites the value, so the fields hold the state in which the export left its
    // notice.
    void didEndSuccessfully(bool success) override { succeeded = success; }
    void isProgressEnabled(bool) override {}
    void setKind(int k) override { kind = k; }
    QString name;
    bool succeeded = false;
    int kind = 0;
};

// A row carries about 50 bytes of text, so 20 rows give roughly 1,000 bytes and 500 rows about
// 26,000, far beyond the 8 KiB that one case leaves free.
QList<std::shared_ptr<ListContactEntity>> contacts(int count, const QString& fieldID)
{
    QList<std::shared_ptr<ListContactEntity>> made;
    for (int i = 0; i < count; ++i) {
        auto contact = std::make_shared<ListContactEntity>();
        contact->setEmail(QStringLiteral("person%1@example.org").arg(i));
        contact->setObject(QStringLiteral("Somewhere in the town number %1").arg(i), fieldID);
        made.append(contact);
    }
    return made;
}

} // namespace

TEST(ListExport, AFullDiskIsAFailureAndKeepsTheEarlierExport)
{
    TemporaryHome home;
    Strings::setLanguage(QStringLiteral("en"));
    SmallFileSystem disk(512 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << disk.reason().toStdString();
    auto field = std::make_shared<ListContactFieldEntity>();
    field->setCaption(QStringLiteral("City"));
    const QString fieldID = field->ID().toString();
    const QString path = disk.path() + QStringLiteral("/contacts.csv");
    auto notice = std::make_shared<LastNotice>();
    // The lambda captures `notice` by reference and replaces it, so after an export the variable
    // points at the notice which that export was given.
    const TaskNotificationFactory notices = [&] { return notice = std::make_shared<LastNotice>(); };

    // An earlier export that must survive.
    ASSERT_TRUE(CSVExport::exportListContacts(contacts(20, fieldID), {field}, path, QStringLiteral("L"), notices));
    const QByteArray earlier = contentOf(path);
    // Without a real earlier file the later comparisons would prove nothing: two reads giving
    // "<missing>" would be equal too.
    ASSERT_GT(earlier.size(), 500);

    const struct
    {
        const char* name;
        int rows;
        qint64 freeBytes;
    } cases[] = {
        {"3 rows, no room", 3, 0},
        {"500 rows, no room", 500, 0},
        {"500 rows, 8 KiB of room", 500, 8 * 1024},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        const QString room = disk.path() + QStringLiteral("/room");
        // The free space is reserved as a file before the disk is filled and released afterwards,
        // which leaves about 8 KiB in the last case. With 0 no such file is made and the removal
        // below does nothing.
        if (entry.freeBytes > 0) {
            QFile file(room);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_EQ(file.write(QByteArray(entry.freeBytes, 'r')), entry.freeBytes);
        }
        ASSERT_TRUE(disk.fill());
        QFile::remove(room);

        EXPECT_FALSE(
            CSVExport::exportListContacts(contacts(entry.rows, fieldID), {field}, path, QStringLiteral("L"), notices));
        EXPECT_FALSE(notice->succeeded);
        EXPECT_EQ(notice->kind, 3);
        EXPECT_EQ(contentOf(path), earlier);
        // Besides the earlier export only the filler may remain, so a temporary file left by the
        // failed export, hidden or not, fails here.
        EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden),
                  (QStringList{QStringLiteral("contacts.csv"), QStringLiteral("filler")}));

        // The blacklist and bounce exports take the same road.
        CSVExport::NoticeTexts texts{QStringLiteral("Export"), [](qsizetype, qsizetype) { return QString(); },
                                     QStringLiteral("done"), QStringLiteral("failed")};
        // The row number is padded to 30 digits, so an address has 5 + 30 + 12 = 47 characters and
        // 500 rows need some 23,500 bytes, again more than 8 KiB.
        EXPECT_FALSE(CSVExport::exportRows(
            {QStringLiteral("E-mail")}, entry.rows,
            [](qsizetype row) {
                return QStringList{QStringLiteral("entry%1@example.org").arg(row, 30, 10, QChar(u'0'))};
            },
            path, texts, notices));
        EXPECT_EQ(notice->name, QStringLiteral("failed"));
        EXPECT_EQ(contentOf(path), earlier);
        // The next case needs space again to write its `room` file.
        ASSERT_TRUE(QFile::remove(disk.path() + QStringLiteral("/filler")));
    }
}
