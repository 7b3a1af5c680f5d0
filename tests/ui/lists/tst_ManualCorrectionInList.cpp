// Address quality on a list's contacts screen: a typed change asks the manual
// correction popin, whose remembered correction the next import applies; the
// correction button leads through the question to the automatic correction; the
// gender button fills a field from the first names.
#include "ContactsGridFixture.h"
#include "RefusedWrites.h"
#include "core/Strings.h"
#include "import/CSVImport.h"
#include "import/ImportTarget.h"
#include "lists/AddressCorrectionMemory.h"
#include "lists/ListEntities.h"
#include "storage/MainMetadata.h"
#include "storage/MainRepository.h"
#include "ui/import/CorrectionAutoContactsPopinController.h"
#include "ui/import/CorrectionAutoContactsTableModel.h"
#include "ui/import/CorrectionQuestionPopinController.h"
#include "ui/import/GenerateGenderPopinController.h"
#include "ui/import/ManualCorrectionPopinController.h"
#include "ui/kit/Button.h"
#include "ui/lists/ListsListViewController.h"
#include "ui/screen/popins/PopinManager.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

using Model = ListsListTableModel;

namespace {

// Stored contacts "c<i>@shop.example".
Model::Contacts stored(int n)
{
    // No repository is involved, so these rows suit screens opened with a null one.
    Model::Contacts rows;
    for (int i = 0; i < n; ++i)
        rows.append(gridtest::contact(QStringLiteral("c%1").arg(i), QStringLiteral("shop.example")));
    return rows;
}

} // namespace

// These tests edit, correct and complete contacts the way a user does: through the grid models,
// the screen's buttons and the popins they bring up. The screen's callback records each popin in
// m_shown and displays it, and last() fetches the newest one under its expected type. Results are
// then checked on the shared contact objects, on the include and exclude grids and, where a
// repository is used, in the database. Database writes are done by workers, so those checks wait
// with a timeout.
class tst_ManualCorrectionInList : public QObject
{
    Q_OBJECT

    std::unique_ptr<TemporaryHome> m_home;
    std::unique_ptr<QWidget> m_window;
    // Shared ownership keeps a popin alive after it closes, so a test can still read it. One test
    // gives that up on purpose.
    QList<std::shared_ptr<PopinContentController>> m_shown;

    // A null repository is accepted: such a screen works on the contacts put into its models
    // alone.
    std::unique_ptr<ListsListViewController> screen(const std::shared_ptr<ListRepository>& repository)
    {
        auto made = std::make_unique<ListsListViewController>(
            repository,
            [this](const std::shared_ptr<PopinContentController>& popin) {
                m_shown.append(popin);
                PopinManager::instance().display(popin);
            },
            m_window.get());
        made->resize(900, 500);
        made->show();
        return made;
    }
    // Null when nothing was shown or when the newest popin is of another type, so callers verify
    // the result before they use it. Earlier popins are not searched.
    template <typename Popin> std::shared_ptr<Popin> last() const
    {
        return m_shown.isEmpty() ? nullptr : std::dynamic_pointer_cast<Popin>(m_shown.last());
    }

private slots:
    void init()
    {
        m_home = std::make_unique<TemporaryHome>();
        Strings::setLanguage(QStringLiteral("en"));
        m_shown.clear();
        m_window = std::make_unique<QWidget>();
        m_window->resize(900, 600);
        auto* content = new QWidget(m_window.get());
        content->setGeometry(0, 0, 900, 600);
        m_window->show();
        // Popins are placed in this content widget, reached through a raw pointer that cleanup()
        // has to withdraw before the window goes.
        PopinManager::instance().setMainWindowHooks({[content] { return content; }, [] {}, [] {}});
    }
    void cleanup()
    {
        PopinManager::instance().setMainWindowHooks({});
        // The recorded popins are released while the window still exists.
        m_shown.clear();
        m_window.reset();
        m_home.reset();
    }

    // Remembered with the popin's box, the change corrects the old address in the next
    // import into the list.
    void aRememberedChangeCorrectsTheNextImport()
    {
        auto metadata = MainMetadata::initCurrentMainWithAccountID(liststest::kAccount);
        QVERIFY(metadata);
        auto mainRepository = std::make_shared<MainRepository>(liststest::kAccount);
        const gridtest::StoredList list = gridtest::makeStoredList(3);
        auto contacts = screen(list.repository);
        contacts->setContacts(list.fields, list.contacts);
        Model* model = contacts->includeModel();
        // Set before the edit, because this store is what links the popin's answer to the main
        // repository. The corrections belong to the account's main database, not to the list's own
        // one.
        model->setCorrectionStore(AddressCorrectionMemory::inRepository(metadata, mainRepository));

        const int email = model->indexContactFieldWithID(Model::emailColumn());
        // The contact object is held, not its row number, so the checks below follow it whatever
        // the grid does.
        const auto edited = model->contactAt(1);
        // Read before the edit replaces it: the old address is the key under which the correction
        // is stored.
        const QString before = edited->email();
        // A change of address takes three calls in this order: beginEdit() opens the cell,
        // endEdit() writes the text and reports AddressCorrected, and emailIsCorrected() decides
        // whether the user has to be asked. With no remembered answer it returns AskUser and the
        // popin comes up.
        model->beginEdit(1, email);
        QCOMPARE(model->endEdit(1, email, QStringLiteral("fixed@example.org")), Model::EditOutcome::AddressCorrected);
        QCOMPARE(model->emailIsCorrected(QStringLiteral("fixed@example.org"), edited), Model::CorrectionStep::AskUser);
        const auto popin = last<ManualCorrectionEmailContactPopinController>();
        QVERIFY(popin);
        // In the include grid there is nothing to include again.
        QVERIFY(!popin->includeMode());
        QCOMPARE(popin->sourceEmail(), before);
        popin->saveCorrectionButton()->setChecked(true);
        QTest::mouseClick(popin->confirmButton(), Qt::LeftButton);
        QCOMPARE(edited->email(), QStringLiteral("fixed@example.org"));

        // Stored by a worker, a little later.
        QTRY_COMPARE_WITH_TIMEOUT(emailCorrectionsOf(*mainRepository).value(before),
                                  QStringLiteral("fixed@example.org"), 20000);
        const EmailCorrections corrections = emailCorrectionsOf(*mainRepository);
        // The old address is pasted in capitals to show that the correction is found whatever the
        // case. The second address has no correction and has to arrive as typed.
        CSVImport import;
        import.setPasteContent(before.toUpper() + QStringLiteral("\nother@example.org\n"));
        import.setEmailCorrections(corrections);
        ListContactsTarget target(*list.repository);
        QVERIFY(import.importRows(target));
        // Collects the whole list after the import, so the three contacts stored beforehand are in
        // it too.
        QStringList imported;
        list.repository->enumerateContactUsingDictionaryBlock(
            [&](const QVariantMap& row) { imported.append(ListContactEntity(row).email()); });
        QVERIFY(imported.contains(QStringLiteral("fixed@example.org")));
        QVERIFY(imported.contains(QStringLiteral("other@example.org")));
        QCOMPARE(imported.count(before), 1); // the stored one only
    }

    // A correction the table refuses is told with its two addresses, whether it was asked
    // for in the popin or remembered from an earlier answer; the address typed stays.
    void aRefusedCorrectionIsTold_data()
    {
        QTest::addColumn<bool>("remembered");
        QTest::newRow("asked in the popin") << false;
        QTest::newRow("remembered answer") << true;
    }

    void aRefusedCorrectionIsTold()
    {
        // Both rows end in the same refused write. They differ only in who asks for it: the
        // popin's confirm button, or emailIsCorrected() itself.
        QFETCH(bool, remembered);
        auto metadata = MainMetadata::initCurrentMainWithAccountID(liststest::kAccount);
        QVERIFY(metadata);
        // This setting stands for a remembered answer. With it emailIsCorrected() returns Recorded
        // and no popin has to be confirmed.
        if (remembered)
            metadata->setAddEmailCorrectionOnChanged(true);
        auto mainRepository = std::make_shared<MainRepository>(liststest::kAccount);
        const gridtest::StoredList list = gridtest::makeStoredList(3);
        auto contacts = screen(list.repository);
        contacts->setContacts(list.fields, list.contacts);
        Model* model = contacts->includeModel();
        QList<QStringList> told;
        // The callback is the store's way to report a write that failed. Its third argument is not
        // needed here; the old and the new address are kept as a pair.
        model->setCorrectionStore(AddressCorrectionMemory::inRepository(
            metadata, mainRepository, [&told](const QString& email, const QString& correction, const QString&) {
                told.append({email, correction});
            }));
        // Has to be in place before the edit, since the insert is attempted on a worker soon
        // after. Only inserts into the corrections table are refused, so the rest of the database
        // stays usable.
        RefusedWrites refused(mainRepository->databasePath(), QStringLiteral("EmailCorrection"), "INSERT");
        // Checked so that a missing refusal is told apart from a missing report.
        QVERIFY(refused.armed());

        const int email = model->indexContactFieldWithID(Model::emailColumn());
        const auto edited = model->contactAt(1);
        const QString before = edited->email();
        model->beginEdit(1, email);
        QCOMPARE(model->endEdit(1, email, QStringLiteral("fixed@example.org")), Model::EditOutcome::AddressCorrected);
        if (remembered) {
            QCOMPARE(model->emailIsCorrected(QStringLiteral("fixed@example.org"), edited),
                     Model::CorrectionStep::Recorded);
        } else {
            QCOMPARE(model->emailIsCorrected(QStringLiteral("fixed@example.org"), edited),
                     Model::CorrectionStep::AskUser);
            const auto popin = last<ManualCorrectionEmailContactPopinController>();
            QVERIFY(popin);
            popin->saveCorrectionButton()->setChecked(true);
            QTest::mouseClick(popin->confirmButton(), Qt::LeftButton);
        }
        // The report follows the worker's attempt, so it is waited for. Exactly one is expected
        // for one change.
        QTRY_COMPARE_WITH_TIMEOUT(told.size(), 1, 20000);
        QCOMPARE(told.first(), QStringList({before, QStringLiteral("fixed@example.org")}));
        // Only the remembering failed: the contact keeps the address typed, and the store holds no
        // trace of the correction.
        QCOMPARE(edited->email(), QStringLiteral("fixed@example.org"));
        QVERIFY(emailCorrectionsOf(*mainRepository).isEmpty());
    }

    // Cancel puts the old address back; in the exclude grid the include box is offered.
    void cancelRestoresTheAddressAndIncludeMovesTheContact()
    {
        auto contacts = screen(nullptr);
        const Model::Contacts rows = stored(3);
        // The contacts go straight into the exclude grid, which is what puts the popin into its
        // include mode.
        contacts->excludeModel()->addContacts(rows);
        Model* model = contacts->excludeModel();
        const int email = model->indexContactFieldWithID(Model::emailColumn());
        const auto edited = model->contactAt(0);
        const QString before = edited->email();
        model->beginEdit(0, email);
        model->endEdit(0, email, QStringLiteral("new@example.org"));
        model->emailIsCorrected(QStringLiteral("new@example.org"), edited);
        auto popin = last<ManualCorrectionEmailContactPopinController>();
        QVERIFY(popin && popin->includeMode());
        QVERIFY(popin->includeButton()->isVisible());
        QTest::mouseClick(popin->cancelButton(), Qt::LeftButton);
        // The edit had already been written to the contact by endEdit(), so Cancel has to undo it,
        // not merely close.
        QCOMPARE(edited->email(), before);

        // The same change once more, now confirmed. Since Cancel restored the old address, this
        // counts as a change again and brings up a new popin.
        model->beginEdit(0, email);
        model->endEdit(0, email, QStringLiteral("new@example.org"));
        model->emailIsCorrected(QStringLiteral("new@example.org"), edited);
        popin = last<ManualCorrectionEmailContactPopinController>();
        // Ticked before the confirmation, which reads the box to decide whether the contact
        // changes grid.
        popin->includeButton()->setChecked(true);
        popin->actionConfirm();
        // The same object has left one grid and entered the other: the contact is moved, not
        // copied.
        QVERIFY(!model->tableAllContent().contains(edited));
        QVERIFY(contacts->includeModel()->tableAllContent().contains(edited));
    }

    // The correction button asks first, then proposes; applied corrections move the
    // contacts back into the include grid.
    void correctedContactsLeaveTheExclusions()
    {
        auto contacts = screen(nullptr);
        Model::Contacts rows = stored(3);
        // Three exclusions of different kinds: row 0 has a misspelt domain and the BadDomain
        // state, row 1 is a Duplicate with a good domain, and row 2 has no state set here. Only
        // the first can be corrected.
        rows.at(0)->setObject(QStringLiteral("gmial.com"), ListContactEntity::kDomain());
        rows.at(0)->setObject(ListContactEntity::BadDomain, ListContactEntity::kState());
        rows.at(1)->setObject(ListContactEntity::Duplicate, ListContactEntity::kState());
        contacts->excludeModel()->addContacts(rows);
        // A fixed answer replaces the domain check: gmial.com is reported as not valid with
        // gmail.com as its proposal, and other domains give no answer. The outcome then depends on
        // this table alone.
        contacts->setDomainLookup([](const QString& domain) {
            return domain == u"gmial.com" ? std::optional<CheckListDomain>({false, QStringLiteral("gmail.com")})
                                          : std::nullopt;
        });
        QTest::mouseClick(contacts->correctEmailButton(), Qt::LeftButton);
        // A guarded pointer, because the button belongs to a popin the test is about to stop
        // holding. It turns null if the popin is destroyed too early.
        QPointer<QWidget> ok;
        {
            const auto question = last<CorrectListPopinController>();
            QVERIFY(question);
            QVERIFY(!question->showDoNotAskAgain());
            ok = question->okButton();
            // As in the application, only the popin's frame holds the question when it
            // is answered: closing it must not end it before its delegate is told.
            m_shown.removeLast();
        }
        // By now the local pointer has ended with its block and m_shown has dropped its own, so
        // the click runs with no ownership left in the test.
        QTest::mouseClick(ok, Qt::LeftButton);
        const auto proposals = last<CorrectionAutoContactsPopinController>();
        QVERIFY(proposals);
        // One proposal out of three contacts: the duplicate and the untouched contact have no
        // domain to correct.
        QCOMPARE(proposals->tableModel()->rowCount(), 1);
        proposals->actionApply();
        QCOMPARE(rows.at(0)->objectForKey(ListContactEntity::kDomain()).toString(), QStringLiteral("gmail.com"));
        // The state is cleared along with the domain; a contact still marked BadDomain would be
        // included with the reason for its exclusion.
        QCOMPARE(rows.at(0)->objectForKey(ListContactEntity::kState()).toInt(), 0);
        QVERIFY(contacts->includeModel()->tableAllContent().contains(rows.at(0)));
        // Three exclusions less the corrected one: the duplicate stays out although the correction
        // was applied.
        QCOMPARE(contacts->excludeModel()->countContacts(), 2);
    }

    void genderFillsANewField()
    {
        // No stored contacts are needed: the list supplies the database and its fields, and the
        // rows come from stored() below.
        const gridtest::StoredList list = gridtest::makeStoredList(0);
        auto contacts = screen(list.repository);
        ListContactFieldEntity firstName;
        // The caption is what the popin has to recognise by itself: it is expected to be
        // preselected further down without the test choosing it.
        firstName.setCaption(QStringLiteral("Prenom"));
        firstName.setIndex(4);
        QVERIFY(list.repository->insertContactField(firstName));
        const ListsListTableModel::Fields fields =
            list.fields + ListsListTableModel::Fields{std::make_shared<ListContactFieldEntity>(firstName)};
        Model::Contacts rows = stored(3);
        const QString firstNameID = firstName.ID().toString();
        // Mixed case on purpose: the table of first names has lower-case keys, so JEAN has to be
        // found under jean.
        const QStringList names{QStringLiteral("Marie"), QStringLiteral("JEAN"), QStringLiteral("Camille")};
        for (int i = 0; i < 3; ++i)
            rows.at(i)->setObject(names.at(i), firstNameID);
        contacts->setContacts(fields, rows);
        // The codes choose among the popin's three texts: 1 takes mValue, 2 takes mmeValue and 3
        // takes morMmeValue. So Marie is looked up as marie, gives 2 and receives Madame, while
        // Camille gives 3 and receives the text for both.
        contacts->setFirstNames([] {
            return QHash<QString, QString>{{QStringLiteral("marie"), QStringLiteral("2")},
                                           {QStringLiteral("jean"), QStringLiteral("1")},
                                           {QStringLiteral("camille"), QStringLiteral("3")}};
        });
        QTest::mouseClick(contacts->generateGenderButton(), Qt::LeftButton);
        const auto popin = last<GenerateGenderPopinController>();
        QVERIFY(popin);
        QCOMPARE(popin->firstNameScrollButton()->currentText(), QStringLiteral("Prenom"));
        popin->mValue()->setText(QStringLiteral("Monsieur"));
        popin->mmeValue()->setText(QStringLiteral("Madame"));
        popin->morMmeValue()->setText(QStringLiteral("Madame, Monsieur"));
        popin->actionOk();
        // The new field's row is written off the GUI thread; its column shows then.
        QTRY_COMPARE_WITH_TIMEOUT(contacts->excludeModel()->contactFields().size(), fields.size() + 1, 20000);

        // The wait above watched the exclude grid; the new column has to be in the include grid as
        // well, in last place.
        const auto added = contacts->includeModel()->contactFields().last();
        QCOMPARE(added->Caption(), Strings::text(QStringLiteral("UcCampRecipientsGender_NewColumn")));
        QCOMPARE(contacts->excludeModel()->contactFields().size(), fields.size() + 1);
        const QString genderID = added->ID().toString();
        QCOMPARE(rows.at(0)->objectForKey(genderID).toString(), QStringLiteral("Madame"));
        QCOMPARE(rows.at(1)->objectForKey(genderID).toString(), QStringLiteral("Monsieur"));
        QCOMPARE(rows.at(2)->objectForKey(genderID).toString(), QStringLiteral("Madame, Monsieur"));
        // The flag marks the contact as changed, beside the value set in memory.
        QVERIFY(rows.at(0)->update);
        // Stored in the list's database.
        bool stored = false;
        // The grids hold their own field objects, so the new field is looked up by ID among those
        // the repository returns. The local flag hides the helper stored() from here on.
        for (const auto& field : list.repository->allContactFields())
            stored = stored || field->ID().toString() == genderID;
        QVERIFY(stored);
    }
};

QTEST_MAIN(tst_ManualCorrectionInList)
#include "tst_ManualCorrectionInList.moc"
