// The recipients grid's field table: names made unique when an edit ends, and Return.
#include "ScreenGrab.h"
#include "campaigns/CampaignRecipientFieldEntity.h"
#include "ui/recipients/ColumnManagerGridCampaignTableView.h"
#include "ui/widgets/ColumnManagerEntity.h"

#include <QTest>

namespace {

// Takes the place of the popin around the table and counts the calls, so a test can tell whether a
// Return reached ActionOk.
class Popin : public ColumnManagerTableViewDelegate
{
public:
    void deleteItem() override { ++deletes; }
    void ActionOk() override { ++oks; }
    int deletes = 0;
    int oks = 0;
};

} // namespace

// Qt Test runs init before each test function and before each data row, so a name changed in one
// case is not there to collide in the next.
class tst_ColumnManagerGridCampaign : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void renamingToANameInUseCountsUp_data();
    void renamingToANameInUseCountsUp();
    void renamingCityTwiceGivesCity1AndReturnConfirmsOnlyOnceTheEditEnded();

private:
    // Types the name into the row's field and ends the edit with Return.
    void rename(int row, const QString& name)
    {
        TextFieldFirstResponder* field = m_table->textFieldOfRow(row);
        // A failed check leaves only this helper, not the test that called it; the test goes on to
        // its own comparisons.
        QVERIFY(field);
        m_table->selectRowIndexes({row}, false);
        // With the whole text selected, the first typed character replaces the old name instead of
        // adding to it.
        field->selectAll();
        QTest::keyClicks(field, name);
        QTest::keyClick(field, Qt::Key_Return);
        // Lets events queued by the end of the edit run before the caller reads the names.
        QCoreApplication::processEvents();
    }
    // The name held by the row's entity, which is checked apart from the text shown in the field.
    QString nameOf(int row) const { return m_table->rows().at(row)->name; }

    std::unique_ptr<ColumnManagerGridCampaignTableView> m_table;
    Popin m_popin;
};

void tst_ColumnManagerGridCampaign::init()
{
    // Assigning a new value clears the counters and keeps the object's address, the one the table
    // is given below.
    m_popin = Popin();
    m_table = std::make_unique<ColumnManagerGridCampaignTableView>();
    m_table->resize(480, 260);
    QList<std::shared_ptr<CampaignRecipientFieldEntity>> fields;
    // Row 0 is the e-mail row, so these captions take rows 1 to 6: City is row 1, Zip row 5 and
    // Other row 6.
    for (const char* caption : {"City", "Code_7", "Code_8", "Ref_x", "Zip", "Other"}) {
        auto field = std::make_shared<CampaignRecipientFieldEntity>();
        field->setCaption(QString::fromLatin1(caption));
        fields.append(field);
    }
    m_table->initEntitiesWithRecipientFields(fields);
    m_table->setDelegateColumnManager(&m_popin);
    m_table->customizeHeaders();
    m_table->show();
}

void tst_ColumnManagerGridCampaign::renamingToANameInUseCountsUp_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("taken") << 5 << "City"
                           << "City_1";
    // Code_7 is taken, so its number counts up: 8 is taken by the next row and 9 is free.
    QTest::newRow("numbered, next taken") << 5 << "Code_7"
                                          << "Code_9";
    // The part after the underscore is no number to count from, so "_1" is added to the whole
    // name.
    QTest::newRow("suffix not a number") << 5 << "Ref_x"
                                         << "Ref_x_1";
    // Row 1 already has this name, and a row does not collide with itself.
    QTest::newRow("own name kept") << 1 << "City"
                                   << "City";
    QTest::newRow("free") << 5 << "Country"
                          << "Country";
}

void tst_ColumnManagerGridCampaign::renamingToANameInUseCountsUp()
{
    QFETCH(int, row);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    rename(row, typed);
    QCOMPARE(nameOf(row), stored);
    // Retried, as the field may follow the entity a little later, and the field is fetched again
    // at each try.
    QTRY_COMPARE(m_table->textFieldOfRow(row)->text(), stored);
}

void tst_ColumnManagerGridCampaign::renamingCityTwiceGivesCity1AndReturnConfirmsOnlyOnceTheEditEnded()
{
    rename(5, QStringLiteral("City"));
    // City and City_1 are both in use by now, so the count goes on to 2.
    rename(6, QStringLiteral("City"));
    QCOMPARE(nameOf(5), QStringLiteral("City_1"));
    QCOMPARE(nameOf(6), QStringLiteral("City_2"));
    // The Return that ended each edit did not confirm the popin; a second one does.
    QCOMPARE(m_popin.oks, 0);
    // Waits until the row has a field again before a key is sent to it.
    QTRY_VERIFY(m_table->textFieldOfRow(6));
    QTest::keyClick(m_table->textFieldOfRow(6), Qt::Key_Return);
    QCOMPARE(m_popin.oks, 1);
    // The e-mail row's name is not editable.
    QVERIFY(!m_table->textFieldOfRow(0)->isEnabled());
    grabScreen(m_table.get(), QStringLiteral("ColumnManager_RecipientsGrid"));
}

QTEST_MAIN(tst_ColumnManagerGridCampaign)
#include "tst_ColumnManagerGridCampaign.moc"
