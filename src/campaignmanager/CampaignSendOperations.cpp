// Operations on a whole send: removal and copy under a new identifier.
#include "CampaignManager.h"

#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRepository.h"
#include "core/DateManager.h"
#include "core/FilePath.h"
#include "core/Log.h"
#include "core/UUIDShort.h"
#include "storage/DatabaseDates.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <cassert>

namespace {

const QString kDomain = QStringLiteral("CampaignSendOperations");

Error fileError(const QString& description)
{
    return Error::withDescription(kDomain, 1, description);
}

bool copyTree(const QString& from, const QString& to, QString* why)
{
    if (!FilePath::makePath(to, why))
        return false;
    QStringList names;
    if (QFileInfo(from).isDir() && !FilePath::listEntries(from, &names, why))
        return false;
    for (const QString& name : std::as_const(names)) {
        const QString source = FilePath::join(from, name);
        const QString target = FilePath::join(to, name);
        const QFileInfo info(source);
        if (info.isSymLink())
            continue;
        if (info.isDir()) {
            if (!copyTree(source, target, why))
                return false;
        } else if (!QFile::copy(source, target)) {
            *why = QStringLiteral("%1 cannot be copied to %2").arg(source, target);
            return false;
        }
    }
    return true;
}

// Renames "obj-<id>-…" and "att-<id>-…" files below the folder after the maps; the
// last failure is kept.
void renameFiles(const QString& folder, const QHash<QString, QString>& objects, const QHash<QString, QString>& attachments,
                 Error* error)
{
    QList<std::pair<QString, QString>> renames;
    QDirIterator it(folder, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = it.fileName();
        if (name.size() < 26)
            continue;
        const QHash<QString, QString>* map = name.startsWith(QStringLiteral("obj-")) ? &objects
                                            : name.startsWith(QStringLiteral("att-")) ? &attachments
                                                                                        : nullptr;
        const QString newID = map ? map->value(name.mid(4, 22)) : QString();
        if (newID.isEmpty())
            continue;
        QString renamed = name;
        renamed.replace(4, 22, newID);
        renames.append({path, QFileInfo(path).dir().filePath(renamed)});
    }
    for (const auto& [from, to] : std::as_const(renames)) {
        if (!QFile::rename(from, to) && error)
            *error = fileError(QStringLiteral("%1 cannot be renamed to %2").arg(from, to));
    }
}

QVariantMap withID(QVariantMap row, const QString& id)
{
    row.insert(QStringLiteral("ID"), id);
    return row;
}

} // namespace

bool CampaignManager::removeSend(const QString& sendID, Error* error)
{
    assert(!sendID.isEmpty() && "SendId requirement failure");
    if (sendID.isEmpty() || !m_repository)
        return false;
    const QList<CampaignRepository::Statement> statements{
        {QStringLiteral("DELETE FROM WizardContent WHERE ID IN (SELECT ID FROM Content WHERE Send_ID = ?);"), {sendID}},
        {QStringLiteral("DELETE FROM Link WHERE Content_ID IN (SELECT ID FROM Content WHERE Send_ID = ?);"), {sendID}},
        {QStringLiteral("DELETE FROM SendSetting WHERE ID IN (SELECT SendSetting_ID FROM Send WHERE ID = ?);"),
         {sendID}},
        {QStringLiteral("DELETE FROM Object WHERE Send_ID = ?;"), {sendID}},
        {QStringLiteral("DELETE FROM Attachment WHERE Send_ID = ?;"), {sendID}},
        {QStringLiteral("DELETE FROM Content WHERE Send_ID = ?;"), {sendID}},
        {QStringLiteral("DELETE FROM Send WHERE ID = ?;"), {sendID}},
    };
    if (!m_repository->executeInOneTransaction(statements, error))
        return false;
    const QString folder = FilePath::isSafeComponent(sendID) ? FilePath::join(campaignPath(), sendID) : QString();
    if (!folder.isEmpty() && QFileInfo(folder).isDir() && !QDir(folder).removeRecursively())
        QV_LOG_ERROR("[cid:%1-sid:%2|CAMPAIGNMANAGER] Unable to remove send directory due to : %3", indexKey(), sendID,
                     QStringLiteral("the folder could not be removed"));
    return true;
}

QString CampaignManager::copySend(const QString& sendID, std::optional<qint64> kind, Error* error)
{
    assert(!sendID.isEmpty() && "SendId requirement failure");
    if (!m_repository || !FilePath::isSafeComponent(sendID))
        return QString();
    CampaignRepository& db = *m_repository;
    QVariantMap send = db.sendFromId(sendID);
    if (send.isEmpty()) {
        if (error)
            *error = fileError(QStringLiteral("no send %1").arg(sendID));
        return QString();
    }
    const QString newID = UUIDShort::UUIDShortString();
    send.insert(QStringLiteral("ID"), newID);
    send.insert(QStringLiteral("State"), -101);
    send.insert(QStringLiteral("SentDate"), DatabaseDates::columnText(DateManager::minDateValue()));
    if (kind)
        send.insert(QStringLiteral("Kind"), *kind);

    QString why;
    const QString newFolder = FilePath::join(campaignPath(), newID);
    if (!copyTree(FilePath::join(campaignPath(), sendID), newFolder, &why)) {
        QDir(newFolder).removeRecursively();
        if (error)
            *error = fileError(why);
        return QString();
    }

    QList<CampaignRepository::TableRow> rows;
    const QVariantMap setting = db.sendSettingFromId(send.value(QStringLiteral("SendSetting_ID")).toString());
    QVariantMap newSetting;
    if (!setting.isEmpty()) {
        newSetting = withID(setting, UUIDShort::UUIDShortString());
        send.insert(QStringLiteral("SendSetting_ID"), newSetting.value(QStringLiteral("ID")));
    }
    rows.append({QStringLiteral("Send"), send});
    if (!newSetting.isEmpty())
        rows.append({QStringLiteral("SendSetting"), newSetting});

    QHash<QString, QString> links;
    QHash<QString, QString> objects;
    QHash<QString, QString> attachments;
    QList<QVariantMap> newContents;
    QList<CampaignRepository::TableRow> linkRows;
    QList<CampaignRepository::TableRow> wizardRows;
    for (const QVariantMap& content : db.contentsWhereSendID(sendID)) {
        const QString oldContent = content.value(QStringLiteral("ID")).toString();
        QVariantMap copy = withID(content, UUIDShort::UUIDShortString());
        copy.insert(QStringLiteral("Send_ID"), newID);
        const QString newContent = copy.value(QStringLiteral("ID")).toString();
        newContents.append(copy);
        for (QVariantMap link : db.linksWhereContentID(oldContent)) {
            const QString oldLink = link.value(QStringLiteral("ID")).toString();
            const QString newLink = UUIDShort::UUIDShortString();
            const QVariant tracking = link.value(QStringLiteral("TrackingID"));
            link.insert(QStringLiteral("ID"), newLink);
            link.insert(QStringLiteral("Content_ID"), newContent);
            link.insert(QStringLiteral("TrackingID"), tracking.isNull() ? QVariant() : QVariant(newLink));
            links.insert(oldLink, newLink);
            linkRows.append({QStringLiteral("Link"), link});
        }
        const QVariantMap wizard = db.wizardContentFromId(oldContent);
        if (!wizard.isEmpty())
            wizardRows.append({QStringLiteral("WizardContent"), withID(wizard, newContent)});
    }
    for (const QVariantMap& content : std::as_const(newContents))
        rows.append({QStringLiteral("Content"), content});
    rows.append(linkRows);
    rows.append(wizardRows);
    const auto copyRows = [&](const QString& table, QHash<QString, QString>& map) {
        const auto onRow = [&](const QVariantMap& row) {
            QVariantMap copy = withID(row, UUIDShort::UUIDShortString());
            copy.insert(QStringLiteral("Send_ID"), newID);
            map.insert(row.value(QStringLiteral("ID")).toString(), copy.value(QStringLiteral("ID")).toString());
            rows.append({table, copy});
        };
        if (table == QStringLiteral("Object"))
            db.enumerateObjectsWhereSendID(sendID, onRow);
        else
            db.enumerateAttachmentsWhereSendID(sendID, onRow);
    };
    copyRows(QStringLiteral("Object"), objects);
    copyRows(QStringLiteral("Attachment"), attachments);

    Error held;
    renameFiles(newFolder, objects, attachments, &held);
    if (held || !db.insertRowsInOneTransaction(rows, &held)) {
        QDir(newFolder).removeRecursively();
        if (error)
            *error = held;
        return QString();
    }

    // The copied messages name the copied links and images.
    for (const QVariantMap& content : std::as_const(newContents)) {
        const QVariant contentKind = content.value(QStringLiteral("Kind"));
        const QVariant editor = content.value(QStringLiteral("EditorUsed"));
        std::optional<QString> text;
        if (contentKind.isNull() || !contentKind.isValid())
            continue;
        if (contentKind.toLongLong() == 0)
            text = textContentForSendId(newID);
        else if (contentKind.toLongLong() == 1 && editor.isValid() && !editor.isNull())
            text = correctHTMLFileForSendId(newID, editor.toLongLong());
        if (!text)
            continue;
        for (auto it = links.constBegin(); it != links.constEnd(); ++it)
            text->replace(it.key(), it.value());
        for (auto it = objects.constBegin(); it != objects.constEnd(); ++it)
            text->replace(it.key(), it.value());
        if (!saveContent(*text, newID, contentKind.toLongLong(),
                         contentKind.toLongLong() == 0 ? -1 : editor.toLongLong(), error))
            return QString();
    }
    return newID;
}
