/*
 * Checks how local objects are stored in ".local" files, which hold Base64 text around a
 * MessagePack array of field values. Most tests save with one object, load with a second one that
 * has the same field list, and also decode the file with msgpack-cxx, so a mistake that writer and
 * reader share still shows. The rest feed in handmade files or look at paths, failed loads and
 * failed saves, above all at what is left in the object or on disk afterwards.
 */
#include "MetadataTestSupport.h"
#include "storage/BaseLocalObject.h"
#include "storage/DatabaseDates.h"

#include <QDateTime>

using namespace metadatatest;
using T = MetadataFieldType;
using MetadataCodec::IntKeyMap;

namespace {

// A local class whose fields the tests choose; enumerations use the main metadata's
// tables.
class SampleLocal : public BaseLocalObject
{
public:
    // The order of the pairs becomes the order of the keys. The account is the default one of
    // mainFolder(), so the paths in both can be compared.
    explicit SampleLocal(QList<std::pair<QString, int>> fields)
        : BaseLocalObject(QStringLiteral("acc1"))
    {
        for (const auto& [name, type] : fields) {
            m_keys.append(name);
            m_types.insert(name, type);
        }
    }
    QString className() const override { return QStringLiteral("MainMetadata"); }
    std::optional<DataKind> dataKind() const override { return DataKind::Main; }
    QHash<QString, int> getDictionaryTypeFields() const override { return m_types; }
    QStringList getOrderedKeys() const override { return m_keys; }

    // Kept beside the hash because a QHash has no fixed order, and the values in the file carry no
    // names to tell them apart.
    QStringList m_keys;
    QHash<QString, int> m_types;
};

class LocalFiles : public MetadataFixture
{
protected:
    // Nothing here creates the "local" folder, so the first save has to.
    QString file() const { return scratch(QStringLiteral("local/.local")); }

    // Returns the value as the class reads it and the file as msgpack-cxx decodes it.
    std::pair<QVariant, msgpack::object_handle> roundTrip(const char* field, T type, const QVariant& value)
    {
        const QString name = QString::fromLatin1(field);
        SampleLocal out({{name, int(type)}});
        out.setValue(name, value);
        EXPECT_TRUE(out.saveToLocalFile(file()));
        // A second object, so the value can only have come from the file.
        SampleLocal in({{name, int(type)}});
        EXPECT_TRUE(in.loadFromLocalFile(file()));
        return {in.value(name), decodeFile(file())};
    }

    // The result points into memory owned by the handle, so the handle must outlive it. The file
    // must hold an array with at least one entry.
    static const msgpack::object& first(const msgpack::object_handle& h) { return h.get().via.array.ptr[0]; }
};

TEST_F(LocalFiles, DatesAreDecimalTextsOfMilliseconds)
{
    const QDateTime date = DatabaseDates::fromEpochValue(1700000000000);
    auto [read, entry] = roundTrip("When", T::NullableDate, date);
    // The entry is a text and not a number; as milliseconds it stands for 14 November 2023,
    // 22:13:20 UTC.
    EXPECT_EQ(str(first(entry)), "1700000000000");
    EXPECT_EQ(read.toDateTime(), date);

    // The same instant stored as a number reads the same.
    writeBytes(file(), packedBase64([](auto& pk) {
                   pk.pack_array(1);
                   pk.pack(1700000000000LL);
               }));
    SampleLocal fromNumber({{QStringLiteral("When"), int(T::NullableDate)}});
    ASSERT_TRUE(fromNumber.loadFromLocalFile(file()));
    EXPECT_EQ(fromNumber.value(QStringLiteral("When")).toDateTime(), date);

    // A missing date comes back as null, not as some earliest date.
    EXPECT_TRUE(roundTrip("When", T::NullableDate, QVariant()).first.isNull());
}

// `value` and `read` are separate because not every value survives: an absent Enum comes back as
// 0, and a number without a name can come back as null.
struct LocalEnumCase
{
    const char* field;
    T type;
    QVariant value;
    const char* written; // nullptr: nil
    QVariant read;
};

// LocalFiles is already a gtest fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class LocalEnums : public LocalFiles, public ::testing::WithParamInterface<LocalEnumCase>
{};

TEST_P(LocalEnums, WrittenByNameAndReadBack)
{
    const LocalEnumCase c = GetParam();
    auto [read, entry] = roundTrip(c.field, c.type, c.value);
    if (c.written)
        EXPECT_EQ(str(first(entry)), std::string(c.written));
    else
        EXPECT_EQ(first(entry).type, msgpack::type::NIL);
    EXPECT_EQ(read, c.read);
}

// A known value is written as its name, so 2 becomes "PREMIUM". Zero of UnsubscribeLinkKind is
// written as the text "0", and so is an absent value of type Enum. A NullableEnum writes nil both
// for an absent value and for 7, so that number is lost.
INSTANTIATE_TEST_SUITE_P(
    Kinds, LocalEnums,
    ::testing::Values(LocalEnumCase{"State", T::Enum, qint64(2), "PREMIUM", qint64(2)},
                      LocalEnumCase{"UnsubscribeLinkKind", T::Enum, qint64(0), "0", qint64(0)},
                      LocalEnumCase{"UnsubscribeLinkKind", T::Enum, QVariant(), "0", qint64(0)},
                      LocalEnumCase{"WebCopyLinkKind", T::NullableEnum, QVariant(), nullptr, QVariant()},
                      LocalEnumCase{"WebCopyLinkKind", T::NullableEnum, qint64(1), "USER_WEBSITE", qint64(1)},
                      LocalEnumCase{"UnsubscribeLinkKind", T::NullableEnum, qint64(7), nullptr, QVariant()}));

TEST_F(LocalFiles, BooleansAndTexts)
{
    // A plain Bool has no null form: an absent flag is written as a real false, not as nil.
    auto [flag, flagEntry] = roundTrip("Flag", T::Bool, QVariant());
    EXPECT_EQ(flag, QVariant(false));
    EXPECT_EQ(first(flagEntry).type, msgpack::type::BOOLEAN);
    EXPECT_TRUE(roundTrip("Maybe", T::NullableBool, QVariant()).first.isNull());

    // Unlike metadata files, an empty text stays empty and bytes stay bytes.
    const QVariant empty = roundTrip("Name", T::Text, QStringLiteral("")).first;
    // Checked apart from the text, because an invalid variant would also give an empty toString().
    EXPECT_FALSE(empty.isNull());
    EXPECT_EQ(empty.toString(), QString());
    const QVariant bytes = roundTrip("Name", T::Text, QByteArray("raw")).first;
    EXPECT_EQ(bytes.typeId(), QMetaType::QByteArray);
}

TEST_F(LocalFiles, DictionaryWithNumberKeysSurvives)
{
    const IntKeyMap params{{1, QStringLiteral("server")},
                           {2, QStringLiteral("base")},
                           {3, QStringLiteral("sql")},
                           {4, QStringLiteral("user")},
                           {5, QStringLiteral("other")}};
    auto [read, entry] = roundTrip("Params", T::Dictionary, QVariant::fromValue(params));
    // Checked before the contents, since a map with text keys would be a different type.
    ASSERT_EQ(read.metaType(), QMetaType::fromType<IntKeyMap>());
    EXPECT_EQ(read.value<IntKeyMap>(), params);
    const msgpack::object& map = first(entry);
    ASSERT_EQ(map.type, msgpack::type::MAP);
    // The key is stored as a number and not as the text "1", which is what lets the type survive.
    EXPECT_EQ(map.via.map.ptr[0].key.type, msgpack::type::POSITIVE_INTEGER);
}

TEST_F(LocalFiles, UnpaddedLastGroupIsDropped)
{
    // [5, 6, 7] is four bytes: its Base64 ends with a group of two characters.
    const QByteArray text = QByteArray::fromHex("93050607").toBase64();
    ASSERT_TRUE(text.endsWith("=="));
    writeBytes(file(), text);
    // One field is declared for three entries; the surplus ones do not make the load fail.
    SampleLocal padded({{QStringLiteral("A"), int(T::Integer)}});
    EXPECT_TRUE(padded.loadFromLocalFile(file()));

    // Without the padding the last two characters are dropped and only three of the four bytes
    // remain: the header that promises three entries, then 5 and 6. The array is incomplete, so
    // the load fails.
    writeBytes(file(), QByteArray(text).replace("=", ""));
    SampleLocal unpadded({{QStringLiteral("A"), int(T::Integer)}});
    EXPECT_FALSE(unpadded.loadFromLocalFile(file()));
}

TEST_F(LocalFiles, EmptyArrayFailsAndLeavesTheObjectReset)
{
    writeBytes(file(), QByteArray("kA=="));
    SampleLocal object({{QStringLiteral("A"), int(T::Integer)}, {QStringLiteral("L"), int(T::List)}});
    // Set to something other than 0, so that the 0 found later proves a reset.
    object.setValue(QStringLiteral("A"), qint64(3));
    EXPECT_FALSE(object.loadFromLocalFile(file()));
    // The load reports failure, yet the old value is gone: an Integer is back at 0 and a List is
    // empty, not null. Callers cannot count on the earlier fields after such a failure.
    EXPECT_EQ(object.value(QStringLiteral("A")), QVariant(qint64(0)));
    EXPECT_EQ(object.value(QStringLiteral("L")), QVariant(QVariantList()));
}

TEST_F(LocalFiles, SaveIntoTheAccountFolder)
{
    SampleLocal object({{QStringLiteral("A"), int(T::Integer)}});
    object.setValue(QStringLiteral("A"), qint64(11));
    ASSERT_TRUE(object.saveToLocal());
    EXPECT_EQ(object.path(), mainFolder());
    EXPECT_EQ(object.localFile(), mainFolder() + QStringLiteral("/.local"));

    // A deleted file is written anew.
    ASSERT_TRUE(QFile::remove(object.localFile()));
    // No field has changed since the last save, and still the file must come back.
    ASSERT_TRUE(object.saveToLocal());

    SampleLocal again({{QStringLiteral("A"), int(T::Integer)}});
    ASSERT_TRUE(again.loadFromLocal());
    EXPECT_EQ(again.value(QStringLiteral("A")).toLongLong(), 11);
}

TEST_F(LocalFiles, LoadWithoutFileKeepsTheFields)
{
    SampleLocal object({{QStringLiteral("A"), int(T::Integer)}});
    object.setValue(QStringLiteral("A"), qint64(4));
    // With no file the load ends before any reset, unlike a load that finds an empty array.
    EXPECT_FALSE(object.loadFromLocal());
    EXPECT_EQ(object.value(QStringLiteral("A")).toLongLong(), 4);
}

TEST_F(LocalFiles, FailedSaveLeavesTheOldFileReadable)
{
    SampleLocal object({{QStringLiteral("L"), int(T::List)}});
    object.setValue(QStringLiteral("L"), QVariantList{QStringLiteral("kept")});
    ASSERT_TRUE(object.saveToLocalFile(file()));

    // A date inside a list cannot be written, which makes this save fail.
    object.setValue(QStringLiteral("L"), QVariantList{QDateTime::currentDateTimeUtc()});
    EXPECT_FALSE(object.saveToLocalFile(file()));

    // Read by a new object, because the first one still holds the date in memory. The earlier list
    // shows that the failed save left the file as it was.
    SampleLocal reread({{QStringLiteral("L"), int(T::List)}});
    ASSERT_TRUE(reread.loadFromLocalFile(file()));
    EXPECT_EQ(reread.value(QStringLiteral("L")).toList(), QVariantList{QStringLiteral("kept")});
}

TEST_F(LocalFiles, ObjectsWithoutKindHaveNoFolder)
{
    // Overrides nothing, so the base class's own answer for the data kind applies.
    class Kindless : public BaseLocalObject
    {
    public:
        Kindless()
            : BaseLocalObject(QStringLiteral("acc1"))
        {
        }
    } object;
    EXPECT_TRUE(object.localPath().isNull());
    // Without a kind there is no folder to write to, so saving reports failure.
    EXPECT_FALSE(object.saveToLocal());
}

} // namespace
