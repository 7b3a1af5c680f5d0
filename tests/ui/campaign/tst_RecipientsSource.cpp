// The sources of a campaign's recipients on real campaign databases: entry by hand, an
// address book file, the replace-or-complete question with the column mapping that
// completes (renaming a field) or the replacement that drops the old fields, and reads
// that fail or give nothing, which leave the campaign as it was.
#include "RecipientsPageFixture.h"
#include "ScreenGrab.h"
#include "core/Strings.h"
#include "import/ListContactsImport.h"
#include "lists/ListManager.h"
#include "lists/ListMetadata.h"
#include "ui/campaign/recipients/ImportRecipientsViewController.h"
#include "ui/campaign/recipients/RecipientsImporter.h"
#include "ui/import/ImportPopinRequests.h"
#include "ui/recipients/RecipientsResultView.h"
#include "ui/screen/popins/ChoicePopinController.h"
#include "ui/screen/popins/PopinManager.h"

#include <QAction>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScopeGuard>
#include <QTemporaryDir>

using namespace recipientsfixture;

namespace {

// The captions keep the order of the fields, so a comparison with the result checks the order of
// the fields as well as their names.
QStringList captionsOf(const QList<std::shared_ptr<CampaignRecipientFieldEntity>>& fields)
{
    QStringList captions;
    for (const auto& field : fields)
        captions << field->Caption();
    return captions;
}

// Values are looked up by field ID and not by caption, so a test can still read a value after its
// field was renamed.
QString valueOf(const BaseRecipientObject& recipient, const QString& fieldID)
{
    return recipient.objectForKeyedSubscript(fieldID).toString();
}

// A source of two columns whose rows cannot be written.
class FailingReader : public listimport::Reader
{
public:
    // Set once importSelected runs. It lets the test tell a failure while writing rows from a read
    // that stopped earlier.
    bool selectionAsked = false;
    // The source passes its check without touching the error, so a mapped read gets as far as the
    // rows before it fails.
    bool checkSource(Error*) override { return true; }
    // The keys are column positions. The mapped read below passes two fields, one for column 0 and
    // one for column 1.
    QMap<int, QString> columns() override { return {{0, QStringLiteral("email")}, {1, QStringLiteral("extra")}}; }
    bool importNew(ImportTarget&, Error* error) override { return fail(error); }
    bool importSelected(ImportTarget&, const ColumnSelection&, Error* error) override
    {
        selectionAsked = true;
        return fail(error);
    }

private:
    // The error pointer may be null. The result is false in both cases, so the import methods can
    // return this call directly.
    static bool fail(Error* error)
    {
        if (error)
            *error = Error::withDescription(QStringLiteral("Import"), 9, QStringLiteral("disk full"));
        return false;
    }
};

} // namespace

// The tests share one path: the fixture opens a campaign, builds its page, and a source of that
// page is driven through its menu, its import calls or its popins. Reads end on a worker, so
// results are awaited with the QTRY macros up to kWaitMs, while questions that must open at once
// are checked without waiting. Results are compared both on the campaign object and in its
// repository, since the two could differ.
class tst_RecipientsSource : public QObject
{
    Q_OBJECT

private:
    PageFixture m_fixture;
    // Qt Test runs the functions on one object, so this folder outlives a single test. Files
    // written under the same name, such as people.csv, replace each other.
    QTemporaryDir m_folder;

    // Returns the full path, or an empty string when the file cannot be opened, which callers
    // check with QVERIFY. The file is closed when the function returns, so its content is on disk
    // before the page reads it.
    QString writeFile(const QString& name, const QByteArray& content)
    {
        QFile file(m_folder.filePath(name));
        if (!file.open(QIODevice::WriteOnly))
            return QString();
        file.write(content);
        return file.fileName();
    }

    // The stored campaign's recipients, loaded, on the sources.
    std::shared_ptr<CampaignRecipientsViewController> sourcePage(const std::shared_ptr<CampaignManager>& campaign)
    {
        auto page = m_fixture.page(campaign);
        // Waiting is only for a campaign that has stored recipients. An empty one stays on its
        // sources, and waiting for its result view would run into the timeout.
        if (campaign->metadata()->Count() > 0) {
            // QVERIFY cannot be used here because it returns without a value, so a timeout is
            // reported as a null page that the caller must check.
            if (!QTest::qWaitFor([&] { return page->isShowingResult(); }, kWaitMs))
                return nullptr;
            // A campaign with recipients opens on its grids. This goes back to the sources, where
            // the imports of these tests start.
            page->changeDestiView(true);
        }
        return page;
    }

private slots:
    // A failed check in init makes Qt Test skip the test function, so no test runs on a fixture
    // that is only half set up.
    void init() { QVERIFY(m_fixture.setUp()); }
    void cleanup()
    {
        // The chooser is static and would otherwise stay for the next test, answering with the
        // path of a file from this one. It is reset before the fixture goes down.
        ImportRecipientsViewController::setAddressBookChooser({});
        m_fixture.tearDown();
    }

    void theImportMenuOffersEveryLiveRoad()
    {
        const auto campaign = m_fixture.openCampaign();
        QVERIFY(campaign);
        const auto page = m_fixture.page(campaign);
        QStringList shown;
        // Hidden actions are left out, and the names are gathered in menu order, so both a missing
        // entry and a moved one fail the comparison.
        for (QAction* action : page->sourceView()->importMenu()->actions())
            if (action->isVisible())
                shown << action->objectName();
        QCOMPARE(shown,
                 (QStringList{QStringLiteral("recipientsSource.file"), QStringLiteral("recipientsSource.manual"),
                              QStringLiteral("recipientsSource.paste"), QStringLiteral("recipientsSource.database"),
                              QStringLiteral("recipientsSource.addressBook")}));
        grabScreen(page->view(), QStringLiteral("recipients_source_page"));
        page->sourceView()->importMenu()->popup(page->sourceView()->mapToGlobal(QPoint(60, 140)));
        grabScreen(page->sourceView()->importMenu(), QStringLiteral("recipients_source_import_menu"));
        page->sourceView()->importMenu()->hide();
    }

    void theListMenuSortsTheListsAndMarksALockedOneThatGivesNothing()
    {
        QStringList ids;
        // "beta" is created first but must come last in the menu, so creation order cannot pass
        // for sorting. "Alpha" and "alpha" differ only in case, and the capital one is expected
        // first.
        for (const char* name : {"beta", "Alpha", "alpha"}) {
            auto list = ListMetadata::createWithAccountID(kAccount);
            QVERIFY(list);
            list->setDisplayName(QString::fromLatin1(name));
            list->setCount(3);
            QVERIFY(list->saveToMetadata());
            ids << list->getID();
        }
        // "beta" is being saved when the page is made and while its menu is open.
        ListManager::lockListMetadataID(ids.first());
        // The lock is held by ListManager and not by this test's objects. The guard releases it if
        // a check returns early, so that it does not reach later tests.
        auto unlock = qScopeGuard([&] { ListManager::unlockListMetadataID(ids.first()); });
        const auto campaign = m_fixture.openCampaign();
        QVERIFY(campaign);
        const auto page = m_fixture.page(campaign);
        ImportRecipientsViewController* source = page->sourceView();
        QMenu* menu = source->listMenu();
        // The italic font is written into the text, so one comparison of strings covers the
        // wording, the order and the mark of a locked list.
        const auto entries = [&] {
            QStringList shown;
            for (QAction* action : menu->actions())
                shown << action->text() + (action->font().italic() ? QStringLiteral(" /italic") : QString());
            return shown;
        };
        // The lists are read on a worker.
        QTRY_VERIFY_WITH_TIMEOUT(source->listsRead(), kWaitMs);
        const auto& lists = source->lists();
        QCOMPARE(lists.size(), 3);
        const QString alpha = ImportRecipientsViewController::listTitle(*lists.at(0));
        const QString lowerAlpha = ImportRecipientsViewController::listTitle(*lists.at(1));
        QVERIFY(alpha.startsWith(QStringLiteral("Alpha (")));
        QVERIFY(lowerAlpha.startsWith(QStringLiteral("alpha (")));
        // The list is recognised by its ID: ids.first() belongs to "beta", the first list created,
        // which sorts to index 2.
        QVERIFY(lists.at(2)->getID() == ids.first());
        const QStringList lockedEntries{alpha, lowerAlpha,
                                        ImportRecipientsViewController::lockedListTitle(*lists.at(2)) +
                                            QStringLiteral(" /italic")};
        // "beta" is still locked here, so the menu must show it in its sorted place with the
        // locked title, and not drop it.
        menu->popup(source->mapToGlobal(QPoint(300, 140)));
        QCOMPARE(entries(), lockedEntries);
        QVERIFY(lockedEntries.last().contains(QStringLiteral("beta (")));
        grabScreen(menu, QStringLiteral("recipients_list_choice"));
        menu->hide();

        // Chosen anyway: nothing locked, asked or read.
        source->selectListWithID(ids.first());
        // No lock, no question, no result view and no recipient: a locked list is turned away
        // before the import starts, even though the call comes straight from code and not through
        // the menu entry.
        QVERIFY(!source->isLocked());
        QVERIFY(!source->choicePopin());
        QVERIFY(!page->isShowingResult());
        QVERIFY(campaign->recipientObjects().isEmpty());

        // Once saved, the list shows as the others the next time the menu opens.
        unlock.dismiss();
        // The guard was dismissed just before, so the list is unlocked once here and not a second
        // time at the end of the test.
        ListManager::unlockListMetadataID(ids.first());
        menu->popup(source->mapToGlobal(QPoint(300, 140)));
        // Opening the menu starts a new read on a worker, and the rows change while the menu is
        // open. The first look may still find the locked title, so the comparison is repeated
        // until the answer is in.
        QTRY_COMPARE_WITH_TIMEOUT(
            entries(), (QStringList{alpha, lowerAlpha, ImportRecipientsViewController::listTitle(*lists.at(2))}),
            kWaitMs);
        menu->hide();

        // A filter kept on "beta" while the page lives is offered the next time the menu opens.
        const auto beta = ListManager::getListMetadataWithID(ids.first(), kAccount);
        QVERIFY(beta);
        // The first value is the count and the second the name, which together give the entry
        // "Readers in Lyon (2 contacts)" checked below.
        const QVariantList filter{2, QStringLiteral("Readers in Lyon"), QStringLiteral("filter-1"), ids.first()};
        // The filter is wrapped in a QVariant so that it becomes one element of the outer list.
        // Braces around a bare QVariantList can be taken as a copy of it, which would give four
        // elements and not one filter.
        beta->setListFilters(QVariantList{QVariant(filter)});
        QVERIFY(beta->saveToMetadata());
        menu->popup(source->mapToGlobal(QPoint(300, 140)));
        // The object name is built from positions: list 2 in sorted order, which is "beta", and
        // its filter 0. The entry does not exist until the new read has been shown, hence the
        // wait.
        QTRY_VERIFY_WITH_TIMEOUT(menu->findChild<QAction*>(QStringLiteral("recipientsList.2.filter.0")), kWaitMs);
        QAction* entry = menu->findChild<QAction*>(QStringLiteral("recipientsList.2.filter.0"));
        QCOMPARE(entry->text(), QStringLiteral("Readers in Lyon (2 contacts)"));
        menu->hide();

        // While the list is being saved its filters' counts are those of before: none is shown
        // until the save ends.
        // The menu of the last opening (the earlier ones go at the next turn of the loop).
        const auto lastFilterEntry = [&] {
            // Entries of an earlier filling can still be children of the menu under the same name.
            // Children are found in the order they were added, so the last one belongs to the
            // newest filling.
            const QList<QAction*> found = menu->findChildren<QAction*>(QStringLiteral("recipientsList.2.filter.0"));
            return found.isEmpty() ? nullptr : found.last();
        };
        ListManager::lockListMetadataID(ids.first());
        menu->popup(source->mapToGlobal(QPoint(300, 140)));
        // When no entry is found the lambda gives null, which is compared as an empty string. The
        // check then goes on polling and does not follow a null pointer.
        QTRY_COMPARE_WITH_TIMEOUT(lastFilterEntry() ? lastFilterEntry()->text() : QString(),
                                  QStringLiteral("Readers in Lyon"), kWaitMs);
        menu->hide();
        ListManager::unlockListMetadataID(ids.first());
        menu->popup(source->mapToGlobal(QPoint(300, 140)));
        // The same stored filter shows its count again after the unlock, so the lock only hid the
        // number and did not lose it.
        QTRY_COMPARE_WITH_TIMEOUT(lastFilterEntry() ? lastFilterEntry()->text() : QString(),
                                  QStringLiteral("Readers in Lyon (2 contacts)"), kWaitMs);
        menu->hide();
    }

    // A saved filter's count reads with the language's separators, without blanks inside
    // its brackets.
    void filterTitlesGroupTheirCounts_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("title");
        // Zero and one have wordings of their own: zero is written in words, and one takes the
        // singular. From there on the number is grouped.
        QTest::newRow("none") << "en" << qint64(0) << "Besançon gmail (no contact)";
        QTest::newRow("one") << "en" << qint64(1) << "Besançon gmail (1 contact)";
        QTest::newRow("thousands") << "en" << qint64(1786) << "Besançon gmail (1,786 contacts)";
        QTest::newRow("French none") << "fr" << qint64(0) << "Besançon gmail (aucun contact)";
        // French groups thousands with a no-break space, written here as an escape because it
        // looks like a plain space in an editor.
        QTest::newRow("French thousands") << "fr" << qint64(1786) << "Besançon gmail (1\u00a0786 contacts)";
    }
    void filterTitlesGroupTheirCounts()
    {
        QFETCH(QString, language);
        QFETCH(qint64, count);
        QFETCH(QString, title);
        const QString previous = Strings::language();
        Strings::setLanguage(language);
        const QString written = ImportRecipientsViewController::filterTitle(QStringLiteral("Besançon gmail"), count);
        // The language is put back before the comparison. QCOMPARE returns from the function on
        // failure, and a restore placed after it would then be skipped.
        Strings::setLanguage(previous);
        QCOMPARE(written, title);
    }

    void entryByHandOpensTheGridsReadyForAnAddress()
    {
        const auto campaign = m_fixture.openCampaign();
        QVERIFY(campaign);
        const auto page = m_fixture.page(campaign);
        // The campaign is empty, so the page starts on its sources. This makes the later wait for
        // the grids a real change of view.
        QVERIFY(!page->isShowingResult());
        page->sourceView()->importMenu()->findChild<QAction*>(QStringLiteral("recipientsSource.manual"))->trigger();
        // The grids show once the stored fields are read off the GUI thread.
        QTRY_VERIFY_WITH_TIMEOUT(page->isShowingResult(), kWaitMs);
        RecipientsResultView* result = page->resultView();
        QVERIFY(result->addField()->isVisible());
        // The sources must not stay locked once entry by hand has opened the grids, or coming back
        // to them would offer nothing to choose.
        QVERIFY(!page->sourceView()->isLocked());
        // Typing goes through the same result view that the imports fill. The address must reach
        // the campaign's objects and the metadata count at once, without a save in between.
        QVERIFY(result->addTypedRecipient(QStringLiteral("hand@example.com")));
        QCOMPARE(campaign->recipientObjects().size(), 1);
        QCOMPARE(campaign->metadata()->Count(), 1);
    }

    void anAddressBookFillsAnEmptyCampaign()
    {
        const QString path =
            writeFile(QStringLiteral("people.vcf"), "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Doe;Jane;;;\r\nFN:Jane Doe\r\n"
                                                    "EMAIL:Jane@Example.com\r\nEND:VCARD\r\n"
                                                    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Roe;Rick;;;\r\nFN:Rick Roe\r\n"
                                                    "EMAIL:rick@example.com\r\nEND:VCARD\r\n");
        QVERIFY(!path.isEmpty());
        const auto campaign = m_fixture.openCampaign();
        QVERIFY(campaign);
        const auto page = m_fixture.page(campaign);
        // This chooser answers in place of a file dialog, which would block the test. The path is
        // captured by value, so the function stays valid after this scope ends.
        ImportRecipientsViewController::setAddressBookChooser([path] { return path; });
        page->sourceView()
            ->importMenu()
            ->findChild<QAction*>(QStringLiteral("recipientsSource.addressBook"))
            ->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(page->isShowingResult(), kWaitMs);
        // Nothing may be left in importRecipients once the grids show: the rows now belong to the
        // campaign itself.
        QVERIFY(!campaign->importRecipients());
        QStringList emails;
        for (const auto& recipient : campaign->recipientObjects())
            emails << recipient->email();
        // The addresses are sorted first, so the test does not depend on the order in which the
        // cards were read.
        emails.sort();
        QCOMPARE(emails, (QStringList{QStringLiteral("jane@example.com"), QStringLiteral("rick@example.com")}));
        // The names became recipient fields, stored at once.
        const QStringList captions = captionsOf(campaign->repository()->recipientFields());
        // Two fields are expected from cards that hold a name and an address. The campaign in
        // memory must then list the same captions in the same order as the repository.
        QCOMPARE(captions.size(), 2);
        QCOMPARE(captionsOf(campaign->recipientFields()), captions);
        QCOMPARE(campaign->repository()->countRecipient(QString()), 2);
    }

    // What a file or an address book left out is told over the grids, in the words and
    // counts of a list's import, before the analysis is offered; a source taken whole
    // goes straight to the analysis.
    void whatAnImportLeftOutIsToldBeforeTheAnalysis_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("imported");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("caption");
        // The content has two cards and three addresses. One address is kept for each card, so two
        // recipients come in and one card is reported as holding several.
        const QByteArray twoAddresses = "BEGIN:VCARD\nVERSION:3.0\nN:Doe;Jane;;;\nEMAIL:Jane@Example.com\n"
                                        "EMAIL:jane.doe@work.example\nEND:VCARD\n"
                                        "BEGIN:VCARD\nVERSION:3.0\nN:Roe;Rick;;;\nEMAIL:rick@example.com\nEND:VCARD\n";
        QTest::newRow("a card of two addresses")
            << "en"
            << "people.vcf" << twoAddresses << 2 << "Import done, with addresses left out"
            << "Contacts imported: 2, lines refused: 0, blank lines: 0. Cards holding several addresses: 1, one kept "
               "for each (the preferred one, else the first), the others left out (first: jane@example.com kept).";
        QTest::newRow("a card of two addresses, in French")
            << "fr"
            << "people.vcf" << twoAddresses << 2
            << "Import termin\u00e9, avec des adresses laiss\u00e9es de c\u00f4t\u00e9"
            << "Contacts import\u00e9s\u00a0: 2, lignes refus\u00e9es\u00a0: 0, lignes vides\u00a0: 0. Fiches "
               "contenant plusieurs adresses\u00a0: 1, une seule retenue pour chacune (la pr\u00e9f\u00e9r\u00e9e, "
               "sinon la premi\u00e8re), les autres laiss\u00e9es de c\u00f4t\u00e9 (premi\u00e8re\u00a0: "
               "jane@example.com retenue).";
        // Card a is closed. Card b is cut short by the next BEGIN line, card c is closed, and card
        // d is cut short by the end of the file. That makes two imported and two refused.
        QTest::newRow("cards never closed")
            << "en"
            << "people.vcf"
            << QByteArray("BEGIN:VCARD\nEMAIL:a@example.com\nEND:VCARD\nBEGIN:VCARD\nEMAIL:b@example.com\n"
                          "BEGIN:VCARD\nEMAIL:c@example.com\nEND:VCARD\nBEGIN:VCARD\nEMAIL:d@example.com\n")
            << 2 << "Import done, with lines refused"
            << "Contacts imported: 2, lines refused: 2, blank lines: 0. Refused: 2 cards that no END:VCARD line "
               "closes.";
        QTest::newRow("a file's address holding a control character")
            << "en"
            << "people.csv"
            << QByteArray("email;city\na@example.com;Paris\n\nb@exam\x01ple.com;Lyon\nc@example.com;Nice\n") << 2
            << "Import done, with lines refused"
            << "Contacts imported: 2, lines refused: 1, blank lines: 1. Refused: line 4 (a control character in the "
               "address).";
        // An empty title tells the test that no result popin is expected, and that the analysis
        // must be offered straight away.
        QTest::newRow("a file taken whole")
            << "en"
            << "people.csv" << QByteArray("email;city\na@example.com;Paris\nb@example.com;Lyon\n") << 2 << QString()
            << QString();
    }
    void whatAnImportLeftOutIsToldBeforeTheAnalysis()
    {
        QFETCH(QString, language);
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(int, imported);
        QFETCH(QString, title);
        QFETCH(QString, caption);
        const QString previous = Strings::language();
        Strings::setLanguage(language);
        // A guard is used because this function returns early both on a failed check and for a
        // source taken whole. The language must be put back in these cases too.
        const auto restore = qScopeGuard([&] { Strings::setLanguage(previous); });
        const QString path = writeFile(file, content);
        QVERIFY(!path.isEmpty());
        const auto campaign = m_fixture.openCampaign();
        QVERIFY(campaign);
        const auto page = m_fixture.page(campaign);
        // At the smallest window a person has, popins over the page as over the main window.
        page->view()->resize(1024, 768);
        QWidget* host = page->view();
        // PopinManager is a single shared instance, and the hook holds a bare pointer to the
        // page's view. The guard below is declared after the page, so it runs first and clears the
        // hooks while the view still exists.
        PopinManager::instance().setMainWindowHooks({[host] { return host; }, [] {}, [] {}});
        const auto unhook = qScopeGuard([] { PopinManager::instance().setMainWindowHooks({}); });
        RecipientsResultView* result = page->resultView();
        // The account asks for the analysis after an import.
        RecipientsResultView::Prompts prompts;
        // The prompt is forced to yes, so the offer of an analysis becomes a visible sign of when
        // the import's report is over.
        prompts.offersAnalysis = [] { return true; };
        result->setPrompts(prompts);
        // The extension of the file picks the road: a .vcf goes through the address book entry and
        // its chooser, any other file straight to importFile.
        if (file.endsWith(QStringLiteral(".vcf"))) {
            ImportRecipientsViewController::setAddressBookChooser([path] { return path; });
            page->sourceView()
                ->importMenu()
                ->findChild<QAction*>(QStringLiteral("recipientsSource.addressBook"))
                ->trigger();
        } else {
            page->sourceView()->importFile(path);
        }
        QTRY_VERIFY_WITH_TIMEOUT(page->isShowingResult(), kWaitMs);
        QCOMPARE(campaign->recipientObjects().size(), imported);
        if (title.isEmpty()) {
            // The grids are already showing here. A source taken whole must not have raised a
            // report, and the analysis popin is the next thing to appear.
            QVERIFY(!page->importResultPopin());
            QTRY_VERIFY_WITH_TIMEOUT(result->analysePopin(), kWaitMs);
            return;
        }
        QTRY_VERIFY_WITH_TIMEOUT(page->importResultPopin(), kWaitMs);
        ChoicePopinController* popin = page->importResultPopin();
        QCOMPARE(popin->title(), title);
        // The caption is compared in full, so the counts, the reasons, the line numbers and the
        // spacing before French colons are covered together.
        QCOMPARE(popin->caption(), caption);
        // Told first: the analysis waits for the answer.
        QVERIFY(!result->analysePopin());
        // The row's tag becomes part of the picture's name. Spaces turn into underscores while
        // commas and apostrophes are dropped, so "a file taken whole" would give
        // "a_file_taken_whole".
        grabScreen(host, QStringLiteral("recipients_import_result_%1_%2")
                             .arg(language, QString::fromLatin1(QTest::currentDataTag())
                                                .replace(QLatin1Char(' '), QLatin1Char('_'))
                                                .remove(QLatin1Char(','))
                                                .remove(QLatin1Char('\''))));
        // Dismissing the report is what lets the analysis go on. The popin must therefore appear
        // after this call, having been absent just before.
        popin->cancel();
        QTRY_VERIFY_WITH_TIMEOUT(result->analysePopin(), kWaitMs);
    }

    void aCsvFileFillsAnEmptyCampaignThenTheNextImportAsksFirst()
    {
        QByteArray content("email;city\n");
        constexpr int rows = 250;
        for (int i = 0; i < rows; ++i)
            content += QStringLiteral("p%1@example.com;town%1\n").arg(i).toUtf8();
        const QString path = writeFile(QStringLiteral("people.csv"), content);
        QVERIFY(!path.isEmpty());
        const auto campaign = m_fixture.openCampaign();
        QVERIFY(campaign);
        const auto page = m_fixture.page(campaign);
        // An empty campaign: no question, the rows go straight in.
        page->sourceView()->importFile(path);
        // Checked right after the call, without waiting: for an empty campaign no question may
        // open, not even for a moment before the read ends.
        QVERIFY(!page->sourceView()->choicePopin());
        QTRY_VERIFY_WITH_TIMEOUT(page->isShowingResult(), kWaitMs);
        QVERIFY(!campaign->importRecipients());
        QCOMPARE(campaign->recipientObjects().size(), rows);
        QCOMPARE(page->resultView()->includedModel()->rowCount(), rows);
        // The rows and their field are in the campaign database already.
        const auto fields = campaign->repository()->recipientFields();
        QCOMPARE(captionsOf(fields), QStringList{QStringLiteral("city")});
        // The rows are keyed by address, so a size of 250 shows both that no row is missing and
        // that no two share an address.
        QHash<QString, QString> stored;
        campaign->repository()->enumerateRecipientsUsingBlock([&](const std::shared_ptr<CampaignRecipientEntity>& r) {
            // The value is read through the ID of the stored field, so the rows and the field
            // definition in the database are shown to belong together.
            stored.insert(r->email(), valueOf(*r, fields.first()->ID().toString()));
        });
        QCOMPARE(stored.size(), rows);
        QCOMPARE(stored.value(QStringLiteral("p137@example.com")), QStringLiteral("town137"));

        // Back on the sources, the same file again: the question comes first, the page
        // locked; closing it changes nothing.
        page->changeDestiView(true);
        page->sourceView()->importFile(path);
        QVERIFY(page->sourceView()->choicePopin());
        QVERIFY(page->sourceView()->isLocked());
        // Closing is a third answer beside ok and cancel: it neither completes nor replaces, and
        // it must still release the page.
        page->sourceView()->choicePopin()->didClose();
        QVERIFY(!page->sourceView()->isLocked());
        QCOMPARE(campaign->recipientObjects().size(), rows);
        // The count is checked in the database as well as in memory, since a replacement begun too
        // early could show in only one of them.
        QCOMPARE(campaign->repository()->countRecipient(QString()), rows);
    }

    void completingThroughTheMappingRenamesAndAdds()
    {
        const auto campaign = m_fixture.openCampaign({.included = 3, .withCity = true});
        QVERIFY(campaign);
        const auto page = sourcePage(campaign);
        QVERIFY(page);
        const QString cityID = m_fixture.cityFieldID;
        QMap<int, QString> columnsShown;
        QList<MappingField> fieldsShown;
        // This opener plays the part of the mapping screen. It receives the request as std::any,
        // notes what the page offered, and answers at once through the request's callback.
        m_fixture.navigator.setOpener(Navigator::Destination::ImportMapping, [&](const std::any& argument) {
            const auto* request = std::any_cast<ImportMappingRequest>(&argument);
            // The pointer form of any_cast gives null for another type, so a wrong request fails
            // here. The check returns from the lambda only, and the test itself goes on.
            QVERIFY(request);
            columnsShown = request->columns;
            fieldsShown = request->fields;
            // Column 0 the address, column 1 into the city field renamed "town", column 2
            // a new field.
            MappingField email{Strings::text(QStringLiteral("UcCampImportMapping_Email")),
                               Strings::text(QStringLiteral("UcCampImportMapping_Email"))};
            // The existing ID with a new caption is what makes this a renaming. Values stored
            // under cityID stay attached, as the last check shows with "city0".
            MappingField town{cityID, QStringLiteral("town")};
            MappingField zip{QStringLiteral("NewZipField1"), QStringLiteral("zip")};
            // Marks an ID that the campaign does not know yet, so the field is created and not
            // looked up among the stored ones.
            zip.isNew = true;
            // The position in this list is the column number: email takes column 0, town column 1
            // and zip column 2. Another order would send the cities into the wrong field.
            request->didOk({email, town, zip});
        });
        // The zip codes begin with zeros on purpose. They must come back as the text 00100, not as
        // a number.
        page->sourceView()->importPastedText(
            QStringLiteral("email;town;zip\nnew1@example.com;Rome;00100\nnew2@example.com;Oslo;0150\n"));
        // The campaign holds recipients: the question first, the page locked meanwhile.
        QVERIFY(page->sourceView()->choicePopin());
        QVERIFY(page->sourceView()->isLocked());
        grabScreen(page->sourceView()->choicePopin()->view(), QStringLiteral("recipients_replace_or_complete"));
        // On this question ok means complete and opens the mapping, while cancel means replace, as
        // the replacement tests use it.
        page->sourceView()->choicePopin()->ok();
        QTRY_VERIFY_WITH_TIMEOUT(page->isShowingResult(), kWaitMs);
        QCOMPARE(columnsShown.size(), 3);
        QCOMPARE(columnsShown.value(1), QStringLiteral("town"));
        // Only the stored city field is offered to the mapping. The columns town and zip appear as
        // columns, not as fields of the campaign.
        QCOMPARE(fieldsShown.size(), 1);
        QCOMPARE(fieldsShown.first().id, cityID);

        // Three stored recipients and two pasted ones make five. The new ones come after the
        // stored ones, so the first of them is at index 3.
        QCOMPARE(campaign->recipientObjects().size(), 5);
        QCOMPARE(captionsOf(campaign->repository()->recipientFields()),
                 (QStringList{QStringLiteral("town"), QStringLiteral("zip")}));
        QCOMPARE(captionsOf(campaign->recipientFields()), (QStringList{QStringLiteral("town"), QStringLiteral("zip")}));
        const auto added = campaign->recipientObjects().at(3);
        QCOMPARE(added->email(), QStringLiteral("new1@example.com"));
        QCOMPARE(valueOf(*added, cityID), QStringLiteral("Rome"));
        QCOMPARE(valueOf(*added, QStringLiteral("NewZipField1")), QStringLiteral("00100"));
        // The stored ones keep their values.
        QCOMPARE(valueOf(*campaign->recipientObjects().first(), cityID), QStringLiteral("city0"));
    }

    void replacingDropsTheOldRecipientsAndFields()
    {
        // One excluded recipient is added to the three included, because a replacement must empty
        // both lists.
        const auto campaign = m_fixture.openCampaign({.included = 3, .excluded = 1, .withCity = true});
        QVERIFY(campaign);
        const auto page = sourcePage(campaign);
        QVERIFY(page);
        page->sourceView()->importPastedText(QStringLiteral("email;zip\nnew@example.com;00100\n"));
        QVERIFY(page->sourceView()->choicePopin());
        // Cancel is the replace answer of this question, not a way out of it. Closing the popin is
        // the answer that leaves things as they are.
        page->sourceView()->choicePopin()->cancel();
        QTRY_VERIFY_WITH_TIMEOUT(page->isShowingResult(), kWaitMs);
        QCOMPARE(campaign->recipientObjects().size(), 1);
        QVERIFY(campaign->recipientExcludeObjects().isEmpty());
        // The old city field must be gone from the database and only the pasted zip column left,
        // even before the campaign is saved.
        QCOMPARE(captionsOf(campaign->repository()->recipientFields()), QStringList{QStringLiteral("zip")});
        QCOMPARE(page->resultView()->includedModel()->rowCount(), 1);
        Error error;
        // The stored recipients are counted after the save, so the removal of the four old ones is
        // checked in the database and in the metadata, not only on the objects in memory.
        QVERIFY(campaign->saveWithProgress({}, &error));
        QCOMPARE(campaign->repository()->countRecipient(QString()), 1);
        QCOMPARE(campaign->metadata()->Count(), 1);
    }

    // A replacement by a source whose lines would mostly be refused asks first, in the
    // person's language: kept, the campaign is as it was; told to go on, the source
    // replaces its recipients.
    void aReplacementMostlyRefusedAsksFirst_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("caption");
        QTest::newRow("en") << QStringLiteral("en")
                            << QStringLiteral("Most lines of this source would be refused: 3 of 4. Recipients of the "
                                              "campaign, which the replacement removes: 3. Recipients it would "
                                              "import: 1. Refused: line 3 (no valid address); line 4 (no valid "
                                              "address); line 5 (no valid address).");
        QTest::newRow("fr") << QStringLiteral("fr")
                            << QStringLiteral(
                                   "La plupart des lignes de cette source seraient refus\u00e9es\u00a0: 3 sur 4. "
                                   "Destinataires de la campagne, que le remplacement supprime\u00a0: 3. "
                                   "Destinataires qu\u2019il importerait\u00a0: 1. Refus\u00e9es\u00a0: ligne 3 "
                                   "(aucune adresse valide)\u00a0; ligne 4 (aucune adresse valide)\u00a0; ligne 5 "
                                   "(aucune adresse valide).");
    }
    void aReplacementMostlyRefusedAsksFirst()
    {
        QFETCH(QString, language);
        QFETCH(QString, caption);
        const QString previous = Strings::language();
        Strings::setLanguage(language);
        const auto restore = qScopeGuard([&] { Strings::setLanguage(previous); });
        const auto campaign = m_fixture.openCampaign({.included = 3, .withCity = true});
        QVERIFY(campaign);
        const auto page = sourcePage(campaign);
        QVERIFY(page);
        const QString mostlyRefused = QStringLiteral("email;zip\nnew@example.com;00100\n;1\n;2\n;3\n");
        // The refusal runs first because it must leave the three recipients in place. The second
        // round starts from that same campaign, so it would fail if the first had changed
        // anything.
        for (const bool goOn : {false, true}) {
            page->sourceView()->importPastedText(mostlyRefused);
            QVERIFY(page->sourceView()->choicePopin());
            page->sourceView()->choicePopin()->cancel();
            // The second question takes the place of the first in choicePopin, which may be null
            // in between. The pointer is tested first, then the object name tells the two
            // questions apart.
            QTRY_VERIFY_WITH_TIMEOUT(page->sourceView()->choicePopin() &&
                                         page->sourceView()->choicePopin()->objectName() ==
                                             QLatin1String("recipientsReplaceMostlyRefused"),
                                     kWaitMs);
            QCOMPARE(page->sourceView()->choicePopin()->caption(), caption);
            QCOMPARE(campaign->recipientObjects().size(), 3);
            if (!goOn) {
                // The answers turn round between the two questions: on the first, cancel chose to
                // replace, while on this one cancel keeps the campaign and ok goes on.
                page->sourceView()->choicePopin()->cancel();
                QTRY_VERIFY_WITH_TIMEOUT(!page->sourceView()->isLocked(), kWaitMs);
                QCOMPARE(campaign->recipientObjects().size(), 3);
                QCOMPARE(captionsOf(campaign->repository()->recipientFields()), QStringList{QStringLiteral("city")});
                continue;
            }
            page->sourceView()->choicePopin()->ok();
            QTRY_VERIFY_WITH_TIMEOUT(page->isShowingResult(), kWaitMs);
            // The replacement brings in only the line that has an address. The refused lines leave
            // no empty recipients behind.
            QCOMPARE(campaign->recipientObjects().size(), 1);
        }
    }

    void cancellingTheQuestionOrTheMappingChangesNothing()
    {
        const auto campaign = m_fixture.openCampaign({.included = 2, .withCity = true});
        QVERIFY(campaign);
        const auto page = sourcePage(campaign);
        QVERIFY(page);
        page->sourceView()->importPastedText(QStringLiteral("a@example.com\n"));
        // The first way out is to close the question itself, before any mapping is asked for. The
        // page must be free again at once.
        page->sourceView()->choicePopin()->didClose();
        QVERIFY(!page->sourceView()->isLocked());
        // The second way out is a mapping screen that cancels. The pasted line was already
        // accepted by then, so this covers giving up later in the import.
        m_fixture.navigator.setOpener(Navigator::Destination::ImportMapping, [](const std::any& argument) {
            if (const auto* request = std::any_cast<ImportMappingRequest>(&argument))
                request->didCancel();
        });
        page->sourceView()->importPastedText(QStringLiteral("b@example.com\n"));
        page->sourceView()->choicePopin()->ok();
        // Cancelling the mapping must release the lock as well. The page then stays on its
        // sources, with both recipients and the city field untouched.
        QTRY_VERIFY_WITH_TIMEOUT(!page->sourceView()->isLocked(), kWaitMs);
        QVERIFY(!page->isShowingResult());
        QCOMPARE(campaign->recipientObjects().size(), 2);
        QCOMPARE(campaign->repository()->countRecipient(QString()), 2);
        QCOMPARE(captionsOf(campaign->repository()->recipientFields()), QStringList{QStringLiteral("city")});
    }

    void failedOrEmptyReadsLeaveTheCampaignAsItWas()
    {
        const auto campaign = m_fixture.openCampaign({.included = 2, .withCity = true});
        QVERIFY(campaign);
        const auto page = sourcePage(campaign);
        QVERIFY(page);
        ImportRecipientsViewController* source = page->sourceView();
        // An empty paste: no question, no lock.
        source->importPastedText(QString());
        // Nothing was pasted, so there is nothing to ask about, although this campaign holds
        // recipients and would otherwise raise the question.
        QVERIFY(!source->isLocked());
        QVERIFY(!source->choicePopin());
        // An address book that cannot be read, replacing: the error shows, nothing changed.
        source->importAddressBook(m_folder.filePath(QStringLiteral("missing.vcf")));
        // The question opens before the file is read, so the missing file is noticed only after
        // the replacement was chosen. That is the moment when recipients could be lost.
        source->choicePopin()->cancel();
        // isHidden looks at the label's own state and not at that of its parents, so the check
        // does not depend on the page being on screen.
        QTRY_VERIFY_WITH_TIMEOUT(!source->errorLabel()->isHidden(), kWaitMs);
        QVERIFY(!source->isLocked());
        QVERIFY(!page->isShowingResult());
        QCOMPARE(campaign->recipientObjects().size(), 2);
        // A failed replacement must not leave recipients marked for removal, as a later save could
        // then delete them.
        QVERIFY(campaign->recipientObjectsToRemove().isEmpty());
        QCOMPARE(captionsOf(campaign->repository()->recipientFields()), QStringList{QStringLiteral("city")});
        QVERIFY(!campaign->importRecipients());

        // A mapped read whose rows fail keeps no field it created.
        FailingReader reader;
        // The first field stands for the address column, as in the completing test, and the second
        // is new, so the read has a field to create before its rows fail.
        MappingField email{Strings::text(QStringLiteral("UcCampImportMapping_Email")), QString()};
        MappingField extra{QStringLiteral("ExtraField1"), QStringLiteral("extra")};
        extra.isNew = true;
        // readMapped is called directly, without the page or a question, and its outcome is
        // checked as soon as it returns.
        const recipientsimport::Outcome outcome = recipientsimport::readMapped(*campaign, reader, {email, extra});
        QVERIFY(!outcome.ok);
        QCOMPARE(outcome.error.description(), QStringLiteral("disk full"));
        // Without this check the test could pass for the wrong reason: a read that stopped before
        // the rows would also leave only the city field.
        QVERIFY(reader.selectionAsked);
        QCOMPARE(captionsOf(campaign->repository()->recipientFields()), QStringList{QStringLiteral("city")});
        QVERIFY(!campaign->importRecipients());
    }
};

// QTEST_MAIN supplies the main function and the application object that the widgets need. The moc
// file is included below because the class with Q_OBJECT is declared in this source file and not
// in a header.
QTEST_MAIN(tst_RecipientsSource)
#include "tst_RecipientsSource.moc"
