/*
 * Imports CSV files of addresses into a contact list and compares the Contact table with what the
 * records should give. The fixture makes the list with its two custom fields, writes the input to
 * a temporary folder, describes its layout and reads the table back with its own SQLite reader, so
 * the checks look at stored rows and not at the repository's view of them. The field IDs serve
 * both as import columns and as SQL column names. Making another list replaces them, so a table
 * has to be read before the next list is made.
 */
#include "ListTestSupport.h"
#include "core/EmailAddress.h"
#include "core/StringEmailAddress.h"
#include "lists/AddressRowsImport.h"
#include "lists/CsvRecordFile.h"
#include "lists/ListMetadata.h"
#include "lists/ListRepository.h"
#include "storage/QVDatabase.h"
#include "storage/QVDatabaseQueue.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>

using namespace listtest;

namespace {

class AddressImport : public ListFixture
{
protected:
    // ASSERT_TRUE needs a void function, and a fatal failure in SetUp keeps the test body from
    // running with a null repository.
    void SetUp() override
    {
        m_repository = newList();
        ASSERT_TRUE(m_repository);
    }

    // Returns null when the metadata cannot be created; a failed field insert is recorded but
    // still gives a repository. The caller owns the result, while m_fields is overwritten with the
    // new list's IDs.
    std::unique_ptr<ListRepository> newList()
    {
        const auto list = ListMetadata::createWithAccountID(kAccount);
        if (!list)
            return nullptr;
        auto repository = std::make_unique<ListRepository>(list->getID(), kAccount);
        QList<std::shared_ptr<ListContactFieldEntity>> fields;
        for (const char* caption : {"First name", "City"}) {
            auto field = std::make_shared<ListContactFieldEntity>();
            field->setCaption(QString::fromLatin1(caption));
            field->setIndex(fields.size());
            fields.append(field);
        }
        EXPECT_TRUE(repository->insertContactFieldBulk(fields));
        m_fields.clear();
        for (const auto& field : fields)
            m_fields.append(field->ID().toString());
        return repository;
    }

    // The QFile closes, and so flushes, when the function ends, so the returned path can be read
    // at once. A second call with the same name replaces the earlier content.
    QString writeFile(const QByteArray& bytes, const QString& name = QStringLiteral("in.csv"))
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        EXPECT_EQ(file.write(bytes), bytes.size());
        return path;
    }

    // Address in the first field, first name in the second, city in the third.
    addressrows::FileLayout layout(bool header) const
    {
        addressrows::FileLayout layout;
        layout.separator = u',';
        layout.header = header;
        layout.addressField = 0;
        layout.columns = m_fields;
        // Runs parallel to columns: m_fields[0] takes field 1 of a record and m_fields[1] takes
        // field 2.
        layout.fieldOfColumn = {1, 2};
        return layout;
    }

    // Gives one string per contact, its values joined by '|', as in
    // "3|0|jean|example.fr|Jean|Paris|22". A missing value reads NULL and an empty one reads as
    // nothing, so the two can be told apart. m_fields must still belong to this repository's list.
    QStringList contacts(ListRepository& repository) const
    {
        return SqliteReader(repository.databasePath())
            .rows(QStringLiteral("SELECT \"Index\", State, LocalPart, Domain, \"%1\", \"%2\", length(ID) FROM Contact "
                                 "ORDER BY \"Index\"")
                      .arg(m_fields.at(0), m_fields.at(1)));
    }

    QTemporaryDir m_dir;
    QStringList m_fields;
    std::unique_ptr<ListRepository> m_repository;
};

// Each record with a valid address gives one row, its fields exactly as read: empty
// fields, missing fields, non-ASCII text, duplicates and refused addresses.
TEST_F(AddressImport, EveryRecordWithAValidAddressBecomesOneRowAsRead)
{
    struct Case
    {
        QByteArray record;
        QString row; // empty: refused
    };
    // The record with one field leaves the other two NULL, while a field that is present but
    // empty, quoted or not, is stored as an empty string. Six records are accepted and five
    // refused.
    const Case cases[] = {
        {"Jean@Example.FR,Jean,Paris", QStringLiteral("jean|example.fr|Jean|Paris")},
        {" marie@x.fr ,Marie,", QStringLiteral("marie|x.fr|Marie|")},
        {"zoe@x.fr,Zo\xc3\xa9,Cr\xc3\xa9teil", QStringLiteral("zoe|x.fr|Zo\u00e9|Cr\u00e9teil")},
        {"jean@example.fr,Jean,Lyon", QStringLiteral("jean|example.fr|Jean|Lyon")},
        {"short@x.fr", QStringLiteral("short|x.fr|NULL|NULL")},
        {"\"quoted@x.fr\",\"a, b\",\"\"", QStringLiteral("quoted|x.fr|a, b|")},
        {"no address,X,Y", {}},
        {",X,Y", {}},
        {"two@@x.fr,X,Y", {}},
        {"z\xc3\xa9@x.fr,X,Y", {}},
        {"\xff@x.fr,X,Y", {}},
    };
    QByteArray file = "E-mail,First name,City\n";
    QStringList expected;
    qint64 refused = 0;
    for (const Case& entry : cases) {
        file += entry.record + "\n";
        if (entry.row.isEmpty()) {
            ++refused;
            continue;
        }
        // A refused record uses up no number: the six accepted ones get Index 3 to 8, after the
        // stored contacts 0 to 2. The 0 is the State and 22 the length of the ID.
        expected.append(QStringLiteral("%1|0|%2|22").arg(expected.size() + 3).arg(entry.row));
    }
    // The address check of the import is the application's one.
    for (const Case& entry : cases) {
        const QString address = QString::fromUtf8(entry.record).section(u',', 0, 0).remove(u'"');
        // fromUtf8 turns the 0xff byte into a replacement character, so the string would no longer
        // be what the record holds.
        if (QUtf8StringView(entry.record).isValidUtf8()) {
            EXPECT_EQ(StringEmailAddress::isValidEmailAddress(address), !entry.row.isEmpty()) << entry.record.data();
        }
    }

    // Three contacts are there already: the import numbers its rows after them.
    ListRepository::ContactList stored;
    for (int i = 0; i < 3; ++i) {
        auto contact = std::make_shared<ListContactEntity>();
        contact->setEmail(QStringLiteral("old%1@x.fr").arg(i));
        contact->setObject(i, QStringLiteral("Index"));
        stored.append(contact);
    }
    ASSERT_TRUE(m_repository->insertOrReplaceContactBulk(stored));

    addressrows::Counts counts;
    Error error;
    ASSERT_TRUE(addressrows::importContactFile(*m_repository, writeFile(file), layout(true), &counts, &error))
        << error.description().toStdString();
    EXPECT_EQ(counts.written, expected.size());
    EXPECT_EQ(counts.refused, refused);
    EXPECT_EQ(contacts(*m_repository).mid(3), expected);

    // The same file in Latin-1 gives the same rows.
    const auto latin = newList();
    // newList() has just replaced m_fields, so layout() and contacts() now describe the second
    // list; the first had to be checked before.
    QStringEncoder encoder(QStringEncoder::Latin1);
    // The replacement character has no Latin-1 form and is dropped: the 0xff record becomes
    // "@x.fr", which is refused as well. An accented letter is now a single byte that is not valid
    // UTF-8, and layout() names no encoding, so the import has to find it out.
    const QByteArray latinFile = encoder(QString::fromUtf8(file).remove(QChar::ReplacementCharacter));
    ASSERT_TRUE(addressrows::importContactFile(*latin, writeFile(latinFile, QStringLiteral("latin.csv")), layout(true),
                                               &counts, &error))
        << error.description().toStdString();
    QStringList latinExpected;
    for (const QString& row : std::as_const(expected))
        latinExpected.append(QString::number(row.section(u'|', 0, 0).toInt() - 3) + u'|' + row.section(u'|', 1));
    EXPECT_EQ(contacts(*latin), latinExpected);
}

// Read as it is (the imports that leave the judging to the analysis): an address with
// an "@" at either end keeps it, so that the excluded contacts read as they were written.
TEST_F(AddressImport, AddressesTakenAsReadKeepAnAtSignAtEitherEnd)
{
    // An address is cut at its first "@" when text stands on both sides, so two@@x.fr gives two
    // and @x.fr. Otherwise the whole text goes to the local part and the domain stays empty.
    // Lower-casing still applies.
    const struct
    {
        QByteArray record;
        const char* localPart;
        const char* domain;
        const char* shown;
    } cases[] = {
        {"Jean@Example.FR", "jean", "example.fr", "jean@example.fr"},
        {"missing-domain337@", "missing-domain337@", "", "missing-domain337@"},
        {"@nolocal437.example", "@nolocal437.example", "", "@nolocal437.example"},
        {"@", "@", "", "@"},
        {"two@@x.fr", "two", "@x.fr", "two@@x.fr"},
        {"no address", "no address", "", "no address"},
    };
    QByteArray file;
    for (const auto& c : cases)
        file += c.record + ",X,Y\n";
    addressrows::FileLayout asRead = layout(false);
    asRead.addresses = addressrows::FileLayout::Addresses::AsRead;
    addressrows::Counts counts;
    Error error;
    ASSERT_TRUE(addressrows::importContactFile(*m_repository, writeFile(file), asRead, &counts, &error))
        << error.description().toStdString();
    const QStringList rows = contacts(*m_repository);
    ASSERT_EQ(rows.size(), qsizetype(std::size(cases)));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const auto& c = cases[i];
        const QString localPart = rows.at(i).section(u'|', 2, 2);
        const QString domain = rows.at(i).section(u'|', 3, 3);
        EXPECT_EQ(localPart, QString::fromUtf8(c.localPart)) << c.record.data();
        EXPECT_EQ(domain, QString::fromUtf8(c.domain)) << c.record.data();
        EXPECT_EQ(EmailAddress::emailAddressStringFromLocalpart(localPart, domain), QString::fromUtf8(c.shown))
            << c.record.data();
    }
}

// The row count handed to the writer is an estimate: too low, too high or unknown, it
// changes how the rows are written, never which: the address index ends as it was.
TEST_F(AddressImport, AWrongEstimateInEitherDirectionWritesTheSameRows)
{
    QByteArray file;
    constexpr int count = 30'000;
    for (int i = 0; i < count; ++i)
        file += "user" + QByteArray::number(i) + "@d" + QByteArray::number(i % 7) + ".example,F" +
                QByteArray::number(i) + ",C\n";
    const QString path = writeFile(file);
    // Lines grow from 22 bytes for number 0 to 30 bytes for number 29999, so the bytes per record
    // vary through the file. The estimate may be off by 600 records.
    EXPECT_NEAR(double(csvtext::RecordFile::estimatedRecords(path)), double(count), count * 0.02);

    for (const qint64 estimate : {qint64(-1), qint64(10), qint64(count), qint64(100) * count}) {
        const auto repository = newList();
        auto existing = std::make_shared<ListContactEntity>();
        // The same address as record 5 of the file, since 5 % 7 = 5. Its Index stays NULL, so MIN
        // and MAX below pass over it.
        existing->setEmail(QStringLiteral("user5@d5.example"));
        ASSERT_TRUE(repository->insertOrReplaceContactBulk({existing}));
        addressrows::Counts counts;
        Error error;
        // The count the import passes to its writer is dropped and the one under test is handed on
        // in its place.
        ASSERT_TRUE(addressrows::importFile(
            path, layout(false), 1,
            [&](const QStringList& columns, const BulkRowPusher& rows, qint64, Error* e) {
                return repository->writeContactRows(columns, rows, estimate, e);
            },
            &counts, &error))
            << estimate << " " << error.description().toStdString();
        EXPECT_EQ(counts.written, count) << estimate;
        const SqliteReader reader(repository->databasePath());
        EXPECT_EQ(reader.value(QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT ID), MIN(\"Index\"), MAX(\"Index\") "
                                              "FROM Contact")),
                  QStringLiteral("30001|30001|1|30000"))
            << estimate;
        // The stored address and the imported one are both there (no merge).
        EXPECT_EQ(reader.value(QStringLiteral("SELECT COUNT(*) FROM Contact WHERE LocalPart = 'user5' AND Domain = "
                                              "'d5.example'")),
                  QStringLiteral("2"))
            << estimate;
        // Record i has Index i + 1, so 12346 belongs to user12345.
        EXPECT_EQ(
            reader.value(QStringLiteral("SELECT \"%1\" FROM Contact WHERE \"Index\" = 12346").arg(m_fields.at(0))),
            QStringLiteral("F12345"))
            << estimate;
        // SQLite leaves sql NULL for the indexes it makes by itself. Comparing the text catches a
        // write that drops the address index and does not restore it as it was.
        EXPECT_EQ(reader.rows(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL")),
                  QStringList{QStringLiteral("CREATE INDEX Contact_Address ON Contact (LocalPart, Domain)")})
            << estimate;
        // WAL mode is stored in the database file, so this new connection would see a change left
        // behind by the write.
        EXPECT_EQ(reader.value(QStringLiteral("PRAGMA journal_mode")), QStringLiteral("wal")) << estimate;
    }
}

TEST(AddressImportEstimate, SmallFilesAreCountedLargeOnesMeasured)
{
    QTemporaryDir dir;
    struct Case
    {
        const char* name;
        QByteArray content;
        qint64 expected;
    };
    // A last line without a line end still counts. The 3 MiB line holds no line end at all, so a
    // measure of bytes per line finds none to count and must still give 1.
    const Case cases[] = {
        {"empty", "", 0},
        {"no final line end", "a@x.fr\nb@x.fr", 2},
        {"final line end", "a@x.fr\nb@x.fr\n", 2},
        {"one long line", QByteArray(3 << 20, 'a'), 1},
    };
    for (const Case& entry : cases) {
        const QString path = dir.filePath(QString::fromLatin1(entry.name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(entry.content);
        file.close();
        EXPECT_EQ(csvtext::RecordFile::estimatedRecords(path), entry.expected) << entry.name;
    }
    // A file that cannot be read is -1, unknown, and not 0, which is an empty file.
    EXPECT_EQ(csvtext::RecordFile::estimatedRecords(dir.filePath(QStringLiteral("missing"))), -1);
}

// An unreadable file, or a row the database refuses half-way, writes nothing.
TEST_F(AddressImport, AFailureWritesNothing)
{
    auto existing = std::make_shared<ListContactEntity>();
    existing->setEmail(QStringLiteral("kept@x.fr"));
    ASSERT_TRUE(m_repository->insertOrReplaceContactBulk({existing}));

    addressrows::Counts counts;
    Error error;
    EXPECT_FALSE(addressrows::importContactFile(*m_repository, m_dir.filePath(QStringLiteral("missing.csv")),
                                                layout(false), &counts, &error));
    EXPECT_TRUE(error);
    EXPECT_EQ(counts.written, 0);

    QByteArray file;
    for (int i = 0; i < 25'000; ++i)
        file += "u" + QByteArray::number(i) + "@x.fr,a,b\n";
    // A TEMP trigger belongs to the connection that creates it, so it is set up through the
    // repository's own queue for the import to meet it. It fires at u24000, after 24,000 good
    // records. A failed ASSERT in here leaves the lambda, not the test.
    m_repository->databaseQueue()->inDatabase([](QVDatabase& db) {
        ASSERT_TRUE(db.executeUpdate(QStringLiteral("CREATE TEMP TRIGGER injected_failure BEFORE INSERT ON Contact "
                                                    "WHEN NEW.LocalPart = 'u24000' BEGIN SELECT RAISE(ABORT, "
                                                    "'injected failure'); END")));
    });
    // Cleared so that the message checked below cannot be left over from the missing file.
    error = {};
    EXPECT_FALSE(addressrows::importContactFile(*m_repository, writeFile(file), layout(false), &counts, &error));
    EXPECT_TRUE(error.description().contains(QStringLiteral("injected failure"))) << error.description().toStdString();
    EXPECT_EQ(counts.written, 0);
    EXPECT_EQ(contacts(*m_repository), (QStringList{QStringLiteral("NULL|0|kept|x.fr|NULL|NULL|22")}));
}

} // namespace
