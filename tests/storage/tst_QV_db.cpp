/*
 * Pins down the exact text QV_db produces: whole statements built from a row class's schema, then
 * the pieces and literals they are made of. The tests compare strings and run nothing against a
 * database, so any change of spacing, quoting or column order shows here. The row objects are left
 * at their defaults, because the statements carry parameter names and not the row's values.
 */
#include "StorageTestSupport.h"
#include "storage/QV_db.h"

using namespace storagetest;

namespace {

// A row class without a primary key.
class KeylessEntity : public Entity<KeylessEntity>
{
public:
    static const EntitySchema& entitySchema()
    {
        // The static local is built once and outlives the call, which the returned reference
        // relies on. No key is given, and the tests below depend on that.
        static const EntitySchema schema(QStringLiteral("Keyless"), {{QStringLiteral("A"), ColumnType::Text}});
        return schema;
    }
};

} // namespace

TEST(QVdbStatements, InsertAndReplaceListEveryColumnWithNamedParameters)
{
    const InputHistoryEntity row;
    EXPECT_EQ(QV_db::buildRequestInsertObject(row),
              QStringLiteral("INSERT INTO InputHistory (`User_ID`,`Name`,`Category`,`HistoryDate`) "
                             "VALUES (:User_ID,:Name,:Category,:HistoryDate);"));
    EXPECT_EQ(QV_db::buildRequestInsertOrReplaceObject(row),
              QStringLiteral("INSERT OR REPLACE INTO InputHistory (`User_ID`,`Name`,`Category`,`HistoryDate`) "
                             "VALUES (:User_ID,:Name,:Category,:HistoryDate);"));
}

TEST(QVdbStatements, UpdateAndDeleteMatchEveryKeyColumnWithEquals)
{
    const InputHistoryEntity row;
    // Key columns stand in both SET and WHERE under the same parameter name, so one bound value
    // serves both places. The statement therefore finds a row by its key but cannot move it to
    // another key.
    EXPECT_EQ(QV_db::buildRequestUpdateObject(row),
              QStringLiteral("UPDATE InputHistory SET `User_ID` = :User_ID,`Name` = :Name,`Category` = :Category,"
                             "`HistoryDate` = :HistoryDate WHERE `User_ID` = :User_ID AND `Name` = :Name AND "
                             "`Category` = :Category;"));
    EXPECT_EQ(QV_db::buildRequestDeleteObject(row),
              QStringLiteral("DELETE FROM `InputHistory` WHERE `User_ID` = :User_ID AND `Name` = :Name AND "
                             "`Category` = :Category;"));
    // The condition is placed in the statement exactly as given, with no quoting of its parts.
    EXPECT_EQ(QV_db::buildRequestDeleteAllObject(QStringLiteral("Sample"), QStringLiteral("Total > 3")),
              QStringLiteral("DELETE FROM `Sample` WHERE Total > 3;"));
}

TEST(QVdbStatements, KeyConditionUsesEqualsWhateverTheKeyType)
{
    EXPECT_EQ(QV_db::whereStatement(CounterEntity()), QStringLiteral("WHERE `ID` = :ID"));
    EXPECT_EQ(QV_db::whereStatement(SampleEntity()), QStringLiteral("WHERE `ID` = :ID"));
    // LIKE would ignore the case of ASCII letters and treat % and _ in a key as wildcards, so it
    // could match rows other than the one meant.
    EXPECT_FALSE(QV_db::whereStatement(InputHistoryEntity()).contains(QLatin1String("LIKE")));
}

TEST(QVdbStatements, KeylessRowGivesAnEmptyConditionAndLogs)
{
    LogCapture log;
    // The result keeps the bare word WHERE. A statement ending like that is a syntax error in
    // SQLite, so it fails and does not touch every row.
    EXPECT_EQ(QV_db::whereStatement(KeylessEntity()), QStringLiteral("WHERE "));
    EXPECT_EQ(log.count(QVLog::Error, QStringLiteral("QV_db buildRequestUpdateObject NO PRIMARY KEY ERROR on object")),
              1);
}

TEST(QVdbStatements, FieldLists)
{
    const QStringList names{QStringLiteral("A"), QStringLiteral("B")};
    EXPECT_EQ(QV_db::makeFields(names, false), QStringLiteral("`A`,`B`"));
    EXPECT_EQ(QV_db::makeFields(names, true), QStringLiteral(":A,:B"));
    EXPECT_EQ(QV_db::makeFieldsAssign(names), QStringLiteral("`A` = :A,`B` = :B"));
    EXPECT_EQ(QV_db::makeFields({}, true), QString());
}

TEST(QVdbStatements, RowQueries)
{
    struct Case
    {
        QString filter, order, group;
        int start, count;
        QString expected;
    };
    // Null and empty strings both leave their clause out. A negative start counts as none, and a
    // start without a count is ignored, so 20 and 0 give no LIMIT. "LIMIT 20,10" skips 20 rows and
    // returns up to 10. An order column is sorted descending.
    const Case cases[] = {
        {{}, {}, {}, 0, 0, QStringLiteral("SELECT * FROM `T`")},
        {QStringLiteral("A = 1"), {}, {}, 0, 0, QStringLiteral("SELECT * FROM `T` WHERE A = 1")},
        {{}, QStringLiteral("SentDate"), {}, 0, 0, QStringLiteral("SELECT * FROM `T` ORDER BY SentDate DESC")},
        {{}, {}, {}, 0, 10, QStringLiteral("SELECT * FROM `T` LIMIT 10")},
        {{}, {}, {}, -4, 10, QStringLiteral("SELECT * FROM `T` LIMIT 10")},
        {{}, {}, {}, 20, 10, QStringLiteral("SELECT * FROM `T` LIMIT 20,10")},
        {{}, {}, {}, 20, 0, QStringLiteral("SELECT * FROM `T`")},
        {QStringLiteral(""), QStringLiteral(""), QStringLiteral(""), 0, 0, QStringLiteral("SELECT * FROM `T`")},
        {QStringLiteral("A = 1"), QStringLiteral("B"), QStringLiteral("C"), 5, 2,
         QStringLiteral("SELECT * FROM `T` WHERE A = 1 GROUP BY C ORDER BY B DESC LIMIT 5,2")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QV_db::buildRequestGetAllObject(QStringLiteral("T"), c.filter, c.order, c.group, c.start, c.count),
                  c.expected);
        // The overload without a group can only be expected to give the same text when the case
        // has no group.
        if (c.group.isEmpty()) {
            EXPECT_EQ(QV_db::buildRequestGetAllObject(QStringLiteral("T"), c.filter, c.order, c.start, c.count),
                      c.expected);
        }
    }
}

TEST(QVdbLiterals, SqlLiterals)
{
    // Quotes inside text are doubled, and booleans become 1 and 0. The float 0.1f has to print as
    // 0.1; widened to double first, it would show as 0.10000000149.
    const std::pair<QVariant, QString> cases[] = {
        {QVariant(QStringLiteral("O'Brien")), QStringLiteral("'O''Brien'")},
        {QVariant(QStringLiteral("")), QStringLiteral("''")},
        {QVariant(), QStringLiteral("NULL")},
        {QVariant(5), QStringLiteral("5")},
        {QVariant(qint64(-9'000'000'000LL)), QStringLiteral("-9000000000")},
        {QVariant(true), QStringLiteral("1")},
        {QVariant(false), QStringLiteral("0")},
        {QVariant(2.5), QStringLiteral("2.5")},
        {QVariant(0.1f), QStringLiteral("0.1")},
    };
    for (const auto& [value, literal] : cases)
        EXPECT_EQ(QV_db::db_escape(value), literal) << literal.toStdString();
}

TEST(QVdbLiterals, CsvCells)
{
    // Quotes are doubled, while a line feed or carriage return becomes a backslash and a letter,
    // so a cell never breaks its line. A missing value is a bare nil, which keeps it apart from
    // the quoted text "nil".
    const std::pair<QVariant, QString> cases[] = {
        {QVariant(QStringLiteral("say \"hi\"\nnow\r")), QStringLiteral("\"say \"\"hi\"\"\\nnow\\r\"")},
        {QVariant(QStringLiteral("plain")), QStringLiteral("\"plain\"")},
        {QVariant(), QStringLiteral("nil")},
        {QVariant(5), QStringLiteral("\"5\"")},
        {QVariant(true), QStringLiteral("\"1\"")},
    };
    for (const auto& [value, cell] : cases)
        EXPECT_EQ(QV_db::csv_escape(value), cell) << cell.toStdString();
}

TEST(QVdbLiterals, FieldColumnsAreText)
{
    // The type number makes no difference: even 9 and -1 give TEXT.
    for (int type : {0, 1, 2, 3, 9, -1})
        EXPECT_EQ(QV_db::get_sqlite_type(type), QStringLiteral("TEXT"));
}

TEST(QVdbLiterals, PlainIdentifiers)
{
    // The accepted names consist of ASCII letters, digits, hyphen and underscore. Empty names,
    // blanks, any kind of quote, accented letters and a name of 129 characters are refused.
    const std::pair<QString, bool> cases[] = {
        {QStringLiteral("Email"), true},
        {QStringLiteral("k3-Z_9abcdefghijklmnop"), true}, // a short identifier
        {QStringLiteral("-_"), true},
        {QString(), false},
        {QStringLiteral("a b"), false},
        {QStringLiteral("a\"b"), false},
        {QStringLiteral("a'b"), false},
        {QStringLiteral("a`b"), false},
        {QStringLiteral("x TEXT; DROP TABLE Sample; --"), false},
        {QStringLiteral("é"), false},
        {QString(129, QLatin1Char('a')), false},
    };
    for (const auto& [name, plain] : cases)
        EXPECT_EQ(QV_db::isPlainIdentifier(name), plain) << name.toStdString();
    // A plain name can still need quoting: without it, SQL would read k-1 as k minus 1.
    EXPECT_EQ(QV_db::quoteIdentifier(QStringLiteral("k-1")), QStringLiteral("\"k-1\""));
}
