// The campaign folder layout: the campaign folder, one folder per send with its
// editor folders, content files, images and attachments.
#include "CampaignManager.h"

#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRepository.h"
#include "core/FilePath.h"
#include "core/FileSystem.h"
#include "core/Log.h"
#include "html/HTMLManagerLinks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QUrl>

#include <cstdio>

namespace {

const QString kWizard = QStringLiteral("Wizard");
const QString kStandard = QStringLiteral("StandardEditor");
const QString kOriginal = QStringLiteral("OriginalImages");
const QString kModified = QStringLiteral("ModifiedImages");
const QString kHtml = QStringLiteral("Content.html");
const QString kText = QStringLiteral("Content.txt");

QString editorFolder(qint64 editorUsed)
{
    return editorUsed == 0 ? kWizard : kStandard;
}

void makeFolder(const QString& path)
{
    if (!path.isEmpty())
        FilePath::makePath(path);
}

// The source's file name: the decoded path of the URI when it parses as a URL with a
// path, the URI text otherwise.
QString sourceFileName(const QString& uri)
{
    const QUrl url(uri);
    const QString path = url.isValid() && !url.scheme().isEmpty() ? url.path() : QString();
    return FilePath::lastComponent(path.isEmpty() ? uri : path);
}

} // namespace

QString CampaignManager::campaignPath() const
{
    return m_metadata ? m_metadata->path() : QString();
}

QString CampaignManager::pathForCampaignID(const QString& campaignID, const QString& accountID)
{
    // An identifier that is not one folder name must not reach a folder outside
    // the account's campaigns (nor the Campaigns folder itself). A copy is staged in a
    // hidden folder, "." before the new identifier, which the index skips.
    if (!FilePath::isSafeComponent(campaignID))
        return QString();
    return FileSystem::objectFolder(DataKind::Campaigns, accountID, campaignID);
}

QString CampaignManager::sendPathForSendID(const QString& sendID) const
{
    if (!m_metadata || !FilePath::isSafeComponent(sendID))
        return QString();
    const QString folder = FilePath::join(pathForCampaignID(m_metadata->getID(), m_accountID), sendID);
    makeFolder(folder);
    return folder;
}

QString CampaignManager::sendPath(const CampaignSendEntity& send) const
{
    return sendPathForSendID(send.ID().toString());
}

void CampaignManager::createDirectoriesForSend(const CampaignSendEntity& send) const
{
    const QString folder = sendPath(send);
    QV_LOG_DEBUG("createDirectoriesForSend id = %1 -- folder : %2", send.ID().toString(), folder);
    if (folder.isEmpty())
        return;
    for (const QString& editor : {kWizard, kStandard}) {
        makeFolder(FilePath::join(folder, editor));
        makeFolder(FilePath::join(folder, editor, kOriginal));
        makeFolder(FilePath::join(folder, editor, kModified));
    }
}

QString CampaignManager::pathForContentOfSend(const CampaignSendEntity& send, bool wizard) const
{
    const QString folder = FilePath::join(sendPath(send), wizard ? kWizard : kStandard);
    makeFolder(folder);
    return folder;
}

QString CampaignManager::textFileForSend(const CampaignSendEntity& send) const
{
    return textFileForSendId(send.ID().toString());
}

QString CampaignManager::textFileForSendId(const QString& sendID) const
{
    return FilePath::join(sendPathForSendID(sendID), kText);
}

QString CampaignManager::htmlWizardFilePath(const CampaignSendEntity& send) const
{
    return htmlWizardFilePathForSendId(send.ID().toString());
}

QString CampaignManager::htmlStandardFilePath(const CampaignSendEntity& send) const
{
    return htmlStandardFilePathForSendId(send.ID().toString());
}

QString CampaignManager::htmlWizardFilePathForSendId(const QString& sendID) const
{
    return FilePath::join(sendPathForSendID(sendID), kWizard, kHtml);
}

QString CampaignManager::htmlStandardFilePathForSendId(const QString& sendID) const
{
    return FilePath::join(sendPathForSendID(sendID), kStandard, kHtml);
}

bool CampaignManager::htmlWizardExist(const CampaignSendEntity& send) const
{
    const QString path = htmlWizardFilePath(send);
    return !path.isEmpty() && QFileInfo::exists(path);
}

bool CampaignManager::htmlstandardExist(const CampaignSendEntity& send) const
{
    const QString path = htmlStandardFilePath(send);
    const bool exists = !path.isEmpty() && QFileInfo::exists(path);
    if (!exists)
        QV_LOG_VERBOSE("CampaignManager - standard html not found at path : %1", path);
    return exists;
}

bool CampaignManager::htmlExists(const CampaignSendEntity& send) const
{
    return htmlstandardExist(send) || htmlWizardExist(send);
}

bool CampaignManager::htmlWizardExistAndValid(const CampaignSendEntity& send) const
{
    return htmlWizardExist(send) && HTMLManager::hasModules(htmlWizardFilePath(send));
}

bool CampaignManager::htmlStandardExistAndValid(const CampaignSendEntity& send) const
{
    if (!htmlstandardExist(send))
        return false;
    QFile file(htmlStandardFilePath(send));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QStringDecoder decoder(QStringConverter::Utf8);
    const QString text = decoder(file.readAll());
    if (decoder.hasError())
        return false;
    return !HTMLManager::isBodyEmpty(htmlStandardFilePath(send));
}

void CampaignManager::cleanHTMLStandardFileForSend(const CampaignSendEntity& send) const
{
    QFile::remove(htmlStandardFilePath(send));
}

void CampaignManager::cleanHTMLWizardFileForSend(const CampaignSendEntity& send) const
{
    QFile::remove(htmlWizardFilePath(send));
}

QString CampaignManager::imageFolderWithSendID(const QString& sendID, qint64 editorUsed, qint64 space) const
{
    const QString send = sendPathForSendID(sendID);
    if (send.isEmpty())
        return QString();
    const QString editor = FilePath::join(send, editorFolder(editorUsed));
    switch (space) {
    case 1:
        return editor;
    case 2:
        return FilePath::join(editor, kModified);
    case 3:
        return FilePath::join(editor, kOriginal);
    default:
        return send;
    }
}

std::shared_ptr<CampaignContentEntity> CampaignManager::htmlContentForSend(const CampaignSendEntity& send) const
{
    return m_repository ? m_repository->contentWhereSendID(send.ID().toString(), 1) : nullptr;
}

QString CampaignManager::imageFolderWithSend(const CampaignSendEntity& send, qint64 space) const
{
    const std::shared_ptr<CampaignContentEntity> content = htmlContentForSend(send);
    const qint64 editor = content ? content->EditorUsed().value_or(0) : 0;
    return imageFolderWithSendID(send.ID().toString(), editor, space);
}

QString CampaignManager::pathOfObject(const CampaignObjectEntity& object, qint64 editorUsed,
                                      const CampaignSendEntity& send) const
{
    const QString sendFolder = sendPath(send);
    if (sendFolder.isEmpty())
        return QString();
    QString base = sendFolder;
    if (editorUsed == 0)
        base = FilePath::join(sendFolder, kWizard);
    else if (editorUsed == 1 || editorUsed == 2)
        base = FilePath::join(sendFolder, kStandard);
    return FilePath::join(base, QStringLiteral("obj-%1-%2").arg(object.ID().toString(), sourceFileName(object.URI())));
}

QString CampaignManager::pathOfAttachment(const CampaignAttachmentEntity& attachment,
                                          const CampaignSendEntity& send) const
{
    return FilePath::join(
        sendPath(send),
        QStringLiteral("att-%1-%2").arg(attachment.ID().toString(), FilePath::lastComponent(attachment.URI())));
}

QString CampaignManager::thumbnailPathForCampaign(const QString& campaignID, const QString& accountID, bool isSendA)
{
    return FilePath::join(pathForCampaignID(campaignID, accountID),
                          isSendA ? QStringLiteral("SendA.png") : QStringLiteral("SendB.png"));
}

QString CampaignManager::capturePathForCampaign(const QString& campaignID, const QString& accountID, bool isSendA)
{
    return FilePath::join(pathForCampaignID(campaignID, accountID),
                          isSendA ? QStringLiteral("SendA_Full.png") : QStringLiteral("SendB_Full.png"));
}

std::optional<QDateTime> CampaignManager::dateOfHTMLMessageOfSend(const CampaignSendEntity& send,
                                                                  quint64 editorUsed) const
{
    QString path;
    if (editorUsed == 0)
        path = htmlWizardFilePath(send);
    else if (editorUsed == 1 || editorUsed == 2)
        path = htmlStandardFilePath(send);
    else
        return std::nullopt;
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return std::nullopt;
    const QDateTime modified = info.lastModified();
    if (!modified.isValid()) {
        std::fprintf(stderr, "Error for file at %s: %s\n", qPrintable(path), "no modification date");
        return std::nullopt;
    }
    return modified.toUTC();
}

QString CampaignManager::firstRoutingIDFromCampaignID(const QString& campaignID, const QString& accountID)
{
    const std::shared_ptr<CampaignMetadata> metadata = metadataWithCampaignID(campaignID, accountID);
    if (!metadata)
        return QString();
    CampaignRepository repository(campaignID, accountID);
    if (!repository.databaseQueue())
        return QString();
    return repository.routingIDForSendID(metadata->SendA());
}

void CampaignManager::shownPagesSetTag(qint64 tag, bool on)
{
    if (!m_metadata)
        return;
    const qint64 current = m_metadata->ShownPages();
    QV_LOG_DEBUG("shownPagesSetTag - %1 | %2", current, tag);
    m_metadata->setShownPages(on ? (current | tag) : (current & ~tag));
}
