#pragma once

#include <QList>
#include <QMap>
#include <QString>

#include <functional>
#include <optional>

// A field of a list or a campaign as the mapping popin shows it. A field added in the
// popin comes back with `isNew` and a fresh identifier; a renamed one with its new caption.
struct MappingField
{
    QString id;
    QString caption;
    qint64 type = 0;
    qint64 kind = 0;
    qint64 index = 0;
    bool isNew = false;
};

// What the screen asks of the mapping popin (Navigator::Destination::ImportMapping).
struct ImportMappingRequest
{
    // Imported column number to caption.
    QMap<int, QString> columns;
    // The list's or campaign's fields, in their order (the e-mail row comes first by itself).
    QList<MappingField> fields;
    // One entry per imported column (the field it fills, or none), then every field that
    // fills no column. The e-mail row's field has the e-mail caption as identifier.
    std::function<void(const QList<std::optional<MappingField>>& columnFields)> didOk;
    std::function<void()> didCancel;
};

// What the screen asks of the paste popin (Navigator::Destination::PasteContacts):
// exactly one of the two is called.
struct PasteContactsRequest
{
    std::function<void(const QString& text)> didOk;
    std::function<void()> didCancel;
};
