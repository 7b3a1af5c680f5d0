#pragma once

#include "BaseLocalObject.h"

#include <QMap>

#include <functional>
#include <memory>

class OrderedFileWrites;

// The account's main ".local" file, in its Main folder: state that belongs to this
// machine, chiefly when activity data were last brought up to date and the last
// connection parameters of each database import.
//
// Database passwords never reach the file in the clear: they are stored protected
// (LocalSecretCipher) and opened again when the file is read. A password written in
// the clear by an older version is protected at the next opening.
//
// Every write of the file, at once or later, goes through one queue in the order asked
// (OrderedFileWrites), so a save's values are never overwritten by an earlier one's.
class MainLocal : public BaseLocalObject
{
public:
    // The keys of one driver's connection parameters.
    enum DatabaseImportKey : qint64
    {
        ServerName = 1,
        DatabaseName = 2,
        Authentication = 3,
        UserName = 4,
        Password = 5
    };
    using DatabaseImportParameters = QMap<qint64, QString>;

    explicit MainLocal(const QString& accountID);

    // The account's main local settings, read from the file. A missing file is written
    // with the reset values; an unreadable one is first moved aside (logged). Null
    // without an account identifier.
    static std::shared_ptr<MainLocal> initCurrentMainWithAccountID(const QString& accountID);

    QString className() const override { return QStringLiteral("MainLocal"); }
    std::optional<DataKind> dataKind() const override { return DataKind::Main; }
    QHash<QString, int> getDictionaryTypeFields() const override;
    QStringList getOrderedKeys() const override;
    // The base reset, then CloudSyncNeeded and CorrectLocalData true.
    void clear() override;

    // Saves the values as they are now without waiting for the disk: the text is taken at
    // once, written on the files' queue after the saves asked before. `done`, when given,
    // hears on the GUI thread whether it was written.
    void saveToLocalLater(std::function<void(bool saved)> done = {});
    // The queue of the main local files' writes.
    static OrderedFileWrites& fileWrites();

    QV_METADATA_DATE(CloudSyncDate)
    QV_METADATA_BOOL(CloudSyncError)
    QV_METADATA_BOOL(CloudSyncNeeded)
    QV_METADATA_BOOL(CorrectLocalData)
    QV_METADATA_DATE(LastSynchronizeDate)
    QV_METADATA_DATE(LatestRoutingDate)
    QV_METADATA_BOOL(UserEnabledCloud)
    QV_METADATA_TEXT(ListSyncZKID)
    QV_METADATA_BOOL(PrestaShopConnectionFailed)
    QV_METADATA_LIST(ListSyncConnectionFailedListID)
    QV_METADATA_BOOL(MagentoConnectionFailed)
    QV_METADATA_BOOL(WordPressConnectionFailed)
    QV_METADATA_BOOL(DoCheckConflict)

    // ListSyncZkidDico and DatabaseImportParam as stored: maps whose keys may be
    // numbers (MetadataCodec::IntKeyMap) or texts.
    QVariant ListSyncZkidDico() const { return value(QStringLiteral("ListSyncZkidDico")); }
    void setListSyncZkidDico(const QVariant& v) { setValue(QStringLiteral("ListSyncZkidDico"), v); }
    QVariant DatabaseImportParam() const { return value(QStringLiteral("DatabaseImportParam")); }
    void setDatabaseImportParam(const QVariant& v) { setValue(QStringLiteral("DatabaseImportParam"), v); }

    // The last connection parameters of a database driver; empty when none.
    DatabaseImportParameters databaseImportParameters(qint64 driver) const;
    void setDatabaseImportParameters(qint64 driver, const DatabaseImportParameters& parameters);

protected:
    bool writeLocalText(const QString& filePath, const QByteArray& text, QString* reason) override;
    QVariant fileEntryForField(const QString& field, const QVariant& entry) const override;
    void didLoadFromFile() override;

private:
    // Set by a load that found a password in the clear.
    bool m_foundUnprotectedSecret = false;
};
