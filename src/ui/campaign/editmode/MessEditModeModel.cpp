#include "MessEditModeModel.h"

#include "HtmlImportCleaner.h"
#include "HtmlImportText.h"
#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignContentEntities.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRepository.h"
#include "campaigns/CampaignSendEntities.h"
#include "campaigns/templates/TemplateManager.h"
#include "core/Log.h"
#include "ui/campaign/CampaignWizardRules.h"

#include <QFile>
#include <QFileInfo>

const QString& MessEditModeModel::emptyPage()
{
    static const QString page = QStringLiteral("<HTML>\n\t<HEAD>\n\t</HEAD>\n\t<BODY>\n\t</BODY>\n</HTML>");
    return page;
}

MessEditModeModel::MessEditModeModel(std::shared_ptr<CampaignManager> campaign, bool isSendA, QObject* parent)
    : QObject(parent)
    , m_campaign(campaign)
    , m_isSendA(isSendA)
{
}

bool MessEditModeModel::isEditable() const
{
    const auto campaign = m_campaign.lock();
    if (!campaign || !campaign->metadata())
        return false;
    const QVariant state = campaign->metadata()->value(QStringLiteral("State"));
    return !state.isNull() && state.toLongLong() == 0;
}

std::shared_ptr<CampaignSendEntity> MessEditModeModel::send() const
{
    const auto campaign = m_campaign.lock();
    return campaign ? (m_isSendA ? campaign->sendA() : campaign->sendB()) : nullptr;
}

std::shared_ptr<CampaignContentEntity> MessEditModeModel::htmlContent() const
{
    const auto campaign = m_campaign.lock();
    return campaign ? (m_isSendA ? campaign->sendAhtmlContent() : campaign->sendBhtmlContent()) : nullptr;
}

bool MessEditModeModel::htmlExists() const
{
    const auto campaign = m_campaign.lock();
    const auto row = send();
    return campaign && row && campaign->htmlExists(*row);
}

qint64 MessEditModeModel::htmlPageFlag() const
{
    return m_isSendA ? ShownPages::MESSAGEAHTML : ShownPages::MESSAGEBHTML;
}

bool MessEditModeModel::hasSavedTemplates() const
{
    const auto campaign = m_campaign.lock();
    return campaign && TemplateManager::templatesCountForAccountID(campaign->accountID()) > 0;
}

bool MessEditModeModel::setEditorUsed(qint64 editor)
{
    const auto campaign = m_campaign.lock();
    const auto content = htmlContent();
    if (!campaign || !content || !campaign->repository())
        return false;
    content->setEditorUsed(editor);
    if (!campaign->repository()->updateContent(*content)) {
        QV_LOG_ERROR("[cid:%1|CREATION_MODE] the editor of the message could not be written", campaign->indexKey());
        return false;
    }
    return true;
}

bool MessEditModeModel::storeCodeEditorHtml(const QString& html, Error* error)
{
    const auto campaign = m_campaign.lock();
    const auto row = send();
    const auto content = htmlContent();
    if (!campaign || !row || !content) {
        if (error)
            *error = Error::withDescription(HtmlImportText::ErrorDomain, HtmlImportText::Unreadable,
                                            QStringLiteral("The campaign is not open"));
        return false;
    }
    if (!setEditorUsed(2))
        return false;
    Error stored;
    if (!campaign->recordHTMLClassicFileForSend(*row, html, *content, &stored)) {
        // The message is written; images that could not be copied are supplied later
        // through the storage popin, which the code editor opens for them.
        if (stored.code == -1100) {
            QV_LOG_WARN("[cid:%1|CREATION_MODE] %2", campaign->indexKey(), stored.description());
            return true;
        }
        if (error)
            *error = stored;
        return false;
    }
    return true;
}

bool MessEditModeModel::importLocalFile(const QString& path, Error* error)
{
    if (!isEditable())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = Error::withDescription(HtmlImportText::ErrorDomain, HtmlImportText::Unreadable,
                                            QStringLiteral("The file %1 cannot be read").arg(path));
        return false;
    }
    const std::optional<QString> text = HtmlImportText::decode(file.readAll(), error);
    if (!text)
        return false;
    const QString folder = QFileInfo(path).absolutePath();
    const HtmlImportCleaner::LocalImageRule inside = HtmlImportCleaner::imagesInside(folder);
    // The user picked the page: the images beside it come in with it.
    const auto rule = [inside](const QString& image) {
        if (!inside(image))
            return false;
        CampaignManager::allowPickedImage(image);
        return true;
    };
    const QString html = HtmlImportCleaner::clean(*text, QUrl::fromLocalFile(folder + QLatin1Char('/')), rule);
    return storeCodeEditorHtml(html, error);
}

bool MessEditModeModel::importWebPage(const QString& html, const QUrl& baseUrl, Error* error)
{
    if (!isEditable())
        return false;
    if (html.trimmed().isEmpty()) {
        if (error)
            *error = Error::withDescription(HtmlImportText::ErrorDomain, HtmlImportText::Undecodable,
                                            QStringLiteral("The page holds no readable text"));
        return false;
    }
    return storeCodeEditorHtml(HtmlImportCleaner::clean(html, baseUrl, HtmlImportCleaner::noLocalImage), error);
}

bool MessEditModeModel::pasteHtml(Error* error)
{
    if (!isEditable())
        return false;
    return storeCodeEditorHtml(emptyPage(), error);
}

void MessEditModeModel::cleanHtml()
{
    const auto campaign = m_campaign.lock();
    const auto row = send();
    const auto content = htmlContent();
    if (!campaign || !row || !content || !content->EditorUsed())
        return;
    switch (*content->EditorUsed()) {
    case 0:
        campaign->cleanHTMLWizardFileForSend(*row);
        break;
    case 1:
    case 2:
        campaign->cleanHTMLStandardFileForSend(*row);
        break;
    default:
        break;
    }
}

bool MessEditModeModel::startBuilder(bool replacing)
{
    if (!isEditable() || !setEditorUsed(0))
        return false;
    if (replacing)
        cleanHtml();
    return true;
}

bool MessEditModeModel::startCodeEditor()
{
    return isEditable() && setEditorUsed(2);
}
