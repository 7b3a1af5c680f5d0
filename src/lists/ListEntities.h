#pragma once

#include "storage/BaseEntity.h"
#include "storage/EntityColumns.h"

// The rows of fixed shape of a list's database (List.db). A new row has a fresh short
// identifier, except ListVersionInfoEntity, keyed by Version. A new filter or form
// names the signed-in account's display name as both authors and now as both dates.

// Table "ContactField": one contact field. Its ID also names the field's TEXT column
// in Contact. Type: 0 text, 1 number, 2 date, 3 boolean (values are stored as text).
class ListContactFieldEntity : public Entity<ListContactFieldEntity>
{
public:
    static const EntitySchema& entitySchema();
    ListContactFieldEntity();

    QV_COLUMN_TEXT(Caption)
    QV_COLUMN_INTEGER(Type)
    QV_COLUMN_INTEGER(Kind)
    QV_COLUMN_INTEGER(Index)
};

// Table "Filter": one saved targeting filter.
class ListFilterEntity : public Entity<ListFilterEntity>
{
public:
    static const EntitySchema& entitySchema();
    // A new filter, made now by `author` (the account's display name).
    explicit ListFilterEntity(const QString& author = QString());

    QV_COLUMN_TEXT(DisplayName)
    QV_COLUMN_TEXT(CreationAuthor)
    QV_COLUMN_DATE(CreationDate)
    QV_COLUMN_TEXT(ModificationAuthor)
    QV_COLUMN_DATE(ModificationDate)
    QV_COLUMN_INTEGER(LastCount)
};

// Table "FilterCriterion": one criterion of a saved filter (see ContactFilter).
class ListFilterCriterionEntity : public Entity<ListFilterCriterionEntity>
{
public:
    // Kind: a test on a field, every contact; any other value selects none.
    enum Kind
    {
        FieldTest = 0,
        AllContacts = 1
    };
    // Operator: how the criterion joins the ones before it (any other value is And).
    enum Operator
    {
        And = 0,
        Or = 1
    };

    static const EntitySchema& entitySchema();
    ListFilterCriterionEntity();

    QV_COLUMN_INTEGER(NumOrder)
    QV_COLUMN_INTEGER(Operator)
    QV_COLUMN_INTEGER(Kind)
    QV_COLUMN_TEXT(Target)
    QV_COLUMN_TEXT(PrimaryOperation)
    QV_COLUMN_TEXT(PrimaryOperand)
    QV_COLUMN_TEXT(SecondaryOperand)
    QV_COLUMN_TEXT(Filter_ID)
};

// Table "ExcludeContact": the nine fixed contact columns.
class ListExcludeContactEntity : public Entity<ListExcludeContactEntity>
{
public:
    static const EntitySchema& entitySchema();
    ListExcludeContactEntity();

    QV_COLUMN_OPTIONAL_INTEGER(Index)
    QV_COLUMN_INTEGER(State)
    QV_COLUMN_TEXT(LocalPart)
    QV_COLUMN_TEXT(Domain)
    QV_COLUMN_OPTIONAL_INTEGER(Activity)
    QV_COLUMN_TEXT(Picture)
    QV_COLUMN_DATE(SubscriptionDate)
    QV_COLUMN_DATE(UnsubscriptionDate)
};

class ListImportedSourceEntity : public Entity<ListImportedSourceEntity>
{
public:
    static const EntitySchema& entitySchema();
    ListImportedSourceEntity();

    QV_COLUMN_INTEGER(Kind)
    QV_COLUMN_TEXT(Source)
    QV_COLUMN_TEXT(Info)
    QV_COLUMN_DATE(ImportDate)
};

class ListActivityEntity : public Entity<ListActivityEntity>
{
public:
    static const EntitySchema& entitySchema();
    ListActivityEntity();

    QV_COLUMN_DATE(Day)
    QV_COLUMN_INTEGER(ContactCount)
};

class ListItemActivityEntity : public Entity<ListItemActivityEntity>
{
public:
    static const EntitySchema& entitySchema();
    ListItemActivityEntity();

    QV_COLUMN_INTEGER(Kind)
    QV_COLUMN_INTEGER(Count)
    QV_COLUMN_INTEGER(CountDistinct)
    QV_COLUMN_TEXT(Activity_ID)
};

// Table "VersionInfo", keyed by Version: one applied migration script.
class ListVersionInfoEntity : public Entity<ListVersionInfoEntity>
{
public:
    static const EntitySchema& entitySchema();

    QV_COLUMN_INTEGER(Version)
    QV_COLUMN_DATE(AppliedOn)
    QV_COLUMN_TEXT(Description)
};

class ListFormEntity : public Entity<ListFormEntity>
{
public:
    static const EntitySchema& entitySchema();
    // A new form, made now by `author` (the account's display name).
    explicit ListFormEntity(const QString& author = QString());

    QV_COLUMN_INTEGER(Kind)
    QV_COLUMN_TEXT(Name)
    QV_COLUMN_TEXT(CreationAuthor)
    QV_COLUMN_DATE(CreationDate)
    QV_COLUMN_TEXT(ModificationAuthor)
    QV_COLUMN_DATE(ModificationDate)
    QV_COLUMN_TEXT(Updated)
};

class ListImageEntity : public Entity<ListImageEntity>
{
public:
    static const EntitySchema& entitySchema();
    ListImageEntity();

    QV_COLUMN_BOOL(Updated)
    QV_COLUMN_BOOL(UpdatedOriginal)
    QV_COLUMN_BOOL(UpdatedModified)
    QV_COLUMN_TEXT(Filename)
    QV_COLUMN_TEXT(Form_ID)
};

// Table "FormSettings": 43 columns read and written through value()/setValue().
class ListFormSettingsEntity : public Entity<ListFormSettingsEntity>
{
public:
    static const EntitySchema& entitySchema();
    ListFormSettingsEntity();

    QV_COLUMN_TEXT(Form_ID)
};
