#pragma once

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

    QV_ENTITY_TEXT(Caption)
    QV_ENTITY_INTEGER(Type)
    QV_ENTITY_INTEGER(Kind)
    QV_ENTITY_INTEGER(Index)
};

// Table "Filter": one saved targeting filter.
class ListFilterEntity : public Entity<ListFilterEntity>
{
public:
    static const EntitySchema& entitySchema();
    ListFilterEntity();

    QV_ENTITY_TEXT(DisplayName)
    QV_ENTITY_TEXT(CreationAuthor)
    QV_ENTITY_DATE(CreationDate)
    QV_ENTITY_TEXT(ModificationAuthor)
    QV_ENTITY_DATE(ModificationDate)
    QV_ENTITY_INTEGER(LastCount)
};

// Table "FilterCriterion": one criterion of a saved filter (see ContactFilter).
class ListFilterCriterionEntity : public Entity<ListFilterCriterionEntity>
{
public:
    // Kind: a test on a field, every contact; any other value selects none.
    enum Kind { FieldTest = 0, AllContacts = 1 };
    // Operator: how the criterion joins the ones before it (any other value is And).
    enum Operator { And = 0, Or = 1 };

    static const EntitySchema& entitySchema();
    ListFilterCriterionEntity();

    QV_ENTITY_INTEGER(NumOrder)
    QV_ENTITY_INTEGER(Operator)
    QV_ENTITY_INTEGER(Kind)
    QV_ENTITY_TEXT(Target)
    QV_ENTITY_TEXT(PrimaryOperation)
    QV_ENTITY_TEXT(PrimaryOperand)
    QV_ENTITY_TEXT(SecondaryOperand)
    QV_ENTITY_TEXT(Filter_ID)
};

// Table "ExcludeContact": the nine fixed contact columns.
class ListExcludeContactEntity : public Entity<ListExcludeContactEntity>
{
public:
    static const EntitySchema& entitySchema();
    ListExcludeContactEntity();

    QV_ENTITY_OPTIONAL_INTEGER(Index)
    QV_ENTITY_INTEGER(State)
    QV_ENTITY_TEXT(LocalPart)
    QV_ENTITY_TEXT(Domain)
    QV_ENTITY_OPTIONAL_INTEGER(Activity)
    QV_ENTITY_TEXT(Picture)
    QV_ENTITY_DATE(SubscriptionDate)
    QV_ENTITY_DATE(UnsubscriptionDate)
};

class ListImportedSourceEntity : public Entity<ListImportedSourceEntity>
{
public:
    static const EntitySchema& entitySchema();
    ListImportedSourceEntity();

    QV_ENTITY_INTEGER(Kind)
    QV_ENTITY_TEXT(Source)
    QV_ENTITY_TEXT(Info)
    QV_ENTITY_DATE(ImportDate)
};

class ListActivityEntity : public Entity<ListActivityEntity>
{
public:
    static const EntitySchema& entitySchema();
    ListActivityEntity();

    QV_ENTITY_DATE(Day)
    QV_ENTITY_INTEGER(ContactCount)
};

class ListItemActivityEntity : public Entity<ListItemActivityEntity>
{
public:
    static const EntitySchema& entitySchema();
    ListItemActivityEntity();

    QV_ENTITY_INTEGER(Kind)
    QV_ENTITY_INTEGER(Count)
    QV_ENTITY_INTEGER(CountDistinct)
    QV_ENTITY_TEXT(Activity_ID)
};

// Table "VersionInfo", keyed by Version: one applied migration script.
class ListVersionInfoEntity : public Entity<ListVersionInfoEntity>
{
public:
    static const EntitySchema& entitySchema();

    QV_ENTITY_INTEGER(Version)
    QV_ENTITY_DATE(AppliedOn)
    QV_ENTITY_TEXT(Description)
};

class ListFormEntity : public Entity<ListFormEntity>
{
public:
    static const EntitySchema& entitySchema();
    ListFormEntity();

    QV_ENTITY_INTEGER(Kind)
    QV_ENTITY_TEXT(Name)
    QV_ENTITY_TEXT(CreationAuthor)
    QV_ENTITY_DATE(CreationDate)
    QV_ENTITY_TEXT(ModificationAuthor)
    QV_ENTITY_DATE(ModificationDate)
    QV_ENTITY_TEXT(Updated)
};

class ListImageEntity : public Entity<ListImageEntity>
{
public:
    static const EntitySchema& entitySchema();
    ListImageEntity();

    QV_ENTITY_BOOL(Updated)
    QV_ENTITY_BOOL(UpdatedOriginal)
    QV_ENTITY_BOOL(UpdatedModified)
    QV_ENTITY_TEXT(Filename)
    QV_ENTITY_TEXT(Form_ID)
};

// Table "FormSettings": 43 columns read and written through value()/setValue().
class ListFormSettingsEntity : public Entity<ListFormSettingsEntity>
{
public:
    static const EntitySchema& entitySchema();
    ListFormSettingsEntity();

    QV_ENTITY_TEXT(Form_ID)
};
