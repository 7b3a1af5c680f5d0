/*
 * Checks how a row turns database columns into typed values and back, and what it does with
 * columns that are null, absent or undeclared. The loading tests run one SELECT of literals on a
 * scratch database, so the query text alone decides the names, types and nulls that the row meets.
 * The other tests need no database: they set values in memory and check defaults, clearing,
 * copying, identifiers and the text forms. Small entity classes with unusual schemas cover the
 * cases that the shared ones don't.
 */
#include "StorageTestSupport.h"
#include "storage/DatabaseDates.h"
#include "storage/QVDatabase.h"

using namespace storagetest;

namespace {

// A row class that records the undeclared columns handed to it.
class RecordingEntity : public Entity<RecordingEntity>
{
public:
    static const EntitySchema& entitySchema()
    {
        static const EntitySchema schema(QStringLiteral("Recording"), {{QStringLiteral("A"), ColumnType::Text},
                                                                       {QStringLiteral("B"), ColumnType::Integer}});
        return schema;
    }
    // Replaces the hook that loading calls for undeclared columns and keeps what it was given, so
    // a test can see both that it was called and with what.
    void setDynField(const QString& name, const QVariant& value) override { dynamic.insert(name, value); }
    QVariantMap dynamic;
};

// A column with a type code outside 0 to 7.
class OddTypeEntity : public Entity<OddTypeEntity>
{
public:
    static const EntitySchema& entitySchema()
    {
        static const EntitySchema schema(QStringLiteral("Odd"),
                                         {{QStringLiteral("Strange"), static_cast<ColumnType>(8)}});
        return schema;
    }
};

// A row whose field store is written by its text forms.
class LabelledEntity : public BaseEntity
{
public:
    using BaseEntity::BaseEntity;
    // Tells the text forms which entries to write. Without this override they hold the identifier
    // alone.
    QStringList getArrayFields() const override { return {QStringLiteral("ID"), QStringLiteral("Libelle")}; }
};

// Rows loaded from a plain connection on a scratch file.
class EntityLoading : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps gtest from running the test body, so no test works on a
        // connection that did not open.
        ASSERT_TRUE(m_db.open());
        ASSERT_TRUE(m_db.executeStatements(
            QStringLiteral("CREATE TABLE Sample (ID TEXT, Name TEXT, Active INTEGER, Checked INTEGER, Total INTEGER, "
                           "Quota INTEGER, SentDate TEXT, OpenDate TEXT, Score REAL);")));
    }

    // Loads the first result row into a new T. The aliases in the query stand for column names, so
    // a test can offer the row columns that no table has.
    template <typename T> std::shared_ptr<T> load(const QString& query)
    {
        auto row = std::make_shared<T>();
        QVResultSet rows = m_db.executeQuery(query);
        EXPECT_TRUE(rows.next()) << query.toStdString();
        row->loadFromResultSet(rows);
        return row;
    }

    // Declared before the database, which takes its path from it. Members are destroyed in reverse
    // order, so the connection goes before the folder is deleted.
    QTemporaryDir m_dir;
    QVDatabase m_db{m_dir.filePath(QStringLiteral("entity.db"))};
};

} // namespace

TEST_F(EntityLoading, NullReadsAsEachTypeCodeSays)
{
    const auto row = load<SampleEntity>(QStringLiteral(
        "SELECT NULL AS ID, NULL AS Name, NULL AS Active, NULL AS Checked, NULL AS Total, NULL AS Quota, "
        "NULL AS SentDate, NULL AS OpenDate, NULL AS Score"));
    // Bool, Integer and Real fall back to false, 0 and 0, while the nullable types and Text stay
    // invalid. SentDate stays invalid too although its type is not nullable; it gets a default
    // only when it is bound.
    const std::pair<const char*, QVariant> expected[] = {
        {"Name", QVariant()},  {"Active", QVariant(false)}, {"Checked", QVariant()},  {"Total", QVariant(qint64(0))},
        {"Quota", QVariant()}, {"SentDate", QVariant()},    {"OpenDate", QVariant()}, {"Score", QVariant(0.0f)},
    };
    for (const auto& [column, value] : expected)
        EXPECT_EQ(row->value(QString::fromLatin1(column)), value) << column;
}

TEST_F(EntityLoading, ValuesReadAsEachTypeCodeSays)
{
    // The values sit at the edges: 7 must become true and not stay a number, 9000000000 does not
    // fit in 32 bits, and OpenDate lacks the milliseconds and the Z that SentDate has.
    const auto row = load<SampleEntity>(
        QStringLiteral("SELECT 'x' AS ID, '' AS Name, 7 AS Active, 0 AS Checked, 9000000000 AS Total, -3 AS Quota, "
                       "'2024-05-01 10:00:00.250Z' AS SentDate, '2024-05-01 10:00:00' AS OpenDate, 0.1 AS Score"));
    EXPECT_EQ(row->value(QStringLiteral("Name")), QVariant(QStringLiteral("")));
    // Needed beside the comparison above, because Qt treats a null and an empty QString as equal.
    EXPECT_FALSE(row->value(QStringLiteral("Name")).toString().isNull());
    EXPECT_EQ(row->value(QStringLiteral("Active")), QVariant(true));
    EXPECT_EQ(row->value(QStringLiteral("Checked")), QVariant(false));
    EXPECT_EQ(row->value(QStringLiteral("Total")), QVariant(qint64(9'000'000'000LL)));
    EXPECT_EQ(row->value(QStringLiteral("Quota")), QVariant(qint64(-3)));
    EXPECT_EQ(row->value(QStringLiteral("SentDate")), QVariant(utc(2024, 5, 1, 10, 0, 0, 250)));
    // Not the connection's format: no date.
    EXPECT_FALSE(row->value(QStringLiteral("OpenDate")).isValid());
    // Held in single precision.
    EXPECT_EQ(row->value(QStringLiteral("Score")).metaType().id(), QMetaType::Float);
    EXPECT_EQ(row->value(QStringLiteral("Score")).toFloat(), 0.1f);
    // 0.1 rounded to single precision and widened again is about 0.1000000015, so this fails if
    // the column is ever held as a double.
    EXPECT_NE(row->value(QStringLiteral("Score")).toDouble(), 0.1);
}

TEST_F(EntityLoading, UndeclaredColumnsGoToTheHookOnlyWhenCountsDiffer)
{
    // Three result columns against two declared ones: the counts differ, so the hook is called,
    // but only for Extra and not for A or B.
    const auto extra = load<RecordingEntity>(QStringLiteral("SELECT 'a' AS A, 2 AS B, 'z' AS Extra"));
    EXPECT_EQ(extra->dynamic, (QVariantMap{{QStringLiteral("Extra"), QStringLiteral("z")}}));
    EXPECT_EQ(extra->value(QStringLiteral("A")), QVariant(QStringLiteral("a")));

    // As many columns as declared, one of them undeclared: no hook call, and the
    // declared column that is missing reads as NULL.
    const auto swapped = load<RecordingEntity>(QStringLiteral("SELECT 'a' AS A, 'z' AS Extra"));
    EXPECT_TRUE(swapped->dynamic.isEmpty());
    // B is an Integer, for which NULL reads as 0 and not as an invalid variant.
    EXPECT_EQ(swapped->value(QStringLiteral("B")), QVariant(qint64(0)));
    // The base class answers an unknown name with an empty text, not with an invalid variant.
    EXPECT_EQ(BaseEntity().getDynField(QStringLiteral("Extra")), QVariant(QStringLiteral("")));
}

TEST_F(EntityLoading, ColumnsAreFoundWhateverTheirCase)
{
    // Two columns for two declared ones, so the values can only have come through the declared
    // columns and not through the hook.
    const auto row = load<RecordingEntity>(QStringLiteral("SELECT 'a' AS a, 2 AS b"));
    EXPECT_EQ(row->value(QStringLiteral("A")), QVariant(QStringLiteral("a")));
    EXPECT_EQ(row->value(QStringLiteral("B")), QVariant(qint64(2)));
}

TEST_F(EntityLoading, UnknownTypeCodeLogsAndReadsText)
{
    // Must exist before the load, since it gathers only what is logged during its lifetime.
    LogCapture log;
    const auto row = load<OddTypeEntity>(QStringLiteral("SELECT 42 AS Strange"));
    // The query gives a number, but without a known type the column is read as text.
    EXPECT_EQ(row->value(QStringLiteral("Strange")), QVariant(QStringLiteral("42")));
    // Comparing the whole list also fails on a second or unrelated error line.
    EXPECT_EQ(log.messages(QVLog::Error),
              QStringList{QStringLiteral("QV_BaseObject ERROR LOADING FIELD : Strange (no known type)")});
    EXPECT_FALSE(OddTypeEntity().parameterValue(0).isValid()); // binds NULL when absent
}

TEST(BaseEntityValues, AbsentColumnsBindTheirTypeDefault)
{
    const SampleEntity row;
    const QVariantMap values = row.valuesDictionary();
    // The dictionary has an entry for each of the nine declared columns, though none was set.
    // Those without a default are there as invalid variants.
    ASSERT_EQ(values.size(), 9);
    EXPECT_EQ(values.value(QStringLiteral("ID")), QVariant(QStringLiteral("")));
    EXPECT_FALSE(values.value(QStringLiteral("ID")).toString().isNull());
    EXPECT_EQ(values.value(QStringLiteral("Active")), QVariant(false));
    EXPECT_FALSE(values.value(QStringLiteral("Checked")).isValid());
    EXPECT_EQ(values.value(QStringLiteral("Total")), QVariant(qint64(0)));
    EXPECT_FALSE(values.value(QStringLiteral("Quota")).isValid());
    // An absent date that may not be null is bound as the earliest date, while value() on a row
    // loaded from NULL gives an invalid variant.
    EXPECT_EQ(values.value(QStringLiteral("SentDate")), QVariant(DatabaseDates::minDateValue()));
    EXPECT_FALSE(values.value(QStringLiteral("OpenDate")).isValid());
    EXPECT_EQ(values.value(QStringLiteral("Score")), QVariant(0.0f)); // cleared, so present
}

TEST(BaseEntityValues, KeyDictionaryHoldsNullForMissingKeys)
{
    InputHistoryEntity row;
    row.setValue(QStringLiteral("User_ID"), QStringLiteral("u"));
    const QVariantMap keys = row.fieldsIDDictionary();
    // QVariantMap sorts its keys, so the expected order is alphabetical and not that of the
    // schema.
    EXPECT_EQ(keys.keys(),
              (QStringList{QStringLiteral("Category"), QStringLiteral("Name"), QStringLiteral("User_ID")}));
    EXPECT_EQ(keys.value(QStringLiteral("User_ID")), QVariant(QStringLiteral("u")));
    // value() also gives an invalid variant for a key that isn't there, so it is the key list
    // above that proves Name is present.
    EXPECT_FALSE(keys.value(QStringLiteral("Name")).isValid());
}

TEST(BaseEntityValues, ClearResetsByTypeCode)
{
    // The columns get values other than their defaults first; otherwise a clear() that did nothing
    // could pass.
    auto row = SampleEntity::make(QStringLiteral("id"), QStringLiteral("n"), 4);
    row->setValue(QStringLiteral("Active"), true);
    row->setValue(QStringLiteral("Score"), 3.5f);
    row->setSentDate(utc(2024, 1, 1));
    row->clear();
    // Text and date columns become absent, while Bool, Integer and Real get a real value of false
    // or zero.
    EXPECT_FALSE(row->ID().isValid());
    EXPECT_FALSE(row->Name().isValid());
    EXPECT_EQ(row->value(QStringLiteral("Active")), QVariant(false));
    EXPECT_EQ(row->Total(), QVariant(qint64(0)));
    EXPECT_EQ(row->value(QStringLiteral("Score")), QVariant(0.0f));
    EXPECT_FALSE(row->SentDate().isValid());
}

TEST(BaseEntityValues, UndeclaredColumnsAreIgnored)
{
    SampleEntity row;
    // The value is dropped without an error, so a misspelt column name shows up only when the
    // value is read back.
    row.setValue(QStringLiteral("Nope"), 1);
    EXPECT_FALSE(row.value(QStringLiteral("Nope")).isValid());
    EXPECT_EQ(row.getBaseName(), QStringLiteral("Sample"));
    EXPECT_EQ(row.getPK(), QStringList{QStringLiteral("ID")});
    EXPECT_EQ(row.getDictionaryTypeFields().size(), 9);
}

TEST(BaseEntityCopy, CopiesColumnsIntoTheSameClass)
{
    auto original = SampleEntity::make(QStringLiteral("id"), QStringLiteral("name"), 12);
    original->setSentDate(utc(2024, 5, 1));
    int marker = 0;
    // The address serves only as a tag that is not null.
    original->setTag(&marker);
    const std::shared_ptr<BaseEntity> copy = original->copyWithZone();
    // The copy is returned as a BaseEntity pointer; the cast shows that the object behind it is
    // still a SampleEntity.
    ASSERT_TRUE(std::dynamic_pointer_cast<SampleEntity>(copy));
    EXPECT_EQ(copy->valuesDictionary(), original->valuesDictionary());
    // The tag is not a column, so the copy starts without one.
    EXPECT_EQ(copy->tag(), nullptr);
    // Changing the copy shows that the two rows do not share their values.
    copy->setValue(QStringLiteral("Name"), QStringLiteral("changed"));
    EXPECT_EQ(original->Name(), QVariant(QStringLiteral("name")));
}

TEST(BaseEntityCopy, CopiesTheColumnsTheOtherRowDeclares)
{
    // A narrower row copied into a wider one, as preview items take a preview row's
    // columns: the receiver's other columns keep their values.
    CounterEntity counter;
    counter.setID(qint64(5));
    counter.setValue(QStringLiteral("Label"), QStringLiteral("five"));
    RecordingEntity target;
    target.setValue(QStringLiteral("B"), qint64(9));
    // The counter has ID and Label, the target has A and B. With no name in common nothing is
    // taken over, and B keeps its 9.
    target.copyFromFieldsOfBaseObject(counter);
    EXPECT_EQ(target.value(QStringLiteral("B")), QVariant(qint64(9)));

    SampleEntity sample;
    sample.copyFromFieldsOfBaseObject(counter);
    // ID exists in both rows, as Integer in one and Text in the other. The value arrives as the
    // number 5 and is not turned into text.
    EXPECT_EQ(sample.ID(), QVariant(qint64(5)));
}

TEST(BaseEntityIdentifiers, ColumnOrFieldStore)
{
    SampleEntity withColumn;
    // The schema declares an ID column, so the identifier goes there and the field store stays
    // empty.
    withColumn.setID(QStringLiteral("abc"));
    EXPECT_EQ(withColumn.value(QStringLiteral("ID")), QVariant(QStringLiteral("abc")));
    EXPECT_TRUE(withColumn.fields().isEmpty());

    // A plain row has no columns, so the identifier and the label live in the field store.
    BaseEntity plain(QVariant(QStringLiteral("x")), QVariant(QStringLiteral("label")));
    EXPECT_EQ(plain.ID(), QVariant(QStringLiteral("x")));
    EXPECT_EQ(plain.getLibelle(), QVariant(QStringLiteral("label")));
    // Setting an invalid identifier removes the entry instead of storing a null under its name.
    plain.setID(QVariant());
    EXPECT_FALSE(plain.fields().contains(QStringLiteral("ID")));
    EXPECT_FALSE(BaseEntity(QVariant(), QVariant()).getLibelle().isValid());
}

TEST(BaseEntityTextForms, InsertAndUpdateForms)
{
    LabelledEntity row(QVariant(QStringLiteral("7f3a")), QVariant(QStringLiteral("Spring \"sale\"")));
    // Each value is put in quotes and inner quotes are doubled, so Spring "sale" is written as
    // "Spring ""sale""". Entries are joined by a semicolon with a space on either side.
    EXPECT_EQ(row.serialize_csv_insert(), QStringLiteral("ID=\"7f3a\" ; Libelle=\"Spring \"\"sale\"\"\""));

    const LabelledEntity same(QVariant(QStringLiteral("7f3a")), QVariant(QStringLiteral("Spring \"sale\"")));
    // With no difference the result is a null text, not just the identifier, so a caller can tell
    // that there is nothing to write.
    EXPECT_TRUE(row.serialize_csv_update(&same).isNull());

    const LabelledEntity older(QVariant(QStringLiteral("7f3a")), QVariant(QStringLiteral("Winter")));
    // The identifier comes first, then each changed entry as its new value, a comma and its old
    // value. The semicolon has no spaces here, unlike in the insert form.
    EXPECT_EQ(row.serialize_csv_update(&older),
              QStringLiteral("ID=\"7f3a\";Libelle=\"Spring \"\"sale\"\"\",\"Winter\""));
    // Against no row, every entry differs from the empty text.
    EXPECT_EQ(row.serialize_csv_update(nullptr), QStringLiteral("ID=\"7f3a\";Libelle=\"Spring \"\"sale\"\"\",\"\""));
}

TEST(BaseEntityTextForms, BaseFormsHoldOnlyTheIdentifier)
{
    const BaseEntity withId(QVariant(QStringLiteral("x")), QVariant(QStringLiteral("y")));
    // The label is set but left out, because the base class names no further entries.
    EXPECT_EQ(withId.serialize_csv_insert(), QStringLiteral("ID=\"x\""));
    EXPECT_TRUE(withId.serialize_csv_update(nullptr).isNull());
    // Without an identifier there is nothing to write at all.
    EXPECT_EQ(BaseEntity().serialize_csv_insert(), QString());
}
