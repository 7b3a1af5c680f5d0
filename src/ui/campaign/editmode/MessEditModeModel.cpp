/*
 * Starts the HTML message of one send and records which editor it is made with. The import, paste,
 * builder and code editor methods differ mainly in what they hand to writeMessage: an editor
 * number, an optional producer of HTML, and whether the builder file goes. writeMessage queues a
 * job that works on copies of the rows, then a completion that clears m_writing, updates the row
 * in memory and calls done. The campaign is held weakly, so the methods that need it lock it first
 * and must cope with a closed one.
 */
#include "MessEditModeModel.h"

#include "HtmlImportCleaner.h"
#include "HtmlImportText.h"
#include "campaignmanager/BuilderRowWrites.h"
#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignContentEntities.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRepository.h"
#include "campaigns/CampaignSendEntities.h"
#include "campaigns/templates/TemplateManager.h"
#include "core/FailureReason.h"
#include "core/Log.h"
#include "core/StorageFailure.h"
#include "core/Strings.h"
#include "ui/campaign/CampaignWizardRules.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>

const QString& MessEditModeModel::emptyPage()
{
    // Built on the first call and kept until exit, so the returned reference stays valid. The
    // producer in pasteHtml asks for it from the queue; C++ initialises a local static once even
    // when threads race for it.
    static const QString page = QStringLiteral("<HTML>\n\t<HEAD>\n\t</HEAD>\n\t<BODY>\n\t</BODY>\n</HTML>");
    return page;
}

MessEditModeModel::MessEditModeModel(std::shared_ptr<CampaignManager> campaign, bool isSendA, QObject* parent)
    : QObject(parent)
    , m_campaign(campaign)
    , m_isSendA(isSendA)
{
}

// Only a State of 0 can be edited. A missing State is refused explicitly, because toLongLong turns
// a null value into 0, which would pass for a draft.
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

// False means refused, and done is not called. True means the outcome goes through done, either
// right here when a row is missing or after the queued job. startBuilder passes 0 as the editor,
// the other roads 2.
bool MessEditModeModel::writeMessage(qint64 editor, Produce produce, bool cleanBuilderFile, Done done)
{
    const auto campaign = m_campaign.lock();
    const auto row = send();
    const auto content = htmlContent();
    if (m_writing || !isEditable())
        return false;
    if (!campaign || !row || !content) {
        done(false, FailureReason::error(HtmlImportText::ErrorDomain, HtmlImportText::Unreadable,
                                         QStringLiteral("FailureReason_CampaignNotOpen")));
        return true;
    }
    // The queue works on copies: the pages read the rows in memory meanwhile.
    auto sendCopy = std::dynamic_pointer_cast<CampaignSendEntity>(row->copyWithZone());
    auto contentCopy = std::dynamic_pointer_cast<CampaignContentEntity>(content->copyWithZone());
    if (!sendCopy || !contentCopy) {
        done(false, FailureReason::error(HtmlImportText::ErrorDomain, HtmlImportText::Unreadable,
                                         QStringLiteral("FailureReason_CampaignNotOpen")));
        return true;
    }
    // The job writes through the copies, so they must carry the IDs of the rows they stand for.
    sendCopy->setID(row->ID());
    contentCopy->setID(content->ID());
    // Set only after the last early return: nothing but the completion below clears it, so leaving
    // between the two would block every later road.
    m_writing = true;
    // Shared by both callbacks: the job fills it on the queue, the completion reads it afterwards.
    auto error = std::make_shared<Error>();
    const QPointer<MessEditModeModel> self(this);
    BuilderRowWrites::write(
        campaign, row->ID().toString(),
        [sendCopy, contentCopy, editor, produce = std::move(produce), cleanBuilderFile, error](CampaignManager& owner) {
            // A page that cannot be read changes nothing.
            const std::optional<QString> html = produce ? produce(error.get()) : std::nullopt;
            // An empty produce, as startBuilder and startCodeEditor pass, is no failure: there is
            // simply no HTML to store. Only a producer that was given and returned nothing ends
            // the job, and it does so before the first write.
            if (produce && !html) {
                if (!*error)
                    *error = Error(HtmlImportText::ErrorDomain, HtmlImportText::Unreadable);
                return false;
            }
            // Kept for the way back. If the value was 0 and an import sets 2, a failure to record
            // the HTML writes 0 again further down.
            const QVariant before = contentCopy->value(QStringLiteral("EditorUsed"));
            contentCopy->setEditorUsed(editor);
            if (!owner.repository() || !owner.repository()->updateContent(*contentCopy)) {
                QV_LOG_ERROR("[cid:%1|CREATION_MODE] the editor of the message could not be written", owner.indexKey());
                // Described on the GUI thread, in the person's language.
                *error = Error(HtmlImportText::ErrorDomain, HtmlImportText::Unreadable);
                return false;
            }
            // Comes after the editor has been written, so a failed row write leaves the builder
            // file in place.
            if (cleanBuilderFile)
                owner.cleanHTMLWizardFileForSend(*sendCopy);
            if (!html)
                return true;
            Error stored;
            if (owner.recordHTMLClassicFileForSend(*sendCopy, *html, *contentCopy, &stored))
                return true;
            // The message is written; images that could not be copied are supplied later
            // through the storage popin, which the code editor opens for them.
            if (stored.code == -1100) {
                QV_LOG_WARN("[cid:%1|CREATION_MODE] %2", owner.indexKey(), stored.description());
                return true;
            }
            // The message stays as it was: so does the editor it is made with.
            contentCopy->setValue(QStringLiteral("EditorUsed"), before);
            // A failure here is only logged; the person is still told the first error, the one
            // that stopped the message.
            if (!owner.repository()->updateContent(*contentCopy))
                QV_LOG_ERROR("[cid:%1|CREATION_MODE] the editor of the message could not be put back",
                             owner.indexKey());
            *error = stored;
            return false;
        },
        [self, content, editor, error, folder = campaign->campaignPath(), done = std::move(done)](bool written) {
            // Cleared before done runs, so that done may start another road. done is called even
            // when the model has been destroyed meanwhile.
            if (self)
                self->m_writing = false;
            // The job changed only its own copy, so the row the pages read is brought in line
            // here, and only after a success.
            if (written)
                content->setEditorUsed(editor);
            // An error that already carries a description passes unchanged. A bare domain and
            // code, as the job sets them, gets its sentence here and keeps both.
            if (!written && !error->userInfo.contains(Error::DescriptionKey))
                *error =
                    FailureReason::error(error->domain, error->code, QStringLiteral("UcCampMsg_MessageNotWrittenText"),
                                         {StorageFailure::text(Error(), folder)});
            done(written, *error);
        });
    return true;
}

bool MessEditModeModel::importLocalFile(const QString& path, Done done)
{
    if (m_writing || !isEditable())
        return false;
    // Read, decoded and cleaned off the GUI thread.
    return writeMessage(
        2,
        [path](Error* error) -> std::optional<QString> {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) {
                *error = FailureReason::error(HtmlImportText::ErrorDomain, HtmlImportText::Unreadable,
                                              QStringLiteral("FailureReason_FileUnreadable"), {path});
                return std::nullopt;
            }
            const std::optional<QString> text = HtmlImportText::decode(file.readAll(), error);
            if (!text)
                return std::nullopt;
            const QString folder = QFileInfo(path).absolutePath();
            const HtmlImportCleaner::LocalImageRule inside = HtmlImportCleaner::imagesInside(folder);
            // The user picked the page: the images beside it come in with it.
            const auto rule = [inside](const QString& image) {
                // The folder test comes first, so only images that pass it are registered with
                // allowPickedImage.
                if (!inside(image))
                    return false;
                CampaignManager::allowPickedImage(image);
                return true;
            };
            return HtmlImportCleaner::clean(*text, QUrl::fromLocalFile(folder + QLatin1Char('/')), rule);
        },
        false, std::move(done));
}

bool MessEditModeModel::importWebPage(const QString& html, const QUrl& baseUrl, Done done)
{
    // writeMessage makes the same test, but it has to come before the check for an empty page: a
    // read-only campaign must get false, not a failure through done.
    if (m_writing || !isEditable())
        return false;
    // A page of nothing but spaces and line breaks counts as empty too. It is answered through
    // done, hence the true.
    if (html.trimmed().isEmpty()) {
        done(false, FailureReason::error(HtmlImportText::ErrorDomain, HtmlImportText::Undecodable,
                                         QStringLiteral("FailureReason_NoReadableText")));
        return true;
    }
    return writeMessage(
        2,
        [html, baseUrl](Error*) -> std::optional<QString> {
            return HtmlImportCleaner::clean(html, baseUrl, HtmlImportCleaner::noLocalImage);
        },
        false, std::move(done));
}

bool MessEditModeModel::pasteHtml(Done done)
{
    // The skeleton is recorded like an imported page, so it takes the place of any code editor
    // HTML the send had.
    return writeMessage(
        2, [](Error*) -> std::optional<QString> { return emptyPage(); }, false, std::move(done));
}

bool MessEditModeModel::startBuilder(bool replacing, Done done)
{
    // With no producer, only the editor value is written, and the builder file is removed when
    // replacing is true.
    return writeMessage(0, {}, replacing, std::move(done));
}

bool MessEditModeModel::startCodeEditor(Done done)
{
    // Neither a producer nor a cleaning: the editor value is all that changes.
    return writeMessage(2, {}, false, std::move(done));
}
