/*
 * Lists the column names, types and key of each table of fixed shape, and gives new rows their
 * first values. Each entitySchema builds its schema on the first call and returns the same object
 * afterwards. The constructors share two templates: giveFreshID sets the identifier, and
 * giveAuthorship the authors and dates of filters and forms. Columns that a constructor does not
 * set are left to the caller, the IDs of parent rows included.
 */
#include "ListEntities.h"

#include "core/UUIDShort.h"

namespace {

using C = ColumnType;

// fromLatin1 makes one character of each byte, so a name has to stay within that range; an
// accented name in UTF-8 would come out garbled.
EntityColumn column(const char* name, ColumnType type)
{
    return {QString::fromLatin1(name), type};
}

QStringList idKey()
{
    return {QStringLiteral("ID")};
}

// A template on the row's own class, as setID is called on the concrete type. Run from a
// constructor, it gives each new object another ID; code that loads a stored row into such an
// object has to replace it with the stored one.
template <typename Row> void giveFreshID(Row& row)
{
    row.setID(UUIDShort::UUIDShortString());
}

template <typename Row> void giveAuthorship(Row& row, const QString& author)
{
    // The clock is read once, so the creation and modification dates of a new row are equal; two
    // reads could differ and make the row look modified since. The time is UTC, whatever the
    // machine's zone.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    row.setCreationAuthor(author);
    row.setModificationAuthor(author);
    row.setCreationDate(now);
    row.setModificationDate(now);
}

} // namespace

const EntitySchema& ListContactFieldEntity::entitySchema()
{
    // A function-local static is initialised once even when several threads make the first call
    // together. The other schemas follow the same pattern.
    static const EntitySchema schema(QStringLiteral("ContactField"),
                                     {column("ID", C::Text), column("Caption", C::Text), column("Type", C::Integer),
                                      column("Kind", C::Integer), column("Index", C::Integer)},
                                     idKey());
    return schema;
}

ListContactFieldEntity::ListContactFieldEntity()
{
    giveFreshID(*this);
}

const EntitySchema& ListFilterEntity::entitySchema()
{
    // Both dates may be NULL here, unlike those of Form, though the constructor sets both.
    static const EntitySchema schema(QStringLiteral("Filter"),
                                     {column("ID", C::Text), column("DisplayName", C::Text),
                                      column("CreationAuthor", C::Text), column("CreationDate", C::NullableDate),
                                      column("ModificationAuthor", C::Text),
                                      column("ModificationDate", C::NullableDate), column("LastCount", C::Integer)},
                                     idKey());
    return schema;
}

// The author defaults to a null string in the declaration; the row is dated all the same.
ListFilterEntity::ListFilterEntity(const QString& author)
{
    giveFreshID(*this);
    giveAuthorship(*this, author);
}

const EntitySchema& ListFilterCriterionEntity::entitySchema()
{
    // Filter_ID is plain text to the schema, which is given names, types and a key but no
    // reference between tables. The caller has to copy the owning filter's ID into it, and to set
    // NumOrder.
    static const EntitySchema schema(
        QStringLiteral("FilterCriterion"),
        {column("ID", C::Text), column("NumOrder", C::Integer), column("Operator", C::Integer),
         column("Kind", C::Integer), column("Target", C::Text), column("PrimaryOperation", C::Text),
         column("PrimaryOperand", C::Text), column("SecondaryOperand", C::Text), column("Filter_ID", C::Text)},
        idKey());
    return schema;
}

ListFilterCriterionEntity::ListFilterCriterionEntity()
{
    giveFreshID(*this);
}

const EntitySchema& ListExcludeContactEntity::entitySchema()
{
    // These are the nine names of newContactKeys in ListContactEntity.cpp in another order, so
    // values pass between the two by column name, not by position. Index and Activity accept NULL,
    // State does not.
    static const EntitySchema schema(QStringLiteral("ExcludeContact"),
                                     {column("ID", C::Text), column("Index", C::NullableInteger),
                                      column("State", C::Integer), column("LocalPart", C::Text),
                                      column("Domain", C::Text), column("Activity", C::NullableInteger),
                                      column("Picture", C::Text), column("SubscriptionDate", C::NullableDate),
                                      column("UnsubscriptionDate", C::NullableDate)},
                                     idKey());
    return schema;
}

ListExcludeContactEntity::ListExcludeContactEntity()
{
    giveFreshID(*this);
}

const EntitySchema& ListImportedSourceEntity::entitySchema()
{
    static const EntitySchema schema(QStringLiteral("ImportedSource"),
                                     {column("ID", C::Text), column("Kind", C::Integer), column("Source", C::Text),
                                      column("Info", C::Text), column("ImportDate", C::Date)},
                                     idKey());
    return schema;
}

// Sets the ID alone: ImportDate, which is not a nullable column, is left to the caller.
ListImportedSourceEntity::ListImportedSourceEntity()
{
    giveFreshID(*this);
}

const EntitySchema& ListActivityEntity::entitySchema()
{
    static const EntitySchema schema(
        QStringLiteral("Activity"), {column("ID", C::Text), column("Day", C::Date), column("ContactCount", C::Integer)},
        idKey());
    return schema;
}

ListActivityEntity::ListActivityEntity()
{
    giveFreshID(*this);
}

const EntitySchema& ListItemActivityEntity::entitySchema()
{
    // Activity_ID is text without a declared link, like Filter_ID in FilterCriterion, so the
    // caller fills it.
    static const EntitySchema schema(QStringLiteral("ItemActivity"),
                                     {column("ID", C::Text), column("Kind", C::Integer), column("Count", C::Integer),
                                      column("CountDistinct", C::Integer), column("Activity_ID", C::Text)},
                                     idKey());
    return schema;
}

ListItemActivityEntity::ListItemActivityEntity()
{
    giveFreshID(*this);
}

const EntitySchema& ListVersionInfoEntity::entitySchema()
{
    // The key is the integer Version instead of a text ID. The class declares no constructor and
    // gets no fresh identifier, so the caller must give each row its own Version.
    static const EntitySchema schema(
        QStringLiteral("VersionInfo"),
        {column("Version", C::Integer), column("AppliedOn", C::NullableDate), column("Description", C::Text)},
        {QStringLiteral("Version")});
    return schema;
}

const EntitySchema& ListFormEntity::entitySchema()
{
    // Updated is text in this table, while the column of that name in Image is a boolean, so code
    // handling both cannot treat them alike.
    static const EntitySchema schema(QStringLiteral("Form"),
                                     {column("ID", C::Text), column("Kind", C::Integer), column("Name", C::Text),
                                      column("CreationAuthor", C::Text), column("CreationDate", C::Date),
                                      column("ModificationAuthor", C::Text), column("ModificationDate", C::Date),
                                      column("Updated", C::Text)},
                                     idKey());
    return schema;
}

ListFormEntity::ListFormEntity(const QString& author)
{
    giveFreshID(*this);
    giveAuthorship(*this, author);
}

const EntitySchema& ListImageEntity::entitySchema()
{
    // The three flags are plain booleans, unlike the nullable ones of FormSettings, so they have
    // no NULL state to stand for "not set".
    static const EntitySchema schema(QStringLiteral("Image"),
                                     {column("ID", C::Text), column("Updated", C::Bool),
                                      column("UpdatedOriginal", C::Bool), column("UpdatedModified", C::Bool),
                                      column("Filename", C::Text), column("Form_ID", C::Text)},
                                     idKey());
    return schema;
}

ListImageEntity::ListImageEntity()
{
    giveFreshID(*this);
}

const EntitySchema& ListFormSettingsEntity::entitySchema()
{
    // The lambda is called on the spot, once, which lets a loop build the columns while the schema
    // itself stays const.
    static const EntitySchema schema = [] {
        // Columns in file order, by type: T text, B optional boolean, N optional number.
        const char* const layout[][2] = {{"ID", "T"},
                                         {"Form_ID", "T"},
                                         {"DeskWidth", "N"},
                                         {"AlignCenter", "B"},
                                         {"PaddingModules", "N"},
                                         {"BorderTemplate", "N"},
                                         {"BorderModules", "N"},
                                         {"LineHeight", "N"},
                                         {"SelectedPolice", "T"},
                                         {"SelectedSize", "N"},
                                         {"StyleTheme1", "B"},
                                         {"StyleTheme2", "B"},
                                         {"StyleTheme3", "B"},
                                         {"Theme_ID", "N"},
                                         {"GeneralBackground", "T"},
                                         {"GeneralBackgroundCustom", "B"},
                                         {"MainContainerBackground", "T"},
                                         {"MainContainerBackgroundCustom", "B"},
                                         {"MainContainerBorder", "T"},
                                         {"MainContainerBorderCustom", "B"},
                                         {"ModulesBackground", "T"},
                                         {"ModulesBackgroundCustom", "B"},
                                         {"ModulesBorder", "T"},
                                         {"ModulesBorderCustom", "B"},
                                         {"ButtonsBackground", "T"},
                                         {"ButtonsBackgroundCustom", "B"},
                                         {"ButtonsBorder", "T"},
                                         {"ButtonsBorderCustom", "B"},
                                         {"Links", "T"},
                                         {"LinksCustom", "B"},
                                         {"TextModules", "T"},
                                         {"TextModulesCustom", "B"},
                                         {"TextTerms", "T"},
                                         {"TextTermsCustom", "B"},
                                         {"TextButtons", "T"},
                                         {"TextButtonsCustom", "B"},
                                         {"TwoCols", "B"},
                                         {"FollowingPosition", "B"},
                                         {"LabelAlign", "B"},
                                         {"LabelSpacing", "N"},
                                         {"LabelFontStyleUnderline", "B"},
                                         {"LabelFontStyleItalic", "B"},
                                         {"LabelFontStyleBold", "B"}};
        QList<EntityColumn> columns;
        for (const auto& entry : layout) {
            // The first character of the type text decides: {"AlignCenter", "B"} gives
            // NullableBool and {"DeskWidth", "N"} gives NullableInteger. Any letter other than T
            // and B also ends as a number, so a mistyped one raises no error.
            const char kind = entry[1][0];
            columns.append(column(entry[0], kind == 'T'   ? C::Text
                                            : kind == 'B' ? C::NullableBool
                                                          : C::NullableInteger));
        }
        return EntitySchema(QStringLiteral("FormSettings"), columns, idKey());
    }();
    return schema;
}

// Form_ID is not set here: the caller ties the settings to their form.
ListFormSettingsEntity::ListFormSettingsEntity()
{
    giveFreshID(*this);
}
