#pragma once

#include "MetadataRecord.h"
#include "core/DataKind.h"
#include "core/Error.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class OrderedFileWrites;

// The base of every object kept in a ".metadata" file in its own folder: the main
// settings of an account, campaigns, templates, lists, blacklists and the bounce list.
//
// The file is one line of standard Base64 text of a MessagePack array holding the
// field values in key order. Dates are integers (epoch milliseconds of the date moved
// back by the system zone's offset, whole seconds), enumerations their names.
//
// Saves go through a temporary file that replaces the old one, so an interrupted save
// leaves the previous file whole. Loads and saves run on the caller's thread, except for
// a family whose files share an ordered queue (orderedFileWrites): every write of those,
// at once or later, goes through it in the order asked, so a save's values are never
// overwritten by an earlier one's.
class BaseMetadataObject : public MetadataRecord
{
public:
    // Failures of the save operations that are not the two documented below.
    enum ErrorCode
    {
        FolderCreationFailed = 1,
        EncodingFailed = 2,
        WriteFailed = 3
    };
    static QString errorDomain();
    // Code -1 with these domains: the Base64 text could not be made, or the after-save
    // hook refused.
    static QString base64ErrorDomain();
    static QString afterSaveErrorDomain();
    static QString metadataFileName();

    // Stores the account; leaves `path` empty and every field null until a reset or a
    // load.
    explicit BaseMetadataObject(const QString& accountID);
    ~BaseMetadataObject() override;

    // Subclasses answer their own class name: it selects their enumeration tables.
    QString className() const override { return QStringLiteral("BaseMetadataObject"); }

    // The folder kind of the objects of this class; none for objects that are never
    // saved on their own.
    virtual std::optional<DataKind> dataKind() const;
    // Called after each successful write; false fails the save.
    virtual bool after_saveToMetadataFile(const QString& filePath);

    // The object's folder in its account: the kind folder, followed by the object's
    // identifier for kinds with a folder per object (a fresh one when the object has
    // none yet). Null without a data root or a kind.
    QString getMetadaPath() const;
    // That folder's ".metadata" file.
    QString getMetadaFile() const;

    // Sets `path` to the object's folder and loads its file. False when the folder or
    // the file does not exist (the fields are then left as they were).
    bool loadFromMetadata();
    // Resets the object, then reads the file. False for a missing or unreadable file or
    // one holding an empty array; the object then holds its reset values. `path` is not
    // changed.
    bool loadFromMetadataFile(const QString& filePath);
    // The same from a file's text (`source` names it in the log).
    bool loadFromMetadataText(const QByteArray& text, const QString& source);

    // Saves into the object's folder, created when missing; `path` is set to it.
    bool saveToMetadata() { return saveToMetadataWithError(nullptr); }
    bool saveToMetadataWithError(Error* error);
    // Writes the file at the given path; `path` is neither used nor changed.
    bool saveToMetadataFile(const QString& filePath, Error* error = nullptr);
    // The same without waiting for the disk: for a file made again, the same, when a
    // crash loses it (a default the next read would make).
    bool saveToMetadataFileUnflushed(const QString& filePath, Error* error = nullptr);
    // The file's text for the fields as they are, for a save that puts it in place
    // itself; none (and `error`, as a save would give it) when it cannot be made.
    std::optional<QByteArray> metadataText(Error* error = nullptr) const;
    // Saves into the object's folder without waiting for the disk (the window's thread),
    // for a family with an ordered queue: the text of the fields as they are now, written
    // on the queue after the saves asked before; `done`, when given, hears on the GUI
    // thread whether it (or a later save of the file) was written.
    void saveToMetadataLater(std::function<void(bool saved)> done = {});

protected:
    // The queue the family's files are written on; none (the default): each write runs
    // on its caller's thread.
    virtual OrderedFileWrites* orderedFileWrites() const;
    // Puts the file's text in place (AtomicFile), on the family's queue when it has one.
    virtual bool writeMetadataText(const QString& filePath, const QByteArray& text, bool flushed, QString* reason);
    // Part of the reset of objects the account makes (campaigns, templates): both
    // authors the account, both dates now, SynchronizationKind 0.
    void resetAuthorship();

private:
    bool writeMetadataFile(const QString& filePath, bool flushed, Error* error);
};
