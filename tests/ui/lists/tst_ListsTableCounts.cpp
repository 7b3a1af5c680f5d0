// The contacts count the table of lists shows: the lists' rows, where a metadata file
// lags behind them (an import or paste whose list was never saved, a quit in between).
#include "ListsScreenFixture.h"

#include "lists/ListManager.h"
#include "lists/ListRepository.h"
#include "ui/lists/ListsTableModel.h"

#include <QSignalSpy>
#include <QTest>

using namespace liststest;

class tst_ListsTableCounts : public QObject
{
    Q_OBJECT

    std::unique_ptr<TemporaryHome> m_home;

    // A list whose metadata says 0 while its database holds `rows` contacts.
    static std::shared_ptr<ListMetadata> laggingList(const QString& name, int rows)
    {
        auto list = makeList(name, 0);
        if (!list)
            return nullptr;
        ListRepository repository(list->getID(), kAccount);
        ListRepository::ContactList contacts;
        for (int i = 0; i < rows; ++i) {
            auto contact = std::make_shared<ListContactEntity>();
            contact->setEmail(QStringLiteral("pasted%1@shop.example").arg(i));
            contacts.append(contact);
        }
        return repository.insertOrReplaceContactBulk(contacts) ? list : nullptr;
    }
    static QString countShown(const ListsTableModel& model, const QString& listID)
    {
        return model.data(model.index(model.rowOfList(listID), ListsTableModel::ContactsColumn)).toString();
    }

private slots:
    void init() { m_home = std::make_unique<TemporaryHome>(); }
    void cleanup() { m_home.reset(); }

    void aLaggingCountIsReadFromTheRowsAndStored()
    {
        const auto pasted = laggingList(QStringLiteral("Pasted"), 5);
        const auto inStep = makeList(QStringLiteral("In step"), 3);
        QVERIFY(pasted && inStep);
        ListsTableModel model(kAccount, QTimeZone(QByteArrayLiteral("UTC")));
        QSignalSpy settled(&model, &ListsTableModel::countsSettled);
        model.load();
        QVERIFY(settled.wait(20000));
        QCOMPARE(countShown(model, pasted->getID()), QStringLiteral("5"));
        QCOMPARE(countShown(model, inStep->getID()), QStringLiteral("3"));
        // The file is corrected too: a campaign's choice of lists reads it.
        QCOMPARE(ListManager::getListMetadataWithID(pasted->getID(), kAccount)->Count(), 5);
    }

    // A list waiting for its save is left to it.
    void aListWaitingForItsSaveIsLeftAlone()
    {
        const auto pasted = laggingList(QStringLiteral("Pasted"), 4);
        QVERIFY(pasted);
        ListManager::lockListMetadataID(pasted->getID());
        ListsTableModel model(kAccount, QTimeZone(QByteArrayLiteral("UTC")));
        QSignalSpy settled(&model, &ListsTableModel::countsSettled);
        model.load();
        QVERIFY(settled.wait(20000));
        QCOMPARE(ListManager::getListMetadataWithID(pasted->getID(), kAccount)->Count(), 0);
        ListManager::unlockListMetadataID(pasted->getID());
    }
};

QTEST_MAIN(tst_ListsTableCounts)
#include "tst_ListsTableCounts.moc"
