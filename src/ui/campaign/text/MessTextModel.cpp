/*
 * Holds the text version of one send of a campaign: it reads the stored text, writes it back as
 * the user edits, can fill it from the HTML version, and answers what the page asks about
 * unsubscribe and web copy links. File work is handed to BuilderRowWrites as a job that uses
 * copies of the rows, and a completion then updates the model if it is still alive. Editing goes
 * from textChanged() through a timer to save(), write() and saveEnded(), which starts one more
 * write when a save was asked for meanwhile. open() and copyFromHTML() each raise a flag that
 * holds back the callbacks given to whenTextShown() until the text has been delivered.
 */
#include "MessTextModel.h"

#include "campaignmanager/BuilderRowWrites.h"
#include "campaignmanager/CampaignHtmlTags.h"
#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignContentEntities.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRecipientFieldEntity.h"
#include "campaigns/CampaignRepository.h"
#include "campaigns/CampaignSendEntities.h"
#include "core/Error.h"
#include "core/Log.h"
#include "core/StringURLAdditions.h"
#include "core/Strings.h"
#include "html/ContextMenuManager.h"
#include "html/Link.h"
#include "html/LinkMergeTag.h"
#include "html/LinkTypeTag.h"
#include "html/TagBuilder.h"
#include "html/TagTemplate.h"
#include "html/TextEditorText.h"
#include "session/AccountSettings.h"
#include "ui/campaign/CampaignWizardRules.h"

#include <QCryptographicHash>
#include <QFile>
#include <QPointer>

#include <algorithm>

namespace {

// Two texts count as the same when their forms after cleanTagsInText match; the hash serves only
// for that comparison.
QByteArray digest(const QString& text)
{
    return QCryptographicHash::hash(TextEditorText::cleanTagsInText(text).toUtf8(), QCryptographicHash::Sha1);
}

// The queue works on its own copy of a row: the page keeps reading its own.
template <typename Row> std::shared_ptr<Row> textPageRowCopy(const std::shared_ptr<Row>& row)
{
    // A null row gives a null copy, so callers test the copy alone.
    auto copy = row ? std::dynamic_pointer_cast<Row>(row->copyWithZone()) : nullptr;
    // The job finds links and files through the row's ID, so the copy must carry the same one.
    if (copy)
        copy->setID(row->ID());
    return copy;
}

// The text's link tags with their rows' saved addresses, kinds and captions; on the queue.
QString textWithLoadedLinks(CampaignManager& campaign, const QString& contentID, const QString& text)
{
    if (text.isEmpty() || !campaign.repository() || contentID.isEmpty())
        return text;
    // One query loads all the links of the content, keyed by ID, instead of one query per tag.
    QHash<QString, QVariantMap> rows;
    for (const QVariantMap& row : campaign.repository()->linksWhereContentID(contentID))
        rows.insert(row.value(QStringLiteral("ID")).toString(), row);
    QString result;
    // Tags that do not parse stay as they are written.
    TagTemplate::build(
        text, [&result](const QString& piece) { result += piece; },
        [&](const QString& tagText) {
            const auto link = std::dynamic_pointer_cast<LinkMergeTag>(TagBuilder::buildFromString(tagText));
            // A tag that is no link, has no ID or has no saved row gets an empty map, and is then
            // written back unchanged.
            const QVariantMap row = link && link->ID() ? rows.value(*link->ID()) : QVariantMap();
            if (row.isEmpty()) {
                result += tagText;
                return;
            }
            LinkMergeTag loaded = *link;
            // The address is replaced even when the row holds none, whereas a null caption or kind
            // leaves the tag's own in place.
            loaded.setUrlString(row.value(QStringLiteral("URL")).toString());
            // A link counts as followed as soon as its row has a TrackingID, whatever its value.
            loaded.setIsFollowed(!row.value(QStringLiteral("TrackingID")).isNull());
            const QVariant caption = row.value(QStringLiteral("DisplayName"));
            if (!caption.isNull())
                loaded.setCaption(caption.toString());
            const QVariant kind = row.value(QStringLiteral("Kind"));
            if (!kind.isNull()) {
                // Kind and type are set together, as the type is derived from the kind and the two
                // must agree.
                loaded.setKind(kind.toInt());
                loaded.setType(Link::verboseEnumOfKind(kind.toInt()));
            }
            result += loaded.tagString();
        });
    return result;
}

// The HTML version as a text with tags; empty when it is missing, empty or unreadable. On the queue.
QString textOfHtmlVersion(CampaignManager& campaign, const CampaignSendEntity& send, const CampaignContentEntity& html)
{
    if (!campaign.repository())
        return {};
    const std::optional<QString> document = campaign.correctHTMLFileForSend(send, html.EditorUsed().value_or(0));
    if (!document || document->trimmed().isEmpty())
        return {};
    // A failed conversion also ends as an empty string, so callers have a single case to test.
    return CampaignHtmlTags::convertHTMLToTextWithTags(*document, *campaign.repository(), html).value_or(QString());
}

} // namespace

MessTextModel::MessTextModel(const std::shared_ptr<CampaignManager>& campaign, bool isSendA,
                             const std::shared_ptr<StoreManager>& store, QObject* parent)
    : QObject(parent)
    , m_campaign(campaign)
    , m_store(store)
    , m_isSendA(isSendA)
{
    // Single shot: the next period starts only with the next change, in textChanged().
    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(kSaveDelay);
    connect(&m_saveTimer, &QTimer::timeout, this, [this] { save(); });
}

// Only a text already held back by save() is written here. A timer still running dies with the
// model, so flush() has to come first for the latest typing to be kept.
MessTextModel::~MessTextModel()
{
    // The text typed while the last save was written still reaches the disk.
    if (m_saveAgain) {
        m_saveAgain = false;
        write(m_againText, {});
    }
}

// The row is looked up on each call, so a row replaced in the campaign is picked up; null once the
// campaign is gone.
std::shared_ptr<CampaignSendEntity> MessTextModel::send() const
{
    const auto campaign = m_campaign.lock();
    return campaign ? (m_isSendA ? campaign->sendA() : campaign->sendB()) : nullptr;
}

std::shared_ptr<CampaignContentEntity> MessTextModel::textContent() const
{
    const auto campaign = m_campaign.lock();
    return campaign ? (m_isSendA ? campaign->sendAtextContent() : campaign->sendBtextContent()) : nullptr;
}

std::shared_ptr<CampaignContentEntity> MessTextModel::htmlContent() const
{
    const auto campaign = m_campaign.lock();
    return campaign ? (m_isSendA ? campaign->sendAhtmlContent() : campaign->sendBhtmlContent()) : nullptr;
}

bool MessTextModel::isEditable() const
{
    const auto campaign = m_campaign.lock();
    if (!campaign || !campaign->metadata())
        return false;
    // A missing state must be told apart from 0, since a null variant also converts to 0 and would
    // make the campaign editable.
    const QVariant state = campaign->metadata()->value(QStringLiteral("State"));
    return !state.isNull() && state.toLongLong() == 0;
}

bool MessTextModel::hasBothVersions() const
{
    const auto campaign = m_campaign.lock();
    return campaign && campaign->metadata() && campaign->metadata()->TextualContentKind() == 2;
}

// Returns false, without calling done, while an earlier opening is under way. With no campaign or
// send, done is called with an empty result before this returns; otherwise it is called from the
// completion.
bool MessTextModel::open(std::function<void(const Opened& opened)> done)
{
    if (m_opening)
        return false;
    const auto campaign = m_campaign.lock();
    const auto sendRow = textPageRowCopy(send());
    const auto text = textPageRowCopy(textContent());
    const auto html = textPageRowCopy(htmlContent());
    m_readAsLatin1 = false;
    if (!campaign || !sendRow) {
        // With no HTML text kept, differsFromHTML() answers false.
        m_fromHTML.clear();
        m_tokens = ContextMenuManager::configTokenListForMail({});
        done({});
        return true;
    }
    m_opening = true;
    // Filled by the job and read by the completion, which share it; the job touches no member of
    // the model.
    struct Read
    {
        Opened opened;
        QString fromHTML;
        QStringList captions;
    };
    auto read = std::make_shared<Read>();
    const QPointer<MessTextModel> self(this);
    BuilderRowWrites::write(
        campaign, sendRow->ID().toString(),
        [read, sendRow, text, html](CampaignManager& owner) {
            // Without a text row the ID is empty, and textWithLoadedLinks() hands the text back as
            // it is.
            const QString contentID = text ? text->ID().toString() : QString();
            // When the file does not exist either, the text stays empty and is not marked as
            // Latin-1.
            if (const std::optional<QString> utf8 = owner.textContentForSendId(sendRow->ID().toString())) {
                read->opened.text = textWithLoadedLinks(owner, contentID, *utf8);
            } else if (QFile file(owner.textFileForSend(*sendRow)); file.exists() && file.open(QIODevice::ReadOnly)) {
                // Not UTF-8: kept readable, and untouched until the user edits it.
                read->opened.readAsLatin1 = true;
                read->opened.text = textWithLoadedLinks(owner, contentID, QString::fromLatin1(file.readAll()));
            }
            if (html)
                read->fromHTML = textOfHtmlVersion(owner, *sendRow, *html);
            if (owner.repository()) {
                auto fields = owner.repository()->recipientFields();
                // Fields without an index sort as 0, and the stable sort keeps fields of equal
                // index in the order the repository gave.
                std::stable_sort(fields.begin(), fields.end(), [](const auto& a, const auto& b) {
                    return a->Index().value_or(0) < b->Index().value_or(0);
                });
                for (const auto& field : std::as_const(fields))
                    read->captions << field->Caption();
            }
            return true;
        },
        [self, read, done = std::move(done)](bool) {
            // If the model is gone, done is not called at all.
            if (!self)
                return;
            // The flag and the results are in place before done runs, so done can already query
            // the model. The pointer is tested again afterwards because done may delete the model;
            // the waiters come last, once the page has received the text.
            self->m_opening = false;
            self->m_readAsLatin1 = read->opened.readAsLatin1;
            self->m_fromHTML = read->fromHTML;
            self->m_captions = read->captions;
            self->m_tokens = ContextMenuManager::configTokenListForMail(read->captions);
            done(read->opened);
            if (self)
                self->runTextShownWaiters();
        });
    return true;
}

// Runs the callback at once when no opening or copy is under way, otherwise keeps it to be run in
// the order of asking.
void MessTextModel::whenTextShown(std::function<void()> then)
{
    if (!m_opening && !m_copying) {
        then();
        return;
    }
    m_textShownWaiters.append(std::move(then));
}

void MessTextModel::runTextShownWaiters()
{
    // With an opening and a copy both under way, the first to end leaves the waiters to the
    // second.
    if (m_opening || m_copying)
        return;
    // The list is taken out first, so a waiter can register a new one without changing the list
    // being walked.
    const auto waiters = std::move(m_textShownWaiters);
    m_textShownWaiters.clear();
    for (const auto& then : waiters)
        then();
}

bool MessTextModel::differsFromHTML(const QString& stored) const
{
    // No usable HTML version means there is nothing to compare with, which counts as no
    // difference.
    if (m_fromHTML.isEmpty())
        return false;
    return digest(m_fromHTML) != digest(stored);
}

// Passes the converted text to done, or nullopt when there is no HTML row or the conversion is
// empty. Returns false, without calling done, while a copy is already under way.
bool MessTextModel::copyFromHTML(std::function<void(const std::optional<QString>& text)> done)
{
    if (m_copying)
        return false;
    const auto campaign = m_campaign.lock();
    const auto sendRow = textPageRowCopy(send());
    const auto text = textPageRowCopy(textContent());
    const auto html = textPageRowCopy(htmlContent());
    if (!campaign || !sendRow || !html) {
        done(std::nullopt);
        return true;
    }
    // A save still pending could otherwise be queued behind the copy and write the former text
    // over it.
    m_saveTimer.stop();
    m_copying = true;
    // Decided before the job starts. When it is false the text is still converted and shown, but
    // nothing is stored.
    const bool editable = isEditable() && text;
    struct Copied
    {
        QString text;
        bool written = false;
    };
    auto copied = std::make_shared<Copied>();
    const QPointer<MessTextModel> self(this);
    BuilderRowWrites::write(
        campaign, sendRow->ID().toString(),
        [copied, sendRow, text, html, editable](CampaignManager& owner) {
            copied->text = textOfHtmlVersion(owner, *sendRow, *html);
            // An empty conversion stops here, before the links and the file of the present text
            // are touched.
            if (copied->text.isEmpty() || !editable || !owner.repository())
                return true;
            // The former text's links go before the new text is recorded; in the other order,
            // links stored by the recording would be deleted too.
            owner.repository()->deleteLinksWhereContentID(text->ID().toString());
            Error error;
            copied->written = owner.recordTextFileForSend(*sendRow, copied->text, *text, &error);
            if (!copied->written)
                QV_LOG_ERROR("The text version could not be stored: %1", error.description());
            return copied->written;
        },
        [self, copied, editable, done = std::move(done)](bool) {
            if (!self)
                return;
            self->m_copying = false;
            if (copied->text.isEmpty()) {
                done(std::nullopt);
                if (self)
                    self->runTextShownWaiters();
                return;
            }
            // Becomes the new reference for differsFromHTML(), even when the write failed.
            self->m_fromHTML = copied->text;
            // The shown text no longer comes from the Latin-1 file, and save() would refuse it
            // while the flag stood.
            self->m_readAsLatin1 = false;
            if (editable) {
                if (copied->written) {
                    ++self->m_saveCount;
                    emit self->saved();
                } else {
                    emit self->saveFailed(Strings::text(QStringLiteral("UcCampTextMsg_SaveError")));
                }
            }
            done(copied->text);
            if (self)
                self->runTextShownWaiters();
        });
    return true;
}

void MessTextModel::textChanged()
{
    // The first edit lifts the protection of a Latin-1 file: from here on save() may replace it.
    m_readAsLatin1 = false;
    // A running timer is not restarted, so steady typing cannot postpone the save. A change at 0
    // starts it, one at half the delay leaves it alone, and the save at the full delay takes the
    // text with both.
    if (!m_saveTimer.isActive())
        m_saveTimer.start();
}

void MessTextModel::flush()
{
    if (!m_saveTimer.isActive())
        return;
    m_saveTimer.stop();
    save();
}

// Answers true also when there is nothing it may write: campaign not editable, no source or rows,
// or a Latin-1 text not yet edited. So true does not prove that a file was written.
void MessTextModel::save(std::function<void(bool written)> done)
{
    m_saveTimer.stop();
    if (!isEditable() || !m_source || !send() || !textContent() || m_readAsLatin1) {
        if (done)
            done(true);
        return;
    }
    // One write at a time: a save asked for meanwhile writes the text as it is now once
    // the one under way has landed.
    if (m_savesUnderWay > 0) {
        // Each new request replaces the held text but adds its callback. With A being written,
        // then B and C asked for, only A and C reach the disk, and B's callback gets the result of
        // C.
        m_againText = m_source();
        m_saveAgain = true;
        if (done)
            m_saveAgainDone.append(std::move(done));
        return;
    }
    write(m_source(), std::move(done));
}

void MessTextModel::write(const QString& text, std::function<void(bool written)> done)
{
    const auto campaign = m_campaign.lock();
    const auto sendRow = textPageRowCopy(send());
    const auto content = textPageRowCopy(textContent());
    // This failure is told to done alone: no signal is emitted and the count of writes is not
    // raised.
    if (!campaign || !sendRow || !content) {
        if (done)
            done(false);
        return;
    }
    // Lowered again in saveEnded(); while it is above 0, save() holds texts back.
    ++m_savesUnderWay;
    const QPointer<MessTextModel> self(this);
    BuilderRowWrites::write(
        campaign, sendRow->ID().toString(),
        [sendRow, content, text](CampaignManager& owner) {
            Error error;
            if (owner.recordTextFileForSend(*sendRow, text, *content, &error))
                return true;
            QV_LOG_ERROR("The text version could not be stored: %1", error.description());
            return false;
        },
        [self, done = std::move(done)](bool written) {
            // Unlike in open(), the caller still gets the result when the model is gone.
            if (self)
                self->saveEnded(written, std::move(done));
            else if (done)
                done(written);
        });
}

void MessTextModel::saveEnded(bool written, std::function<void(bool written)> done)
{
    --m_savesUnderWay;
    if (written) {
        ++m_saveCount;
        emit saved();
    } else {
        emit saveFailed(Strings::text(QStringLiteral("UcCampTextMsg_SaveError")));
    }
    if (done)
        done(written);
    if (!m_saveAgain)
        return;
    // Cleared before the write, so that its own end does not start another one unless a new save
    // was asked for.
    m_saveAgain = false;
    // Moved out so that callbacks of saves asked for during this second write gather in a fresh
    // list and wait for the third.
    auto waiting = std::move(m_saveAgainDone);
    m_saveAgainDone.clear();
    write(m_againText, [waiting = std::move(waiting)](bool again) {
        for (const auto& then : waiting)
            then(again);
    });
}

// The destination must be a single page of the list. The last test finds a lone bit: 4 & 3 is 0
// and passes, while 6 & 5 is 4, so a flag naming two pages is refused.
bool MessTextModel::isExemptDestination(quint32 flag, bool isSendA)
{
    using namespace ShownPages;
    const quint64 exemptA = SETTINGS | RECIPIENTS | SPLITSETTINGS | MESSAGEAHEADERS | MESSAGEAHTML | MESSAGEATEXT;
    // Send B also exempts the pages of A, but from send A the pages of B are not exempt and lead
    // to the check.
    const quint64 exemptB = exemptA | MESSAGEBHEADERS | MESSAGEBHTML | MESSAGEBTEXT;
    const quint64 exempt = isSendA ? exemptA : exemptB;
    // Exactly one of those pages (the message groups have no flag).
    return flag != 0 && (flag & ~exempt) == 0 && (flag & (flag - 1)) == 0;
}

// The cheap refusals come first, and the text is read and parsed only when they leave the question
// open.
bool MessTextModel::needsUnsubscribeCheck(quint32 destinationFlag) const
{
    if (isExemptDestination(destinationFlag, m_isSendA))
        return false;
    const auto campaign = m_campaign.lock();
    if (campaign && campaign->metadata()) {
        const QVariant needed = campaign->metadata()->value(QStringLiteral("UnsubscribeLinkNeeded"));
        // Only an explicit false switches the check off; a value never set still counts as needed.
        if (!needed.isNull() && !needed.toBool())
            return false;
    }
    return !hasUnsubscribeLink();
}

bool MessTextModel::hasUnsubscribeLink() const
{
    // Without a text source the answer is false, so needsUnsubscribeCheck() may still ask.
    return m_source && textHoldsUnsubscribeLink(m_source());
}

bool MessTextModel::textHoldsUnsubscribeLink(const QString& text)
{
    bool found = false;
    TagTemplate::build(
        text, [](const QString&) {},
        [&found](const QString& tagText) {
            // The walk goes on to the end of the text, so later tags must not overwrite a link
            // already found.
            if (found)
                return;
            const auto link = std::dynamic_pointer_cast<LinkMergeTag>(TagBuilder::buildFromString(tagText));
            // A tag that is no link, or has no kind, counts as 0 and cannot match.
            const int kind = link ? link->kind().value_or(0) : 0;
            found = kind == 18 || kind == 19;
        });
    return found;
}

void MessTextModel::setUnsubscribeLinkNeeded(bool needed)
{
    const auto campaign = m_campaign.lock();
    if (!campaign || !campaign->metadata())
        return;
    // The answer is set in memory for any campaign, but saved only for an editable one.
    campaign->metadata()->setUnsubscribeLinkNeeded(needed);
    if (isEditable() && !campaign->metadata()->saveToMetadata())
        emit saveFailed(Strings::text(QStringLiteral("UcCampTextMsg_SaveError")));
}

LinkMergeTag MessTextModel::linkTagForKind(int kind) const
{
    // A kind missing from the table still gives a tag of that kind, with its other values empty.
    const LinkTypeTag type = LinkTypeTag::allLinkTypesByType().value(kind, LinkTypeTag(kind, {}, {}, QString()));
    LinkMergeTag tag = LinkMergeTag::linkTagFromLinkTypeTag(type);
    const auto campaign = m_campaign.lock();
    // Only kinds 19 and 20 can receive an address from the account's defaults; kind 18 leaves here
    // as built.
    if (!campaign || !campaign->metadata() || (kind != 19 && kind != 20))
        return tag;
    const AccountSettings::LinkDefaults defaults = AccountSettings::linkDefaults(m_store.lock());
    const CampaignMetadata& metadata = *campaign->metadata();
    // The address is filled in only when the account chose not to be asked again and the
    // campaign's UnsubscriptionKind is 3, the value for which settingsFollowup() also requires an
    // address.
    if (kind == 19 && defaults.doNotAskAgainUnsubscribe.value_or(false) && metadata.UnsubscriptionKind() == 3)
        tag.setUrlString(defaults.unsubscribeURL);
    if (kind == 20 && defaults.doNotAskAgainWebCopy.value_or(false) && metadata.WebCopyKind() == 1)
        tag.setUrlString(defaults.webCopyURL);
    return tag;
}

// Tells which settings to show after a link is inserted or edited; forced shows them even when the
// defaults would settle the matter.
MessTextModel::Followup MessTextModel::settingsFollowup(const LinkMergeTag& tag, bool forced) const
{
    const auto campaign = m_campaign.lock();
    if (!campaign || !campaign->metadata())
        return Followup::None;
    const AccountSettings::LinkDefaults defaults = AccountSettings::linkDefaults(m_store.lock());
    const QString address = tag.URLString();
    // A tag without a kind is taken as 3, which needs no settings.
    const int kind = tag.kind().value_or(3);
    const CampaignMetadata& metadata = *campaign->metadata();
    if (kind == 18 || kind == 19) {
        // With "do not ask again" set and forced false, an UnsubscriptionKind of 2 is settled
        // whatever the address, while 3 is settled only if the tag's address has a valid format.
        const bool settled = defaults.doNotAskAgainUnsubscribe.value_or(false) && !forced &&
                             (metadata.UnsubscriptionKind() != 3 || StringAdditions::isValidURLFormat(address));
        return settled ? Followup::None : Followup::UnsubscribeSettings;
    }
    if (kind == 20) {
        // The same rule for the web copy, where 1 is the WebCopyKind that needs a valid address.
        const bool settled = defaults.doNotAskAgainWebCopy.value_or(false) && !forced &&
                             (metadata.WebCopyKind() != 1 || StringAdditions::isValidURLFormat(address));
        return settled ? Followup::None : Followup::WebCopySettings;
    }
    return Followup::None;
}
