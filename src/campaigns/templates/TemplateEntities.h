#pragma once

#include "storage/EntityColumns.h"

// Table "Image" of a template's database: one row per image file of the template.
// Filename is the file's name in the template's folders ("obj-<id>-<name>" for the
// builder's images); TemplateContent_ID the content row the image belongs to.
class TemplateImageEntity : public Entity<TemplateImageEntity>
{
public:
    static const EntitySchema& entitySchema();

    QV_COLUMN_BOOL(Updated)
    QV_COLUMN_BOOL(UpdatedOriginal)
    QV_COLUMN_BOOL(UpdatedModified)
    QV_COLUMN_TEXT(Filename)
    QV_COLUMN_TEXT(TemplateContent_ID)
};

// Table "VersionInfo": the migration record of the file, keyed by Version.
class TemplateVersionInfoEntity : public Entity<TemplateVersionInfoEntity>
{
public:
    static const EntitySchema& entitySchema();

    QV_COLUMN_INTEGER(Version)
    QV_COLUMN_DATE(AppliedOn)
    QV_COLUMN_TEXT(Description)
};
