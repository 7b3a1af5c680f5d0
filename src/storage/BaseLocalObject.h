#pragma once

#include "MetadataRecord.h"
#include "core/DataKind.h"

#include <QString>

#include <optional>

// The base of objects kept in a ".local" file: settings that belong to this machine
// rather than to the account's shared data (the account's main local settings).
//
// The layout is that of the metadata files (a Base64 MessagePack array in key order),
// with dates as decimal texts of epoch milliseconds and an enumeration without a name
// written as "0". Writes are atomic. Read and write failures are logged at DEBUG level.
class BaseLocalObject : public MetadataRecord
{
public:
    static QString localFileName();

    // Stores the account; leaves `path` empty and every field null.
    explicit BaseLocalObject(const QString& accountID);
    ~BaseLocalObject() override;

    QString className() const override { return QStringLiteral("BaseLocalObject"); }

    // The folder kind of this class; none in the base.
    virtual std::optional<DataKind> dataKind() const;
    // Called after a successful write; its answer is the save's.
    virtual bool afterSaveToLocalFile(const QString& filePath);

    // <root>/Data/<account>/<kind folder>; null (logged) without a kind or data root.
    QString localPath() const;
    // That folder's ".local" file.
    QString localFile() const;

    // Saves into the object's folder (created when missing); `path` is set to it.
    bool saveToLocal();
    bool saveToLocalFile(const QString& filePath);
    // Resets the object, then reads the file; `path` is not changed. False for a
    // missing or unreadable file or an empty array (the object keeps its reset values).
    bool loadFromLocalFile(const QString& filePath);
    // The same from a file's text (`source` names it in the log).
    bool loadFromLocalText(const QByteArray& text, const QString& source);
    // The file's text for the fields as they are; none (logged) when it cannot be made.
    std::optional<QByteArray> localText() const;
    // Sets `path` and loads the object's file; false without resetting when the folder
    // or the file does not exist.
    bool loadFromLocal();

protected:
    // Puts the file's text in place (AtomicFile); a family of files whose saves share one
    // queue writes it there.
    virtual bool writeLocalText(const QString& filePath, const QByteArray& text, QString* reason);
    // The entry written for a field, given the one its type gives; subclasses protect
    // values here that must not reach the file as they are.
    virtual QVariant fileEntryForField(const QString& field, const QVariant& entry) const;
    // Called after the fields were set from a file.
    virtual void didLoadFromFile();
};
