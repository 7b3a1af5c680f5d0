#include "ImportTestSupport.h"
#include "import/CopyPasteImport.h"

using namespace importtest;

namespace {

using CopyPasteImportTest = ImportFixture;

const QString A = QStringLiteral("ann@x.fr");
const QString B = QStringLiteral("bob@x.fr");
const QString C = QStringLiteral("cid@x.fr");
const QString D = QStringLiteral("dan@x.fr");

// The separator is the most frequent of ",", ";" and tab on the first line, the first
// of equals; the addresses are the fields that are valid addresses, as written.
TEST_F(CopyPasteImportTest, PastedTextGivesItsAddressesAsWritten)
{
    const struct
    {
        const char* name;
        QString text;
        QString separator;
        QStringList addresses;
    } cases[] = {
        // The comma separates; "A;B" is a cell of two addresses, which gives its first.
        {"A;B,C picks the comma", A + u';' + B + u',' + C, QStringLiteral(","), {A, C}},
        {"no separator: one field a line", A + u'\n' + B + u',' + C, QString(), {A}},
        {"tabs", A + u'\t' + B + u'\n' + C + u'\t' + D, QStringLiteral("\t"), {A, B, C, D}},
        {"CR LF reads as LF", A + QStringLiteral("\r\n") + B + QStringLiteral("\r\n"), QString(), {A, B}},
        {"capitals and spaces kept",
         QStringLiteral(" Ann@X.fr ;name"),
         QStringLiteral(";"),
         {QStringLiteral(" Ann@X.fr ")}},
        {"a header line gives nothing",
         QStringLiteral("email;name\n") + A + QStringLiteral(";Ann"),
         QStringLiteral(";"),
         {A}},
        {"duplicates twice", A + u'\n' + A, QString(), {A, A}},
        {"quoted separators stay in the field", QStringLiteral("\"x, y\",") + A, QStringLiteral(","), {A}},
        {"empty text", QString(), QString(), {}},
        {"a blank first line",
         QStringLiteral("\na@x.fr,b@y.fr\nc@z.fr"),
         QStringLiteral(","),
         {QStringLiteral("a@x.fr"), QStringLiteral("b@y.fr"), QStringLiteral("c@z.fr")}},
        {"blank lines of spaces, tabs and CR first",
         QStringLiteral("  \r\t\r\n\ra@x.fr;b@y.fr\rc@z.fr"),
         QStringLiteral(";"),
         {QStringLiteral("a@x.fr"), QStringLiteral("b@y.fr"), QStringLiteral("c@z.fr")}},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        m_notices.clear();
        CopyPasteImport import;
        import.setTaskNotifications(notices());
        import.setContentString(entry.text);
        import.configSeparator();
        EXPECT_EQ(import.separator(), entry.separator);
        QStringList addresses;
        import.importEmailsInArray(addresses);
        EXPECT_EQ(addresses, entry.addresses);
        // Every notice ends, at once for empty text.
        ASSERT_EQ(m_notices.size(), 1);
        EXPECT_EQ(m_notices.first()->ended, 1);
        EXPECT_TRUE(m_notices.first()->succeeded);
    }
}

// A line of pasted text that gives no address is counted as refused, never dropped
// unseen; a row wider than the columns named on the first line is refused whole.
TEST_F(CopyPasteImportTest, LinesWithoutAnAddressAreRefused)
{
    CopyPasteImport import;
    import.setContentString(QStringLiteral("a@x.fr,b@y.fr\nnot an address\n\nc@z.fr\n\"open"));
    import.configSeparator();
    QStringList addresses;
    import.importEmailsInArray(addresses);
    EXPECT_EQ(addresses.size(), 3);
    EXPECT_EQ(import.refusedLines(), 2);

    CopyPasteImport rows;
    rows.setContentString(QStringLiteral("a@x.fr;Ann\nb@x.fr;Bob;Lyon\nc@x.fr;Cid\n"));
    rows.configSeparator();
    rows.configColumnName();
    addressrows::Counts counts;
    ASSERT_TRUE(rows.importRows(*m_target, 0, &counts));
    EXPECT_EQ(counts.written, 2);
    EXPECT_EQ(counts.refused, 1);
    ASSERT_EQ(counts.refusals.size(), 1);
    EXPECT_EQ(counts.refusals.first().line, 2);
    EXPECT_EQ(contacts(createdIDs()), (QStringList{QStringLiteral("a|x.fr|Ann"), QStringLiteral("c|x.fr|Cid")}));
}

// A paste for a blacklist accounts for every line: a stray quote refuses its own line
// and takes no other with it, a NUL inside an address refuses its line rather than
// giving another address, "Name <address>" and a cell of several addresses give their
// (first) address.
TEST_F(CopyPasteImportTest, EveryPastedLineIsAnAddressARefusalOrBlank)
{
    CopyPasteImport import;
    import.setContentString(QStringLiteral("ann@x.fr\n\"bob@x.fr\ncid@x.fr\n\"dan@x.fr\n\neve@x.fr\n") +
                            QStringLiteral("nu") + QChar(0) + QStringLiteral("l@x.org\nFay Martin <fay@x.fr>\n") +
                            QStringLiteral("gus@x.fr ::: hal@y.fr\n"));
    import.configSeparator();
    QStringList addresses;
    import.importEmailsInArray(addresses);
    EXPECT_EQ(addresses,
              (QStringList{QStringLiteral("ann@x.fr"), QStringLiteral("cid@x.fr"), QStringLiteral("eve@x.fr"),
                           QStringLiteral("fay@x.fr"), QStringLiteral("gus@x.fr")}));
    const addressrows::Counts& counts = import.lineCounts();
    EXPECT_EQ(counts.lines, 9);
    EXPECT_EQ(counts.written, 5);
    EXPECT_EQ(counts.refused, 3);
    EXPECT_EQ(counts.blank, 1);
    EXPECT_TRUE(counts.accountsForEveryLine());
    ASSERT_EQ(counts.refusals.size(), 3);
    EXPECT_EQ(counts.refusals.at(0).line, 2);
    EXPECT_EQ(counts.refusals.at(0).lastLine, 4);
    EXPECT_EQ(counts.refusals.at(1).line, 4);
    EXPECT_EQ(counts.refusals.at(1).lastLine, 9);
    EXPECT_EQ(counts.refusals.at(2).line, 7);
    ASSERT_EQ(counts.leftOut.size(), 1);
    EXPECT_EQ(counts.leftOut.first().line, 9);
    EXPECT_EQ(counts.leftOut.first().addresses, QStringList{QStringLiteral("hal@y.fr")});
}

// Progress every 100 non-empty lines and at the last; blank lines do not count.
TEST_F(CopyPasteImportTest, ProgressEveryHundredLinesAndAtTheLast)
{
    QString text;
    for (int i = 0; i < 250; ++i)
        text += QStringLiteral("user%1@x.fr\n%2").arg(i).arg(i % 50 == 0 ? QStringLiteral("\n\n") : QString());
    CopyPasteImport import;
    import.setTaskNotifications(notices());
    import.setContentString(text);
    QStringList addresses;
    import.importEmailsInArray(addresses);
    EXPECT_EQ(addresses.size(), 250);
    const NoticeRecord& notice = *m_notices.first();
    // Pasted addresses go to a blacklist: the notice speaks of its entries.
    EXPECT_EQ(notice.names.mid(1, 4), (QStringList{QStringLiteral("Importing the entries: 100 / 250"),
                                                   QStringLiteral("Importing the entries: 200 / 250"),
                                                   QStringLiteral("Importing the entries: 250 / 250"),
                                                   QStringLiteral("Blacklist entries imported")}));
    EXPECT_EQ(notice.progresses.mid(0, 3), (QList<float>{0.4f, 0.8f, 1.0f}));
    EXPECT_EQ(notice.ended, 1);
}

// Rows of pasted text: a header names the columns, an existing field of the same
// caption is reused, and two columns of one name share one field (the first column's
// values), so later columns stay aligned.
TEST_F(CopyPasteImportTest, RowsNameTheirColumnsFromTheFirstLine)
{
    ListContactFieldEntity ville;
    ville.setCaption(QStringLiteral("Ville"));
    ASSERT_TRUE(m_repository->insertContactField(ville));

    CopyPasteImport import;
    import.setTaskNotifications(notices());
    import.setContentString(QStringLiteral("Email;Nom;Ville;Nom;Pays\nAnn@X.fr; Ann ;Paris;dup;France\n"));
    import.configSeparator();
    import.configColumnName();
    EXPECT_TRUE(import.isHeader());
    EXPECT_EQ(import.columnName(), (QStringList{QStringLiteral("Email"), QStringLiteral("Nom"), QStringLiteral("Ville"),
                                                QStringLiteral("Nom"), QStringLiteral("Pays")}));
    Error error;
    ASSERT_TRUE(import.importRows(*m_target, 1, nullptr, &error)) << error.description().toStdString();
    EXPECT_EQ(m_target->createdCaptions(), (QStringList{QStringLiteral("Nom"), QStringLiteral("Pays")}));
    EXPECT_EQ(m_target->created.at(0).value(QStringLiteral("Index")).toInt(), 3);
    EXPECT_EQ(contacts({createdIDs().at(0), ville.ID().toString(), createdIDs().at(1)}),
              QStringList{QStringLiteral("ann|x.fr| Ann |Paris|France")});

    // Without a header word, an address names the e-mail column and the first line is data.
    CopyPasteImport data;
    data.setContentString(QStringLiteral("bob@x.fr,Paris\n"));
    data.configSeparator();
    data.configColumnName();
    EXPECT_FALSE(data.isHeader());
    EXPECT_EQ(data.columnName(), (QStringList{QStringLiteral("E-mail"), QStringLiteral("New field 1")}));
}

} // namespace
