#include "CharsetSamples.h"
#include "ImportTestSupport.h"
#include "core/DateFormatter.h"
#include "core/Strings.h"
#include "import/AddressBookImport.h"
#include "import/VCardReader.h"
#include "lists/ImportResultText.h"
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

using namespace importtest;

namespace {

using AddressBookImportTest = ImportFixture;

// The book written as "book.vcf" in the folder, over any earlier one; empty when it
// cannot be written.
QString writeBook(const QTemporaryDir& dir, const QByteArray& bytes)
{
    const QString path = dir.filePath(QStringLiteral("book.vcf"));
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size() ? path
                                                                                                      : QString();
}

// The first has two addresses (the preferred one is the primary) and a first name, the
// second a last name, a postal address (folded) and an address whose correction is
// stored with capitals, the third only a formatted name, which gives its first name; CR
// LF line ends as vCard files have them.
const QByteArray kThreePeople = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann\r\nN:;Ann;;;\r\n"
                                "EMAIL;TYPE=INTERNET:ann.other@x.fr\r\n"
                                "EMAIL;TYPE=INTERNET,pref:Ann@Exemple.FR\r\nEND:VCARD\r\n"
                                "BEGIN:VCARD\r\nVERSION:4.0\r\nN:Martin;;;;\r\nEMAIL:Bob@Y.fr\r\n"
                                "ADR;TYPE=home:;;12 rue des Lilas;Par\r\n is;;75001;France\r\nEND:VCARD\r\n"
                                "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Nobody\r\nEND:VCARD\r\n";

// Seven columns, six new fields (Index 2 to 7), three rows with the primary address
// lower-cased and corrected, and the empty text wherever a person has no value.
TEST_F(AddressBookImportTest, ThreePeopleGiveSevenColumnsSixFieldsAndThreeRows)
{
    AddressBookImport import;
    import.setSourceFile(writeFile(kThreePeople, QStringLiteral("book.vcf")));
    import.setTaskNotifications(notices());
    import.setEmailCorrections({{QStringLiteral("ann@exemple.fr"), QStringLiteral("ann@example.fr")},
                                { QStringLiteral("Bob@Y.fr"),
                                  QStringLiteral("never@y.fr") }});
    ASSERT_TRUE(import.configColumnName());
    const QStringList captions{QStringLiteral("E-mail"),  QStringLiteral("First name"), QStringLiteral("Last name"),
                               QStringLiteral("Street"),  QStringLiteral("City"),       QStringLiteral("Country"),
                               QStringLiteral("ZIP code")};
    EXPECT_EQ(import.columnNames().values(), captions);

    Error error;
    addressrows::Counts counts;
    ASSERT_TRUE(import.importRows(*m_target, &counts, &error)) << error.description().toStdString();
    EXPECT_EQ(m_target->createdCaptions(), captions.mid(1));
    EXPECT_EQ(m_target->created.last().value(QStringLiteral("Index")).toInt(), 7);
    EXPECT_EQ(contacts(createdIDs()),
              (QStringList{QStringLiteral("ann|example.fr|Ann|||||"),
                           QStringLiteral("bob|y.fr||Martin|12 rue des Lilas|Paris|France|75001"),
                           QStringLiteral("||Nobody|||||")}));
    EXPECT_EQ(counts.written, 3);
    EXPECT_EQ(m_notices.last()->ended, 1);
    EXPECT_TRUE(m_notices.last()->succeeded);
}

// A card that does not end is skipped and counted; a line that is no property is
// refused alone, the card's other values read.
TEST_F(AddressBookImportTest, MalformedCardsAreSkippedAndCounted)
{
    const QByteArray book = "BEGIN:VCARD\nEMAIL:a@x.fr\nthis is no property\nEND:VCARD\n"
                            "BEGIN:VCARD\nEMAIL:b@x.fr\nBDAY:1985-04-12\nEND:VCARD\n"
                            "BEGIN:VCARD\nEMAIL:c@x.fr\n"
                            "BEGIN:VCARD\nEMAIL:d@x.fr\nBDAY:19900102\nEND:VCARD\n"
                            "BEGIN:VCARD\nEMAIL:e@x.fr\n";
    AddressBookImport import;
    import.setSourceFile(writeFile(book, QStringLiteral("book.vcf")));
    import.setDateFormatter(std::make_shared<DateFormatter>(QStringLiteral("d/MM/yyyy"), QTimeZone::utc()));
    addressrows::Counts counts;
    ASSERT_TRUE(import.importRows(*m_target, &counts));
    EXPECT_EQ(import.malformedCards(), 2);
    // The cards read are the contacts written and the cards refused.
    EXPECT_EQ(counts.lines, 5);
    EXPECT_EQ(counts.written, 3);
    EXPECT_EQ(counts.refused, 2);
    EXPECT_TRUE(counts.accountsForEveryLine());
    Strings::setLanguage(QStringLiteral("fr"));
    EXPECT_TRUE(importresult::details(counts).contains(QStringLiteral("2 fiches qu’aucune ligne END:VCARD ne ferme")));
    Strings::setLanguage(QStringLiteral("en"));
    EXPECT_EQ(contacts(createdIDs()), (QStringList{QStringLiteral("a|x.fr|"), QStringLiteral("b|x.fr|12/04/1985"),
                                                   QStringLiteral("d|x.fr|2/01/1990")}));
}

// A card that gives several addresses keeps one (the preferred, else the first): the
// result says how many cards had addresses left out, and the address kept from the first
// of them. A blank EMAIL line is no address, nor is the same address in other capitals,
// an agent's, or a line of a quoted-printable value that reads like an address; a
// grouped one is.
TEST_F(AddressBookImportTest, CardsWithSeveralAddressesAreToldWithTheFirstOfThem)
{
    struct Case
    {
        const char* what;
        QByteArray book;
        qint64 cards;
        QString firstKept;
    };
    const Case cases[] = {
        {"the preferred one of two taken", kThreePeople, 1, QStringLiteral("ann@exemple.fr")},
        {"one address each", "BEGIN:VCARD\nEMAIL:a@x.fr\nEND:VCARD\nBEGIN:VCARD\nEMAIL:b@x.fr\nEND:VCARD\n", 0, {}},
        {"a blank second line", "BEGIN:VCARD\nEMAIL:a@x.fr\nEMAIL: \nEND:VCARD\n", 0, {}},
        {"a blank first line", "BEGIN:VCARD\nEMAIL:\nEMAIL;TYPE=INTERNET:a@x.fr\nEND:VCARD\n", 0, {}},
        {"the same address in other capitals",
         "BEGIN:VCARD\nEMAIL;TYPE=work:a@x.fr\nEMAIL;TYPE=home,pref:A@X.FR \nEND:VCARD\n",
         0,
         {}},
        {"an agent's address",
         "BEGIN:VCARD\nEMAIL:a@x.fr\nAGENT:\nBEGIN:VCARD\nEMAIL:agent@x.fr\nEND:VCARD\nEND:VCARD\n",
         0,
         {}},
        {"a note continued after the address",
         "BEGIN:VCARD\r\nVERSION:2.1\r\nEMAIL;INTERNET:a@x.fr\r\n"
         "NOTE;ENCODING=QUOTED-PRINTABLE:met at the fair=\r\n, twice\r\nEND:VCARD\r\n",
         0,
         {}},
        {"a note whose continued line reads like an address",
         "BEGIN:VCARD\nVERSION:2.1\nNOTE;ENCODING=QUOTED-PRINTABLE:write to=\nEMAIL;PREF:note@x.fr\n"
         "EMAIL:a@x.fr\nEND:VCARD\n",
         0,
         {}},
        {"the second and third cards",
         "BEGIN:VCARD\nEMAIL:a@x.fr\nEND:VCARD\n"
         "BEGIN:VCARD\nEMAIL:B@x.fr\nitem1.EMAIL:b2@x.fr\nEND:VCARD\n"
         "BEGIN:VCARD\nEMAIL:c@x.fr\nEMAIL:c2@x.fr\nEMAIL;PREF=1:c3@x.fr\nEND:VCARD\n",
         2, QStringLiteral("b@x.fr")},
    };
    for (const Case& one : cases) {
        AddressBookImport import;
        import.setSourceFile(writeBook(m_dir, one.book));
        addressrows::Counts counts;
        ASSERT_TRUE(import.importRows(*m_target, &counts)) << one.what;
        EXPECT_EQ(counts.cardsWithSeveralAddresses, one.cards) << one.what;
        EXPECT_EQ(counts.firstKeptOfSeveralAddresses, one.firstKept) << one.what;
        EXPECT_EQ(counts.leftSomethingOut(), one.cards > 0) << one.what;
        const QString english = importresult::summary(counts);
        EXPECT_EQ(english.contains(QStringLiteral("several addresses")), one.cards > 0) << english.toStdString();
    }

    addressrows::Counts counts;
    counts.written = 1500;
    counts.cardsWithSeveralAddresses = 1200;
    counts.firstKeptOfSeveralAddresses = QStringLiteral("ann@x.fr");
    const QString english = importresult::details(counts);
    EXPECT_TRUE(english.contains(QStringLiteral("Cards holding several addresses: 1,200"))) << english.toStdString();
    EXPECT_TRUE(english.contains(QStringLiteral("first: ann@x.fr kept"))) << english.toStdString();
    Strings::setLanguage(QStringLiteral("fr"));
    const QString french = importresult::details(counts);
    Strings::setLanguage(QStringLiteral("en"));
    EXPECT_TRUE(french.contains(QStringLiteral("Fiches contenant plusieurs adresses\u00a0: 1\u00a0200")))
        << french.toStdString();
    EXPECT_TRUE(french.contains(QStringLiteral("premi\u00e8re\u00a0: ann@x.fr retenue"))) << french.toStdString();
}

// An empty address book, or one without people, reads nothing and ends its notice at
// once; a book that cannot be read fails.
TEST_F(AddressBookImportTest, AnEmptyBookEndsAtOnce)
{
    for (const QByteArray& bytes : {QByteArray(), QByteArray("not a card\n")}) {
        m_notices.clear();
        AddressBookImport import;
        import.setSourceFile(writeFile(bytes, QStringLiteral("book.vcf")));
        import.setTaskNotifications(notices());
        ASSERT_TRUE(import.importRows(*m_target));
        EXPECT_TRUE(import.columnNames().isEmpty());
        EXPECT_EQ(m_notices.first()->ended, 1);
        EXPECT_TRUE(m_notices.first()->succeeded);
    }
    EXPECT_TRUE(contacts({}).isEmpty());

    AddressBookImport missing;
    missing.setSourceFile(m_dir.filePath(QStringLiteral("none.vcf")));
    Error error;
    EXPECT_FALSE(missing.importRows(*m_target, nullptr, &error));
    EXPECT_FALSE(error.description().isEmpty());
}

// With the user's mapping, the address column mapped to an ordinary field keeps the
// address as written, and a selection longer than the columns gives empty texts.
TEST_F(AddressBookImportTest, MappedColumnsGoToTheirFields)
{
    ListContactFieldEntity raw;
    raw.setCaption(QStringLiteral("Raw"));
    ASSERT_TRUE(m_repository->insertContactField(raw));
    ListContactFieldEntity extra;
    extra.setCaption(QStringLiteral("Extra"));
    ASSERT_TRUE(m_repository->insertContactField(extra));
    AddressBookImport import;
    import.setSourceFile(writeFile(kThreePeople, QStringLiteral("book.vcf")));
    ASSERT_TRUE(import.configColumnName());
    ColumnSelection selection(8);
    selection[0] = ColumnChoice::field(raw.ID().toString());
    selection[7] = ColumnChoice::field(extra.ID().toString());
    ASSERT_TRUE(import.importRows(*m_target, selection));
    EXPECT_EQ(contacts({raw.ID().toString(), extra.ID().toString()}),
              (QStringList{QStringLiteral("||Ann@Exemple.FR|"), QStringLiteral("||Bob@Y.fr|"), QStringLiteral("|||")}));
}

// A person as read, its texts decoded so that it outlives the reader's call.
struct ReadPerson
{
    QString email;
    QString firstName;
    QString lastName;
    QString birthdayText;
    QDate birthday;
    QString jobTitle;
    QString organization;
    std::optional<std::array<QString, 4>> address;
};

// Every person of the book; a failed read fails the calling test.
QList<ReadPerson> readPeople(const QString& path, qint64* malformed = nullptr)
{
    QList<ReadPerson> people;
    VCardReader reader(path);
    const bool read = reader.run([&](const VCardPerson& person) {
        ReadPerson kept{QString::fromUtf8(person.email),
                        QString::fromUtf8(person.firstName),
                        QString::fromUtf8(person.lastName),
                        QString::fromUtf8(person.birthdayText),
                        person.birthday,
                        QString::fromUtf8(person.jobTitle),
                        QString::fromUtf8(person.organization),
                        std::nullopt};
        if (person.address) {
            kept.address.emplace();
            for (std::size_t k = 0; k < 4; ++k)
                (*kept.address)[k] = QString::fromUtf8((*person.address)[k]);
        }
        people.append(kept);
        return true;
    });
    EXPECT_TRUE(read);
    if (malformed)
        *malformed = reader.malformedCards();
    return people;
}

} // namespace

// A birthday reads as a date in the forms address books write; any other text stays
// the person's text, with no date. Card markers are read whatever their case.
// Address books saved in the sets of older programs read as their writers meant them,
// as contact files do: the Windows set of Central Europe (which the detector names
// ISO-8859-2 or -16) and DOS Cyrillic, never with C1 controls in a name.
TEST(VCardReaderCharacterSets, BooksOfOlderProgramsReadAsTheirWritersMeant)
{
    const struct
    {
        const char* charset;
        QString lastName;
        QString firstName;
    } cases[] = {
        {"windows-1250", QStringLiteral("Wiśniewski"), QStringLiteral("Paweł")},
        {"windows-1250", QStringLiteral("Šťastný"), QStringLiteral("Žofie")},
        {"IBM866", QStringLiteral("Петров"), QStringLiteral("Пётр")},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.charset);
        QString text;
        for (int i = 0; i < 40; ++i)
            text += QStringLiteral("BEGIN:VCARD\r\nVERSION:2.1\r\nN:%1;%2\r\nEMAIL;INTERNET:p%3@example.pl\r\n"
                                   "ADR;HOME:;;ul. Piotrkowska %3;Łódź;;90-001;Polska\r\nEND:VCARD\r\n")
                        .arg(entry.lastName, entry.firstName)
                        .arg(i);
        if (QString(entry.charset) == QStringLiteral("IBM866"))
            text.replace(QStringLiteral("ul. Piotrkowska"), QStringLiteral("Невский проспект"))
                .replace(QStringLiteral("Łódź"), QStringLiteral("Санкт-Петербург"))
                .replace(QStringLiteral("Polska"), QStringLiteral("Россия"));
        auto encoder = QStringEncoder(entry.charset);
        ASSERT_TRUE(encoder.isValid());
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("book.vcf"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(encoder.encode(text));
        file.close();
        const QList<ReadPerson> people = readPeople(path);
        ASSERT_EQ(people.size(), 40);
        EXPECT_EQ(people.first().lastName, entry.lastName);
        EXPECT_EQ(people.first().firstName, entry.firstName);
    }
}

TEST(VCardReaderBirthday, ReadsTheDateFormsAndKeepsTheRestAsText)
{
    struct Case
    {
        const char* value;
        const char* text;
        QDate date;
    };
    const Case cases[] = {
        {"1985-04-12", "1985-04-12", QDate(1985, 4, 12)},
        {"19850412", "19850412", QDate(1985, 4, 12)},
        {"1985-04-12T10:30:00Z", "1985-04-12T10:30:00Z", QDate(1985, 4, 12)},
        {"19850412T103000", "19850412T103000", QDate(1985, 4, 12)},
        {" 2000-02-29 ", "2000-02-29", QDate(2000, 2, 29)},
        {"1985/04/12", "1985/04/12", QDate(1985, 4, 12)},
        {"1985-13-01", "1985-13-01", QDate()},
        {"1985-02-30", "1985-02-30", QDate()},
        {"19850231", "19850231", QDate()},
        {"0000-01-01", "0000-01-01", QDate()},
        {"0001-01-01", "0001-01-01", QDate(1, 1, 1)},
        {"9999-12-31", "9999-12-31", QDate(9999, 12, 31)},
        {"2023-02-29", "2023-02-29", QDate()},
        {"2024-02-29", "2024-02-29", QDate(2024, 2, 29)},
        {"1900-02-29", "1900-02-29", QDate()},
        {"20000229", "20000229", QDate(2000, 2, 29)},
        {"1985-04-31", "1985-04-31", QDate()},
        {"1985-00-10", "1985-00-10", QDate()},
        {"1985-04-00", "1985-04-00", QDate()},
        {"1985-04-12T", "1985-04-12T", QDate(1985, 4, 12)},
        {"--0412", "--0412", QDate()},
        {"12/04/1985", "12/04/1985", QDate()},
        {"1985-4-12", "1985-4-12", QDate()},
        {"1985-04-123", "1985-04-123", QDate()},
        {"1985041", "1985041", QDate()},
        {"19850412x", "19850412x", QDate()},
        {"1985-O4-12", "1985-O4-12", QDate()},
        {"1985-04-\xc3\xa9", "1985-04-\xc3\xa9", QDate()},
        {"", "", QDate()},
    };
    QByteArray book;
    for (const Case& c : cases)
        book += QByteArray("begin:vcard\r\nEMAIL:a@x.fr\r\nBDAY:") + c.value + "\r\nEnd:VCard\r\n";
    QTemporaryDir dir;
    const QString path = writeBook(dir, book);
    ASSERT_FALSE(path.isEmpty());
    qint64 malformed = -1;
    const QList<ReadPerson> people = readPeople(path, &malformed);
    EXPECT_EQ(malformed, 0);
    ASSERT_EQ(people.size(), qsizetype(std::size(cases)));
    for (qsizetype i = 0; i < people.size(); ++i) {
        SCOPED_TRACE(cases[i].value);
        EXPECT_EQ(people[i].birthdayText, QString::fromUtf8(cases[i].text));
        EXPECT_EQ(people[i].birthday, cases[i].date);
        EXPECT_EQ(people[i].email, QStringLiteral("a@x.fr"));
    }
}

// The days around each month's end, in leap and common years and at both ends of the
// years written with four digits, are the calendar's days: a day the month does not have
// is no date, in either form.
TEST(VCardReaderBirthday, DaysAroundMonthEndsAreTheCalendarsDays)
{
    QByteArray book;
    QList<QDate> expected;
    for (const int year : {1, 4, 100, 1600, 1799, 1800, 1900, 1970, 2000, 2023, 2024, 2199, 2200, 9999}) {
        for (int month = 1; month <= 12; ++month) {
            for (const int day : {1, 28, 29, 30, 31}) {
                const QByteArray dashed = QStringLiteral("%1-%2-%3")
                                              .arg(year, 4, 10, QLatin1Char('0'))
                                              .arg(month, 2, 10, QLatin1Char('0'))
                                              .arg(day, 2, 10, QLatin1Char('0'))
                                              .toLatin1();
                for (const QByteArray& text : {dashed, QByteArray(dashed).replace('-', "")}) {
                    book += "BEGIN:VCARD\r\nBDAY:" + text + "\r\nEND:VCARD\r\n";
                    expected.append(QDate(year, month, day));
                }
            }
        }
    }
    QTemporaryDir dir;
    const QString path = writeBook(dir, book);
    ASSERT_FALSE(path.isEmpty());
    const QList<ReadPerson> people = readPeople(path);
    ASSERT_EQ(people.size(), expected.size());
    for (qsizetype i = 0; i < people.size(); ++i)
        EXPECT_EQ(people[i].birthday, expected[i]) << people[i].birthdayText.toStdString();
}

// An address keeps its street, city, country and ZIP from their places among the seven
// parts, whatever parts are empty, missing or extra, with escaped separators kept in the
// part and the preferred address first.
TEST(VCardReaderText, AddressPartsKeepTheirPlaces)
{
    using Address = std::array<QString, 4>;
    struct Case
    {
        QByteArray lines;
        Address address;
    };
    const Case cases[] = {
        {"ADR:;;1 rue A;Lyon;;69001;France", {"1 rue A", "Lyon", "France", "69001"}},
        {"ADR:;;;;;;", {"", "", "", ""}},
        {"ADR:", {"", "", "", ""}},
        {"ADR:;;1 rue A;Lyon", {"1 rue A", "Lyon", "", ""}},
        {"ADR:;;1 rue A\\;bis;Lyon;;69001;France", {"1 rue A;bis", "Lyon", "France", "69001"}},
        {"ADR:;;1 rue A\\\\;Lyon;;69001;France", {"1 rue A\\", "Lyon", "France", "69001"}},
        {"ADR:Box;Ext;1 rue A\\, B;Lyon;Rh\xc3\xb4ne;69001;Fr\\nance;Extra",
         {"1 rue A, B", "Lyon", "Fr\nance", "69001"}},
        {"ADR;TYPE=work:;;W;X;;1;Y\r\nADR;TYPE=home,pref:;;P;Q;;2;Z\r\nADR;PREF=1:;;R;S;;3;T", {"P", "Q", "Z", "2"}},
        {"ADR;TYPE=work:;;W;X;;1;Y\r\nADR;TYPE=home:;;P;Q;;2;Z", {"W", "X", "Y", "1"}},
    };
    QByteArray book;
    for (const Case& c : cases)
        book += "BEGIN:VCARD\r\nEMAIL:a@x.fr\r\n" + c.lines + "\r\nEND:VCARD\r\n";
    QTemporaryDir dir;
    const QString path = writeBook(dir, book);
    ASSERT_FALSE(path.isEmpty());
    const QList<ReadPerson> people = readPeople(path);
    ASSERT_EQ(people.size(), qsizetype(std::size(cases)));
    for (qsizetype i = 0; i < people.size(); ++i) {
        SCOPED_TRACE(cases[i].lines.toStdString());
        EXPECT_EQ(people[i].address, std::optional<Address>(cases[i].address));
    }
}

// A later address is the primary one when its parameters mark it preferred, in any of
// the ways and cases the versions write it, wherever the mark lies among them.
TEST(VCardReaderText, APreferredMarkChoosesThePrimaryAddress)
{
    struct Case
    {
        const char* parameters;
        bool preferred;
    };
    const Case cases[] = {
        {";PREF=1", true},
        {";PREF", true},
        {";TYPE=INTERNET;pReF", true},
        {";TYPE=\"work,Pref\"", true},
        {";TYPE=INTERNET,WORK,HOME,OTHER,pref", true},
        {";TYPE=INTERNET,WORK,HOME,OTHER,pre", false},
        {";TYPE=INTERNET", false},
        {";TYPE=pre", false},
        {"", false},
    };
    QByteArray book;
    for (const Case& c : cases)
        book += QByteArray("BEGIN:VCARD\r\nEMAIL:first@x.fr\r\nEMAIL") + c.parameters + ":later@x.fr\r\nEND:VCARD\r\n";
    QTemporaryDir dir;
    const QString path = writeBook(dir, book);
    ASSERT_FALSE(path.isEmpty());
    const QList<ReadPerson> people = readPeople(path);
    ASSERT_EQ(people.size(), qsizetype(std::size(cases)));
    for (qsizetype i = 0; i < people.size(); ++i) {
        SCOPED_TRACE(cases[i].parameters);
        EXPECT_EQ(people[i].email, cases[i].preferred ? QStringLiteral("later@x.fr") : QStringLiteral("first@x.fr"));
    }
}

// Values outside ASCII read the same from a UTF-8 book and from a Latin-1 one, escapes
// undone and folded lines joined.
TEST(VCardReaderText, AccentsEscapesAndFoldsReadAlikeInEitherCharacterSet)
{
    const QString card =
        QStringLiteral("BEGIN:VCARD\r\nN:M\u00fcller;Zo\u00e9;;;\r\nEMAIL: zoe@caf\u00e9.fr \r\n"
                       "ORG:Caf\u00e9\\, Cr\u00e8me;Desserts\r\nTITLE:Chef\\nde p\r\n \u00e2tisserie\r\n"
                       "ADR;PREF=1:;;1 rue \u00c9mile;Lyon;;69001;France\r\nEND:VCARD\r\n");
    QTemporaryDir dir;
    for (const QByteArray& bytes : {card.toUtf8(), card.toLatin1()}) {
        const QString path = writeBook(dir, bytes);
        ASSERT_FALSE(path.isEmpty());
        const QList<ReadPerson> people = readPeople(path);
        ASSERT_EQ(people.size(), 1);
        const ReadPerson& person = people.first();
        EXPECT_EQ(person.lastName, QStringLiteral("M\u00fcller"));
        EXPECT_EQ(person.firstName, QStringLiteral("Zo\u00e9"));
        EXPECT_EQ(person.email, QStringLiteral("zoe@caf\u00e9.fr"));
        EXPECT_EQ(person.organization, QStringLiteral("Caf\u00e9, Cr\u00e8me"));
        EXPECT_EQ(person.jobTitle, QStringLiteral("Chef\nde p\u00e2tisserie"));
        ASSERT_TRUE(person.address.has_value());
        EXPECT_EQ(*person.address, (std::array<QString, 4>{QStringLiteral("1 rue \u00c9mile"), QStringLiteral("Lyon"),
                                                           QStringLiteral("France"), QStringLiteral("69001")}));
    }
}

// A book of several megabytes is read in pieces: the cards, lines and folds that a
// piece's end cuts read whole, and each person's values are its own, none left over
// from the card before (the fourth card of each run of four gives only an address).
TEST(VCardReaderText, CardsCutByTheEndOfAReadPieceReadWhole)
{
    constexpr int kCards = 40000;
    QByteArray book;
    for (int i = 0; i < kCards; ++i) {
        const QByteArray n = QByteArray::number(i);
        book += "BEGIN:VCARD\r\nVERSION:3.0\r\nX-NOTE:" + QByteArray(i % 50, 'x') + "\r\n";
        if (i % 4 == 3) {
            book += "ADR:;;" + n + " rue\r\n  Haute;Lyon;;;France\r\nEND:VCARD\r\n";
            continue;
        }
        book += "EMAIL;TYPE=pref:user" + n + "@exam\r\n ple.fr\r\nN:Last" + n + "\\;x;First" + n +
                ";;;\r\nTITLE:  " + n + "\\n2 \r\nEND:VCARD\r\n";
    }
    ASSERT_GT(book.size(), 3 << 20);
    QTemporaryDir dir;
    const QString path = writeBook(dir, book);
    ASSERT_FALSE(path.isEmpty());
    qint64 malformed = -1;
    const QList<ReadPerson> people = readPeople(path, &malformed);
    EXPECT_EQ(malformed, 0);
    ASSERT_EQ(people.size(), kCards);
    for (int i = 0; i < kCards; ++i) {
        const ReadPerson& person = people[i];
        const QString n = QString::number(i);
        if (i % 4 == 3) {
            const ReadPerson addressOnly{{},
                                         {},
                                         {},
                                         {},
                                         {},
                                         {},
                                         {},
                                         std::array<QString, 4>{n + QStringLiteral(" rue Haute"),
                                                                QStringLiteral("Lyon"), QStringLiteral("France"),
                                                                QString()}};
            ASSERT_EQ(person.email, addressOnly.email) << i;
            ASSERT_EQ(person.lastName, addressOnly.lastName) << i;
            ASSERT_EQ(person.jobTitle, addressOnly.jobTitle) << i;
            ASSERT_EQ(person.address, addressOnly.address) << i;
            continue;
        }
        ASSERT_EQ(person.email, QStringLiteral("user%1@example.fr").arg(n)) << i;
        ASSERT_EQ(person.lastName, QStringLiteral("Last%1;x").arg(n)) << i;
        ASSERT_EQ(person.firstName, QStringLiteral("First%1").arg(n)) << i;
        ASSERT_EQ(person.jobTitle, QStringLiteral("  %1\n2 ").arg(n)) << i;
        ASSERT_FALSE(person.address.has_value()) << i;
    }
}

// A card longer than a read piece (one line of several megabytes between its values)
// keeps the values read before the piece ended; NULs stay wherever they lie, for the
// import to refuse an address that holds one.
TEST(VCardReaderText, ACardLongerThanAReadPieceKeepsItsValues)
{
    QByteArray book("BEGIN:VCARD\r\nEMAIL:us");
    book += '\0';
    book += "er@x.fr\r\nN:Long;Anne\r\nX-NOTE:" + QByteArray(3 << 20, 'n') + "\r\nTITLE:Ch";
    book += '\0';
    book += "ef\r\n de cuisine\r\nEND:VCARD\r\nBEGIN:VCARD\r\nEMAIL:next@x.fr\r\nEND:VCARD";
    QTemporaryDir dir;
    const QString path = writeBook(dir, book);
    ASSERT_FALSE(path.isEmpty());
    qint64 malformed = -1;
    const QList<ReadPerson> people = readPeople(path, &malformed);
    EXPECT_EQ(malformed, 0);
    ASSERT_EQ(people.size(), 2);
    EXPECT_EQ(people[0].email, QStringLiteral("us") + QChar(u'\0') + QStringLiteral("er@x.fr"));
    EXPECT_EQ(people[0].lastName, QStringLiteral("Long"));
    EXPECT_EQ(people[0].firstName, QStringLiteral("Anne"));
    EXPECT_EQ(people[0].jobTitle, QStringLiteral("Ch") + QChar(u'\0') + QStringLiteral("efde cuisine"));
    EXPECT_EQ(people[1].email, QStringLiteral("next@x.fr"));
}

// Line ends of any kind, blank lines before a fold, tabs, NULs, groups and quoted
// parameters read the same in the middle of a book as anywhere else, and every byte is
// counted once (a NUL is kept).
TEST(VCardReaderText, LinesReadAlikeInTheMiddleOfABook)
{
    struct Case
    {
        QByteArray card;
        QByteArray email;
        const char* title;
    };
    const Case cases[] = {
        {"BEGIN:VCARD\nEMAIL:a@x.fr\nTITLE:Chef\nEND:VCARD\n", "a@x.fr", "Chef"},
        {"BEGIN:VCARD\rEMAIL:a@x.fr\rTITLE:Chef\rEND:VCARD\r", "a@x.fr", "Chef"},
        {"BEGIN:VCARD\r\nEMAIL:a@x\r\n\r\n .fr\r\nTITLE:Chef\r\nEND:VCARD\r\n", "a@x.fr", "Chef"},
        {"BEGIN:VCARD\r\nEMAIL:a@x.fr\r\nTITLE:Chef\tde\r\n\tcuisine\r\nEND:VCARD\r\n", "a@x.fr", "Chef\tdecuisine"},
        {QByteArray("BEGIN:VCARD\r\nEMAIL:a@") + '\0' + "x.fr\r\nTITLE:Chef\r\nEND:VCARD\r\n",
         QByteArray("a@") + '\0' + "x.fr", "Chef"},
        {"BEGIN:VCARD\r\nitem1.EMAIL;TYPE=\"a:b\":a@x.fr\r\nTITLE:Chef\r\nEND:VCARD\r\n", "a@x.fr", "Chef"},
        {"BEGIN:VCARD\r\nEMAIX:b@x.fr\r\nemail:a@x.fr\r\nitem2.tItLe:Chef\r\nTITL:Cook\r\nEND:VCARD\r\n", "a@x.fr",
         "Chef"},
        {"BEGIN:VCARD\r\nEMAIL:b@x.fr\r\nEMAIL;TYPE=INTERNET,WORK,pref:a@x.fr\r\nX-A-VERY-LONG-NAME-INDEED:x\r\n"
         "TITLE:Chef\r\nEND:VCARD\r\n",
         "a@x.fr", "Chef"},
    };
    const QByteArray filler = "BEGIN:VCARD\r\nEMAIL:pad@x.fr\r\nX-PAD:" + QByteArray(64, 'x') + "\r\nEND:VCARD\r\n";
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card.toStdString());
        const QByteArray book = filler + c.card + filler;
        const QString path = writeBook(dir, book);
        ASSERT_FALSE(path.isEmpty());
        QStringList emails;
        QStringList titles;
        VCardReader reader(path);
        ASSERT_TRUE(reader.run([&](const VCardPerson& person) {
            emails << QString::fromUtf8(person.email);
            titles << QString::fromUtf8(person.jobTitle);
            return true;
        }));
        EXPECT_EQ(reader.malformedCards(), 0);
        EXPECT_EQ(emails,
                  (QStringList{QStringLiteral("pad@x.fr"), QString::fromUtf8(c.email), QStringLiteral("pad@x.fr")}));
        EXPECT_EQ(titles.value(1), QString::fromUtf8(c.title));
        EXPECT_EQ(reader.bytesRead(), book.size());
    }
}

// vCard 2.1 values in quoted-printable read as their text: "=XX" bytes in the property's
// character set, soft line breaks joined wherever they fall; a line that is no property
// or a value that is not text loses that property only, never the person.
TEST(VCardReaderText, QuotedPrintableValuesAndBadLinesKeepThePerson)
{
    struct Case
    {
        const char* name;
        QByteArray lines;
        QString lastName;
        QString firstName;
        QString jobTitle;
        QString city;
        qint64 refused;
    };
    const Case cases[] = {
        {"UTF-8",
         "N;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:M=C3=BCller;Zo=C3=A9;;;\n",
         QStringLiteral("M\u00fcller"),
         QStringLiteral("Zo\u00e9"),
         {},
         {},
         0},
        {"Latin-1",
         "N;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:M=FCller;Zo=E9\n",
         QStringLiteral("M\u00fcller"),
         QStringLiteral("Zo\u00e9"),
         {},
         {},
         0},
        {"no character set, UTF-8 bytes",
         "N;ENCODING=QUOTED-PRINTABLE:M=C3=BCller;Ann\n",
         QStringLiteral("M\u00fcller"),
         QStringLiteral("Ann"),
         {},
         {},
         0},
        {"the bare parameter and an encoded equals sign",
         "TITLE;QUOTED-PRINTABLE:Chef =3D patron\n",
         {},
         {},
         QStringLiteral("Chef = patron"),
         {},
         0},
        {"a soft line break in an unused note",
         "NOTE;ENCODING=QUOTED-PRINTABLE:first line=0D=0A=\nsecond line=\n third\nN:Doe;Ann\n",
         QStringLiteral("Doe"),
         QStringLiteral("Ann"),
         {},
         {},
         0},
        {"a soft line break inside a character",
         "ADR;HOME;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:;;12 rue des =C3=89rables;Besan=C3=\n=A7on;;25000;France\n",
         {},
         {},
         {},
         QStringLiteral("Besan\u00e7on"),
         0},
        {"a line that is no property",
         "this is no property\nN:Doe;Ann\n",
         QStringLiteral("Doe"),
         QStringLiteral("Ann"),
         {},
         {},
         1},
        {"a value that is not text in its set",
         "TITLE;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:=FF=FE\nN:Doe;Ann\n",
         QStringLiteral("Doe"),
         QStringLiteral("Ann"),
         {},
         {},
         1},
    };
    QTemporaryDir dir;
    for (const Case& entry : cases) {
        for (const bool crlf : {false, true}) {
            SCOPED_TRACE(std::string(entry.name) + (crlf ? " CR LF" : " LF"));
            QByteArray book = "BEGIN:VCARD\nVERSION:2.1\nEMAIL;INTERNET:ann@x.fr\n" + entry.lines + "END:VCARD\n";
            if (crlf)
                book.replace("\n", "\r\n");
            const QString path = writeBook(dir, book);
            VCardReader reader(path);
            QList<ReadPerson> people;
            ASSERT_TRUE(reader.run([&](const VCardPerson& person) {
                ReadPerson kept;
                kept.email = QString::fromUtf8(person.email);
                kept.lastName = QString::fromUtf8(person.lastName);
                kept.firstName = QString::fromUtf8(person.firstName);
                kept.jobTitle = QString::fromUtf8(person.jobTitle);
                if (person.address) {
                    kept.address.emplace();
                    for (std::size_t k = 0; k < 4; ++k)
                        (*kept.address)[k] = QString::fromUtf8((*person.address)[k]);
                }
                people.append(kept);
                return true;
            }));
            ASSERT_EQ(people.size(), 1);
            EXPECT_EQ(reader.malformedCards(), 0);
            EXPECT_EQ(reader.malformedProperties(), entry.refused);
            const ReadPerson& person = people.first();
            EXPECT_EQ(person.email, QStringLiteral("ann@x.fr"));
            EXPECT_EQ(person.lastName, entry.lastName);
            EXPECT_EQ(person.firstName, entry.firstName);
            EXPECT_EQ(person.jobTitle, entry.jobTitle);
            if (!entry.city.isEmpty()) {
                ASSERT_TRUE(person.address.has_value());
                EXPECT_EQ(person.address->at(0), QStringLiteral("12 rue des \u00c9rables"));
                EXPECT_EQ(person.address->at(1), entry.city);
                EXPECT_EQ(person.address->at(3), QStringLiteral("25000"));
            }
        }
    }
}

namespace {

// The book's people as the reader gives them, with the card count it skipped; the same
// book is read once alone and once between two cards, so that its lines are read both
// where a piece starts and in the middle of one.
struct ReadBook
{
    QList<ReadPerson> people;
    QStringList phones;
    qint64 malformed = 0;
};
ReadBook readBook(const QTemporaryDir& dir, const QByteArray& book)
{
    ReadBook read;
    const QString path = writeBook(dir, book);
    VCardReader reader(path);
    EXPECT_TRUE(reader.run([&](const VCardPerson& person) {
        ReadPerson kept{QString::fromUtf8(person.email),
                        QString::fromUtf8(person.firstName),
                        QString::fromUtf8(person.lastName),
                        QString::fromUtf8(person.birthdayText),
                        person.birthday,
                        QString::fromUtf8(person.jobTitle),
                        QString::fromUtf8(person.organization),
                        std::nullopt};
        read.people.append(kept);
        read.phones.append(QString::fromUtf8(person.phone));
        return true;
    }));
    read.malformed = reader.malformedCards();
    return read;
}

const QByteArray kPadCard = "BEGIN:VCARD\r\nEMAIL:pad@x.fr\r\nX-PAD:" + QByteArray(64, 'x') + "\r\nEND:VCARD\r\n";

} // namespace

// A quoted-printable value whose last line ends with a soft line break, then a blank line
// (as phones write vCard 2.1): the blank line ends the value, and the property after it
// is read as its own, with any line ends, at the start of a book or in its middle.
TEST(VCardReaderText, ABlankLineEndsAQuotedPrintableValue)
{
    struct Case
    {
        const char* name;
        QByteArray lines;
        QString email;
        QString lastName;
        QString firstName;
        QString organization;
    };
    const Case cases[] = {
        {"the name before the address",
         "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:M=C3=BCller;J=C3=BCrgen;;;=\n\nEMAIL;INTERNET:juergen@example.de\n",
         QStringLiteral("juergen@example.de"),
         QStringLiteral("M\u00fcller"),
         QStringLiteral("J\u00fcrgen"),
         {}},
        {"the organisation before the address",
         "ORG;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Soci=C3=A9t=C3=A9=\n\nEMAIL;INTERNET:contact@societe.fr\n",
         QStringLiteral("contact@societe.fr"),
         {},
         {},
         QStringLiteral("Soci\u00e9t\u00e9")},
        {"a value over two lines, then two blank lines",
         "ORG;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:Soci=C3=A9=\nt=C3=A9=\n\n\nEMAIL:contact@societe.fr\n",
         QStringLiteral("contact@societe.fr"),
         {},
         {},
         QStringLiteral("Soci\u00e9t\u00e9")},
        {"a blank line after a whole value",
         "N;ENCODING=QUOTED-PRINTABLE:Doe;Ann\n\nEMAIL:ann@x.fr\n",
         QStringLiteral("ann@x.fr"),
         QStringLiteral("Doe"),
         QStringLiteral("Ann"),
         {}},
        {"a soft line break and no blank line",
         "N;ENCODING=QUOTED-PRINTABLE:D=\noe;Ann\nEMAIL:ann@x.fr\n",
         QStringLiteral("ann@x.fr"),
         QStringLiteral("Doe"),
         QStringLiteral("Ann"),
         {}},
    };
    QTemporaryDir dir;
    for (const Case& entry : cases) {
        for (const char* end : {"\n", "\r\n", "\r"}) {
            for (const bool padded : {false, true}) {
                SCOPED_TRACE(std::string(entry.name) + (padded ? ", padded, " : ", ") +
                             QByteArray(end).toPercentEncoding().toStdString());
                QByteArray card = "BEGIN:VCARD\nVERSION:2.1\n" + entry.lines + "END:VCARD\n";
                card.replace("\n", end);
                const ReadBook read = readBook(dir, padded ? kPadCard + card + kPadCard : card);
                EXPECT_EQ(read.malformed, 0);
                ASSERT_EQ(read.people.size(), padded ? 3 : 1);
                const ReadPerson& person = read.people[padded ? 1 : 0];
                EXPECT_EQ(person.email, entry.email);
                EXPECT_EQ(person.lastName, entry.lastName);
                EXPECT_EQ(person.firstName, entry.firstName);
                EXPECT_EQ(person.organization, entry.organization);
            }
        }
    }
}

// What a card gives, by the one rule for repeated properties (the first preferred one,
// else the first), with names from the formatted name when N gives none, telephones
// written as URIs read as numbers, and cards held or grouped read as their person.
TEST(VCardReaderText, CardsGiveTheirOwnPerson)
{
    struct Case
    {
        const char* name;
        QByteArray lines;
        QString email;
        QString firstName;
        QString lastName;
        QString organization;
        QString jobTitle;
        QString phone;
    };
    const Case cases[] = {
        {"a telephone URI with an extension",
         "TEL;VALUE=uri;TYPE=work:tel:+1-418-656-9254;ext=102\n",
         {},
         {},
         {},
         {},
         {},
         QStringLiteral("+1-418-656-9254 ext. 102")},
        {"a telephone URI",
         "TEL;VALUE=uri:TEL:+33-1-23-45-67-89\n",
         {},
         {},
         {},
         {},
         {},
         QStringLiteral("+33-1-23-45-67-89")},
        {"a telephone URI with other parameters",
         "TEL:tel:0123456789;phone-context=example.fr\n",
         {},
         {},
         {},
         {},
         {},
         QStringLiteral("0123456789")},
        {"a telephone as text",
         "TEL;TYPE=cell:+33 6 12 34 56 78\n",
         {},
         {},
         {},
         {},
         {},
         QStringLiteral("+33 6 12 34 56 78")},
        {"the formatted name alone",
         "FN:Ann Martin\n",
         {},
         QStringLiteral("Ann"),
         QStringLiteral("Martin"),
         {},
         {},
         {}},
        {"a formatted name with particles",
         "FN:Jean de La Fontaine\n",
         {},
         QStringLiteral("Jean"),
         QStringLiteral("de La Fontaine"),
         {},
         {},
         {}},
        {"a formatted name last name first",
         "FN:Martin, Ann\n",
         {},
         QStringLiteral("Ann"),
         QStringLiteral("Martin"),
         {},
         {},
         {}},
        {"a formatted name with a title after a comma",
         "FN:Ann Martin, PhD\n",
         {},
         QStringLiteral("Ann"),
         QStringLiteral("Martin"),
         {},
         {},
         {}},
        {"a formatted name of one word", "FN:Ann\n", {}, QStringLiteral("Ann"), {}, {}, {}, {}},
        {"a formatted name and an empty N",
         "N:;;;;\nFN:Ann Martin\n",
         {},
         QStringLiteral("Ann"),
         QStringLiteral("Martin"),
         {},
         {},
         {}},
        {"N before the formatted name",
         "FN:Ann Martin\nN:Doe;Jane;;;\n",
         {},
         QStringLiteral("Jane"),
         QStringLiteral("Doe"),
         {},
         {},
         {}},
        {"an organisation's card",
         "FN:Tarvonel Labs\nORG:Tarvonel Labs\n",
         {},
         {},
         {},
         QStringLiteral("Tarvonel Labs"),
         {},
         {}},
        {"a card of kind org", "KIND:org\nFN:Tarvonel Labs\n", {}, {}, {}, {}, {}, {}},
        {"a blank address before the card's own",
         "EMAIL;TYPE=home:\nEMAIL: \t\nEMAIL;TYPE=work:jane@x.fr\n",
         QStringLiteral("jane@x.fr"),
         {},
         {},
         {},
         {},
         {}},
        {"a formatted name that is an address",
         "FN:ann@x.fr\nEMAIL:ann@x.fr\n",
         QStringLiteral("ann@x.fr"),
         {},
         {},
         {},
         {},
         {}},
        {"repeated organisations and titles",
         "ORG:First;Unit\nTITLE:Chef\nORG:Second\nTITLE:Cook\n",
         {},
         {},
         {},
         QStringLiteral("First"),
         QStringLiteral("Chef"),
         {}},
        {"a later preferred organisation",
         "ORG:First\nORG;PREF=1:Second\nORG;PREF=2:Third\n",
         {},
         {},
         {},
         QStringLiteral("Second"),
         {},
         {}},
        {"repeated names", "N:Doe;Jane\nN:Roe;Rick\n", {}, QStringLiteral("Jane"), QStringLiteral("Doe"), {}, {}, {}},
        {"an agent's card after an empty value",
         "N:Doe;Jane\nAGENT:\nBEGIN:VCARD\nN:Friday;Girl\nEMAIL:agent@x.fr\nTEL:999\nEND:VCARD\nEMAIL:jane@x.fr\n",
         QStringLiteral("jane@x.fr"),
         QStringLiteral("Jane"),
         QStringLiteral("Doe"),
         {},
         {},
         {}},
        {"an agent's card starting on its line",
         "AGENT:BEGIN:VCARD\nN:Friday;Girl\nEMAIL:agent@x.fr\nEND:VCARD\nN:Doe;Jane\nEMAIL:jane@x.fr\n",
         QStringLiteral("jane@x.fr"),
         QStringLiteral("Jane"),
         QStringLiteral("Doe"),
         {},
         {},
         {}},
        {"an agent as one escaped value",
         "AGENT:BEGIN:VCARD\\nFN:Girl Friday\\nEND:VCARD\nEMAIL:jane@x.fr\n",
         QStringLiteral("jane@x.fr"),
         {},
         {},
         {},
         {},
         {}},
    };
    QTemporaryDir dir;
    for (const Case& entry : cases) {
        for (const bool padded : {false, true}) {
            SCOPED_TRACE(std::string(entry.name) + (padded ? ", padded" : ""));
            QByteArray card = "BEGIN:VCARD\nVERSION:3.0\n" + entry.lines + "END:VCARD\n";
            card.replace("\n", "\r\n");
            const ReadBook read = readBook(dir, padded ? kPadCard + card + kPadCard : card);
            EXPECT_EQ(read.malformed, 0);
            ASSERT_EQ(read.people.size(), padded ? 3 : 1);
            const qsizetype at = padded ? 1 : 0;
            const ReadPerson& person = read.people[at];
            EXPECT_EQ(person.email, entry.email);
            EXPECT_EQ(person.firstName, entry.firstName);
            EXPECT_EQ(person.lastName, entry.lastName);
            EXPECT_EQ(person.organization, entry.organization);
            EXPECT_EQ(person.jobTitle, entry.jobTitle);
            EXPECT_EQ(read.phones[at], entry.phone);
        }
    }
}

// A card whose lines carry a group name, its first and last among them, reads as the
// same card without it; so does the card after it.
TEST(VCardReaderText, AGroupedCardReadsAsTheUngroupedOne)
{
    const QByteArray book = "item1.BEGIN:VCARD\r\nitem1.VERSION:3.0\r\nitem1.N:Doe;Jane\r\n"
                            "item1.EMAIL;TYPE=INTERNET:jane@x.fr\r\nitem1.END:VCARD\r\n"
                            "BEGIN:VCARD\r\nEMAIL:next@x.fr\r\nEND:VCARD\r\n";
    QTemporaryDir dir;
    const ReadBook read = readBook(dir, book);
    EXPECT_EQ(read.malformed, 0);
    ASSERT_EQ(read.people.size(), 2);
    EXPECT_EQ(read.people[0].email, QStringLiteral("jane@x.fr"));
    EXPECT_EQ(read.people[0].lastName, QStringLiteral("Doe"));
    EXPECT_EQ(read.people[1].email, QStringLiteral("next@x.fr"));
}

// An address holding a NUL or another control character is refused, as from a CSV file,
// rather than stored as another address; the other people are written, and every card is
// either written or refused.
TEST_F(AddressBookImportTest, AddressesWithControlCharactersAreRefused)
{
    QByteArray book = "BEGIN:VCARD\r\nN:Null;Nina\r\nEMAIL:nu";
    book += '\0';
    book += "l@x.org\r\nEND:VCARD\r\n"
            "BEGIN:VCARD\r\nN:Bell;Bea\r\nEMAIL:be\x07"
            "a@x.org\r\nEND:VCARD\r\n"
            "BEGIN:VCARD\r\nN:Good;Gus\r\nEMAIL:gus@x.org\r\nEND:VCARD\r\n"
            "BEGIN:VCARD\r\nN:Late;Lou\r\nX-NOTE:" +
            QByteArray(70000, 'n') + "\r\nEMAIL:lo";
    book += '\0';
    book += "u@x.org\r\nEND:VCARD\r\n";
    AddressBookImport import;
    import.setSourceFile(writeFile(book, QStringLiteral("book.vcf")));
    addressrows::Counts counts;
    Error error;
    ASSERT_TRUE(import.importRows(*m_target, &counts, &error)) << error.description().toStdString();
    EXPECT_EQ(contacts({}), QStringList{QStringLiteral("gus|x.org")});
    EXPECT_EQ(counts.written, 1);
    EXPECT_EQ(counts.refused, 3);
    EXPECT_EQ(counts.written + counts.refused, 4);
}

namespace {

// The lines, each folded after its first character: a folded line is cut and joined on
// its own, where an unfolded one is read where it lies in the piece.
QByteArray foldedAfterFirstCharacter(const QByteArray& lines)
{
    QByteArray folded;
    for (const QByteArray& line : lines.split('\n')) {
        if (line.size() > 1 && line.front() != ' ')
            folded += line.first(1) + "\n " + line.sliced(1) + '\n';
        else if (!line.isEmpty())
            folded += line + '\n';
    }
    return folded;
}

} // namespace

// A quoted-printable value continued after a soft line break keeps its continued lines,
// even those that read like a property of their own ("EMAIL;...", "TEL:"), and a name
// the reader does not read (NOTE) is none of those it reads: neither gives the person's
// address, telephone or any other field. Each card is read both where its lines lie in
// the piece and with every line folded (each cut and joined on its own), with either
// line end, its address before or after the value.
TEST(VCardReaderText, SoftLineBreaksKeepWhatFollowsInTheirValue)
{
    struct Case
    {
        const char* name;
        QByteArray lines;
        QString email;
        QString phone;
        QString jobTitle;
    };
    const Case cases[] = {
        {"a preferred address in a note",
         "NOTE;ENCODING=QUOTED-PRINTABLE:Write to=\nEMAIL;TYPE=pref:note@x.fr\n",
         QStringLiteral("ann@x.fr"),
         {},
         {}},
        {"an address before the card's own",
         "NOTE;ENCODING=QUOTED-PRINTABLE:Write to=\nEMAIL:note@x.fr\nEMAIL:ann@x.fr\n",
         QStringLiteral("ann@x.fr"),
         {},
         {}},
        {"a telephone in a note",
         "NOTE;QUOTED-PRINTABLE:Call=\nTEL:+33 1 23 45 67 89\n",
         QStringLiteral("ann@x.fr"),
         {},
         {}},
        {"lines over two soft breaks",
         "NOTE;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:Caf=C3=A9=\nEMAIL;INTERNET;PREF:note@x.fr=\nTEL:0102\n",
         QStringLiteral("ann@x.fr"),
         {},
         {}},
        {"a grouped address",
         "NOTE;ENCODING=QUOTED-PRINTABLE:Write to=\nitem1.EMAIL;type=pref:note@x.fr\n",
         QStringLiteral("ann@x.fr"),
         {},
         {}},
        {"a whole note", "NOTE;ENCODING=QUOTED-PRINTABLE:Write to me\n", QStringLiteral("ann@x.fr"), {}, {}},
        {"a name in a title",
         "TITLE;ENCODING=QUOTED-PRINTABLE:Chef=\nN:Roe;Rick\n",
         QStringLiteral("ann@x.fr"),
         {},
         QStringLiteral("ChefN:Roe;Rick")},
        {"a folded continuation",
         "NOTE;ENCODING=QUOTED-PRINTABLE:Write to=\nEMAIL;TYPE=pref:note\n @x.fr\n",
         QStringLiteral("ann@x.fr"),
         {},
         {}},
        {"folded parameters",
         "NOTE;ENCODING=QUOTED-\n PRINTABLE:Write to=\nEMAIL;TYPE=pref:note@x.fr\n",
         QStringLiteral("ann@x.fr"),
         {},
         {}},
        {"the address itself continued",
         "EMAIL;PREF;ENCODING=QUOTED-PRINTABLE:bob=\n@x.fr\nTEL:0102\n",
         QStringLiteral("bob@x.fr"),
         QStringLiteral("0102"),
         {}},
    };
    QTemporaryDir dir;
    for (const Case& entry : cases) {
        for (const bool folded : {false, true}) {
            for (const bool addressFirst : {true, false}) {
                for (const char* end : {"\n", "\r\n"}) {
                    SCOPED_TRACE(std::string(entry.name) + (folded ? ", folded" : "") +
                                 (addressFirst ? ", address first, " : ", ") +
                                 QByteArray(end).toPercentEncoding().toStdString());
                    const QByteArray address = entry.lines.contains("EMAIL:ann@") ? "" : "EMAIL;INTERNET:ann@x.fr\n";
                    QByteArray card = "BEGIN:VCARD\nVERSION:2.1\n" +
                                      (addressFirst ? address + entry.lines : entry.lines + address) +
                                      "N:Doe;Ann\nEND:VCARD\n";
                    if (folded)
                        card = foldedAfterFirstCharacter(card);
                    card.replace("\n", end);
                    const ReadBook read = readBook(dir, kPadCard + card + kPadCard);
                    EXPECT_EQ(read.malformed, 0);
                    ASSERT_EQ(read.people.size(), 3);
                    const ReadPerson& person = read.people[1];
                    EXPECT_EQ(person.email, entry.email);
                    EXPECT_EQ(read.phones[1], entry.phone);
                    EXPECT_EQ(person.lastName, QStringLiteral("Doe"));
                    EXPECT_EQ(person.firstName, QStringLiteral("Ann"));
                    EXPECT_EQ(person.jobTitle, entry.jobTitle);
                    EXPECT_EQ(read.people[2].email, QStringLiteral("pad@x.fr"));
                }
            }
        }
    }
}

// A property whose name is none of those read gives no value, whatever its name's
// length and first letter (UID, URL, NOTE, PHOTO, a name written in lower case...):
// before the card's address, it is not taken for it, nor for any other value.
TEST(VCardReaderText, NamesNotReadGiveNoValue)
{
    QList<QByteArray> names = {"UID",  "URL",   "GEO",   "REV",   "KEY",   "TZ",   "NOTE", "ROLE",  "LOGO",  "LANG",
                               "IMPP", "PHOTO", "LABEL", "CLASS", "SOUND", "note", "uid",  "Photo", "EMAIX", "TITL"};
    // Every other shape: each first letter, each length up to six (N alone is read).
    for (char first = 'A'; first <= 'Z'; ++first) {
        for (qsizetype length = first == 'N' ? 2 : 1; length <= 6; ++length)
            names.append(first + QByteArray(length - 1, 'Q'));
    }
    QByteArray book;
    for (const QByteArray& name : std::as_const(names))
        book += "BEGIN:VCARD\r\n" + name + ":" + name + " value\r\nEMAIL:ann@x.fr\r\nEND:VCARD\r\n";
    book += kPadCard;
    QTemporaryDir dir;
    const ReadBook read = readBook(dir, book);
    ASSERT_EQ(read.people.size(), names.size() + 1);
    for (qsizetype i = 0; i < names.size(); ++i) {
        const ReadPerson& person = read.people[i];
        SCOPED_TRACE(names[i].toStdString());
        EXPECT_EQ(person.email, QStringLiteral("ann@x.fr"));
        EXPECT_EQ(read.phones[i], QString());
        EXPECT_EQ(person.firstName, QString());
        EXPECT_EQ(person.lastName, QString());
        EXPECT_EQ(person.jobTitle, QString());
        EXPECT_EQ(person.organization, QString());
        EXPECT_EQ(person.birthdayText, QString());
    }
}

// The cards of the table's samples (Windows, ISO-8859, DOS, Mac, CJK, UTF-16 with and
// without a mark) give their people as written, as the same lines do from a CSV file.
TEST(VCardReaderCharacterSets, EverySampleOfTheTableReadsAsWritten)
{
    QTemporaryDir dir;
    for (const charsetsamples::Sample& sample : charsetsamples::samples()) {
        SCOPED_TRACE(sample.name);
        QStringList expected;
        for (const QString& line : sample.text.split(u'\n', Qt::SkipEmptyParts)) {
            const QStringList fields = line.split(u';');
            if (fields.size() >= 3 && fields.first().contains(u'@'))
                expected.append(fields.mid(0, 3).join(u'|'));
        }
        QStringList seen;
        VCardReader reader(writeBook(dir, sample.book));
        QString error;
        EXPECT_TRUE(reader.run(
            [&](const VCardPerson& person) {
                seen.append(QStringList{QString::fromUtf8(person.email), QString::fromUtf8(person.lastName),
                                        QString::fromUtf8(person.firstName)}
                                .join(u'|'));
                return true;
            },
            &error))
            << error.toStdString();
        EXPECT_EQ(seen, expected);
        EXPECT_EQ(reader.malformedProperties(), 0);
    }
}

// Each property is read in its own CHARSET, raw bytes as well as quoted-printable ones,
// the rest of the book in its set; folds are joined before the book's set is judged, so
// that a UTF-8 character folded across two lines leaves the whole book in UTF-8; a
// quoted-printable soft break is one before an indented line too; a value that is no
// text loses its property only.
TEST(VCardReaderCharacterSets, PropertiesReadInTheirOwnSetAfterTheFoldsAreJoined)
{
    const QByteArray utf8Cards = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Fran\xc3\xa7ois;Ren\xc3\xa9"
                                 "e\r\n"
                                 "EMAIL:renee@x.fr\r\nEND:VCARD\r\n";
    const struct
    {
        const char* name;
        QByteArray book;
        QStringList people; // email|last name|first name|organization
        qint64 refused;
    } cases[] = {
        {"a UTF-8 character folded in its middle",
         utf8Cards + "BEGIN:VCARD\r\nVERSION:3.0\r\nN:M\xc3\r\n \xbcller;Hans\r\nEMAIL:hans@x.de\r\nEND:VCARD\r\n",
         {QString::fromUtf8("renee@x.fr|François|Renée|"), QString::fromUtf8("hans@x.de|Müller|Hans|")},
         0},
        {"raw bytes in the property's CHARSET",
         utf8Cards + "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=SHIFT_JIS:\x88\xc0\x93\xa1;\x83\x8d\x83"
                     "C\x83h\r\n"
                     "EMAIL;INTERNET:ando@x.jp\r\nEND:VCARD\r\n",
         {QString::fromUtf8("renee@x.fr|François|Renée|"), QString::fromUtf8("ando@x.jp|安藤|ロイド|")},
         0},
        {"Latin-1 bytes named so in a UTF-8 book",
         utf8Cards + "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=ISO-8859-1:M\xfcller;J\xfcrgen\r\n"
                     "EMAIL:jurgen@x.de\r\nEND:VCARD\r\n",
         {QString::fromUtf8("renee@x.fr|François|Renée|"), QString::fromUtf8("jurgen@x.de|Müller|Jürgen|")},
         0},
        {"a soft break before a folded line",
         "BEGIN:VCARD\r\nVERSION:2.1\r\nEMAIL:info@x.de\r\nORG;ENCODING=QUOTED-PRINTABLE:Aa=\r\n ch=\r\n en\r\n"
         "END:VCARD\r\n",
         {QString::fromUtf8("info@x.de|||Aachen")},
         0},
        {"a replacement character and a C1 control",
         "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Ren\xef\xbf\xbd"
         "e;Ann\r\nORG:M\xc2\x85ller\r\nEMAIL:ann@x.fr\r\n"
         "END:VCARD\r\n",
         {QString::fromUtf8("ann@x.fr|||")},
         2},
        {"a quoted-printable C1 control",
         "BEGIN:VCARD\r\nVERSION:2.1\r\nORG;ENCODING=QUOTED-PRINTABLE;CHARSET=ISO-8859-2:M=85ller\r\n"
         "EMAIL:ann@x.fr\r\nEND:VCARD\r\n",
         {QString::fromUtf8("ann@x.fr|||")},
         1},
    };
    QTemporaryDir dir;
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        QStringList seen;
        VCardReader reader(writeBook(dir, entry.book));
        QString error;
        EXPECT_TRUE(reader.run(
            [&](const VCardPerson& person) {
                seen.append(QStringList{QString::fromUtf8(person.email), QString::fromUtf8(person.lastName),
                                        QString::fromUtf8(person.firstName), QString::fromUtf8(person.organization)}
                                .join(u'|'));
                return true;
            },
            &error))
            << error.toStdString();
        EXPECT_EQ(seen, entry.people);
        EXPECT_EQ(reader.malformedProperties(), entry.refused);
    }
}

namespace {

struct BookOutcome
{
    bool read = false;
    bool notText = false;
    QStringList people; // "address|last name|first name"
    bool operator==(const BookOutcome&) const = default;
};

std::ostream& operator<<(std::ostream& os, const BookOutcome& outcome)
{
    return os << (outcome.read ? "read" : "refused") << (outcome.notText ? " as no text: " : ": ")
              << outcome.people.join(u',').toStdString();
}

BookOutcome readBook(const QString& path)
{
    BookOutcome outcome;
    VCardReader reader(path);
    outcome.read = reader.run([&](const VCardPerson& person) {
        outcome.people.append(QStringList{QString::fromUtf8(person.email), QString::fromUtf8(person.lastName),
                                          QString::fromUtf8(person.firstName)}
                                  .join(u'|'));
        return true;
    });
    outcome.notText = reader.notText();
    return outcome;
}

} // namespace

// A book's text gets one answer whatever its encoding: UTF-8 without a mark, or UTF-16
// with one in either byte order. Control characters in numbers are no address book;
// a few of them, even in a value of accented letters, leave the book read.
TEST(VCardReaderText, TheSameTextReadsAlikeInUtf8AndUtf16)
{
    const QString card = QStringLiteral("BEGIN:VCARD\r\nN:Zo\u00e9\x01\x01\x01\x01\x01;Annie\r\nEMAIL:zoe@x.fr\r\n"
                                        "END:VCARD\r\n");
    const struct
    {
        const char* name;
        QString text;
        BookOutcome outcome;
    } cases[] = {
        {"controls before a late mark", QString(82, QChar(0x1E)) + QChar(0xFEFF), {false, true, {}}},
        {"a card among controls", card + QString(200, QChar(0x02)), {false, true, {}}},
        {"a few controls in an accented value",
         card,
         {true, false, {QStringLiteral("zoe@x.fr|Zo\u00e9\x01\x01\x01\x01\x01|Annie")}}},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringEncoder littleEndian(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
        QStringEncoder bigEndian(QStringEncoder::Utf16BE, QStringEncoder::Flag::WriteBom);
        EXPECT_EQ(readBook(writeBook(dir, c.text.toUtf8())), c.outcome) << "UTF-8";
        EXPECT_EQ(readBook(writeBook(dir, littleEndian.encode(c.text))), c.outcome) << "UTF-16LE";
        EXPECT_EQ(readBook(writeBook(dir, bigEndian.encode(c.text))), c.outcome) << "UTF-16BE";
    }
}

// The escapes and shifts of the ISO-2022 sets are their text, however many cards hold
// them.
TEST(VCardReaderCharacterSets, AManyCardBookInAnIso2022SetIsText)
{
    QTemporaryDir dir;
    for (const charsetsamples::Sample& sample : charsetsamples::samples()) {
        if (!QByteArray(sample.name).startsWith("ISO-2022"))
            continue;
        SCOPED_TRACE(sample.name);
        const BookOutcome outcome = readBook(writeBook(dir, sample.book.repeated(40)));
        EXPECT_TRUE(outcome.read);
        EXPECT_EQ(outcome.people.size(), 40);
    }
}

TEST_F(AddressBookImportTest, AFileOfControlCharactersIsToldAsNoAddressBook)
{
    AddressBookImport import;
    import.setSourceFile(writeFile(QByteArray(300, '\x1E'), QStringLiteral("book.vcf")));
    Error error;
    EXPECT_FALSE(import.configColumnName(&error));
    EXPECT_EQ(error.description(), Strings::text(QStringLiteral("UcImport_NotTextAddressBook")));
    EXPECT_TRUE(contacts({}).isEmpty());
}
