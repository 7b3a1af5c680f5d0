// Operations on a whole send: removal and copy under a new identifier.
#include "CampaignManager.h"

#include "CampaignFolders.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRepository.h"
#include "core/DateManager.h"
#include "core/FilePath.h"
#include "core/Log.h"
#include "core/UUIDShort.h"
#include "storage/DatabaseDates.h"
#include "storage/QV_db.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <cassert>

namespace {

// The error domain given to each error built in this part; errors that come up from the repository
// are passed on as they are.
const QString kDomain = QStringLiteral("CampaignSendOperations");

// Each failure built here carries code 1, so callers can tell them apart by the description alone.
Error fileError(const QString& description)
{
    return Error::withDescription(kDomain, 1, description);
}

// Renames "obj-<id>-…" and "att-<id>-…" files below the folder after the maps; the
// last failure is kept.
void renameFiles(const QString& folder, const QHash<QString, QString>& objects,
                 const QHash<QString, QString>& attachments, Error* error)
{
    // The renames are gathered first and carried out after the walk, so that the iterator never
    // runs over a folder whose entries change under it and never meets a file already renamed.
    QList<std::pair<QString, QString>> renames;
    QDirIterator it(folder, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = it.fileName();
        // Four characters of prefix and 22 of identifier make 26; a shorter name cannot hold both,
        // so mid(4, 22) below always has a whole identifier to take.
        if (name.size() < 26)
            continue;
        // Objects and attachments have separate maps, so the prefix decides where the identifier
        // is looked up. A file with neither prefix gets no map and keeps its name.
        const QHash<QString, QString>* map = name.startsWith(QStringLiteral("obj-"))   ? &objects
                                             : name.startsWith(QStringLiteral("att-")) ? &attachments
                                                                                       : nullptr;
        // An identifier absent from the map gives an empty string, which leaves the file as it was
        // copied.
        const QString newID = map ? map->value(name.mid(4, 22)) : QString();
        if (newID.isEmpty())
            continue;
        QString renamed = name;
        // Only the identifier changes: in "obj-<22 characters>-logo.png" positions 4 to 25 are
        // replaced, while the prefix, the tail and the subfolder stay.
        renamed.replace(4, 22, newID);
        renames.append({path, QFileInfo(path).dir().filePath(renamed)});
    }
    for (const auto& [from, to] : std::as_const(renames)) {
        // A failed rename does not stop the loop. The error is overwritten by each later failure,
        // and callers learn of a failure only through it, as nothing is returned.
        if (!QFile::rename(from, to) && error)
            *error = fileError(QStringLiteral("%1 cannot be renamed to %2").arg(from, to));
    }
}

// Takes the row by value, so the caller's row keeps its old identifier, which is still needed to
// fill the maps.
QVariantMap withID(QVariantMap row, const QString& id)
{
    row.insert(QStringLiteral("ID"), id);
    return row;
}

} // namespace

// Deletes the rows of the send in one transaction, then its folder. An empty identifier or an
// absent repository returns false with the error left untouched.
bool CampaignManager::removeSend(const QString& sendID, Error* error)
{
    assert(!sendID.isEmpty() && "SendId requirement failure");
    if (sendID.isEmpty() || !m_repository)
        return false;
    // The order matters: the first two statements find their rows through Content and the third
    // through Send, so those two tables are emptied last. Were Content deleted first, the
    // subqueries would match nothing and the wizard and link rows would stay behind.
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
    // The identifier becomes a path component only if it passes the check; otherwise the folder
    // stays empty and nothing is removed from disk.
    const QString folder = FilePath::isSafeComponent(sendID) ? FilePath::join(campaignPath(), sendID) : QString();
    // The rows are already gone at this point, so a folder that cannot be removed is only logged
    // and the removal still counts as done.
    if (!folder.isEmpty() && QFileInfo(folder).isDir() && !FilePath::removeFolderTree(folder))
        QV_LOG_ERROR("[cid:%1-sid:%2|CAMPAIGNMANAGER] Unable to remove send directory due to : %3", indexKey(), sendID,
                     QStringLiteral("the folder could not be removed"));
    return true;
}

namespace {

// The rows of a send's message copied for another send, with the maps from old to new
// identifiers.
struct MessageCopy
{
    // Each entry pairs a table name with a full row, ready to insert. The new rows already refer
    // to each other by their new identifiers.
    QList<CampaignRepository::TableRow> contents;
    QList<CampaignRepository::TableRow> links;
    QList<CampaignRepository::TableRow> wizards;
    QList<CampaignRepository::TableRow> objects;
    QList<CampaignRepository::TableRow> attachments;
    // Used to rewrite the message text, where the old link identifiers may appear. Contents need
    // no such map, as their links and wizard rows receive the new identifier while they are
    // copied.
    QHash<QString, QString> linkIDs;
    QHash<QString, QString> objectIDs;
    // Serves the renaming of the files only; the text rewrite receives the link and object maps.
    QHash<QString, QString> attachmentIDs;
};

// Reads the source's rows and builds their copies in memory; it writes nothing. The caller inserts
// them in its own transaction, so dropping the result undoes everything.
MessageCopy copyMessageRows(CampaignRepository& db, const QString& sourceID, const QString& targetID)
{
    MessageCopy copy;
    for (const QVariantMap& content : db.contentsWhereSendID(sourceID)) {
        // The old identifier is kept because the links and the wizard row of the source are still
        // found by it after the copy has its own.
        const QString oldContent = content.value(QStringLiteral("ID")).toString();
        QVariantMap row = withID(content, UUIDShort::UUIDShortString());
        row.insert(QStringLiteral("Send_ID"), targetID);
        const QString newContent = row.value(QStringLiteral("ID")).toString();
        copy.contents.append({QStringLiteral("Content"), row});
        for (QVariantMap link : db.linksWhereContentID(oldContent)) {
            const QString oldLink = link.value(QStringLiteral("ID")).toString();
            const QString newLink = UUIDShort::UUIDShortString();
            const QVariant tracking = link.value(QStringLiteral("TrackingID"));
            link.insert(QStringLiteral("ID"), newLink);
            link.insert(QStringLiteral("Content_ID"), newContent);
            // A link with a tracking identifier gets its own new identifier there; a null one
            // stays null, so an untracked link does not become tracked by the copy.
            link.insert(QStringLiteral("TrackingID"), tracking.isNull() ? QVariant() : QVariant(newLink));
            copy.linkIDs.insert(oldLink, newLink);
            copy.links.append({QStringLiteral("Link"), link});
        }
        // A wizard row shares the identifier of its content, so it takes the content's new one
        // rather than a fresh one.
        const QVariantMap wizard = db.wizardContentFromId(oldContent);
        if (!wizard.isEmpty())
            copy.wizards.append({QStringLiteral("WizardContent"), withID(wizard, newContent)});
    }
    const auto copyRows = [&](const QString& table, QList<CampaignRepository::TableRow>& rows,
                              QHash<QString, QString>& map) {
        // The callback holds pointers to the lists and maps of the local copy and a reference to
        // the target identifier, so it must not be kept beyond this function.
        return [into = &rows, ids = &map, table, &targetID](const QVariantMap& row) {
            QVariantMap copied = withID(row, UUIDShort::UUIDShortString());
            copied.insert(QStringLiteral("Send_ID"), targetID);
            ids->insert(row.value(QStringLiteral("ID")).toString(), copied.value(QStringLiteral("ID")).toString());
            into->append({table, copied});
        };
    };
    db.enumerateObjectsWhereSendID(sourceID, copyRows(QStringLiteral("Object"), copy.objects, copy.objectIDs));
    db.enumerateAttachmentsWhereSendID(sourceID,
                                       copyRows(QStringLiteral("Attachment"), copy.attachments, copy.attachmentIDs));
    return copy;
}

} // namespace

// Replaces old link and object identifiers in the message texts of a copied send and saves them.
// The texts are fetched by the send's identifier, so both callers come here after the rows are
// committed and the folder bears its final name. Stops at the first text that cannot be saved.
bool CampaignManager::rewriteCopiedMessages(const QString& sendID,
                                            const QList<std::pair<QString, QVariantMap>>& contents,
                                            const QHash<QString, QString>& links,
                                            const QHash<QString, QString>& objects, Error* error) const
{
    for (const auto& [table, content] : contents) {
        const QVariant contentKind = content.value(QStringLiteral("Kind"));
        const QVariant editor = content.value(QStringLiteral("EditorUsed"));
        std::optional<QString> text;
        // Tested before the conversion: a null kind would convert to 0 and be handled as the plain
        // text.
        if (contentKind.isNull() || !contentKind.isValid())
            continue;
        if (contentKind.toLongLong() == 0)
            text = textContentForSendId(sendID);
        else if (contentKind.toLongLong() == 1 && editor.isValid() && !editor.isNull())
            text = correctHTMLFileForSendId(sendID, editor.toLongLong());
        // Kinds other than 0 and 1, an HTML content without an editor and a text that could not be
        // obtained are passed over without an error.
        if (!text)
            continue;
        // A plain replacement over the whole text, so an identifier is exchanged wherever it
        // stands, in an address or elsewhere.
        for (auto it = links.constBegin(); it != links.constEnd(); ++it)
            text->replace(it.key(), it.value());
        for (auto it = objects.constBegin(); it != objects.constEnd(); ++it)
            text->replace(it.key(), it.value());
        // The plain text has no editor, so -1 is passed for it.
        if (!saveContent(*text, sendID, contentKind.toLongLong(),
                         contentKind.toLongLong() == 0 ? -1 : editor.toLongLong(), error))
            return false;
    }
    return true;
}

// Copies a send with its settings, message and folder under a new identifier, which it returns; an
// empty string means failure. The source is only read. A given kind replaces the source's,
// otherwise that one is kept.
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
    // The state and the sent date are not inherited from the source: the copy starts with values
    // of its own.
    send.insert(QStringLiteral("State"), -101);
    send.insert(QStringLiteral("SentDate"), DatabaseDates::columnText(DateManager::minDateValue()));
    if (kind)
        send.insert(QStringLiteral("Kind"), *kind);

    QString why;
    const QString newFolder = FilePath::join(campaignPath(), newID);
    // The folder is copied before any row is written, so a failure up to the insert is undone by
    // removing the new folder alone.
    if (!CampaignFolders::copyTree(FilePath::join(campaignPath(), sendID), newFolder, &why)) {
        FilePath::removeFolderTree(newFolder);
        if (error)
            *error = fileError(why);
        return QString();
    }

    QList<CampaignRepository::TableRow> rows;
    const QVariantMap setting = db.sendSettingFromId(send.value(QStringLiteral("SendSetting_ID")).toString());
    QVariantMap newSetting;
    if (!setting.isEmpty()) {
        // The copy gets its own settings row, so that changing or removing one send leaves the
        // settings of the other alone.
        newSetting = withID(setting, UUIDShort::UUIDShortString());
        send.insert(QStringLiteral("SendSetting_ID"), newSetting.value(QStringLiteral("ID")));
    }
    rows.append({QStringLiteral("Send"), send});
    if (!newSetting.isEmpty())
        rows.append({QStringLiteral("SendSetting"), newSetting});
    const MessageCopy message = copyMessageRows(db, sendID, newID);
    rows << message.contents << message.links << message.wizards << message.objects << message.attachments;

    Error held;
    renameFiles(newFolder, message.objectIDs, message.attachmentIDs, &held);
    // A failed rename skips the insert, so no rows are written that name files missing under their
    // new names.
    if (held || !db.insertRowsInOneTransaction(rows, &held)) {
        FilePath::removeFolderTree(newFolder);
        if (error)
            *error = held;
        return QString();
    }
    // The copied messages name the copied links and images.
    if (!rewriteCopiedMessages(newID, message.contents, message.linkIDs, message.objectIDs, error))
        return QString();
    return newID;
}

// Replaces the target's message with a copy of the source's, while the target keeps its identifier
// and its Send row. The split kind, 1 or 2, selects which settings of the target survive; another
// value returns false before anything is touched.
bool CampaignManager::replaceSendId(const QString& targetID, const QString& sourceID, qint64 splitKind, Error* error)
{
    assert(!targetID.isEmpty() && !sourceID.isEmpty() && "SendId requirement failure");
    if (!m_repository || !FilePath::isSafeComponent(targetID) || !FilePath::isSafeComponent(sourceID) ||
        (splitKind != 1 && splitKind != 2))
        return false;
    CampaignRepository& db = *m_repository;
    const QVariantMap source = db.sendFromId(sourceID);
    const QVariantMap target = db.sendFromId(targetID);
    if (source.isEmpty() || target.isEmpty()) {
        if (error)
            *error = fileError(QStringLiteral("no send %1 or %2").arg(sourceID, targetID));
        return false;
    }
    // The copy is staged beside the target's folder, which it replaces only once the
    // database has the new rows: a failure leaves the target's message whole.
    const QString targetFolder = FilePath::join(campaignPath(), targetID);
    const QString staged = FilePath::join(campaignPath(), QStringLiteral(".%1-new").arg(targetID));
    // Clears what an interrupted earlier call may have left under the same name, so that it does
    // not mix with the new copy.
    FilePath::removeFolderTree(staged);
    QString why;
    if (!CampaignFolders::copyTree(FilePath::join(campaignPath(), sourceID), staged, &why)) {
        FilePath::removeFolderTree(staged);
        if (error)
            *error = fileError(why);
        return false;
    }
    const MessageCopy message = copyMessageRows(db, sourceID, targetID);
    Error held;
    renameFiles(staged, message.objectIDs, message.attachmentIDs, &held);

    QVariantMap setting = db.sendSettingFromId(source.value(QStringLiteral("SendSetting_ID")).toString());
    const QString settingID = target.value(QStringLiteral("SendSetting_ID")).toString();
    // These columns keep the target's values, as they are what differs between the two sends: the
    // sender for kind 1, the subject for kind 2. The identifier is kept in both cases.
    const QStringList kept =
        splitKind == 1 ? QStringList{QStringLiteral("ID"), QStringLiteral("EmailFrom"), QStringLiteral("AliasFrom")}
                       : QStringList{QStringLiteral("ID"), QStringLiteral("Subject")};
    QStringList assignments;
    QVariantList arguments;
    // Column names and values are collected side by side. With kind 1 and the columns ID, Subject,
    // EmailFrom and AliasFrom, only Subject is assigned, and the arguments end up as the subject
    // followed by the settings identifier.
    for (auto it = setting.constBegin(); it != setting.constEnd(); ++it) {
        if (kept.contains(it.key()))
            continue;
        // A column name cannot be bound as a parameter, so it is quoted into the statement; the
        // value is bound.
        assignments.append(QStringLiteral("%1 = ?").arg(QV_db::quoteIdentifier(it.key())));
        arguments.append(it.value());
    }
    // Appended last, to match the placeholder of the WHERE clause, which follows all the
    // assignments.
    arguments.append(settingID);
    QList<CampaignRepository::Statement> statements;
    if (!assignments.isEmpty())
        statements.append(
            {QStringLiteral("UPDATE SendSetting SET %1 WHERE ID = ?").arg(assignments.join(u',')), arguments});
    // The target's former rows are listed before the new ones exist. For each content its wizard
    // and link rows go before the content itself.
    for (const QVariantMap& former : db.contentsWhereSendID(targetID)) {
        const QVariant id = former.value(QStringLiteral("ID"));
        statements.append({QStringLiteral("DELETE FROM WizardContent WHERE ID = ?"), {id}});
        statements.append({QStringLiteral("DELETE FROM Link WHERE Content_ID = ?"), {id}});
        statements.append({QStringLiteral("DELETE FROM Content WHERE ID = ?"), {id}});
    }
    // The new rows carry the same Send_ID, so these deletions must run ahead of the inserts or
    // they would take the new objects and attachments too.
    statements.append({QStringLiteral("DELETE FROM Object WHERE Send_ID = ?"), {targetID}});
    statements.append({QStringLiteral("DELETE FROM Attachment WHERE Send_ID = ?"), {targetID}});
    QList<CampaignRepository::TableRow> rows;
    rows << message.contents << message.links << message.wizards << message.objects << message.attachments;
    // Deletions and inserts share one transaction, so a failure keeps the target's former rows,
    // and its folder has not been touched yet. A failed rename in the staged folder ends here as
    // well.
    if (held || !db.replaceRowsInOneTransaction(statements, rows, &held)) {
        FilePath::removeFolderTree(staged);
        if (error)
            *error = held;
        return false;
    }
    // The former folder has to go first, since the rename does not replace a folder that holds
    // files.
    FilePath::removeFolderTree(targetFolder);
    if (!QDir().rename(staged, targetFolder)) {
        if (error)
            *error = fileError(QStringLiteral("%1 cannot be put in place").arg(staged));
        return false;
    }
    return rewriteCopiedMessages(targetID, message.contents, message.linkIDs, message.objectIDs, error);
}

// Clears the recipients, then, if the send is the campaign's A or B, puts a fresh copy in its
// place and removes the original. For another send only the recipients are cleared, and the call
// still succeeds.
bool CampaignManager::abortSend(const QString& sendID, Error* error)
{
    const QString id = indexKey();
    Error failure;
    if (!m_repository || !m_repository->clearRecipientsWithError(&failure)) {
        QV_LOG_ERROR("[cid:%1-sid:%2|CAMPAIGNMANAGER|ABORTSEND] Error during recipients clearing : %3", id, sendID,
                     failure);
        if (error)
            *error = failure;
        return false;
    }
    QV_LOG_INFO("[cid:%1-sid:%2|CAMPAIGNMANAGER|ABORTSEND] Recipients cleared successfully", id, sendID);
    const bool isA = m_metadata && sendID == m_metadata->SendA();
    const bool isB = !isA && m_metadata && sendID == m_metadata->SendB();
    QString copied;
    if (isA || isB) {
        // No kind is passed, so the copy keeps the kind of the aborted send.
        copied = copySend(sendID, std::nullopt, &failure);
        if (!copied.isEmpty()) {
            // The metadata names the copy before the original is removed, so it never points to a
            // deleted send. It is changed in memory here.
            if (isA)
                m_metadata->setSendA(copied);
            else
                m_metadata->setSendB(copied);
            // The result is not read: an error lands in the same variable as one from the copy and
            // is reported by the check below.
            removeSend(sendID, &failure);
        }
    } else if (m_metadata && m_metadata->SplitMessageKind() != 0) {
        QV_LOG_INFO("[cid:%1-sid:%2|CAMPAIGNMANAGER|ABORTSEND] Send not copied maybe the NORMAL send from Split", id,
                    sendID);
    } else {
        QV_LOG_WARN("[cid:%1-sid:%2|CAMPAIGNMANAGER|ABORTSEND] Send was neither A nor B - not copied", id, sendID);
    }
    if (failure) {
        QV_LOG_ERROR("[cid:%1-sid:%2|CAMPAIGNMANAGER|ABORTSEND] Error during copy : %3", id, sendID, failure);
        if (error)
            *error = failure;
        return false;
    }
    QV_LOG_INFO("[cid:%1-sid:%2|CAMPAIGNMANAGER|ABORTSEND] Send (A:%3-B:%4) copied to with new ID : %5", id, sendID,
                int(isA), int(isB), copied);
    return true;
}
