/*
 * Feeds small CSV, pasted and binary sources to CSVImport and checks what ends up in the database,
 * the line counts and the text of the notice. A source goes through reader(), then importRows()
 * into the fixture's target (configColumnName() first where captions are checked), and contacts()
 * reads the stored rows back as "local|domain|field values". The replacement tests go through
 * listimport::replace() instead, and one test runs against a campaign's recipients. Loops that
 * expect exact rows call SetUp() again for each case, so that rows of an earlier case do not mix
 * in. The language of Strings is shared by the whole process, so a test that switches it ends by
 * setting English again.
 */
#include "ImportTestSupport.h"
#include "RefusedWrites.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRecipientFieldEntity.h"
#include "campaigns/CampaignRepository.h"
#include "import/CSVImport.h"
#include "import/ListContactsImport.h"
#include "import/TextFileCheck.h"
#include "lists/ImportResultText.h"

#include <QRandomGenerator>
#include <QStringEncoder>

#include <QLocale>

using namespace importtest;

namespace {

// The address column gets this caption whatever the source calls it: headers "email" and "E-Mail"
// both come out as "E-mail", and so does the address column of a source without a header.
const QString kEmail = QStringLiteral("E-mail");

QString newColumn(int n)
{
    return QStringLiteral("New column %1").arg(n);
}

// Adds the one helper the tests share. The database, the target and the recorded notices come from
// ImportFixture.
class CSVImportTest : public ImportFixture
{
protected:
    // A reader of the bytes as a file, or of their text as pasted.
    CSVImport reader(const QByteArray& bytes, bool pasted)
    {
        // Nothing is read or checked here, so a test can still change the source, the corrections
        // or the target before it calls importRows().
        CSVImport import;
        // Pasted text is already a QString, so the bytes of a pasted case must be UTF-8. Cases in
        // other encodings have to use the file road, where CSVImport decodes the bytes itself.
        if (pasted)
            import.setPasteContent(QString::fromUtf8(bytes));
        else
            import.setSourceFile(writeFile(bytes));
        import.setTaskNotifications(notices());
        // The import reports to the fixture's notices, which is why the tests can read the outcome
        // from m_notices after the run.
        return import;
    }
};

// Each source gives its separator, header, captions, address column and rows (the
// new fields in column order).
TEST_F(CSVImportTest, SourcesGiveTheirColumnsAndRows)
{
    // One source and what must be found out about it. An empty separator means that none was
    // found, and emailColumn is an index into captions.
    struct Case
    {
        const char* name;
        QByteArray bytes;
        bool pasted;
        QString separator;
        bool header;
        QStringList captions;
        int emailColumn;
        QStringList rows;
    };
    const Case cases[] = {
        {"semicolons with a header",
         "email;name;city\nAnn@X.fr;Ann;Paris\nbob@y.fr;Bob;Lyon\n",
         false,
         QStringLiteral(";"),
         true,
         {kEmail, QStringLiteral("name"), QStringLiteral("city")},
         0,
         {QStringLiteral("ann|x.fr|Ann|Paris"), QStringLiteral("bob|y.fr|Bob|Lyon")}},
        {"commas without a header",
         "Ann,ann@x.fr,Paris\nBob,bob@y.fr\n",
         false,
         QStringLiteral(","),
         false,
         {newColumn(0), kEmail, newColumn(1)},
         1,
         {QStringLiteral("ann|x.fr|Ann|Paris"), QStringLiteral("bob|y.fr|Bob|NULL")}},
        {"tabs, header words with capitals and a space",
         "E-Mail\tFirst Name\n A@X.FR\tAnn\n",
         false,
         QStringLiteral("\t"),
         true,
         {kEmail, QStringLiteral("First Name")},
         0,
         {QStringLiteral("a|x.fr|Ann")}},
        {"pasted with CR LF",
         "a@x.fr;Ann\r\n\r\nb@x.fr;Bob\r\n",
         true,
         QStringLiteral(";"),
         false,
         {kEmail, newColumn(0)},
         0,
         {QStringLiteral("a|x.fr|Ann"), QStringLiteral("b|x.fr|Bob")}},
        {"quoted fields with separators and line ends",
         "email;note\n\"a@x.fr\";\"one; two\"\nb@x.fr;\"line 1\nline 2\"\n\"c@x.fr\";\"say \"\"hi\"\"\"\n",
         false,
         QStringLiteral(";"),
         true,
         {kEmail, QStringLiteral("note")},
         0,
         {QStringLiteral("a|x.fr|one; two"), QStringLiteral("b|x.fr|line 1\nline 2"),
          QStringLiteral("c|x.fr|say \"hi\"")}},
        {"Latin-1",
         "email;ville\nzoe@x.fr;Cr\xe9teil\nluc@x.fr;Orl\xe9\x61ns\n",
         false,
         QStringLiteral(";"),
         true,
         {kEmail, QStringLiteral("ville")},
         0,
         {QStringLiteral("zoe|x.fr|Cr\u00e9teil"), QStringLiteral("luc|x.fr|Orl\u00e9ans")}},
        {"one address a line",
         "a@x.fr\nb@y.fr\n",
         false,
         QString(),
         false,
         {kEmail},
         0,
         {QStringLiteral("a|x.fr"), QStringLiteral("b|y.fr")}},
        {"the most addresses win, the leftmost of equals",
         "a@x.fr,b@x.fr,c@x.fr\nno,d@x.fr,e@x.fr\n",
         false,
         QStringLiteral(","),
         false,
         {newColumn(0), kEmail, newColumn(1)},
         1,
         {QStringLiteral("b|x.fr|a@x.fr|c@x.fr"), QStringLiteral("d|x.fr|no|e@x.fr")}},
        {"no address: column 0, values kept as read",
         "Ann;two@@x.fr\n",
         false,
         QStringLiteral(";"),
         false,
         {kEmail, newColumn(0)},
         0,
         {QStringLiteral("ann||two@@x.fr")}},
        {"addresses beyond the header",
         "name;city\nAnn;Paris;ann@x.fr\n",
         false,
         QStringLiteral(";"),
         true,
         {QStringLiteral("name"), QStringLiteral("city"), kEmail},
         2,
         {QStringLiteral("ann|x.fr|Ann|Paris")}},
        {"header only", "email;name\n", false, QStringLiteral(";"), true, {kEmail, QStringLiteral("name")}, 0, {}},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        // The rows and captions expected below are those of this case alone, so each case needs a
        // target without fields and a list without contacts.
        SetUp();
        // SetUp() leaves the recorded notices in place, and the check for exactly one notice
        // further down would otherwise count those of earlier cases.
        m_notices.clear();
        CSVImport import = reader(entry.bytes, entry.pasted);
        import.configColumnName();
        EXPECT_EQ(import.separator(), entry.separator);
        EXPECT_EQ(import.isHeader(), entry.header);
        EXPECT_EQ(import.columnName(), entry.captions);
        EXPECT_EQ(import.indexColumnEmail(), entry.emailColumn);

        addressrows::Counts counts;
        Error error;
        ASSERT_TRUE(import.importRows(*m_target, &counts, &error)) << error.description().toStdString();
        // A new field is made for each column except the address, so the expected captions are the
        // source's with that one taken out.
        QStringList fieldCaptions = entry.captions;
        fieldCaptions.removeAt(entry.emailColumn);
        EXPECT_EQ(m_target->createdCaptions(), fieldCaptions);
        // The fields' "Index" values run on from 2 in column order: three captions with the
        // address among them make two fields, numbered 2 and 3.
        for (qsizetype i = 0; i < m_target->created.size(); ++i)
            EXPECT_EQ(m_target->created.at(i).value(QStringLiteral("Index")).toInt(), i + 2);
        EXPECT_EQ(contacts(createdIDs()), entry.rows);
        // Written counts contacts, not lines: the quoted case has a value that runs over two lines
        // and still counts one contact for it.
        EXPECT_EQ(counts.written, entry.rows.size());
        // Finding the columns and importing the rows leave a single notice between them, and it
        // must end exactly once. The header-only source also ends as a success, with its own
        // wording and no rows.
        ASSERT_EQ(m_notices.size(), 1);
        EXPECT_EQ(m_notices.last()->ended, 1);
        EXPECT_TRUE(m_notices.last()->succeeded);
        // A source without a data record says so in those words; any other gives its counts.
        EXPECT_TRUE(m_notices.last()->names.last().startsWith(
            entry.rows.isEmpty()
                ? QStringLiteral("The file holds no contact: nothing was imported")
                : QStringLiteral("Contacts imported: %1, lines refused: 0, blank lines: ").arg(entry.rows.size())))
            << m_notices.last()->names.last().toStdString();
        // The figures are streamed out on failure to show which kind of line is miscounted. A line
        // that continues a quoted value has a count of its own, so that it is neither a contact
        // nor lost.
        EXPECT_TRUE(counts.accountsForEveryLine())
            << counts.lines << " " << counts.header << " " << counts.written << " " << counts.continued << " "
            << counts.refused << " " << counts.blank;
    }
}

// Encodes text as UTF-16 with the low byte first and no byte-order mark, so the reader has to
// recognise the encoding from the bytes.
QByteArray utf16le(const QString& text)
{
    QByteArray bytes;
    for (const QChar c : text)
        bytes.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    return bytes;
}

// The files people have give the rows their text holds, and every line that cannot be
// taken is refused with its number, said in the notice; none is lost unseen.
TEST_F(CSVImportTest, ContactFilesGiveEveryRowOrARefusedLine)
{
    QByteArray wider;
    for (int i = 0; i < 60; ++i)
        wider += "u" + QByteArray::number(i) + "@x.fr;U\n";
    wider += "last@x.fr;L;Besan\xc3\xa7on\n";
    QStringList widerRows;
    // The sixty short records have no third cell, so the column that the last record brings in is
    // NULL for them.
    for (int i = 0; i < 60; ++i)
        widerRows.append(QStringLiteral("u%1|x.fr|U|NULL").arg(i));
    widerRows.append(QStringLiteral("last|x.fr|L|Besan\u00e7on"));
    // The complete notice of an import without refusals. arg() prints a plain number without a
    // thousands separator, so this fits counts below 1,000; the interface writes larger ones as
    // "1,960".
    const auto imported = [](int contacts, int blank = 0) {
        return QStringLiteral("Contacts imported: %1, lines refused: 0, blank lines: %2.").arg(contacts).arg(blank);
    };
    // Here the refused lines and the whole notice are part of what is expected, so a case fixes
    // the wording as well as the numbers.
    struct Case
    {
        const char* name;
        QByteArray bytes;
        bool pasted;
        QString separator;
        QStringList captions;
        QStringList rows;
        qint64 refused;
        QString notice;
    };
    const Case cases[] = {
        {"bare CR with a header",
         "email,name\ra@x.fr,Ann\rb@x.fr,Bob\r",
         false,
         QStringLiteral(","),
         {kEmail, QStringLiteral("name")},
         {QStringLiteral("a|x.fr|Ann"), QStringLiteral("b|x.fr|Bob")},
         0,
         imported(2)},
        {"bare CR without a header",
         "a@x.fr,Ann\rb@x.fr,Bob\r",
         false,
         QStringLiteral(","),
         {kEmail, newColumn(0)},
         {QStringLiteral("a|x.fr|Ann"), QStringLiteral("b|x.fr|Bob")},
         0,
         imported(2)},
        {"one leading blank line",
         "\nemail;name\na@x.fr;Ann\n",
         false,
         QStringLiteral(";"),
         {kEmail, QStringLiteral("name")},
         {QStringLiteral("a|x.fr|Ann")},
         0,
         imported(1, 1)},
        {"pasted with a leading blank line",
         "\nemail;name\na@x.fr;Ann\n",
         true,
         QStringLiteral(";"),
         {kEmail, QStringLiteral("name")},
         {QStringLiteral("a|x.fr|Ann")},
         0,
         imported(1, 1)},
        {"UTF-16LE without a byte-order mark",
         utf16le(QStringLiteral("email;nom\r\nann@x.fr;Ren\u00e9e\r\nbob@x.fr;Bob\r\n")),
         false,
         QStringLiteral(";"),
         {kEmail, QStringLiteral("nom")},
         {QStringLiteral("ann|x.fr|Ren\u00e9e"), QStringLiteral("bob|x.fr|Bob")},
         0,
         imported(2)},
        {"addresses the rest of the application refuses",
         (QByteArray("email;name\na") + '\0' + "b@x.fr;nul\nc\x01@x.fr;ctl\n") + QByteArray(300, 'l') +
             "@x.fr;long\nok@x.fr;Ok\n",
         false,
         QStringLiteral(";"),
         {kEmail, QStringLiteral("name")},
         {QStringLiteral("ok|x.fr|Ok")},
         3,
         QStringLiteral("Contacts imported: 1, lines refused: 3, blank lines: 0. Refused: line 2 (a control "
                        "character in the address); line 3 (a control character in the address); line 4 (an "
                        "address too long).")},
        {"a value beyond the first records gets its column",
         wider,
         false,
         QStringLiteral(";"),
         {kEmail, newColumn(0), newColumn(1)},
         widerRows,
         0,
         imported(61)},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        SetUp();
        m_notices.clear();
        CSVImport import = reader(entry.bytes, entry.pasted);
        import.configColumnName();
        EXPECT_EQ(import.separator(), entry.separator);
        EXPECT_EQ(import.columnName(), entry.captions);
        addressrows::Counts counts;
        Error error;
        // An import succeeds as long as some line is taken: with three lines refused and one
        // contact written it still returns true.
        ASSERT_TRUE(import.importRows(*m_target, &counts, &error)) << error.description().toStdString();
        EXPECT_EQ(contacts(createdIDs()), entry.rows);
        EXPECT_EQ(counts.written, entry.rows.size());
        EXPECT_EQ(counts.refused, entry.refused);
        // Each refused line has an entry of its own in refusals, which is where the notice's line
        // numbers and reasons can be checked against.
        EXPECT_EQ(counts.refusals.size(), entry.refused);
        EXPECT_EQ(m_notices.last()->names.last(), entry.notice);
        EXPECT_TRUE(counts.accountsForEveryLine());
    }
}

// A stray quote in pasted text or a file no longer takes the lines after it: each line
// whose quote closes into no record is refused with its number and the line its quote
// ran to, every other line is a contact, and the counts account for every line.
TEST_F(CSVImportTest, AStrayQuoteTakesNoLineWithIt)
{
    const QByteArray seven = "ann@x.fr\n\"bob@x.fr\ncid@x.fr\ndan@x.fr\n\"eve@x.fr\nfay@x.fr\ngus@x.fr\n";
    QByteArray garbage;
    QStringList garbageRows;
    for (int i = 1; i <= 2000; ++i) {
        const bool stray = i % 50 == 20;
        garbage += (stray ? "\"" : "") + QByteArray("u") + QByteArray::number(i) + "@x.fr\n";
        if (!stray)
            garbageRows.append(QStringLiteral("u%1|x.fr").arg(i));
    }
    struct Case
    {
        const char* name;
        QByteArray bytes;
        bool pasted;
        QStringList rows;
        qint64 refused;
        // First and last line of a refused quote, in the order of the source. A case may list just
        // the first few, as the long one does with two of its 40.
        QList<std::pair<qint64, qint64>> spans;
    };
    const QStringList sevenRows{QStringLiteral("ann|x.fr"), QStringLiteral("cid|x.fr"), QStringLiteral("dan|x.fr"),
                                QStringLiteral("fay|x.fr"), QStringLiteral("gus|x.fr")};
    // The long case has to stay last, because the notice checked after the loop is the one that
    // the last case leaves behind.
    const Case cases[] = {
        {"seven pasted lines, two stray quotes", seven, true, sevenRows, 2, {{2, 5}, {5, 7}}},
        {"the same in a file", seven, false, sevenRows, 2, {{2, 5}, {5, 7}}},
        {"a stray quote every fifty lines", garbage, true, garbageRows, 40, {{20, 70}, {70, 120}}},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        SetUp();
        m_notices.clear();
        CSVImport import = reader(entry.bytes, entry.pasted);
        addressrows::Counts counts;
        Error error;
        ASSERT_TRUE(import.importRows(*m_target, &counts, &error)) << error.description().toStdString();
        EXPECT_EQ(contacts(createdIDs()), entry.rows);
        EXPECT_EQ(counts.written, entry.rows.size());
        EXPECT_EQ(counts.refused, entry.refused);
        // Counting line ends gives the number of lines because each of these sources ends with
        // one: 7 in the short ones, 2,000 in the long one.
        EXPECT_EQ(counts.lines, entry.bytes.count('\n'));
        EXPECT_TRUE(counts.accountsForEveryLine());
        for (qsizetype i = 0; i < entry.spans.size(); ++i) {
            // Stops the test before at() is called with an index past the end, should fewer lines
            // be refused than expected.
            ASSERT_LT(i, counts.refusals.size());
            EXPECT_EQ(counts.refusals.at(i).line, entry.spans.at(i).first);
            EXPECT_EQ(counts.refusals.at(i).lastLine, entry.spans.at(i).second);
        }
    }
    // The person reads which lines and why.
    EXPECT_TRUE(m_notices.last()->names.last().startsWith(
        QStringLiteral("Contacts imported: 1,960, lines refused: 40, blank lines: 0. Refused: line 20 (a quote "
                       "opened on this line runs to line 70 and closes into no well-formed record); line 70 (")))
        << m_notices.last()->names.last().toStdString();
    // With 40 refusals the notice names some lines and sends the reader to the log for the others,
    // so its length does not grow with the number of bad lines.
    EXPECT_TRUE(
        m_notices.last()->names.last().endsWith(QStringLiteral("The log lists the others with their reasons.")));
}

// What people paste and export: "Name <address>" gives the address, a cell of several
// addresses (":::" or ";") its first, the others named; a NUL inside a pasted address
// refuses its line as on the file road, rather than being dropped into another address.
TEST_F(CSVImportTest, AddressCellsAsPeopleHaveThem)
{
    // Here several counts the lines whose address cell held more than one address. Such a line
    // still gives one contact.
    struct Case
    {
        const char* name;
        QByteArray bytes;
        bool pasted;
        QStringList rows;
        qint64 refused;
        qint64 several;
    };
    const Case cases[] = {
        // The names go to a column of their own.
        {"copied from a mail program",
         "Ann Martin <Ann@X.fr>\n\"Martin, Bob\" <bob@x.fr>\n<cid@x.fr>\n",
         true,
         {QStringLiteral("ann|x.fr|Ann Martin"), QStringLiteral("bob|x.fr|Martin, Bob"), QStringLiteral("cid|x.fr|")},
         0,
         0},
        {"an address book's export of two addresses a person",
         "Name,E-mail 1 - Value\nAnn,a@x.fr ::: b@y.fr\nBob,\"c@x.fr; d@y.fr\"\nCid,e@x.fr\n",
         false,
         {QStringLiteral("a|x.fr|Ann"), QStringLiteral("c|x.fr|Bob"), QStringLiteral("e|x.fr|Cid")},
         0,
         2},
        {"a header's column of names takes them where it is empty",
         "email;name\nAnn Martin <ann@x.fr>;\nBob <bob@x.fr>;Robert\ncid@x.fr;Cid\n",
         false,
         {QStringLiteral("ann|x.fr|Ann Martin"), QStringLiteral("bob|x.fr|Robert"), QStringLiteral("cid|x.fr|Cid")},
         0,
         0},
        {"brackets around no address stay as read",
         "Ann <not an address>\nok@x.fr\n",
         true,
         {QStringLiteral("ann <not an address>|"), QStringLiteral("ok|x.fr")},
         0,
         0},
        {"a NUL in a pasted address",
         QByteArray("nu\0l@x.org\nok@x.org\n", 20),
         true,
         {QStringLiteral("ok|x.org")},
         1,
         0},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        SetUp();
        // The notices are not cleared in this loop, unlike in the tests above, because they are
        // looked up by case number after it.
        CSVImport import = reader(entry.bytes, entry.pasted);
        addressrows::Counts counts;
        Error error;
        ASSERT_TRUE(import.importRows(*m_target, &counts, &error)) << error.description().toStdString();
        EXPECT_EQ(contacts(createdIDs()), entry.rows);
        EXPECT_EQ(counts.refused, entry.refused);
        EXPECT_EQ(counts.severalAddresses, entry.several);
        EXPECT_TRUE(counts.accountsForEveryLine());
    }
    // One notice for each of the five cases, in their order, so at(1) belongs to the address
    // book's export. A case added or moved above changes both numbers.
    ASSERT_EQ(m_notices.size(), 5);
    EXPECT_TRUE(m_notices.at(1)->names.last().contains(QStringLiteral("(line 2 left out b@y.fr)")))
        << m_notices.at(1)->names.last().toStdString();
    // The names' column is shown for the mapping after the source's own.
    CSVImport named = reader("Ann Martin <ann@x.fr>;Paris\nbob@x.fr;Lyon\n", true);
    // The name column exists as soon as the columns are configured, before any row is imported, so
    // a mapping can offer it.
    named.configColumnName();
    // The source has two columns, so the added one has index 2. The list stands in parentheses
    // because the macro would otherwise take the commas between the braces as separators of its
    // own arguments.
    EXPECT_EQ(named.columnName(), (QStringList{kEmail, newColumn(0), QStringLiteral("Name")}));
    EXPECT_EQ(named.nameColumn(), 2);
}

// The progress counts the file's contacts out of its lines that may give one, numbers
// in the interface's form.
TEST_F(CSVImportTest, ProgressCountsTheContactsOfTheFile)
{
    // Names of 0 to 6 letters make the lines unequal in length, and a blank line follows contacts
    // 0, 100 and so on up to 1400. The source therefore has 1 header, 1,500 contacts and 15 blank
    // lines.
    QByteArray bytes = "email;name\n";
    for (int i = 0; i < 1500; ++i)
        bytes += "user" + QByteArray::number(i) + "@x.fr;" + QByteArray(i % 7, 'n') + "\n" + (i % 100 ? "" : "\n");
    CSVImport import = reader(bytes, false);
    ASSERT_TRUE(import.importRows(*m_target));
    const QStringList names = m_notices.last()->names;
    // The total is 1,500 and not 1,516: the header and the blank lines are left out of it. A step
    // at 15 must have been shown on the way, not just the end.
    EXPECT_TRUE(names.contains(QStringLiteral("Importing the contacts: 15 / 1,500")))
        << names.join(u'\n').toStdString();
    EXPECT_TRUE(names.contains(QStringLiteral("Importing the contacts: 1,500 / 1,500")));
}

// A source of which no line can be taken imports nothing and does not say success.
TEST_F(CSVImportTest, NothingTakenIsNoSuccess)
{
    CSVImport import = reader((QByteArray("email;name\na") + '\0' + "b@x.fr;nul\nc\x01@x.fr;ctl\n"), false);
    addressrows::Counts counts;
    Error error;
    // The counts are filled in even though the import returns false, so a caller can still say
    // which lines were refused.
    EXPECT_FALSE(import.importRows(*m_target, &counts, &error));
    EXPECT_FALSE(error.description().isEmpty());
    EXPECT_EQ(counts.written, 0);
    EXPECT_EQ(counts.refused, 2);
    EXPECT_EQ(m_notices.last()->kind, 3);
    EXPECT_FALSE(m_notices.last()->succeeded);
    EXPECT_EQ(m_notices.last()->names.last(),
              QStringLiteral("Contacts imported: 0, lines refused: 2, blank lines: 0. Refused: line 2 (a control "
                             "character in the address); line 3 (a control character in the address)."));
}

// A source that gives no record fails, writes nothing and still ends its notice.
TEST_F(CSVImportTest, ASourceWithoutRecordsFailsAndChangesNothing)
{
    // A contact already in the list, to show after the failed imports that they left it alone.
    ListRepository::ContactList stored{std::make_shared<ListContactEntity>()};
    stored.first()->setEmail(QStringLiteral("kept@x.fr"));
    ASSERT_TRUE(m_repository->insertOrReplaceContactBulk(stored));
    const struct
    {
        const char* name;
        QByteArray bytes;
        bool pasted;
        // True for a source whose path is replaced by one that does not exist, after reader() has
        // set up the usual file.
        bool missingFile;
    } cases[] = {
        {"empty file", "", false, false},
        {"blank lines", "\n\r\n\n", false, false},
        {"missing file", "", false, true},
        {"empty paste", "", true, false},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        // SetUp() is not called in this loop: the stored contact has to outlive all four failures
        // for the check at the end to mean anything.
        CSVImport import = reader(entry.bytes, entry.pasted);
        if (entry.missingFile)
            import.setSourceFile(m_dir.filePath(QStringLiteral("none.csv")));
        Error error;
        // The counts are optional: null is passed here, and the failure is still reported through
        // the error and the notice.
        EXPECT_FALSE(import.importRows(*m_target, nullptr, &error));
        EXPECT_FALSE(error.description().isEmpty());
        EXPECT_TRUE(import.columnName().isEmpty());
        EXPECT_EQ(m_notices.last()->ended, 1);
        EXPECT_EQ(m_notices.last()->kind, 3);
        EXPECT_FALSE(m_notices.last()->succeeded);
    }
    // One check after the loop is enough for all four cases, as they share the same target and
    // list.
    EXPECT_TRUE(m_target->created.isEmpty());
    EXPECT_EQ(contacts({}), QStringList{QStringLiteral("kept|x.fr")});
}

// A field that cannot be created fails the import before any row is written.
TEST_F(CSVImportTest, AFieldThatCannotBeCreatedFailsTheImport)
{
    // The source itself is good, so the failure can come only from the target refusing to make the
    // "name" field.
    CSVImport import = reader("email;name\na@x.fr;Ann\n", true);
    m_target->failFields = true;
    Error error;
    EXPECT_FALSE(import.importRows(*m_target, nullptr, &error));
    EXPECT_EQ(m_notices.last()->kind, 3);
    EXPECT_EQ(m_notices.last()->ended, 1);
    EXPECT_TRUE(contacts({}).isEmpty());
}

// A file with more columns than the list can still take as fields is refused before any
// field is made, with the limit in words; one that just fits goes in. Either way a
// plain file imports afterwards.
TEST_F(CSVImportTest, AFileWiderThanTheListIsRefusedBeforeAnyFieldIsMade)
{
    // The table's columns before any import. They serve both to work out the room left and to
    // prove later that a refused file added none.
    const QStringList columnsBefore = SqliteReader(m_repository->databasePath()).columns(QStringLiteral("Contact"));
    // The limit of the SQLite the program runs on.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    // A value of -1 asks SQLite for the limit without changing it. The limit is read from a
    // throwaway in-memory database, so the list's own file is not opened for it.
    const int limit = sqlite3_limit(db, SQLITE_LIMIT_COLUMN, -1);
    sqlite3_close(db);
    // Each new field takes one column of the Contact table, while the address goes into columns
    // that are already there. So a file fits with exactly this many fields beside the address, and
    // with one more it does not.
    const int room = limit - int(columnsBefore.size());
    // Guards the cases below, which need a sensible number of free columns to say anything.
    ASSERT_GT(room, 100);
    // The first and last case follow the limit and sit on either side of it. The two fixed counts,
    // 2,099 and 99,999 fields beside the address, need a room smaller than 2,099 to be refused.
    const struct
    {
        const char* name;
        int fields;
        bool fits;
    } cases[] = {
        {"one field too many", room + 1, false},
        {"2,100 columns", 2099, false},
        {"100,000 columns", 99'999, false},
        {"just the room left", room, true},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        SetUp();
        m_notices.clear();
        QByteArray header("email");
        QByteArray row("a@x.fr");
        // Gives the header and its one row the same width: the address and then entry.fields
        // cells, so 2,099 fields make a file of 2,100 columns.
        for (int i = 0; i < entry.fields; ++i) {
            header += ";c" + QByteArray::number(i);
            row += ";" + QByteArray::number(i);
        }
        CSVImport import = reader(header + '\n' + row + '\n', false);
        Error error;
        const bool imported = import.importRows(*m_target, nullptr, &error);
        ASSERT_EQ(imported, entry.fits) << error.description().toStdString();
        EXPECT_EQ(m_notices.last()->ended, 1);
        if (entry.fits) {
            EXPECT_EQ(m_repository->allContactFields().size(), entry.fields);
            // The rest of the loop is about a refused file and the plain one after it, which needs
            // free columns that this list no longer has.
            continue;
        }
        // The message writes its numbers with English thousands separators, so the expected text
        // has to be built with the same locale.
        const QLocale english(QStringLiteral("en"));
        // The three numbers are, in order, the fields the file would need, those the list can
        // still take, and SQLite's limit. The first leaves out the address column.
        EXPECT_EQ(error.description(),
                  Strings::text(QStringLiteral("UcImport_TooManyFields"))
                      .arg(english.toString(entry.fields), english.toString(room), english.toString(limit)));
        EXPECT_TRUE(m_repository->allContactFields().isEmpty());
        EXPECT_EQ(SqliteReader(m_repository->databasePath()).columns(QStringLiteral("Contact")), columnsBefore);
        EXPECT_FALSE(m_notices.last()->succeeded);

        CSVImport plain = reader("email;city\nb@x.fr;Paris\n", false);
        ASSERT_TRUE(plain.importRows(*m_target, nullptr, &error)) << error.description().toStdString();
        // Exactly one field, "city": a field left over from the refused file would show up in this
        // count.
        ASSERT_EQ(m_repository->allContactFields().size(), 1);
        EXPECT_EQ(contacts({m_repository->allContactFields().first()->ID().toString()}),
                  QStringList{QStringLiteral("b|x.fr|Paris")});
    }
}

// A campaign's recipients take the same care: too wide a file makes no field in either
// table of recipients, and a plain one then goes in.
TEST_F(CSVImportTest, ACampaignRefusesAFileWiderThanItsRecipientsBeforeAnyField)
{
    const auto metadata = CampaignMetadata::createWithAccountID(kAccount);
    ASSERT_TRUE(metadata);
    CampaignRepository repository(metadata->getID(), kAccount);
    ASSERT_TRUE(repository.databaseQueue());
    CampaignRecipientsTarget target(repository);
    // Opens the database file afresh on each call, so it shows the columns as they are at that
    // moment and not as they were when the test began.
    const auto columnsOf = [&](const char* table) {
        return SqliteReader(repository.databasePath()).columns(QString::fromLatin1(table));
    };
    // Recipients and excluded recipients are kept in two tables, and a new field adds a column to
    // both, so both are compared before and after.
    const QStringList included = columnsOf("Recipient");
    const QStringList excluded = columnsOf("ExcludeRecipient");
    QByteArray header("email");
    QByteArray row("a@x.fr");
    for (int i = 0; i < 2099; ++i) {
        header += ";c" + QByteArray::number(i);
        row += ";" + QByteArray::number(i);
    }
    CSVImport wide = reader(header + '\n' + row + '\n', false);
    Error error;
    EXPECT_FALSE(wide.importRows(target, nullptr, &error));
    // The file has 2,100 columns with the address; the message counts the 2,099 that would need a
    // field.
    EXPECT_TRUE(error.description().startsWith(QStringLiteral("The file has 2,099 columns")))
        << error.description().toStdString();
    EXPECT_TRUE(repository.recipientFields().isEmpty());
    EXPECT_EQ(columnsOf("Recipient"), included);
    EXPECT_EQ(columnsOf("ExcludeRecipient"), excluded);

    CSVImport plain = reader("email;city\nb@x.fr;Paris\n", false);
    ASSERT_TRUE(plain.importRows(target, nullptr, &error)) << error.description().toStdString();
    ASSERT_EQ(repository.recipientFields().size(), 1);
    // The field's ID is the name of its column, in both tables alike.
    const QString city = repository.recipientFields().first()->ID().toString();
    EXPECT_TRUE(columnsOf("Recipient").contains(city));
    EXPECT_TRUE(columnsOf("ExcludeRecipient").contains(city));
}

// Rows the file refuses after the new fields were made take the fields away again: a
// refused import changes nothing, and the same file goes in once the file takes rows.
TEST_F(CSVImportTest, ARefusedImportTakesItsNewFieldsAway)
{
    const QStringList columnsBefore = SqliteReader(m_repository->databasePath()).columns(QStringLiteral("Contact"));
    const QByteArray file("email;name;city\nann@x.fr;Ann;Paris\n");
    {
        // Refuses inserts into Contact for as long as this object lives. Making the fields is not
        // an insert into that table, so the import gets past that step and fails at the rows,
        // which is the point where fields have to be taken back.
        RefusedWrites refused(m_repository->databasePath(), QStringLiteral("Contact"), "INSERT");
        ASSERT_TRUE(refused.armed());
        CSVImport import = reader(file, false);
        Error error;
        EXPECT_FALSE(import.importRows(*m_target, nullptr, &error));
        EXPECT_FALSE(error.description().isEmpty());
        // Both traces of a field must be gone: its entry among the contact fields and its column
        // in the Contact table.
        EXPECT_TRUE(m_repository->allContactFields().isEmpty());
        EXPECT_EQ(SqliteReader(m_repository->databasePath()).columns(QStringLiteral("Contact")), columnsBefore);
        EXPECT_TRUE(contacts({}).isEmpty());
    }
    // The block above has ended and with it the refusal of inserts. Both fields can be made again
    // under the same captions, which would show any remains of the first attempt.
    CSVImport import = reader(file, false);
    ASSERT_TRUE(import.importRows(*m_target));
    EXPECT_EQ(m_repository->allContactFields().size(), 2);
    EXPECT_EQ(contacts({}), QStringList{QStringLiteral("ann|x.fr")});
}

// The account's corrections apply to the lower-cased address, by exact key: a key
// stored with capitals never matches.
TEST_F(CSVImportTest, CorrectionsApplyToTheLowerCasedAddress)
{
    CSVImport import = reader("Jean@Exemple.FR\nMarie@X.fr\nplain@x.fr\n", true);
    import.setEmailCorrections({{QStringLiteral("jean@exemple.fr"), QStringLiteral("jean@example.fr")},
                                { QStringLiteral("Marie@X.fr"),
                                  QStringLiteral("never@x.fr") }});
    ASSERT_TRUE(import.importRows(*m_target));
    EXPECT_EQ(contacts({}), (QStringList{QStringLiteral("jean|example.fr"), QStringLiteral("marie|x.fr"),
                                         QStringLiteral("plain|x.fr")}));
}

// With the user's mapping: skipped columns are not stored, a field the record lacks
// gets the empty text, and the rows follow those already stored.
TEST_F(CSVImportTest, ChosenFieldsTakeTheirColumns)
{
    // City is made before Name, while the source has the name first. A mapping that went by the
    // order of the fields instead of their IDs would swap the two values.
    ListContactFieldEntity city;
    city.setCaption(QStringLiteral("City"));
    ASSERT_TRUE(m_repository->insertContactField(city));
    ListContactFieldEntity name;
    name.setCaption(QStringLiteral("Name"));
    ASSERT_TRUE(m_repository->insertContactField(name));
    const QString cityID = city.ID().toString();
    const QString nameID = name.ID().toString();

    CSVImport import = reader("Ann;secret;ann@x.fr;Paris\nBob;secret;bob@x.fr\n", true);
    import.configColumnName();
    // The address is found in the third column, and the selection below has to put its email
    // choice in that same place.
    ASSERT_EQ(import.indexColumnEmail(), 2);
    // One choice for each column of the source, from left to right: the name, the skipped
    // "secret", the address, the city.
    const ColumnSelection selection{ColumnChoice::field(nameID), ColumnChoice::skip(), ColumnChoice::email(),
                                    ColumnChoice::field(cityID)};
    ASSERT_TRUE(import.importRows(*m_target, selection));
    EXPECT_TRUE(m_target->created.isEmpty());
    // Bob's line ends at the address, so his city is stored as empty text. This differs from the
    // automatic mapping, where a cell missing from a new column is NULL.
    EXPECT_EQ(contacts({nameID, cityID}),
              (QStringList{QStringLiteral("ann|x.fr|Ann|Paris"), QStringLiteral("bob|x.fr|Bob|")}));
    EXPECT_EQ(SqliteReader(m_repository->databasePath()).columns(QStringLiteral("Contact")).filter(u"secret").size(),
              0);
}

// Replacing a list's contacts with a source of which no line can be taken keeps them:
// the list is emptied only for contacts that will be written.
TEST_F(CSVImportTest, AReplaceByNothingTakenKeepsTheList)
{
    ListRepository::ContactList stored{std::make_shared<ListContactEntity>()};
    stored.first()->setEmail(QStringLiteral("kept@x.fr"));
    ASSERT_TRUE(m_repository->insertOrReplaceContactBulk(stored));
    // The first source has a header and no data, the second has two data lines that are both
    // refused. importRows() alone counts the first as a success, but a replacement must fail for
    // either, or it would leave an empty list.
    for (const QByteArray& bytes :
         {QByteArray("email;name\n"), QByteArray("email;name\na") + '\0' + "b@x.fr;nul\nc\x01@x.fr;ctl\n"}) {
        // The reader used by the replacement is made from a shared pointer, so the import built by
        // the helper is moved into one.
        auto import = std::make_shared<CSVImport>(reader(bytes, false));
        const listimport::Outcome outcome = listimport::replace(*listimport::readerOf(import), *m_repository);
        EXPECT_FALSE(outcome.ok);
        EXPECT_FALSE(outcome.error.description().isEmpty());
        EXPECT_EQ(contacts({}), QStringList{QStringLiteral("kept|x.fr")});
    }
}

// The cases of what people paste and export, as a suite of its own.
class CsvImportOfContacts : public CSVImportTest
{};

// Recipients copied from a mail program's "To" field are several people: one contact
// per address, each with the name written before it, however the program joined them.
TEST_F(CsvImportOfContacts, RecipientsCopiedFromAMailProgramAreOneContactEach)
{
    // The field lines is the number of lines in the source, which is lower than the number of
    // contacts when a line holds several people.
    struct Case
    {
        const char* name;
        QByteArray bytes;
        bool pasted;
        QStringList rows;
        qint64 lines;
    };
    // The three people that several cases share. Carla has no name in the source, and she gets an
    // empty one because the other two bring the name column into being.
    const QStringList three{QStringLiteral("ann|example.com|Ann Lee"), QStringLiteral("bob|example.org|Bob Stone"),
                            QStringLiteral("carla|example.es|")};
    const Case cases[] = {
        {"joined by \"; \"", "Ann Lee <ann@example.com>; Bob Stone <bob@example.org>; carla@example.es", true, three,
         1},
        {"joined by \", \" as a webmail copies them",
         "Ann Lee <ann@example.com>, Bob Stone <bob@example.org>, carla@example.es\n", true, three, 1},
        {"a name with a question mark, an address without a name",
         "Mary Smith <mary@x.test>, jdoe@example.org, Who? <one@y.test>",
         true,
         {QStringLiteral("mary|x.test|Mary Smith"), QStringLiteral("jdoe|example.org|"),
          QStringLiteral("one|y.test|Who?")},
         1},
        {"a quoted name holding the separator, over two lines of a file",
         "\"Lee, Ann\" <ann@example.com>, Bob Stone <bob@example.org>\ncarla@example.es\n",
         false,
         {QStringLiteral("ann|example.com|Lee, Ann"), three.at(1), three.at(2)},
         2},
        {"tabs around an address",
         "Ann Lee <ann@example.com>;\tbob@example.org\t; carla@example.es\n",
         true,
         {QStringLiteral("ann|example.com|Ann Lee"), QStringLiteral("bob|example.org|"),
          QStringLiteral("carla|example.es|")},
         1},
        {"lines of one and of several addresses",
         "carla@example.es\nAnn Lee <ann@example.com>;bob@example.org\n",
         true,
         {QStringLiteral("carla|example.es|"), QStringLiteral("ann|example.com|Ann Lee"),
          QStringLiteral("bob|example.org|")},
         2},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        SetUp();
        CSVImport import = reader(entry.bytes, entry.pasted);
        addressrows::Counts counts;
        Error error;
        ASSERT_TRUE(import.importRows(*m_target, &counts, &error)) << error.description().toStdString();
        const QStringList ids = createdIDs();
        // A single new field, "Name", shows that the further addresses on a line were not turned
        // into columns.
        EXPECT_EQ(m_target->createdCaptions(), QStringList{QStringLiteral("Name")});
        EXPECT_EQ(contacts(ids), entry.rows);
        EXPECT_EQ(counts.written, entry.rows.size());
        EXPECT_EQ(counts.lines, entry.lines);
        EXPECT_EQ(counts.refused, 0);
        EXPECT_TRUE(counts.accountsForEveryLine());
    }
    // The result tells the contacts and the lines they came from, in both languages.
    CSVImport import = reader("Ann Lee <ann@example.com>; Bob Stone <bob@example.org>; carla@example.es", true);
    addressrows::Counts counts;
    ASSERT_TRUE(import.importRows(*m_target, &counts));
    // With several people on a line the contacts and the lines no longer match, so the summary
    // gives both: 3 contacts, 1 line.
    EXPECT_EQ(importresult::summary(counts),
              QStringLiteral("Contacts imported: 3, from lines of addresses: 1; lines refused: 0, blank lines: 0."));
    // The same counts are put into words a second time, so the summary must take its language when
    // it is called and not when the import ran.
    Strings::setLanguage(QStringLiteral("fr"));
    EXPECT_EQ(importresult::summary(counts),
              QStringLiteral("Contacts import\u00e9s\u00a0: 3, depuis des lignes d\u2019adresses\u00a0: 1\u00a0; "
                             "lignes refus\u00e9es\u00a0: 0, lignes vides\u00a0: 0."));
    // The tests that follow compare English texts. The checks in between are EXPECTs, which carry
    // on after a failure, so this line is reached either way.
    Strings::setLanguage(QStringLiteral("en"));
    // A source with other values than addresses keeps its columns.
    CSVImport columns = reader("ann@example.com;Paris\nbob@example.org;Lyon\n", true);
    // Both lines end in a city, which is no address, so the source is read as a table: an address
    // column and one new column.
    columns.configColumnName();
    EXPECT_FALSE(columns.everyAddress());
    EXPECT_EQ(columns.columnName(), (QStringList{kEmail, newColumn(0)}));
}

// Spaces around an address are the cell's, not the address's: it is judged, corrected
// and stored without them, from a file or a paste.
TEST_F(CsvImportOfContacts, SpacesAroundAnAddressAreNotPartOfIt)
{
    // Covers spaces, tabs and the no-break space (C2 A0 in UTF-8) around an address. The literal
    // is split before "cid" because "c" is a hex digit and would be read as part of the \xA0
    // escape.
    const QByteArray bytes = "email;name\n  Ann@X.fr ;Ann\n\tbob@y.fr\t;Bob\n\xC2\xA0"
                             "cid@z.fr\xC2\xA0;Cid\n"
                             " dan@gmial.com;Dan\n";
    for (const bool pasted : {false, true}) {
        SCOPED_TRACE(pasted ? "pasted" : "file");
        SetUp();
        CSVImport import = reader(bytes, pasted);
        import.setEmailCorrections({{ QStringLiteral("dan@gmial.com"), QStringLiteral("dan@gmail.com") }});
        addressrows::Counts counts;
        ASSERT_TRUE(import.importRows(*m_target, &counts));
        EXPECT_EQ(contacts(createdIDs()),
                  (QStringList{QStringLiteral("ann|x.fr|Ann"), QStringLiteral("bob|y.fr|Bob"),
                               QStringLiteral("cid|z.fr|Cid"), QStringLiteral("dan|gmail.com|Dan")}));
        EXPECT_TRUE(counts.accountsForEveryLine());
    }
}

// A line without an address is no contact (kept, every such line would read as the
// duplicate of the others): it is refused with its line and reason.
TEST_F(CsvImportOfContacts, ALineWithoutAnAddressIsRefusedNotAContact)
{
    CSVImport import = reader("email;name\nann@x.fr;Ann\n;\n  ;Bob\nbob@y.fr;Bob\n", false);
    addressrows::Counts counts;
    ASSERT_TRUE(import.importRows(*m_target, &counts));
    EXPECT_EQ(contacts(createdIDs()), (QStringList{QStringLiteral("ann|x.fr|Ann"), QStringLiteral("bob|y.fr|Bob")}));
    EXPECT_EQ(counts.refused, 2);
    ASSERT_EQ(counts.refusals.size(), 2);
    EXPECT_EQ(counts.refusals.at(0).line, 3);
    EXPECT_EQ(counts.refusals.at(1).line, 4);
    EXPECT_EQ(counts.refusals.at(0).reason, csvtext::Refusal::NoValidAddress);
    EXPECT_TRUE(counts.accountsForEveryLine());

    // Thousands of empty lines of values give no contact, and no success.
    SetUp();
    QByteArray empty;
    for (int i = 0; i < 4000; ++i)
        empty += ";;;\n";
    // Here no line has a value at all, so the import as a whole fails, while each of the 4,000
    // lines still counts as refused and not as blank.
    CSVImport paste = reader(empty, true);
    addressrows::Counts pasted;
    EXPECT_FALSE(paste.importRows(*m_target, &pasted));
    EXPECT_EQ(pasted.written, 0);
    EXPECT_EQ(pasted.refused, 4000);
    EXPECT_EQ(m_repository->countContacts(), 0);
}

// A spreadsheet's first line "sep=;" names the separator: it is no contact, and the line
// after it is the header.
TEST_F(CsvImportOfContacts, ASeparatorDirectiveSetsTheSeparatorAndIsNoContact)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
        bool pasted;
    };
    // In "sep=;;" the second semicolon is an empty cell added by a spreadsheet, and a byte-order
    // mark stands before the directive; neither may hide it. The directive is also recognised in
    // capitals, with a tab as separator, and in pasted text.
    const Case cases[] = {
        {"semicolons", "sep=;\nE-mail;Name\nann@x.fr;Ann\nbob@y.fr;Bob\n", false},
        {"commas, the directive in capitals", "SEP=,\r\nE-mail,Name\r\nann@x.fr,Ann\r\nbob@y.fr,Bob\r\n", false},
        {"padded by a spreadsheet that saved it again", "\xEF\xBB\xBFsep=;;\nE-mail;Name\nann@x.fr;Ann\nbob@y.fr;Bob\n",
         false},
        {"pasted", "sep=\t\nE-mail\tName\nann@x.fr\tAnn\nbob@y.fr\tBob\n", true},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        SetUp();
        CSVImport import = reader(entry.bytes, entry.pasted);
        import.configColumnName();
        EXPECT_TRUE(import.isHeader());
        EXPECT_EQ(import.columnName(), (QStringList{QStringLiteral("E-mail"), QStringLiteral("Name")}));
        addressrows::Counts counts;
        ASSERT_TRUE(import.importRows(*m_target, &counts));
        EXPECT_EQ(m_target->createdCaptions(), QStringList{QStringLiteral("Name")});
        EXPECT_EQ(contacts(createdIDs()),
                  (QStringList{QStringLiteral("ann|x.fr|Ann"), QStringLiteral("bob|y.fr|Bob")}));
        // The directive and the captions below it both count as header lines, which keeps the
        // total of the lines right.
        EXPECT_EQ(counts.header, 2);
        EXPECT_EQ(counts.refused, 0);
        EXPECT_TRUE(counts.accountsForEveryLine());
    }
}

// Bytes that are not text are told from text in any of the sets the reader decodes.
TEST(CsvImportTextCheck, BytesThatAreNotTextAreToldFromText)
{
    // 20,480 bytes, each of them set by the loop below. The fixed seed gives the same bytes in
    // each run, so the result of the check does not vary.
    QByteArray random(20 << 10, Qt::Uninitialized);
    QRandomGenerator generator(163);
    for (char& byte : random)
        byte = char(generator.bounded(256));
    const QString text = QStringLiteral("email;name\nl\u00e9a@x.fr;L\u00e9a\nzo\u00e9@y.fr;Zo\u00e9\n").repeated(50);
    // QStringEncoder::encode() returns a deferred result. Making a QByteArray of it at once does
    // the conversion while the encoder still exists.
    auto encoded = [&text](QStringConverter::Encoding encoding, bool mark) {
        QStringEncoder encoder(encoding, mark ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
        return QByteArray(encoder.encode(text));
    };
    struct Case
    {
        const char* name;
        QByteArray bytes;
        bool text;
    };
    // A stray NUL or control character does not make a text binary: such files go on to the
    // import, which refuses just the lines concerned. Empty bytes count as text too, so an empty
    // file is not turned away here but fails later for having no records.
    const Case cases[] = {
        {"random bytes", random, false},
        {"a zip archive's start", QByteArray("PK\x03\x04\x14\x00\x06\x00\x08\x00\x00\x00!\x00", 14) + random, false},
        {"UTF-8", encoded(QStringConverter::Utf8, false), true},
        {"Latin-1", encoded(QStringConverter::Latin1, false), true},
        {"UTF-16 LE without a mark", encoded(QStringConverter::Utf16LE, false), true},
        {"UTF-16 BE without a mark", encoded(QStringConverter::Utf16BE, false), true},
        {"UTF-16 with a mark", encoded(QStringConverter::Utf16, true), true},
        {"a text with a stray NUL and a control", QByteArray("email\na\0b@x.fr\nc\x01@y.fr\nok@z.fr\n", 33), true},
        {"empty", QByteArray(), true},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(textfilecheck::looksLikeText(entry.bytes), entry.text);
    }
}

// A file that is not text (random bytes named ".csv") replaces nothing: the list keeps
// its contacts, and the person is told why in their language.
TEST_F(CsvImportOfContacts, AFileThatIsNotTextReplacesNothing)
{
    ListRepository::ContactList stored{std::make_shared<ListContactEntity>()};
    stored.first()->setEmail(QStringLiteral("kept@x.fr"));
    ASSERT_TRUE(m_repository->insertOrReplaceContactBulk(stored));
    QByteArray random(20 << 10, Qt::Uninitialized);
    QRandomGenerator generator(5);
    for (char& byte : random)
        byte = char(generator.bounded(256));
    // French comes last on purpose: the check after the loop reads the French text while that
    // language is still set.
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("fr")}) {
        Strings::setLanguage(language);
        auto import = std::make_shared<CSVImport>(reader(random, false));
        const listimport::Outcome outcome = listimport::replace(*listimport::readerOf(import), *m_repository);
        EXPECT_FALSE(outcome.ok);
        // The expected text is looked up in the language just set, so the error must have been
        // worded in that language too.
        EXPECT_EQ(outcome.error.description(), Strings::text(QStringLiteral("UcImport_NotTextFile")));
        EXPECT_EQ(contacts({}), QStringList{QStringLiteral("kept|x.fr")});
    }
    EXPECT_TRUE(
        Strings::text(QStringLiteral("UcImport_NotTextFile")).startsWith(u"Le fichier n\u2019est pas du texte"));
    Strings::setLanguage(QStringLiteral("en"));
    // Nor does it become contacts or fields beside them, in either of the imports.
    CSVImport beside = reader(random, false);
    // Importing beside the stored contacts has two entry points, one that makes its own fields and
    // one that follows a chosen mapping. Both have to turn the file away.
    Error error;
    EXPECT_FALSE(beside.importRows(*m_target, nullptr, &error));
    EXPECT_EQ(error.description(), Strings::text(QStringLiteral("UcImport_NotTextFile")));
    EXPECT_FALSE(beside.importRows(*m_target, ColumnSelection{ColumnChoice::email()}, nullptr, &error));
    EXPECT_TRUE(m_target->created.isEmpty());
    EXPECT_EQ(contacts({}), QStringList{QStringLiteral("kept|x.fr")});
    // This is the notice of the second of the two calls, which must be closed and marked as failed
    // like any other.
    EXPECT_EQ(m_notices.last()->ended, 1);
    EXPECT_FALSE(m_notices.last()->succeeded);
}

// What a source would give is judged before a replacement, line by line as the import
// takes it: one whose lines would mostly be refused asks first.
TEST_F(CsvImportOfContacts, AReplaceWhoseLinesWouldMostlyBeRefusedAsksFirst)
{
    // The field contacts is what the source would give if it were imported, and asks is whether
    // the user has to agree before the list is replaced.
    struct Case
    {
        const char* name;
        QByteArray bytes;
        qint64 contacts;
        qint64 refused;
        bool asks;
    };
    // Three refused lines against one contact need consent, one against one does not, so the
    // refused must outnumber the contacts. The blank line in the last case is not a refusal, and
    // "bad address" counts as a contact, because text that is no proper address is kept as read.
    const Case cases[] = {
        {"mostly refused", QByteArray("email;name\nok@x.fr;Ok\n;;\n;Bob\nc\x01@x.fr;ctl\n"), 1, 3, true},
        {"half refused", QByteArray("email;name\nok@x.fr;Ok\n;Bob\n"), 1, 1, false},
        {"nothing refused", QByteArray("email;name\nok@x.fr;Ok\n\nbad address;Bad\n"), 2, 0, false},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        CSVImport import = reader(entry.bytes, false);
        // The check has to run first: it reads the source and fills the counts that judgedCounts()
        // returns.
        ASSERT_TRUE(import.checkSource());
        // In judged counts, written means the contacts that an import would write.
        EXPECT_EQ(import.judgedCounts().written, entry.contacts);
        EXPECT_EQ(import.judgedCounts().refused, entry.refused);
        EXPECT_TRUE(import.judgedCounts().accountsForEveryLine());
        EXPECT_EQ(listimport::replaceNeedsConsent(import.judgedCounts()), entry.asks);
    }
    // Judging writes nothing.
    EXPECT_EQ(m_repository->countContacts(), 0);
}

// A count of one reads in the singular in both languages.
TEST(CsvImportResultText, OneCardReadsInTheSingular)
{
    // The two refusals differ in their leading numbers alone, 1 and 2, and the text opens with
    // that number, so any other difference between the sentences is the plural.
    const addressrows::Counts::Refused one{1, 1, csvtext::Refusal::UnendedCard, QString()};
    const addressrows::Counts::Refused two{2, 2, csvtext::Refusal::UnendedCard, QString()};
    Strings::setLanguage(QStringLiteral("fr"));
    EXPECT_EQ(importresult::refusalText(one), QStringLiteral("1 fiche qu\u2019aucune ligne END:VCARD ne ferme"));
    EXPECT_EQ(importresult::refusalText(two), QStringLiteral("2 fiches qu\u2019aucune ligne END:VCARD ne ferme"));
    // Serves the two English checks below and also puts the shared language back for the tests
    // that run later.
    Strings::setLanguage(QStringLiteral("en"));
    EXPECT_EQ(importresult::refusalText(one), QStringLiteral("1 card that no END:VCARD line closes"));
    EXPECT_EQ(importresult::refusalText(two), QStringLiteral("2 cards that no END:VCARD line closes"));
}

} // namespace
