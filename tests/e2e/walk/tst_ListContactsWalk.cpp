// A person's walk through a list's contacts: from home's shortcut to the lists, a new
// list made there and opened on its empty panel, contacts pasted in, a second paste
// added to them through the replace-or-add question and the column mapping, a CSV file
// chosen in the file dialog and added the same way, a search, the fields manager, and
// the contacts exported to a CSV file. A picture is grabbed at each step.
#include "TestDnsResponder.h"
#include "WalkSupport.h"

#include <QSettings>

class ListContactsWalkTest : public WalkFixture
{
    Q_OBJECT

    // Waits until the shown widget's text is this one.
    static bool waitText(RunningApplication& app, const QString& name, const QString& text)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < walk::waitMs()) {
            if (app.waitShown(name).value(QStringLiteral("text")).toString() == text)
                return true;
            QTest::qWait(200);
        }
        return false;
    }

    // The shown control whose name holds one of the texts, clicked; false when none
    // shows in time.
    static bool clickControlWith(RunningApplication& app, const QStringList& texts)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < walk::waitMs()) {
            const QJsonArray controls =
                app.call({{QStringLiteral("controls"), true}}).value(QStringLiteral("controls")).toArray();
            for (const QJsonValue& control : controls) {
                const QString name = control.toObject().value(QStringLiteral("name")).toString();
                for (const QString& text : texts) {
                    if (name.contains(text))
                        return app.call({{QStringLiteral("clickControl"), name}}).value(QStringLiteral("ok")).toBool();
                }
            }
            QTest::qWait(200);
        }
        return false;
    }

    // The paste popin's text: one contact, as a person types it.
    static bool paste(RunningApplication& app, const QString& line)
    {
        return !app.waitShown(QStringLiteral("CopyPasteContactsPopin")).isEmpty() &&
               app.type(QStringLiteral("PasteContactsText"), line);
    }

private slots:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void aPersonImportsSearchesAndExportsContacts()
    {
        auto app = launch();
        QVERIFY(app);
        signIn(*app, false);
        // The lists shortcut of home (the first), then a new list made from there.
        QVERIFY(app->click(QStringLiteral("homeShortcut0")));
        // An account without lists shows the lists screen's empty text.
        QVERIFY(!app->waitShown(QStringLiteral("ListsViewController")).isEmpty());
        QVERIFY(app->click(QStringLiteral("listsAddButton")));
        QVERIFY(!app->waitShown(QStringLiteral("EditNamePopinController")).isEmpty());
        QVERIFY(app->type(QStringLiteral("popinNameField"), QStringLiteral("Walk customers")));
        QVERIFY(app->click(QStringLiteral("popinConfirm")));
        QVERIFY(!app->waitShown(QStringLiteral("ListsListControllerViewController")).isEmpty());
        QVERIFY(!app->waitShown(QStringLiteral("listNoContactView")).isEmpty());
        QVERIFY(waitText(*app, QStringLiteral("listPanelTitle"), QStringLiteral("No contact")));
        app->grab(QStringLiteral("walk_listcontacts_01_empty"));

        // Pasted contacts go straight into the empty list.
        QVERIFY(app->pick(QStringLiteral("listNoContactImportButton"), QStringLiteral("listNoContactImportMenu.1")));
        QVERIFY(paste(*app, QStringLiteral("ann@shop.example")));
        app->grab(QStringLiteral("walk_listcontacts_02_paste"));
        QVERIFY(app->click(QStringLiteral("PasteContactsImportButton")));
        QVERIFY(app->waitGone(QStringLiteral("CopyPasteContactsPopin")));
        // Each import ends with the offer of the addresses' analysis, declined here.
        QVERIFY(!app->waitShown(QStringLiteral("ManagerAnalyseListPopin")).isEmpty());
        app->grab(QStringLiteral("walk_listcontacts_03_analysis_offer"));
        QVERIFY(app->click(QStringLiteral("analyseCancelButton")));
        QVERIFY(app->waitGone(QStringLiteral("ManagerAnalyseListPopin")));
        QVERIFY(waitText(*app, QStringLiteral("listPanelTitle"), QStringLiteral("1 contact")));
        QVERIFY(app->waitGone(QStringLiteral("listNoContactView")));
        app->grab(QStringLiteral("walk_listcontacts_03_imported"));

        // More contacts: the list asks whether to replace or add, then maps the columns.
        QVERIFY(app->pick(QStringLiteral("listImportMenuButton"), QStringLiteral("listImportMenu.1")));
        QVERIFY(paste(*app, QStringLiteral("bob@shop.example")));
        QVERIFY(app->click(QStringLiteral("PasteContactsImportButton")));
        QVERIFY(!app->waitShown(QStringLiteral("ChoiceAddMoreContactPopin")).isEmpty());
        app->grab(QStringLiteral("walk_listcontacts_04_add_more"));
        QVERIFY(app->click(QStringLiteral("addMoreComplete")));
        QVERIFY(!app->waitShown(QStringLiteral("MappingColumnFieldsPopin")).isEmpty());
        app->grab(QStringLiteral("walk_listcontacts_05_mapping"));
        QVERIFY(app->click(QStringLiteral("MappingOkButton")));
        QVERIFY(!app->waitShown(QStringLiteral("ManagerAnalyseListPopin")).isEmpty());
        QVERIFY(app->click(QStringLiteral("analyseCancelButton")));
        QVERIFY(app->waitGone(QStringLiteral("ManagerAnalyseListPopin")));
        QVERIFY(waitText(*app, QStringLiteral("listPanelTitle"), QStringLiteral("2 contacts")));

        // A CSV file chosen in the file dialog, its columns mapped, added to them.
        const QString csv = m_home->path() + QStringLiteral("/walk-customers.csv");
        {
            QFile file(csv);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("Email;City\r\ncarol@shop.example;Lyon\r\n\"dave@shop.example\";\"Nantes; Loire\"\r\n"
                       "erin@shop.example;Lille\r\n");
        }
        QVERIFY(app->pick(QStringLiteral("listImportMenuButton"), QStringLiteral("listImportMenu.0")));
        QVERIFY(!app->waitShown(QStringLiteral("listImportFileDialog")).isEmpty());
        QVERIFY(app->type(QStringLiteral("fileNameEdit"), csv));
        app->grab(QStringLiteral("walk_listcontacts_06_csv_dialog"));
        QVERIFY(app->click(QStringLiteral("listImportFileDialogAccept")));
        QVERIFY(app->waitGone(QStringLiteral("listImportFileDialog")));
        QVERIFY(!app->waitShown(QStringLiteral("ChoiceAddMoreContactPopin")).isEmpty());
        QVERIFY(app->click(QStringLiteral("addMoreComplete")));
        QVERIFY(!app->waitShown(QStringLiteral("MappingColumnFieldsPopin")).isEmpty());
        // The city, a column of no field of the list, is proposed as a new field of its own.
        app->grab(QStringLiteral("walk_listcontacts_07_csv_mapping"));
        QVERIFY(app->click(QStringLiteral("MappingOkButton")));
        QVERIFY(!app->waitShown(QStringLiteral("ManagerAnalyseListPopin")).isEmpty());
        QVERIFY(app->click(QStringLiteral("analyseCancelButton")));
        QVERIFY(app->waitGone(QStringLiteral("ManagerAnalyseListPopin")));
        QVERIFY(waitText(*app, QStringLiteral("listPanelTitle"), QStringLiteral("5 contacts")));
        app->grab(QStringLiteral("walk_listcontacts_08_csv_imported"));

        // An address book of vCard 2.1 chosen in the same dialog: its city goes into the
        // list's City field by meaning, decoded, whatever the columns' order.
        const QString book = m_home->path() + QStringLiteral("/walk-book.vcf");
        {
            QFile file(book);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("BEGIN:VCARD\r\nVERSION:2.1\r\n"
                       "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:M=C3=BCller;Fran=C3=A7oise\r\n"
                       "EMAIL;INTERNET:francoise@shop.example\r\n"
                       "ADR;HOME;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:;;12 rue des =C3=89rables;Besan=\r\n"
                       "=C3=A7on;;25000;France\r\n"
                       "NOTE;ENCODING=QUOTED-PRINTABLE:met at the fair=\r\n, twice\r\n"
                       "END:VCARD\r\n");
        }
        QVERIFY(app->pick(QStringLiteral("listImportMenuButton"), QStringLiteral("listImportMenu.0")));
        QVERIFY(!app->waitShown(QStringLiteral("listImportFileDialog")).isEmpty());
        QVERIFY(app->type(QStringLiteral("fileNameEdit"), book));
        QVERIFY(app->click(QStringLiteral("listImportFileDialogAccept")));
        QVERIFY(app->waitGone(QStringLiteral("listImportFileDialog")));
        QVERIFY(!app->waitShown(QStringLiteral("ChoiceAddMoreContactPopin")).isEmpty());
        QVERIFY(app->click(QStringLiteral("addMoreComplete")));
        QVERIFY(!app->waitShown(QStringLiteral("MappingColumnFieldsPopin")).isEmpty());
        app->grab(QStringLiteral("walk_listcontacts_08b_vcard_mapping"));
        QVERIFY(app->click(QStringLiteral("MappingOkButton")));
        QVERIFY(!app->waitShown(QStringLiteral("ManagerAnalyseListPopin")).isEmpty());
        QVERIFY(app->click(QStringLiteral("analyseCancelButton")));
        QVERIFY(app->waitGone(QStringLiteral("ManagerAnalyseListPopin")));
        QVERIFY(waitText(*app, QStringLiteral("listPanelTitle"), QStringLiteral("6 contacts")));

        // A search, answered once the typing pauses.
        QVERIFY(app->type(QStringLiteral("listContactsSearch"), QStringLiteral("bob")));
        QVERIFY(waitText(*app, QStringLiteral("listContactsSearch"), QStringLiteral("bob")));
        walk::pause(1500);
        app->grab(QStringLiteral("walk_listcontacts_09_search"));

        // The fields manager, left as it was.
        QVERIFY(app->click(QStringLiteral("listColumnManagerButton")));
        QVERIFY(!app->waitShown(QStringLiteral("ColumnManagerListPopin")).isEmpty());
        app->grab(QStringLiteral("walk_listcontacts_10_fields"));
        QVERIFY(app->click(QStringLiteral("ColumnManagerCancelButton")));
        QVERIFY(app->waitGone(QStringLiteral("ColumnManagerListPopin")));

        // Every contact exported to a file the person names.
        const QString exported = m_home->path() + QStringLiteral("/walk-export.csv");
        QVERIFY(app->pick(QStringLiteral("listExportMenuButton"), QStringLiteral("listExportMenu.1")));
        QVERIFY(!app->waitShown(QStringLiteral("listExportFileDialog")).isEmpty());
        QVERIFY(app->type(QStringLiteral("fileNameEdit"), exported));
        app->grab(QStringLiteral("walk_listcontacts_11_export_dialog"));
        QVERIFY(app->click(QStringLiteral("listExportFileDialogAccept")));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(exported), walk::waitMs());
        // The header and one line per contact.
        QByteArray written;
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < walk::waitMs() && written.split('\n').size() != 7) {
            QFile file(exported);
            if (file.open(QIODevice::ReadOnly))
                written = file.readAll();
            QTest::qWait(200);
        }
        QVERIFY2(written.split('\n').size() == 7, written.constData());
        QVERIFY(written.contains("bob@shop.example"));
        // The CSV file's cities, the quoted one with its separator, went into the new field.
        QVERIFY(written.contains("dave@shop.example"));
        QVERIFY(written.contains("Lyon"));
        QVERIFY(written.contains("Nantes; Loire"));
        // The address book's city is in the City column, not in another field.
        const QList<QByteArray> lines = written.split('\n');
        const QByteArray separator = lines.first().count(';') >= lines.first().count(',') ? ";" : ",";
        const QList<QByteArray> header = lines.first().trimmed().split(separator.front());
        const qsizetype city = header.indexOf("City");
        QVERIFY2(city >= 0, lines.first().constData());
        QByteArray francoise;
        for (const QByteArray& line : lines) {
            if (line.startsWith("francoise@shop.example"))
                francoise = line.trimmed();
        }
        QVERIFY2(francoise.split(separator.front()).value(city) == "Besan\xc3\xa7on", francoise.constData());
        app->grab(QStringLiteral("walk_listcontacts_12_exported"));
        endWithSigterm(*app);
    }

    // A person working in French pastes a text in which a stray quote opens a value that
    // another quote, lines later, closes: every other line becomes a contact, and the
    // person reads the counts and the refused line with the line its quote ran to, in
    // French, before the analysis is offered.
    void aStrayQuoteInAPasteIsRefusedWithItsLinesInFrench()
    {
        {
            QSettings settings(m_home->path() + QStringLiteral("/.config/Tarvonel/Tarvonel.ini"), QSettings::IniFormat);
            settings.setValue(QStringLiteral("AppleLanguages"), QStringList{QStringLiteral("fr")});
        }
        auto app = launch();
        QVERIFY(app);
        signIn(*app, false);
        QVERIFY(app->click(QStringLiteral("homeShortcut0")));
        QVERIFY(!app->waitShown(QStringLiteral("ListsViewController")).isEmpty());
        QVERIFY(app->click(QStringLiteral("listsAddButton")));
        QVERIFY(!app->waitShown(QStringLiteral("EditNamePopinController")).isEmpty());
        QVERIFY(app->type(QStringLiteral("popinNameField"), QStringLiteral("Clients coll\u00e9s")));
        QVERIFY(app->click(QStringLiteral("popinConfirm")));
        QVERIFY(!app->waitShown(QStringLiteral("listNoContactView")).isEmpty());

        QVERIFY(app->pick(QStringLiteral("listNoContactImportButton"), QStringLiteral("listNoContactImportMenu.1")));
        QVERIFY(paste(*app, QStringLiteral("ann@shop.example\n\"bob@shop.example\ncid@shop.example\n"
                                           "\"dan@shop.example\neve@shop.example")));
        app->grab(QStringLiteral("walk_listcontacts_stray_01_paste"));
        QVERIFY(app->click(QStringLiteral("PasteContactsImportButton")));
        QVERIFY(app->waitGone(QStringLiteral("CopyPasteContactsPopin")));
        // The quote of line 2 runs to line 4, that of line 4 to the end: both lines are
        // refused, the three others are contacts.
        QVERIFY(!app->waitShown(QStringLiteral("ChoicePopinController")).isEmpty());
        if (!app->waitText(
                QStringLiteral("choicePopinCaption"),
                QStringLiteral("Contacts import\u00e9s\u00a0: 3, lignes refus\u00e9es\u00a0: 2, lignes "
                               "vides\u00a0: 0. Refus\u00e9es\u00a0: ligne 2 (un guillemet ouvert sur cette "
                               "ligne court jusqu\u2019\u00e0 la ligne 4 et ne ferme aucun enregistrement bien "
                               "form\u00e9)\u00a0; ligne 4 (un guillemet ouvert sur cette ligne ne se ferme "
                               "pas, jusqu\u2019\u00e0 la ligne 5)."))) {
            app->grab(QStringLiteral("walk_listcontacts_stray_failed"));
            QFAIL("the list does not tell the refused lines in French");
        }
        app->grab(QStringLiteral("walk_listcontacts_stray_02_refused"));
        QVERIFY(app->click(QStringLiteral("popinDismiss")));
        QVERIFY(!app->waitShown(QStringLiteral("ManagerAnalyseListPopin")).isEmpty());
        QVERIFY(app->click(QStringLiteral("analyseCancelButton")));
        QVERIFY(app->waitGone(QStringLiteral("ManagerAnalyseListPopin")));
        QVERIFY(waitText(*app, QStringLiteral("listPanelTitle"), QStringLiteral("3 contacts")));
        app->grab(QStringLiteral("walk_listcontacts_stray_03_imported"));
        endWithSigterm(*app);
    }

    // Recipients copied from a mail program's "To" field and pasted into a new list are
    // three contacts, each with the name written before its address.
    void recipientsCopiedFromAMailProgramAreOneContactEach()
    {
        auto app = launch();
        QVERIFY(app);
        signIn(*app, false);
        QVERIFY(app->click(QStringLiteral("homeShortcut0")));
        QVERIFY(!app->waitShown(QStringLiteral("ListsViewController")).isEmpty());
        QVERIFY(app->click(QStringLiteral("listsAddButton")));
        QVERIFY(!app->waitShown(QStringLiteral("EditNamePopinController")).isEmpty());
        QVERIFY(app->type(QStringLiteral("popinNameField"), QStringLiteral("Copied recipients")));
        QVERIFY(app->click(QStringLiteral("popinConfirm")));
        QVERIFY(!app->waitShown(QStringLiteral("listNoContactView")).isEmpty());
        QVERIFY(app->pick(QStringLiteral("listNoContactImportButton"), QStringLiteral("listNoContactImportMenu.1")));
        QVERIFY(paste(*app, QStringLiteral("Ann Lee <ann@example.com>; Bob Stone <bob@example.org>; "
                                           "carla@example.es")));
        QVERIFY(app->click(QStringLiteral("PasteContactsImportButton")));
        QVERIFY(app->waitGone(QStringLiteral("CopyPasteContactsPopin")));
        // Nothing was left out: the analysis is offered at once.
        QVERIFY(!app->waitShown(QStringLiteral("ManagerAnalyseListPopin")).isEmpty());
        QVERIFY(app->click(QStringLiteral("analyseCancelButton")));
        QVERIFY(app->waitGone(QStringLiteral("ManagerAnalyseListPopin")));
        QVERIFY(waitText(*app, QStringLiteral("listPanelTitle"), QStringLiteral("3 contacts")));
        app->grab(QStringLiteral("walk_listcontacts_copied_recipients"));
        endWithSigterm(*app);
    }

    // A network whose DNS server says "no such domain" for every name (a captive portal, a
    // machine without outside DNS): the analysis of an imported file says the mail servers
    // could not be checked and sets nobody aside for it; the duplicate and the badly
    // written address it does set aside are kept when the list is left, and the list
    // reopens with every contact, filtered on the address as on any field.
    void aListAnalysedOnALyingResolverKeepsEveryContact()
    {
        listtest::TestDnsResponder dns;
        dns.answerNXDomainForEverything();
        const QStringList addresses{QStringLiteral("ann@atelier-lumiere.fr"), QStringLiteral("bob@atelier-lumiere.fr"),
                                    QStringLiteral("carl@maison-dupont.com"), QStringLiteral("dora@maison-dupont.com"),
                                    QStringLiteral("erin@verger-bleu.net")};
        const QString csv = m_home->path() + QStringLiteral("/walk-resolver.csv");
        {
            QFile file(csv);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QByteArray content = "Email;City\r\n";
            for (const QString& address : addresses)
                content += address.toUtf8() + ";Lyon\r\n";
            // A duplicate of the first contact and a line without an address.
            content += "ann@atelier-lumiere.fr;Paris\r\nno-at-sign.example;Lille\r\n";
            file.write(content);
        }
        const int lines = int(addresses.size()) + 2;
        const QString allContacts = QStringLiteral("%1 contacts").arg(lines);

        auto app = launch();
        QVERIFY(app);
        QVERIFY(app->call({{QStringLiteral("resolver"), dns.server()}}).value(QStringLiteral("ok")).toBool());
        signIn(*app, false);
        QVERIFY(app->clickUntilShown(QStringLiteral("homeShortcut0"), QStringLiteral("listsAddButton")));
        QVERIFY(app->click(QStringLiteral("listsAddButton")));
        QVERIFY(!app->waitShown(QStringLiteral("EditNamePopinController")).isEmpty());
        QVERIFY(app->type(QStringLiteral("popinNameField"), QStringLiteral("Walk resolver")));
        QVERIFY(app->click(QStringLiteral("popinConfirm")));
        QVERIFY(!app->waitShown(QStringLiteral("listNoContactView")).isEmpty());
        QVERIFY(app->pick(QStringLiteral("listNoContactImportButton"), QStringLiteral("listNoContactImportMenu.0")));
        QVERIFY(!app->waitShown(QStringLiteral("listImportFileDialog")).isEmpty());
        QVERIFY(app->type(QStringLiteral("fileNameEdit"), csv));
        QVERIFY(app->click(QStringLiteral("listImportFileDialogAccept")));
        QVERIFY(app->waitGone(QStringLiteral("listImportFileDialog")));

        // The analysis the import offers, its three checks ticked.
        QVERIFY(!app->waitShown(QStringLiteral("ManagerAnalyseListPopin")).isEmpty());
        for (int check = 0; check < 3; ++check) {
            const QString box = QStringLiteral("listAnalyseCheck%1").arg(check);
            if (!app->waitShown(box).value(QStringLiteral("checked")).toBool())
                QVERIFY(app->click(box));
        }
        QVERIFY(app->click(QStringLiteral("analyseOkButton")));
        const bool told =
            app->waitText(QStringLiteral("analyseInfo"), QStringLiteral("The mail servers could not be checked"));
        app->grab(QStringLiteral("walk_listcontacts_20_resolver_not_believed"));
        QVERIFY2(told,
                 qPrintable(app->waitShown(QStringLiteral("analyseInfo")).value(QStringLiteral("text")).toString()));
        // The resolver was asked (the well-known domains first), and nobody is set aside for
        // a domain: only the duplicate and the badly written address are.
        QVERIFY(dns.totalQuestions() > 0);
        QVERIFY(app->waitText(QStringLiteral("analyseOkButton"), QStringLiteral("See the exclusions")));
        QVERIFY(app->click(QStringLiteral("analyseOkButton")));
        QVERIFY(app->waitGone(QStringLiteral("ManagerAnalyseListPopin")));
        QVERIFY(app->waitText(QStringLiteral("listExcludeButton"), QStringLiteral("2 excluded contacts")));
        QVERIFY(app->waitText(QStringLiteral("listIncludeButton"), QStringLiteral("%1 contacts").arg(lines - 2)));
        app->grab(QStringLiteral("walk_listcontacts_21_set_aside"));

        // Leaving asks about the contacts set aside: they are kept in the list.
        clickControlStartingWith(*app, QStringLiteral("BreadcrumbHomeButton"));
        QVERIFY(!app->waitShown(QStringLiteral("SetAsideQuestionPopin")).isEmpty());
        app->grab(QStringLiteral("walk_listcontacts_22_set_aside_question"));
        QVERIFY(app->click(QStringLiteral("setAsideKeep")));
        QVERIFY(app->waitGone(QStringLiteral("SetAsideQuestionPopin")));
        QVERIFY(!app->waitShown(QStringLiteral("homeAccountName")).isEmpty());

        // The list again, from the lists: every contact in it.
        QVERIFY(app->clickUntilShown(QStringLiteral("homeShortcut0"), QStringLiteral("listsTable")));
        waitListSaved(*app);
        app->grab(QStringLiteral("walk_listcontacts_23_lists"));
        QVERIFY(app->click(QStringLiteral("listEdit")));
        QVERIFY(!app->waitShown(QStringLiteral("ListsListControllerViewController")).isEmpty());
        const bool reopened = app->waitText(QStringLiteral("listPanelTitle"), allContacts);
        app->grab(QStringLiteral("walk_listcontacts_24_reopened"));
        QVERIFY2(reopened,
                 qPrintable(app->waitShown(QStringLiteral("listPanelTitle")).value(QStringLiteral("text")).toString()));
        // Nobody is set aside any more: the grids' switch is gone, the title counts.
        QVERIFY(!app->isShown(QStringLiteral("listExcludeButton")));
        for (const QString& address : addresses) {
            QVERIFY2(app->call({{QStringLiteral("clickCell"), QStringLiteral("listsIncludeGrid")},
                                {QStringLiteral("text"), address}})
                         .value(QStringLiteral("ok"))
                         .toBool(),
                     qPrintable(address));
        }

        // A criterion on the address: the duplicate kept counts twice, then a part of the
        // address narrows to its domain's contacts.
        QVERIFY(app->click(QStringLiteral("listFilterHeader")));
        QVERIFY(app->clickUntilShown(QStringLiteral("listFilterAddCriterion"),
                                     QStringLiteral("listCriterionPrimaryOperand")));
        QVERIFY(app->type(QStringLiteral("listCriterionPrimaryOperand"), addresses.first()));
        const bool narrowed =
            app->waitText(QStringLiteral("listPanelTitle"), QStringLiteral("2 contacts match, out of %1").arg(lines));
        app->grab(QStringLiteral("walk_listcontacts_25_email_criterion"));
        QVERIFY2(narrowed,
                 qPrintable(app->waitShown(QStringLiteral("listPanelTitle")).value(QStringLiteral("text")).toString()));
        QVERIFY(app->clickControlWith(QStringLiteral("ScrollButton \u201cis\u201d")));
        QVERIFY(app->clickControlWith(QStringLiteral("ScrollMenuButton \u201ccontains\u201d")));
        QVERIFY(app->type(QStringLiteral("listCriterionPrimaryOperand"), QStringLiteral("lumiere")));
        QVERIFY(
            app->waitText(QStringLiteral("listPanelTitle"), QStringLiteral("3 contacts match, out of %1").arg(lines)));
        QVERIFY(app->type(QStringLiteral("listCriterionPrimaryOperand"), QStringLiteral("verger")));
        QVERIFY(
            app->waitText(QStringLiteral("listPanelTitle"), QStringLiteral("1 contact matches, out of %1").arg(lines)));
        app->grab(QStringLiteral("walk_listcontacts_26_email_contains"));
        endWithSigterm(*app);
    }
};

QTEST_MAIN(ListContactsWalkTest)
#include "tst_ListContactsWalk.moc"
