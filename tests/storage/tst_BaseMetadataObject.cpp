/*
 * Checks how a metadata object is written to its .metadata file and read back: a MessagePack array
 * with one entry per key, in key order, held as Base64 text. The tests choose keys and type codes
 * through SampleMetadata, save through the base class, then look at the result as values loaded
 * into a second object, as raw entries in the file, or both. Later tests cover the folder and
 * identifier of a new object, the errors a save reports, a process killed while writing, and the
 * thread that flushes files to disk.
 */
#include "MetadataTestSupport.h"
#include "StorageTestSupport.h"
#include "core/LaterDiskFlush.h"
#include "storage/BaseMetadataObject.h"
#include "storage/QV_db.h"

#include <QDateTime>
#include <QFileInfo>

#include <csignal>
#include <mutex>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace metadatatest;
using T = MetadataFieldType;

namespace {

// A metadata class whose fields the tests choose. Its enumerations use the campaign
// tables.
class SampleMetadata : public BaseMetadataObject
{
public:
    // The type codes are plain ints rather than T, so a test can pass codes outside the
    // enumeration, such as 42. The order of the list matters: it becomes the key order, and with
    // it the position of a key in the saved array.
    explicit SampleMetadata(QList<std::pair<QString, int>> fields, const QString& account = QStringLiteral("acc1"))
        : BaseMetadataObject(account)
    {
        for (const auto& [name, type] : fields) {
            m_keys.append(name);
            m_types.insert(name, type);
        }
    }

    QString className() const override { return QStringLiteral("CampaignMetadata"); }
    // New objects are saved in the folder of this kind. Two tests below build paths from
    // DataKind::Lists themselves, so they have to change together with this value.
    std::optional<DataKind> dataKind() const override { return DataKind::Lists; }
    QHash<QString, int> getDictionaryTypeFields() const override { return m_types; }
    QStringList getOrderedKeys() const override { return m_keys; }
    // The save calls this hook with the path of the metadata file. Answering false makes the whole
    // save report failure, and the recorded path lets a test see which file was saved.
    bool after_saveToMetadataFile(const QString& filePath) override
    {
        lastSaved = filePath;
        return acceptSave;
    }

    // KeysWithoutTypeAreBooleans appends to this list directly, which gives a key a place in the
    // order without an entry in m_types.
    QStringList m_keys;
    QHash<QString, int> m_types;
    bool acceptSave = true;
    QString lastSaved;
};

// The two kinds reset differently, A to 0 and B to null. A call answers a new object, so a test
// can write with one and read with another.
SampleMetadata ab()
{
    return SampleMetadata({{QStringLiteral("A"), int(T::Integer)}, {QStringLiteral("B"), int(T::Text)}});
}

const QString A = QStringLiteral("A");
const QString B = QStringLiteral("B");

class MetadataFiles : public MetadataFixture
{
protected:
    // A name stands for a folder holding one .metadata file. Calls without a name meet the same
    // file, so a second save in a test replaces the first.
    QString file(const QString& name = QStringLiteral("one")) const
    {
        return scratch(name + QStringLiteral("/.metadata"));
    }

    // Saves a one-field object holding `value`, loads it into a fresh one and answers
    // the value read, and the array entry written.
    std::pair<QVariant, msgpack::object_handle> roundTrip(const char* field, T type, const QVariant& value)
    {
        const QString name = QString::fromLatin1(field);
        SampleMetadata out({{name, int(type)}});
        out.setValue(name, value);
        // EXPECT and not ASSERT: a fatal GoogleTest assertion needs a function returning void, and
        // this one returns a pair.
        EXPECT_TRUE(out.saveToMetadataFile(file()));
        SampleMetadata in({{name, int(type)}});
        EXPECT_TRUE(in.loadFromMetadataFile(file()));
        // The handle owns the memory of the decoded array, so a caller that refers to an entry has
        // to keep the handle alive as long.
        return {in.value(name), decodeFile(file())};
    }
};

TEST_F(MetadataFiles, WritesTheArrayInKeyOrder)
{
    SampleMetadata out = ab();
    // B is left unset and must still take up its place: 92 announces two entries, 05 is A and c0,
    // nil, is B. Entries carry no names, so leaving one out would shift the keys after it.
    out.setValue(A, qint64(5));
    ASSERT_TRUE(out.saveToMetadataFile(file()));

    EXPECT_EQ(readBytes(file()), QByteArray::fromHex("9205c0").toBase64());
    SampleMetadata in = ab();
    ASSERT_TRUE(in.loadFromMetadataFile(file()));
    EXPECT_EQ(in.value(A).toLongLong(), 5);
    EXPECT_TRUE(in.value(B).isNull());
}

TEST_F(MetadataFiles, ShorterAndLongerArraysLoad)
{
    // Fewer entries than keys is not an error: 91 announces one entry, 05 goes to A, and B is
    // null.
    writeBytes(file(), QByteArray::fromHex("9105").toBase64());
    SampleMetadata shorter = ab();
    ASSERT_TRUE(shorter.loadFromMetadataFile(file()));
    EXPECT_EQ(shorter.value(A).toLongLong(), 5);
    EXPECT_TRUE(shorter.value(B).isNull());

    // The third entry has no key to go to and is passed over; the first two keep their places.
    writeBytes(file(), packedBase64([](auto& pk) {
                   pk.pack_array(3);
                   pk.pack(5);
                   pk.pack(std::string("x"));
                   pk.pack(true);
               }));
    SampleMetadata longer = ab();
    ASSERT_TRUE(longer.loadFromMetadataFile(file()));
    EXPECT_EQ(longer.value(A).toLongLong(), 5);
    EXPECT_EQ(longer.value(B), QVariant(QStringLiteral("x")));
}

TEST_F(MetadataFiles, UnreadableFilesFailAndLeaveTheObjectReset)
{
    struct Case
    {
        const char* what;
        QByteArray content;
    };
    // QByteArray::fromHex skips the spaces. The third case announces three entries and ends after
    // one; the last two spoil the text around the MessagePack rather than the MessagePack itself.
    const Case cases[] = {
        {"an empty array", QByteArray::fromHex("90").toBase64()},
        {"an empty file", QByteArray()},
        {"not MessagePack", QByteArray::fromHex("93 01").toBase64()},
        {"a map", QByteArray::fromHex("80").toBase64()},
        {"not UTF-8", QByteArray("kQ\xffU=")},
        {"a non-ASCII character", QByteArray("kQU\xc3\xa9")},
    };
    for (const Case& c : cases) {
        writeBytes(file(), c.content);
        SampleMetadata object = ab();
        // Both fields get values that differ from their reset values, so the checks below would
        // notice a refused load that left the old contents in place.
        object.setValue(A, qint64(9));
        object.setValue(B, QStringLiteral("kept?"));
        EXPECT_FALSE(object.loadFromMetadataFile(file())) << c.what;
        // A file that exists but can't be read costs the object its earlier values: A goes from 9
        // to 0 and B to null. With a missing folder the values stay, as
        // LoadWithoutFolderLeavesFieldsAlone shows.
        EXPECT_EQ(object.value(A), QVariant(qint64(0))) << c.what;
        EXPECT_TRUE(object.value(B).isNull()) << c.what;
    }
}

TEST_F(MetadataFiles, ReadFailuresAreLogged)
{
    storagetest::LogCapture log;
    writeBytes(file(), QByteArray::fromHex("93 01").toBase64());
    SampleMetadata object = ab();
    EXPECT_FALSE(object.loadFromMetadataFile(file()));
    EXPECT_EQ(log.count(QVLog::Error, QStringLiteral("[METADATA] ERROR (2) READ MSGPACK FROM METADATA")), 1);

    writeBytes(file(), QByteArray::fromHex("90").toBase64());
    EXPECT_FALSE(object.loadFromMetadataFile(file()));
    EXPECT_EQ(log.messages(QVLog::Error).size(), 1); // an empty array is not logged
}

TEST_F(MetadataFiles, MissingFileFailsWithoutTouchingThePath)
{
    SampleMetadata object = ab();
    // Differs from the folder of the file asked for, so the check shows that loading by an
    // explicit file name leaves path() alone on failure.
    object.setPath(QStringLiteral("/somewhere"));
    EXPECT_FALSE(object.loadFromMetadataFile(file(QStringLiteral("absent"))));
    EXPECT_EQ(object.path(), QStringLiteral("/somewhere"));
}

TEST_F(MetadataFiles, LineBreaksInTheTextAreIgnored)
{
    const QByteArray text = packedBase64([](auto& pk) {
        pk.pack_array(2);
        pk.pack(12345678);
        pk.pack(std::string("a text long enough to wrap"));
    });
    QByteArray wrapped;
    // Cuts the text into pieces of up to eight characters with a CR LF pair after each, so breaks
    // fall inside the encoded text of B.
    for (qsizetype i = 0; i < text.size(); i += 8)
        wrapped += text.mid(i, 8) + "\r\n";
    writeBytes(file(), wrapped.left(wrapped.size() - 2).replace("=", "")); // unpadded too
    SampleMetadata object = ab();
    ASSERT_TRUE(object.loadFromMetadataFile(file()));
    EXPECT_EQ(object.value(A).toLongLong(), 12345678);
    EXPECT_EQ(object.value(B).toString(), QStringLiteral("a text long enough to wrap"));
}

// --- Field kinds -----------------------------------------------------------------------------

TEST_F(MetadataFiles, BooleansAndNullableBooleans)
{
    // An unset Bool is written as a real false and an unset NullableBool as nil, so the file keeps
    // "no" and "not given" apart.
    auto [flag, flagEntry] = roundTrip("Flag", T::Bool, QVariant());
    EXPECT_EQ(flag, QVariant(false));
    EXPECT_EQ(flagEntry.get().via.array.ptr[0].type, msgpack::type::BOOLEAN);

    auto [maybe, maybeEntry] = roundTrip("Maybe", T::NullableBool, QVariant());
    EXPECT_TRUE(maybe.isNull());
    EXPECT_EQ(maybeEntry.get().via.array.ptr[0].type, msgpack::type::NIL);

    EXPECT_EQ(roundTrip("Maybe", T::NullableBool, true).first, QVariant(true));
    EXPECT_EQ(roundTrip("Maybe", T::NullableBool, false).first, QVariant(false));
}

TEST_F(MetadataFiles, EntriesReadByTruthValue)
{
    struct Case
    {
        const char* what;
        QByteArray entry;
        QVariant flag;
        QVariant maybe;
    };
    // Nil and the empty text set the two kinds apart: Bool gives false, NullableBool null. In the
    // other cases both agree: 2 and YES are true, 0 and the text 0 are false.
    const Case cases[] = {
        {"nil", QByteArray::fromHex("c0"), false, QVariant()},
        {"empty text", QByteArray::fromHex("a0"), false, QVariant()},
        {"number 2", QByteArray::fromHex("02"), true, true},
        {"number 0", QByteArray::fromHex("00"), false, false},
        {"text YES", QByteArray::fromHex("a3594553"), true, true},
        {"text 0", QByteArray::fromHex("a130"), false, false},
    };
    for (const Case& c : cases) {
        // 92 announces two entries and the same entry follows twice, so both kinds read identical
        // bytes.
        writeBytes(file(), (QByteArray::fromHex("92") + c.entry + c.entry).toBase64());
        SampleMetadata object(
            {{QStringLiteral("Flag"), int(T::Bool)}, {QStringLiteral("Maybe"), int(T::NullableBool)}});
        ASSERT_TRUE(object.loadFromMetadataFile(file())) << c.what;
        EXPECT_EQ(object.value(QStringLiteral("Flag")), c.flag) << c.what;
        EXPECT_EQ(object.value(QStringLiteral("Maybe")), c.maybe) << c.what;
    }
}

TEST_F(MetadataFiles, Texts)
{
    // An empty text does not survive the trip. It comes back null, so a reader can't tell it from
    // an unset one.
    EXPECT_TRUE(roundTrip("Name", T::Text, QStringLiteral("")).first.isNull());
    EXPECT_EQ(roundTrip("Name", T::Text, QStringLiteral("Zoë")).first, QVariant(QStringLiteral("Zoë")));

    // A byte-string entry reads as UTF-8 text.
    writeBytes(file(), packedBase64([](auto& pk) {
                   pk.pack_array(1);
                   pk.pack_bin(3);
                   pk.pack_bin_body("abc", 3);
               }));
    SampleMetadata object({{QStringLiteral("Name"), int(T::Text)}});
    ASSERT_TRUE(object.loadFromMetadataFile(file()));
    EXPECT_EQ(object.value(QStringLiteral("Name")), QVariant(QStringLiteral("abc")));
}

TEST_F(MetadataFiles, IntegersNilAndMissingDiffer)
{
    // After a round trip an unset Integer is 0 while an unset NullableInteger is still null.
    EXPECT_EQ(roundTrip("Count", T::Integer, QVariant()).first, QVariant(qint64(0)));
    EXPECT_TRUE(roundTrip("Maybe", T::NullableInteger, QVariant()).first.isNull());

    // nil reads as 0, a missing entry as null.
    writeBytes(file(), QByteArray::fromHex("91c0").toBase64());
    // Two keys for one entry: the nil fills First with 0, while Second finds no entry and is null
    // although its type is the same.
    SampleMetadata object({{QStringLiteral("First"), int(T::Integer)}, {QStringLiteral("Second"), int(T::Integer)}});
    ASSERT_TRUE(object.loadFromMetadataFile(file()));
    EXPECT_EQ(object.value(QStringLiteral("First")), QVariant(qint64(0)));
    EXPECT_TRUE(object.value(QStringLiteral("Second")).isNull());
}

TEST_F(MetadataFiles, DatesKeepWholeSeconds)
{
    // The 750 milliseconds are there to be lost: 12:00:00.750 is read back as 12:00:00.
    const QDateTime noon(QDate(2023, 11, 14), QTime(12, 0, 0, 750), Qt::LocalTime);
    auto [read, entry] = roundTrip("When", T::NullableDate, noon);
    EXPECT_EQ(read.toDateTime(), QDateTime(QDate(2023, 11, 14), QTime(12, 0, 0), Qt::LocalTime));
    // Refers into memory owned by entry, so entry has to outlive it.
    const msgpack::object& e = entry.get().via.array.ptr[0];
    ASSERT_EQ(e.type, msgpack::type::POSITIVE_INTEGER);
    // The stored number is the one QV_db::nsdateToMetadata gives for the same moment, and a
    // multiple of 1000 in spite of the fraction in noon.
    EXPECT_EQ(qint64(e.via.u64), *QV_db::nsdateToMetadata(noon));
    EXPECT_EQ(e.via.u64 % 1000, 0u);

    EXPECT_TRUE(roundTrip("When", T::NullableDate, QVariant()).first.isNull());
}

// One enumeration value on its way through the file. The value read is given apart from the value
// set, because unset values and numbers without a name may come back as something else.
struct EnumCase
{
    const char* field;
    T type;
    QVariant value;
    const char* written; // nullptr: nil
    QVariant read;
};

class MetadataEnums : public MetadataFiles, public ::testing::WithParamInterface<EnumCase>
{};

TEST_P(MetadataEnums, WrittenByNameAndReadBack)
{
    const EnumCase c = GetParam();
    auto [read, entry] = roundTrip(c.field, c.type, c.value);
    const msgpack::object& e = entry.get().via.array.ptr[0];
    // A null name stands for nil and has to be ruled out first: building a std::string from a null
    // pointer is undefined.
    if (c.written)
        EXPECT_EQ(str(e), std::string(c.written));
    else
        EXPECT_EQ(e.type, msgpack::type::NIL);
    EXPECT_EQ(read, c.read);
}

// The fallback depends on the field as well as its kind. State 9 has no name and is written as
// DRAFTING, read as 0. SplitDelayKind 5 is written as nil, which reads as 0 for Enum and as null
// for NullableEnum. An unset WebCopyKind becomes CLOUD although it is nullable, while an unset
// UnsubscriptionKind stays nil. ShownPages 5 is written as two names joined by a comma.
INSTANTIATE_TEST_SUITE_P(
    Kinds, MetadataEnums,
    ::testing::Values(EnumCase{"State", T::Enum, qint64(1), "SENDING", qint64(1)},
                      EnumCase{"State", T::Enum, qint64(9), "DRAFTING", qint64(0)},
                      EnumCase{"Priority", T::Enum, QVariant(), "LOW", qint64(0)},
                      EnumCase{"SplitDelayKind", T::Enum, qint64(5), nullptr, qint64(0)},
                      EnumCase{"SplitDelayKind", T::NullableEnum, qint64(5), nullptr, QVariant()},
                      EnumCase{"WebCopyKind", T::NullableEnum, QVariant(), "CLOUD", qint64(0)},
                      EnumCase{"UnsubscriptionKind", T::NullableEnum, QVariant(), nullptr, QVariant()},
                      EnumCase{"UnsubscriptionKind", T::NullableEnum, qint64(2), "SHOW", qint64(2)},
                      EnumCase{"ShownPages", T::Enum, qint64(5), "SETTINGS, RECIPIENTS", qint64(5)}));

TEST_F(MetadataFiles, UnknownEnumerationNames)
{
    writeBytes(file(), packedBase64([](auto& pk) {
                   pk.pack_array(2);
                   pk.pack(std::string("drafting"));
                   pk.pack(std::string("NOPE"));
               }));
    storagetest::LogCapture log;
    SampleMetadata object(
        {{QStringLiteral("State"), int(T::Enum)}, {QStringLiteral("WebCopyKind"), int(T::NullableEnum)}});
    ASSERT_TRUE(object.loadFromMetadataFile(file()));
    EXPECT_EQ(object.value(QStringLiteral("State")), QVariant(qint64(0)));
    EXPECT_TRUE(object.value(QStringLiteral("WebCopyKind")).isNull());
    // The count proves more than the values do. State reads 0 for DRAFTING too, so it takes the
    // second warning to show that the lower-case name was not accepted.
    EXPECT_EQ(log.count(QVLog::Warn, QStringLiteral("UNKNWON ENUM")), 2);
}

TEST_F(MetadataFiles, ListsAndDictionaries)
{
    EXPECT_EQ(roundTrip("Items", T::List, QVariant()).first, QVariant(QVariantList()));
    // One list may mix texts, numbers, booleans and a nested list holding a null. Of what is read
    // back, the number of items is checked.
    const QVariantList items{QStringLiteral("a"), qint64(2), true, QVariantList{QVariant()}};
    EXPECT_EQ(roundTrip("Items", T::List, items).first.toList().size(), 4);

    EXPECT_EQ(roundTrip("Options", T::Dictionary, QVariant()).first, QVariant(QVariantMap()));
    const QVariantMap options{{QStringLiteral("k"), QStringLiteral("v")}};
    EXPECT_EQ(roundTrip("Options", T::Dictionary, options).first.toMap(), options);

    // An entry of another kind reads as an empty container.
    writeBytes(file(), QByteArray::fromHex("92 a178 05").toBase64());
    SampleMetadata object({{QStringLiteral("Items"), int(T::List)}, {QStringLiteral("Options"), int(T::Dictionary)}});
    ASSERT_TRUE(object.loadFromMetadataFile(file()));
    EXPECT_EQ(object.value(QStringLiteral("Items")), QVariant(QVariantList()));
    EXPECT_EQ(object.value(QStringLiteral("Options")), QVariant(QVariantMap()));
}

TEST_F(MetadataFiles, UnknownTypeCodesKeepValuesAsTheyAre)
{
    // For a code without rules of its own no conversion or default applies: 2.5 passes unchanged
    // and null stays null.
    EXPECT_EQ(roundTrip("Raw", T(42), 2.5).first, QVariant(2.5));
    EXPECT_TRUE(roundTrip("Raw", T(42), QVariant()).first.isNull());
}

TEST_F(MetadataFiles, KeysWithoutTypeAreBooleans)
{
    SampleMetadata object({{A, int(T::Integer)}});
    // Puts a key in the order but not in the type table. Saving gives it a place in the array as a
    // boolean, and the text "yes" counts as true.
    object.m_keys.append(QStringLiteral("Untyped"));
    object.setValue(A, qint64(3));
    object.setValue(QStringLiteral("Untyped"), QStringLiteral("yes"));
    ASSERT_TRUE(object.saveToMetadataFile(file()));
    const msgpack::object_handle h = decodeFile(file());
    EXPECT_EQ(h.get().via.array.ptr[1].type, msgpack::type::BOOLEAN);
    EXPECT_TRUE(h.get().via.array.ptr[1].via.boolean);

    // Reset leaves the untyped key alone.
    object.clear();
    EXPECT_EQ(object.value(QStringLiteral("Untyped")), QVariant(QStringLiteral("yes")));
}

TEST_F(MetadataFiles, ClearSetsResetValues)
{
    // The codes are bare numbers from 0 to 10, so the test notices a code that changes its
    // meaning, which using the enumerators would hide.
    SampleMetadata object({{QStringLiteral("b0"), 0},
                           {QStringLiteral("b1"), 1},
                           {QStringLiteral("t"), 2},
                           {QStringLiteral("i"), 3},
                           {QStringLiteral("n"), 4},
                           {QStringLiteral("d"), 5},
                           {QStringLiteral("e"), 6},
                           {QStringLiteral("ne"), 7},
                           {QStringLiteral("l"), 8},
                           {QStringLiteral("m"), 9},
                           {QStringLiteral("x"), 10}});
    for (const QString& key : object.m_keys)
        object.setValue(key, QStringLiteral("something"));
    object.clear();
    EXPECT_EQ(object.value(QStringLiteral("b0")), QVariant(false));
    EXPECT_EQ(object.value(QStringLiteral("i")), QVariant(qint64(0)));
    EXPECT_EQ(object.value(QStringLiteral("e")), QVariant(qint64(0)));
    EXPECT_EQ(object.value(QStringLiteral("l")), QVariant(QVariantList()));
    EXPECT_EQ(object.value(QStringLiteral("m")), QVariant(QVariantMap()));
    // Codes 1, 2, 4, 5, 7 and 10 reset to null; those checked above reset to false, 0 or an empty
    // container.
    for (const char* nullKey : {"b1", "t", "n", "d", "ne", "x"})
        EXPECT_TRUE(object.value(QString::fromLatin1(nullKey)).isNull()) << nullKey;
}

TEST_F(MetadataFiles, EmptyKeyOrderWritesAnEmptyArray)
{
    SampleMetadata object({});
    // Saving without keys succeeds and writes an array without entries, a content that the two-key
    // object above refuses to load.
    ASSERT_TRUE(object.saveToMetadataFile(file()));
    EXPECT_EQ(readBytes(file()), QByteArray("kA=="));
}

// --- Saving ------------------------------------------------------------------------------------

TEST_F(MetadataFiles, NewObjectGetsAFolderNamedByAFreshIdentifier)
{
    SampleMetadata list = ab();
    // An unsaved object has no identifier. saveToMetadata() makes one, creates a folder of that
    // name in the account's Lists folder and keeps it in path().
    EXPECT_TRUE(list.getID().isNull());
    ASSERT_TRUE(list.saveToMetadata());

    const QString id = list.getID();
    EXPECT_EQ(id.size(), 22);
    EXPECT_EQ(list.path(), FileSystem::pathForKind(DataKind::Lists, QStringLiteral("acc1")) + QLatin1Char('/') + id);
    EXPECT_TRUE(QFileInfo::exists(list.path() + QStringLiteral("/.metadata")));
    EXPECT_EQ(list.lastSaved, list.path() + QStringLiteral("/.metadata"));

    // Later saves and loads use the same folder.
    list.setValue(A, qint64(8));
    ASSERT_TRUE(list.saveToMetadata());
    EXPECT_EQ(list.getID(), id);
    // A second object with the same keys needs nothing but the folder to find the file.
    SampleMetadata again = ab();
    again.setPath(list.path());
    ASSERT_TRUE(again.loadFromMetadata());
    EXPECT_EQ(again.value(A).toLongLong(), 8);
}

TEST_F(MetadataFiles, LoadWithoutFolderLeavesFieldsAlone)
{
    SampleMetadata object = ab();
    object.setPath(scratch(QStringLiteral("Data/acc1/Lists/notThere")));
    object.setValue(A, qint64(4));
    EXPECT_FALSE(object.loadFromMetadata());
    EXPECT_EQ(object.value(A).toLongLong(), 4);
}

TEST_F(MetadataFiles, RefusedAfterSaveReportsItsError)
{
    SampleMetadata object = ab();
    object.acceptSave = false;
    Error error;
    // The refusal carries a domain of its own and the code -1, so a caller can tell it from the
    // failures under BaseMetadataObject::errorDomain().
    EXPECT_FALSE(object.saveToMetadataFile(file(), &error));
    EXPECT_EQ(error.domain, QStringLiteral("basemetadataobject.savetometadata.after"));
    EXPECT_EQ(error.code, -1);
    EXPECT_EQ(error.description(), QStringLiteral("Error during after save to metadata file"));
}

TEST_F(MetadataFiles, UnstorableValueFailsAndKeepsThePreviousFile)
{
    SampleMetadata object({{QStringLiteral("Items"), int(T::List)}});
    ASSERT_TRUE(object.saveToMetadataFile(file()));
    const QByteArray before = readBytes(file());

    // A QDateTime inside a list can't be encoded. The old file must be equal byte for byte
    // afterwards, so encoding has to be finished before the file is replaced.
    object.setValue(QStringLiteral("Items"), QVariantList{QDateTime::currentDateTimeUtc()});
    Error error;
    EXPECT_FALSE(object.saveToMetadataFile(file(), &error));
    EXPECT_EQ(error.domain, BaseMetadataObject::errorDomain());
    EXPECT_EQ(error.code, BaseMetadataObject::EncodingFailed);
    EXPECT_EQ(readBytes(file()), before);
}

TEST_F(MetadataFiles, FolderThatCannotBeCreatedFailsTheSave)
{
    // A file where the kind folder should be.
    writeBytes(FileSystem::pathForKind(DataKind::Lists, QStringLiteral("acc1")), "in the way");
    SampleMetadata object = ab();
    Error error;
    // The object has no identifier yet, so it needs a new folder below the kind folder, and a
    // plain file in that place makes this impossible.
    EXPECT_FALSE(object.saveToMetadataWithError(&error));
    EXPECT_EQ(error.code, BaseMetadataObject::FolderCreationFailed);
}

// A save killed halfway through writing (the process exceeds its file-size limit)
// leaves the previous file whole.
TEST_F(MetadataFiles, CrashDuringAWriteLeavesThePreviousFileReadable)
{
    SampleMetadata object = ab();
    object.setValue(A, qint64(1));
    object.setValue(B, QStringLiteral("before"));
    ASSERT_TRUE(object.saveToMetadataFile(file()));
    const QByteArray before = readBytes(file());
    // The old text has to fit under the 32-byte limit set below, while the new one, with 500
    // characters in B, goes far past it.
    ASSERT_LT(before.size(), 32);

    object.setValue(B, QString(500, QLatin1Char('x')));
    // The limits apply to a child process, so neither they nor the kill touch the process running
    // the tests.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // SIGXFSZ dumps core by default; a core limit of zero keeps the child from leaving a core
        // file behind.
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        const rlimit limit{32, 32};
        setrlimit(RLIMIT_FSIZE, &limit);
        // Were the signal ignored, the write would fail with an error instead of ending the
        // process, and the test would no longer show a crash.
        std::signal(SIGXFSZ, SIG_DFL);
        object.saveToMetadataFile(file());
        // Reached if the write was not killed, which the WIFSIGNALED check then reports. _exit
        // skips the exit handlers and buffers copied from the parent.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the write was expected to be killed";
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);

    EXPECT_EQ(readBytes(file()), before);
    SampleMetadata reread = ab();
    ASSERT_TRUE(reread.loadFromMetadataFile(file()));
    EXPECT_EQ(reread.value(B), QVariant(QStringLiteral("before")));
}

} // namespace

// The window's thread writes its files at once and leaves their flush to the flushing
// thread; any other thread flushes its own before the save returns.
TEST_F(MetadataFiles, TheWindowsThreadLeavesItsFlushesToTheFlushingThread)
{
    laterdiskflush::waitForAll(); // the earlier tests' own
    // The observer may run on another thread than the test, so the list it fills is guarded.
    std::mutex mutex;
    QList<std::pair<QString, std::thread::id>> flushes;
    laterdiskflush::setFlushObserver([&](const QString& path, bool flushed) {
        EXPECT_TRUE(flushed) << path.toStdString();
        std::lock_guard lock(mutex);
        flushes.append({path, std::this_thread::get_id()});
    });
    // The test rests on this: the thread running it has to be one whose flushes are deferred.
    ASSERT_TRUE(laterdiskflush::defersOnThisThread());

    for (qint64 value : {1, 2, 3}) {
        SampleMetadata out = ab();
        out.setValue(A, value);
        ASSERT_TRUE(out.saveToMetadataFile(file()));
        SampleMetadata in = ab();
        ASSERT_TRUE(in.loadFromMetadataFile(file()));
        EXPECT_EQ(in.value(A).toLongLong(), value); // the newest text, before any flush
    }
    // The worker saves under a path of its own, so a flush it handed to the flushing thread would
    // show up below as a path other than file().
    std::thread([&] {
        SampleMetadata out = ab();
        out.setValue(A, qint64(4));
        EXPECT_TRUE(out.saveToMetadataFile(file(QStringLiteral("worker"))));
    }).join();
    // Waiting comes first, or late flushes would go unrecorded. The observer refers to locals of
    // this test, so it has to be removed before they end.
    laterdiskflush::waitForAll();
    laterdiskflush::setFlushObserver({});

    // On an empty list the loop below would pass without checking a thing. How many flushes the
    // three saves lead to is left open.
    ASSERT_FALSE(flushes.isEmpty());
    for (const auto& [path, thread] : flushes) {
        EXPECT_EQ(path, file());
        EXPECT_NE(thread, std::this_thread::get_id());
    }
}
