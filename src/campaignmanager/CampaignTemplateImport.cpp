// Import of a template folder as the builder message of a send.
#include "CampaignManager.h"

#include "CampaignFolders.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRepository.h"
#include "campaigns/templates/TemplateMetadata.h"
#include "campaigns/templates/TemplateRepository.h"
#include "core/FilePath.h"
#include "core/Log.h"
#include "storage/QVDatabase.h"
#include "storage/QVDatabaseQueue.h"
#include "storage/QVResultSet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cassert>

namespace {

const QString kDomain = QStringLiteral("CampaignTemplateImport");

// A 22-character short identifier: what an image row's identifier must be before it
// names a file or a row.
bool isShortIdentifier(const QString& id)
{
    if (id.size() != 22)
        return false;
    for (const QChar c : id) {
        if (!(c.unicode() < 128 && c.isLetterOrNumber()) && c != u'-' && c != u'_')
            return false;
    }
    return true;
}

struct TemplateRows
{
    QVariantMap settings;
    QList<QVariantMap> images;
};

bool readTemplateRows(const QString& folder, const QString& accountID, TemplateRows& rows, Error* error)
{
    const std::unique_ptr<TemplateRepository> repository = TemplateRepository::withPath(folder, accountID);
    const auto queue = repository ? repository->databaseQueue() : nullptr;
    if (!queue) {
        if (error)
            *error = repository ? repository->openError()
                                : Error::withDescription(kDomain, 1, QStringLiteral("no template database"));
        return false;
    }
    bool read = true;
    queue->inDatabase([&](QVDatabase& db) {
        QVResultSet content = db.executeQuery(QStringLiteral("SELECT * FROM TemplateContent"));
        if (content.next())
            rows.settings = content.resultDictionary();
        read = !content.hasFailed() && !rows.settings.isEmpty();
        content.close();
        QVResultSet images = db.executeQuery(QStringLiteral("SELECT * FROM Image"));
        while (read && images.next())
            rows.images.append(images.resultDictionary());
        read = read && !images.hasFailed();
    });
    if (!read && error)
        *error = Error::withDescription(kDomain, 2, QStringLiteral("the template database cannot be read"));
    return read;
}

} // namespace

bool CampaignManager::importTemplateFromPath(const QString& templateFolder, Error* error)
{
    const QString id = indexKey();
    const QString metadataPath = FilePath::join(templateFolder, TemplateMetadata::metadataFileName());
    const std::shared_ptr<TemplateMetadata> templateMetadata = TemplateMetadata::withPath(metadataPath, m_accountID);
    if (!templateMetadata) {
        QV_LOG_ERROR("[cid:%1|CAMPAIGN_TEMPLATE_IMPORT] Unale to read metadata from path %2", id, metadataPath);
        if (error)
            *error = Error::withDescription(kDomain, 3, QStringLiteral("%1 cannot be read").arg(metadataPath));
        return false;
    }
    QV_LOG_DEBUG("[cid:%1-tid:%2|CAMPAIGN_TEMPLATE_IMPORT] template name:%3", id, templateMetadata->getID(),
                 templateMetadata->DisplayName());
    assert(m_sendA && "SendPath requirement failure");
    if (!m_sendA) {
        QV_LOG_ERROR("[cid:%1|CAMPAIGN_TEMPLATE_IMPORT] Unale to import template due to : no send A", id);
        if (error)
            *error = Error::withDescription(kDomain, 4, QStringLiteral("no send A"));
        return false;
    }
    return importTemplate(*m_sendA, templateFolder, true, nullptr, error);
}

bool CampaignManager::importTemplateIntoSend(const CampaignSendEntity& send, const QString& templateFolder,
                                             std::shared_ptr<CampaignWizardContentEntity>* settings, Error* error)
{
    return importTemplate(send, templateFolder, false, settings, error);
}

bool CampaignManager::importTemplate(const CampaignSendEntity& send, const QString& templateFolder, bool wholeSend,
                                     std::shared_ptr<CampaignWizardContentEntity>* written, Error* error)
{
    const QString id = indexKey();
    const auto fail = [&](const Error& why) {
        QV_LOG_ERROR("[cid:%1|CAMPAIGN_TEMPLATE_IMPORT] Unale to import template due to : %2", id, why);
        if (error)
            *error = why;
        return false;
    };
    if (!m_repository)
        return fail(Error::withDescription(kDomain, 4, QStringLiteral("the campaign is not open")));
    const QString sendID = send.ID().toString();
    const QString sendFolder = sendPath(send);
    if (sendID.isEmpty() || sendFolder.isEmpty() || QDir(sendFolder) == QDir(campaignPath()))
        return fail(Error::withDescription(kDomain, 4, QStringLiteral("SendPath requirement failure")));
    const bool isSendA = !m_sendB || m_sendB->ID().toString() != sendID;

    // Everything is staged beside the send's folder, which is changed only once the
    // database holds the template's rows: a failure leaves the previous message whole.
    const QString staged = FilePath::join(campaignPath(), QStringLiteral(".%1-import").arg(sendID));
    const QString wizard = FilePath::join(staged, QStringLiteral("Wizard"));
    FilePath::removeFolderTree(staged);
    const auto failStaged = [&](const Error& why) {
        FilePath::removeFolderTree(staged);
        return fail(why);
    };
    QString why;
    if (!CampaignFolders::copyTree(templateFolder, wizard, &why))
        return failStaged(Error::withDescription(kDomain, 5, why));
    for (const char* unwanted : {".local", "Templates.xml"})
        QFile::remove(FilePath::join(wizard, QLatin1String(unwanted)));

    TemplateRows rows;
    Error readError;
    if (!readTemplateRows(wizard, m_accountID, rows, &readError))
        return failStaged(readError);

    const std::shared_ptr<CampaignContentEntity> html = m_repository->contentWhereSendID(sendID, 1);
    if (!html)
        return failStaged(Error::withDescription(kDomain, 6, QStringLiteral("the send has no HTML content")));
    const QString htmlID = html->ID().toString();
    QVariantMap settings = rows.settings;
    settings.insert(QStringLiteral("ID"), htmlID);
    for (const char* key : {"HtmlContentLastUpdate", "TextContentHtmlBaseDate", "UpdatedFull", "Updated", "URI",
                            "UpdatedThumbnail", "Kind", "EditorUsed"})
        settings.remove(QLatin1String(key));
    // Only the builder settings columns go into WizardContent.
    QStringList wizardColumns;
    m_repository->databaseQueue()->inDatabase([&](QVDatabase& db) {
        QVResultSet info = db.executeQuery(QStringLiteral("pragma table_info('WizardContent')"));
        while (info.next())
            wizardColumns.append(info.stringForColumn(QStringLiteral("name")));
    });
    for (const QString& key : settings.keys()) {
        if (!wizardColumns.contains(key))
            settings.remove(key);
    }

    QList<CampaignRepository::TableRow> inserts;
    for (const QVariantMap& image : std::as_const(rows.images)) {
        const QString imageID = image.value(QStringLiteral("ID")).toString();
        if (!isShortIdentifier(imageID)) {
            QV_LOG_WARN("[cid:%1|CAMPAIGN_TEMPLATE_IMPORT] Image row without a valid identifier skipped", id);
            continue;
        }
        QString uri = image.value(QStringLiteral("Filename")).toString();
        const QString prefix = QStringLiteral("obj-%1-").arg(imageID);
        if (uri.startsWith(prefix))
            uri = uri.mid(prefix.size());
        inserts.append({QStringLiteral("Object"),
                        {{QStringLiteral("ID"), imageID},
                         {QStringLiteral("SourceType"), 1},
                         {QStringLiteral("StorageType"), 0},
                         {QStringLiteral("Updated"), false},
                         {QStringLiteral("UpdatedOriginal"), false},
                         {QStringLiteral("UpdatedModified"), false},
                         {QStringLiteral("URI"), uri},
                         {QStringLiteral("Send_ID"), sendID}}});
    }
    inserts.append({QStringLiteral("WizardContent"), settings});
    const QList<CampaignRepository::Statement> statements{
        {QStringLiteral("DELETE FROM Link WHERE Content_ID = ?"), {htmlID}},
        {QStringLiteral("DELETE FROM Object WHERE Send_ID = ?"), {sendID}},
        {QStringLiteral("DELETE FROM WizardContent WHERE ID = ?"), {htmlID}},
        {QStringLiteral("UPDATE Content SET EditorUsed = 0 WHERE Kind = 1 AND Send_ID = ?"), {sendID}},
    };
    Error writeError;
    if (!m_repository->replaceRowsInOneTransaction(statements, inserts, &writeError))
        return failStaged(writeError);

    for (const char* file : {"Template.db", "Template.db-shm", "Template.db-wal"})
        QFile::remove(FilePath::join(wizard, QLatin1String(file)));
    const auto moveCapture = [&](const char* from, const QString& to) {
        const QString target = FilePath::join(campaignPath(), to);
        QFile::remove(target);
        QFile::rename(FilePath::join(wizard, QLatin1String(from)), target);
    };
    moveCapture("Full.png", isSendA ? QStringLiteral("SendA_Full.png") : QStringLiteral("SendB_Full.png"));
    moveCapture("Thumbnail.png", isSendA ? QStringLiteral("SendA.png") : QStringLiteral("SendB.png"));
    if (written) {
        CampaignWizardContentEntity key;
        key.setID(htmlID);
        *written = m_repository->getWizardContentByPK(key);
    }
    if (wholeSend) {
        FilePath::removeFolderTree(sendFolder);
        if (!QDir().rename(staged, sendFolder))
            return fail(Error::withDescription(kDomain, 7, QStringLiteral("%1 cannot be put in place").arg(staged)));
        return true;
    }
    const QString sendWizard = FilePath::join(sendFolder, QStringLiteral("Wizard"));
    FilePath::removeFolderTree(sendWizard);
    const bool placed = QDir().rename(wizard, sendWizard);
    FilePath::removeFolderTree(staged);
    if (!placed)
        return fail(Error::withDescription(kDomain, 7, QStringLiteral("%1 cannot be put in place").arg(wizard)));
    return true;
}
