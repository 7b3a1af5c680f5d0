#pragma once

#include <QString>
#include <QStringList>

#include <memory>

// One row of a column manager popin: one contact or recipient field, as shown and edited.
struct ColumnManagerEntity
{
    // The row cannot be renamed, retyped or deleted (the e-mail row).
    bool lock = false;
    QString name;
    // 0 text, 1 integer, 2 date, 3 boolean.
    qint64 type = 0;
    // The field's ID; a new short identifier for an added row.
    QString guid;

    // The caption keys of the type codes, in menu order.
    static QStringList typeCaptionKeys();
};

// A row of the list column manager.
struct ColumnManagerListEntity : ColumnManagerEntity
{
    static std::shared_ptr<ColumnManagerListEntity> createEntity();
    // The locked e-mail row: name and guid the text of "UcListContacts_Mail".
    static std::shared_ptr<ColumnManagerListEntity> createMailEntity();
};

// A row of the campaign recipients column manager.
struct ColumnManagerGridCampaignEntity : ColumnManagerEntity
{
    static std::shared_ptr<ColumnManagerGridCampaignEntity> createEntity();
    // The locked e-mail row: name and guid the text of "UcCampImportMapping_Email".
    static std::shared_ptr<ColumnManagerGridCampaignEntity> createMailEntity();
};

namespace ColumnManagerNames {

// The name a row takes when its edit ends with `candidate`: kept when no other row bears
// it (or the row already bears it); else "_<n>" is counted up from a trailing "_<number>"
// or appended as "_1", until no row bears it.
QString uniqueName(QString candidate, const QString& ownName, const QStringList& rowNames);

// "<prefix><n>" (or the format filled with n when it holds "%1") with the first n from 1
// that no row bears.
QString firstFreeName(const QString& prefixOrFormat, const QStringList& rowNames);

} // namespace ColumnManagerNames
