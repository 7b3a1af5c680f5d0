/*
 * Holds the links of a send's two message contents in memory between a queued read and queued
 * writes of all rows. load() reads both contents on the campaign's row queue and rebuilds m_rows
 * back in the model; the edit methods change those rows, and save() turns them into one batch of
 * UPDATE statements for the same queue. Changes of kind and address can also reach the campaign's
 * metadata, because unsubscribe and web-copy links share one address per campaign, so such an edit
 * may touch rows of both contents. Edits need a draft campaign and no load under way. Tests and
 * sorting work on the same rows, which is why a running test finds its row by link and not by
 * position.
 */
#include "MessageLinksModel.h"

#include "LinkRows.h"
#include "campaignmanager/BuilderRowWrites.h"
#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignContentEntities.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRecipientFieldEntity.h"
#include "campaigns/CampaignRepository.h"
#include "campaigns/CampaignSendEntities.h"
#include "campaigns/CampaignTracking.h"
#include "core/Error.h"
#include "core/Functions.h"
#include "core/Log.h"
#include "core/StringEmailAddress.h"
#include "core/Strings.h"
#include "html/Link.h"
#include "html/LinkTester.h"
#include "session/AccountSettings.h"
#include "ui/campaign/header/MessageHeaderFields.h"

#include <QPointer>
#include <QUrl>

#include <algorithm>

namespace {

constexpr int CLICK = int(ItemActivityKindEnum::CLICK);
constexpr int FORWARD = int(ItemActivityKindEnum::FORWARD);
constexpr int PRINT = int(ItemActivityKindEnum::PRINT);
constexpr int UNSUBSCRIBESHOW = int(ItemActivityKindEnum::UNSUBSCRIBESHOW);
constexpr int UNSUBSCRIBEREAL = int(ItemActivityKindEnum::UNSUBSCRIBEREAL);
constexpr int WEBCOPY = int(ItemActivityKindEnum::WEBCOPY);

bool isUnsubscribe(int kind)
{
    return kind == UNSUBSCRIBESHOW || kind == UNSUBSCRIBEREAL;
}

// A Kind column that is NULL or empty stands for a plain link.
int kindOf(const QVariant& stored)
{
    if (stored.isNull() || stored.toString().isEmpty())
        return CLICK;
    bool ok = false;
    const int kind = stored.toInt(&ok);
    // Text that is no number also counts as a plain link. Its original value stays in storedKind,
    // so save() can write it back untouched while the kind is unchanged.
    return ok ? kind : CLICK;
}

// An own page's address that leads somewhere.
bool isUsableAddress(const QString& address)
{
    return !address.isEmpty() && Functions::validateURL(address);
}

// The send whose message the rows belong to: its writes count as the message's.
QString linksSendID(const CampaignManager& campaign, bool isSendA)
{
    // Without a send the ID is empty, and the queue call is still made with it.
    const auto& send = isSendA ? campaign.sendA() : campaign.sendB();
    return send ? send->ID().toString() : QString();
}

QString serviceText()
{
    return Strings::text(QStringLiteral("WebCopyKindEnum_CLOUD"));
}

} // namespace

MessageLinksModel::MessageLinksModel(const std::shared_ptr<CampaignManager>& campaign, bool isSendA,
                                     const std::shared_ptr<StoreManager>& store, QObject* parent)
    : QObject(parent)
    , m_campaign(campaign)
    , m_store(store)
    , m_isSendA(isSendA)
    , m_tester(std::make_unique<LinkTester>())
{
    m_tester->setMaxConcurrentRequests(kMaxConcurrentTests);
    m_tester->setTimeout(kTestTimeout);
}

// Defined here because the header only forward-declares LinkTester, and unique_ptr needs the
// complete type to delete it.
MessageLinksModel::~MessageLinksModel() = default;

QString MessageLinksModel::contentID(Content content) const
{
    const auto campaign = m_campaign.lock();
    if (!campaign)
        return {};
    // contentIDs() puts the HTML content first, while the enum gives Html the value 1. Indexing
    // with the enum value itself would swap the two contents.
    return LinkRows::contentIDs(*campaign, m_isSendA).at(content == Html ? 0 : 1);
}

void MessageLinksModel::load(std::function<void()> done)
{
    const auto campaign = m_campaign.lock();
    // Indexed by Content.
    std::array<QString, 2> ids;
    ids[Html] = contentID(Html);
    ids[Text] = contentID(Text);
    // A count and not a flag, since loads can overlap: with two asked for, the first to land
    // leaves 1 and edits stay refused until the second has landed too.
    ++m_loadsUnderWay;
    // Shared by the read step, which fills them, and by the landing step, which turns them into
    // rows. The Link objects are created only on landing, so the read step never touches m_rows.
    auto stored = std::make_shared<std::array<QList<QVariantMap>, 2>>();
    auto captions = std::make_shared<QStringList>();
    const QPointer<MessageLinksModel> self(this);
    // Ignores whether the read succeeded: after a failed read the lists are empty, so the rows are
    // emptied as well and loaded is still emitted. If the model is gone by then, nothing is told
    // and done is not called.
    const auto landed = [self, stored, captions, done = std::move(done)](bool) {
        if (!self)
            return;
        // Lowered before the signals, so slots of rowsChanged and loaded can already edit unless
        // another load is pending.
        --self->m_loadsUnderWay;
        // Fields the campaign holds in memory come first, as the popins read them.
        const auto owner = self->m_campaign.lock();
        self->m_captions = owner && !owner->recipientFields().isEmpty()
                               ? MessageHeaderFields::recipientFieldCaptions(owner.get())
                               : *captions;
        // HTML comes first: when its rowsChanged is emitted, the text rows are still the ones from
        // before. Only loaded tells that both contents are in place.
        for (const Content content : {Html, Text}) {
            QList<Row>& rows = self->m_rows[content];
            rows.clear();
            for (const QVariantMap& read : (*stored)[content]) {
                Row row;
                row.link = std::make_shared<Link>();
                row.link->setUrl(read.value(QStringLiteral("URL")).toString());
                row.link->setGuid(read.value(QStringLiteral("ID")).toString());
                row.storedKind = read.value(QStringLiteral("Kind"));
                row.loadedKind = kindOf(row.storedKind);
                row.link->setType(row.loadedKind);
                // Only NULL or not NULL decides whether the row is ticked; the text in TrackingID
                // is not looked at.
                row.link->setIsSelected(!read.value(QStringLiteral("TrackingID")).isNull());
                row.link->setNameOrCategory(read.value(QStringLiteral("DisplayName")).toString());
                rows.append(row);
            }
            emit self->rowsChanged(content);
        }
        emit self->loaded();
        if (done)
            done();
    };
    // Without a campaign the landing step runs at once, which empties the rows, lowers the count
    // again and calls done before load() returns.
    if (!campaign) {
        landed(false);
        return;
    }
    BuilderRowWrites::write(
        campaign, linksSendID(*campaign, m_isSendA),
        [stored, captions, ids](CampaignManager& owner) {
            if (!owner.repository())
                return false;
            // For the settings popins' address field, in their order.
            auto fields = owner.repository()->recipientFields();
            // A field without an index sorts as 0, and equal indexes keep the order they were read
            // in: indexes 2, none, 1 end up as none, 1, 2.
            std::stable_sort(fields.begin(), fields.end(), [](const auto& a, const auto& b) {
                return a->Index().value_or(0) < b->Index().value_or(0);
            });
            for (const auto& field : std::as_const(fields))
                *captions << field->Caption();
            for (const Content content : {Html, Text}) {
                if (!ids[content].isEmpty())
                    (*stored)[content] = owner.repository()->linksWhereContentID(ids[content]);
            }
            return true;
        },
        landed);
}

// The pointer is good only until the rows are rebuilt or reordered; after sort() the same position
// may hold another link.
MessageLinksModel::Row* MessageLinksModel::rowAt(Content content, int row)
{
    return row >= 0 && row < m_rows[content].size() ? &m_rows[content][row] : nullptr;
}

const MessageLinksModel::Row* MessageLinksModel::rowAt(Content content, int row) const
{
    return row >= 0 && row < m_rows[content].size() ? &m_rows[content][row] : nullptr;
}

Link* MessageLinksModel::link(Content content, int row) const
{
    const Row* found = rowAt(content, row);
    return found ? found->link.get() : nullptr;
}

// Compares the object and not its ID, so a link from before a reload gives -1 even if the same
// database row was read again.
int MessageLinksModel::rowOf(Content content, const Link* link) const
{
    const QList<Row>& rows = m_rows[content];
    for (int i = 0; i < rows.size(); ++i) {
        if (rows[i].link.get() == link)
            return i;
    }
    return -1;
}

bool MessageLinksModel::isEditable() const
{
    const auto campaign = m_campaign.lock();
    if (!campaign || !campaign->metadata())
        return false;
    const QVariant state = campaign->metadata()->value(QStringLiteral("State"));
    // The null check matters because a null variant converts to 0, which would make a campaign
    // without a State look like a draft.
    return !state.isNull() && state.toLongLong() == 0;
}

bool MessageLinksModel::isTracked() const
{
    const auto campaign = m_campaign.lock();
    if (!campaign || !campaign->metadata())
        return true;
    // Clicks are tracked in every version or in none, as the send templates them.
    return CampaignTracking::clicksTracked(campaign->metadata()->MonitorEvents());
}

bool MessageLinksModel::showsTracked(Content content, int row) const
{
    const Link* shown = link(content, row);
    if (!shown)
        return false;
    // Links that are not plain ones show as ticked whatever their own flag or the campaign's click
    // tracking says.
    if (shown->type() != CLICK)
        return true;
    return isTracked() && shown->isSelected();
}

bool MessageLinksModel::canSwitchTracking(Content content, int row) const
{
    const Link* shown = link(content, row);
    return shown && isEditable() && shown->type() == CLICK && isTracked();
}

MessageLinksModel::Address MessageLinksModel::address(Content content, int row) const
{
    const Link* shown = link(content, row);
    const auto campaign = m_campaign.lock();
    if (!shown || !campaign || !campaign->metadata())
        return {};
    const CampaignMetadata& metadata = *campaign->metadata();
    const QString url = shown->url();
    // An empty address, or one that is just the scheme, gives way to the account's default. This
    // is for display only: the link itself keeps its stored address.
    const auto ownPage = [&](const QString& accountDefault) {
        return Address{url.isEmpty() || url == QLatin1String("http://") ? accountDefault : url, true};
    };
    const int kind = shown->type();
    if (kind == WEBCOPY) {
        const std::optional<qint64> webCopy = metadata.WebCopyKind();
        if (!webCopy || *webCopy == 0)
            return {serviceText(), false};
        if (*webCopy == 1)
            return ownPage(AccountSettings::linkDefaults(m_store.lock()).webCopyURL);
    } else if (isUnsubscribe(kind)) {
        // An unset kind equals none of the numbers compared here, so such a link falls through to
        // its own address at the end, as does a plain link.
        const std::optional<qint64> unsubscription = metadata.UnsubscriptionKind();
        if (unsubscription == 1 || unsubscription == 2)
            return {serviceText(), false};
        if (unsubscription == 3)
            return ownPage(AccountSettings::linkDefaults(m_store.lock()).unsubscribeURL);
    } else if (kind == FORWARD || kind == PRINT) {
        return {serviceText(), false};
    }
    // Shown decoded; edits start from the stored form.
    return {QUrl::fromPercentEncoding(url.toUtf8()), true};
}

bool MessageLinksModel::setTracked(Content content, int row, bool tracked)
{
    Row* found = rowAt(content, row);
    if (!found || !isEditable() || isLoading())
        return false;
    // Changes the link in memory only, as setName() does; no signal is emitted and the value
    // reaches the database with the next save().
    found->link->setIsSelected(tracked);
    return true;
}

bool MessageLinksModel::setName(Content content, int row, const QString& name)
{
    Row* found = rowAt(content, row);
    if (!found || !isEditable() || isLoading())
        return false;
    found->link->setNameOrCategory(name);
    return true;
}

void MessageLinksModel::shareAddress(const Link* source, std::initializer_list<int> kinds)
{
    // Goes through both contents, so an address set on an HTML link also reaches the text links of
    // those kinds. It emits nothing, hence callers announce both contents afterwards.
    for (QList<Row>& rows : m_rows) {
        for (Row& row : rows) {
            if (row.link.get() != source && std::find(kinds.begin(), kinds.end(), row.link->type()) != kinds.end())
                row.link->setUrl(source->url());
        }
    }
}

bool MessageLinksModel::saveMetadata()
{
    const auto campaign = m_campaign.lock();
    if (campaign && campaign->metadata() && campaign->metadata()->saveToMetadata())
        return true;
    emit saveFailed(Strings::text(QStringLiteral("UcCampLink_SaveError")));
    return false;
}

bool MessageLinksModel::unsubscribeSettingsComplete(const CampaignManager& campaign, const QString& address)
{
    // A link whose own address leads nowhere would make the campaign's unsubscribe
    // page lead nowhere too.
    if (!isUsableAddress(address) || !campaign.metadata())
        return false;
    const CampaignMetadata& metadata = *campaign.metadata();
    const std::optional<qint64> kind = metadata.UnsubscriptionKind();
    if (!kind)
        return false;
    // Kind 3 needs the campaign's own page address. Every other kind needs a valid administrator
    // address and a chosen template.
    if (*kind == 3)
        return isUsableAddress(metadata.UnsubscriptionLinkURL());
    return StringEmailAddress::isValidEmailAddress(metadata.UnsubscriptionEmailAdmin()) &&
           metadata.UnsubscriptionTemplate().has_value();
}

bool MessageLinksModel::webCopySettingsComplete(const CampaignManager& campaign, const QString& address)
{
    if (!isUsableAddress(address) || !campaign.metadata())
        return false;
    const std::optional<qint64> kind = campaign.metadata()->WebCopyKind();
    // An unset kind is incomplete, kind 0 needs nothing more from the campaign, and kind 1 needs a
    // usable page address.
    return kind && (*kind != 1 || isUsableAddress(campaign.metadata()->WebCopyLinkURL()));
}

MessageLinksModel::Followup MessageLinksModel::changeKind(Content content, int row, int kind)
{
    Row* found = rowAt(content, row);
    const auto campaign = m_campaign.lock();
    if (!found || !campaign || !isEditable() || isLoading())
        return Followup::None;
    Link& changed = *found->link;
    changed.setType(kind);
    Followup followup = Followup::None;
    // Can be dereferenced because isEditable() has already answered false for a campaign without
    // metadata.
    CampaignMetadata& metadata = *campaign->metadata();
    if (isUnsubscribe(kind)) {
        if (unsubscribeSettingsComplete(*campaign, changed.url())) {
            shareAddress(&changed, {UNSUBSCRIBESHOW, UNSUBSCRIBEREAL});
            metadata.setUnsubscriptionLinkURL(changed.url());
            // The campaign moves to its own page even if it had another complete setting. With
            // kind 1, a valid administrator address, a template and a usable link address, the
            // kind becomes 3 and the link's address becomes the campaign's.
            metadata.setUnsubscriptionKind(3);
            saveMetadata();
        } else {
            followup = Followup::UnsubscribeSettings;
        }
    } else if (kind == WEBCOPY) {
        if (webCopySettingsComplete(*campaign, changed.url())) {
            shareAddress(&changed, {WEBCOPY});
            metadata.setWebCopyLinkURL(changed.url());
            metadata.setWebCopyKind(1);
            saveMetadata();
        } else {
            followup = Followup::WebCopySettings;
        }
    }
    // The kind is kept whatever the user then does with the settings.
    save();
    emit rowsChanged(Html);
    emit rowsChanged(Text);
    return followup;
}

MessageLinksModel::Followup MessageLinksModel::settingsFor(Content content, int row)
{
    const Link* asked = link(content, row);
    if (!asked || isLoading())
        return Followup::None;
    // Stored before the settings open, so that a load() asked for afterwards reads these edits
    // back: the queue keeps the order of requests. For a read-only campaign this writes nothing,
    // but the followup is still named.
    save();
    if (isUnsubscribe(asked->type()))
        return Followup::UnsubscribeSettings;
    if (asked->type() == WEBCOPY)
        return Followup::WebCopySettings;
    return Followup::None;
}

bool MessageLinksModel::changeAddress(Content content, int row, const QString& url)
{
    Row* found = rowAt(content, row);
    const auto campaign = m_campaign.lock();
    if (!found || !campaign || !isEditable() || isLoading())
        return false;
    Link& changed = *found->link;
    // Set before the check, so an address that fails it is kept in the row and stored below. For a
    // plain link no check is made and the answer is true.
    changed.setUrl(url);
    const int kind = changed.type();
    bool valid = true;
    if (isUnsubscribe(kind) || kind == WEBCOPY) {
        valid = isUsableAddress(url);
        if (valid) {
            CampaignMetadata& metadata = *campaign->metadata();
            if (kind == WEBCOPY) {
                shareAddress(&changed, {WEBCOPY});
                metadata.setWebCopyLinkURL(url);
                metadata.setWebCopyKind(1);
            } else {
                shareAddress(&changed, {UNSUBSCRIBESHOW, UNSUBSCRIBEREAL});
                metadata.setUnsubscriptionLinkURL(url);
                metadata.setUnsubscriptionKind(3);
            }
            saveMetadata();
            // Both contents are announced because the shared address may have changed rows in
            // either. An edit that stays in its own row emits no rowsChanged.
            emit rowsChanged(Html);
            emit rowsChanged(Text);
        }
    }
    save();
    return valid;
}

void MessageLinksModel::save(std::function<void(bool stored)> done)
{
    const auto campaign = m_campaign.lock();
    // Rows being read are no edit to store.
    if (!campaign || !isEditable() || isLoading()) {
        if (done)
            done(true);
        return;
    }
    QList<CampaignRepository::Statement> statements;
    // The values appended below must follow the order of these placeholders, with the link's ID
    // last.
    const QString sql = QStringLiteral("UPDATE Link SET URL=?, Kind=?, TrackingID=?, DisplayName=? WHERE ID = ?");
    for (const Content content : {Html, Text}) {
        for (const Row& row : m_rows[content]) {
            const Link& link = *row.link;
            // The column is written back as read while the kind is the loaded one, including text
            // that is no number. A NULL or empty column is instead filled with the plain link's
            // number on the first save.
            const QVariant kind =
                link.type() == row.loadedKind && !row.storedKind.isNull() && !row.storedKind.toString().isEmpty()
                    ? row.storedKind
                    : QVariant(link.type());
            // Tracked: an empty text; not tracked: NULL.
            const QVariant tracking = link.isSelected() ? QVariant(QString()) : QVariant();
            statements.append({sql, {link.url(), kind, tracking, link.nameOrCategory(), link.guid()}});
        }
    }
    if (statements.isEmpty()) {
        if (done)
            done(true);
        return;
    }
    auto error = std::make_shared<Error>();
    const QPointer<MessageLinksModel> self(this);
    // The statements already hold copies of the values, so edits made while the write waits in the
    // queue do not alter it; they go out with a later save(). The error object is shared because
    // the write fills it and the completion reads it.
    BuilderRowWrites::write(
        campaign, linksSendID(*campaign, m_isSendA),
        [statements = std::move(statements), error](CampaignManager& owner) {
            if (!owner.repository()) {
                *error = Error::withDescription(QStringLiteral("Links"), 1, QStringLiteral("The campaign is not open"));
                return false;
            }
            return owner.repository()->executeInOneTransaction(statements, error.get());
        },
        [self, error, done = std::move(done)](bool stored) {
            if (!stored) {
                QV_LOG_ERROR("[LINKS] The links could not be stored: %1", error->description());
                if (self)
                    emit self->saveFailed(Strings::text(QStringLiteral("UcCampLink_SaveError")));
            }
            // Called even when the model is gone, unlike load()'s done, so a caller that saves on
            // leaving still gets its answer.
            if (done)
                done(stored);
        });
}

void MessageLinksModel::testAll(Content content)
{
    const auto campaign = m_campaign.lock();
    if (!campaign || !campaign->metadata())
        return;
    LinkTestCampaign settings;
    // Unset settings are tested as web-copy kind 0 and unsubscription kind 1.
    settings.webCopyKind = int(campaign->metadata()->WebCopyKind().value_or(0));
    settings.unsubscriptionKind = int(campaign->metadata()->UnsubscriptionKind().value_or(1));
    // Copies of the links' handles: a reload while tests run leaves the old links alive
    // until their tests end, and their ends are then told to nobody.
    const QList<Row> rows = m_rows[content];
    for (int i = 0; i < rows.size(); ++i) {
        const std::shared_ptr<Link> tested = rows[i].link;
        // Clears the result of an earlier test, so that the row has no status until the new one
        // ends.
        tested->setStatusCode(std::nullopt);
        emit linkTestStarted(content, i);
        const auto told = [this, content, tested] {
            // Looked up when the test ends, since the rows may have been sorted meanwhile: a link
            // started in row 2 may by then be in row 5. After a reload the lookup gives -1 and no
            // signal is emitted.
            const int row = rowOf(content, tested.get());
            if (row >= 0)
                emit linkTested(content, row);
        };
        tested->testLinkInCampaign(settings, told, told, m_tester.get());
    }
}

void MessageLinksModel::sort(Content content, const QString& key, bool ascending)
{
    const auto value = [&key](const Link& link) -> QVariant {
        if (key == QLatin1String("isSelected"))
            return int(link.isSelected());
        if (key == QLatin1String("type"))
            return link.type();
        if (key == QLatin1String("nameOrCategory"))
            return link.nameOrCategory();
        if (key == QLatin1String("url"))
            return link.url();
        if (key == QLatin1String("statusCode"))
            return link.statusCode().value_or(INT_MIN);
        return {};
    };
    // Tries the key on a default link: an unknown key gives an invalid value, and the rows then
    // stay as they are without a signal.
    if (!value(Link()).isValid())
        return;
    std::stable_sort(m_rows[content].begin(), m_rows[content].end(), [&](const Row& a, const Row& b) {
        const QPartialOrdering order = QVariant::compare(value(*a.link), value(*b.link));
        // Descending asks for Greater instead of negating Less, which would call equal rows
        // ordered both ways and break the sort. Equal rows therefore keep their order in both
        // directions.
        return ascending ? order == QPartialOrdering::Less : order == QPartialOrdering::Greater;
    });
    // The order lives in memory only: save() finds rows by ID, and the next load() puts them back
    // in the order read.
    emit rowsChanged(content);
}
