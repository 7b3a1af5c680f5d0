// The end of the application while the table of lists settles its counts in the
// background: the process ends cleanly, every time, instead of crashing in the pool
// thread on objects the end destroyed.
#include "ListsScreenFixture.h"

#include "lists/ListRepository.h"

#include <QProcess>
#include <QTest>

using namespace liststest;

class tst_ListsTableExit : public QObject
{
    Q_OBJECT

    std::unique_ptr<TemporaryHome> m_home;

private slots:
    void init() { m_home = std::make_unique<TemporaryHome>(); }
    void cleanup() { m_home.reset(); }

    void endingWhileACountRunsEndsCleanly()
    {
        // Lists whose metadata lag behind their rows: each is opened, counted and written.
        for (int i = 0; i < 40; ++i) {
            const auto list = makeList(QStringLiteral("List %1").arg(i), 0);
            QVERIFY(list);
            ListRepository repository(list->getID(), kAccount);
            ListRepository::ContactList contacts;
            for (int row = 0; row < 200; ++row) {
                auto contact = std::make_shared<ListContactEntity>();
                contact->setEmail(QStringLiteral("reader%1.%2@shop.example").arg(i).arg(row));
                contacts.append(contact);
            }
            QVERIFY(repository.insertOrReplaceContactBulk(contacts));
        }
        for (int run = 0; run < 8; ++run) {
            QProcess program;
            program.setProcessChannelMode(QProcess::MergedChannels);
            program.start(QStringLiteral(LISTS_COUNTING_EXIT_PROGRAM), {kAccount});
            QVERIFY2(program.waitForFinished(120'000), "the program did not end");
            const QByteArray output = program.readAll();
            QVERIFY2(program.exitStatus() == QProcess::NormalExit, output.constData());
            QVERIFY2(program.exitCode() == 0, output.constData());
        }
    }
};

QTEST_MAIN(tst_ListsTableExit)
#include "tst_ListsTableExit.moc"
