/*
 * Reads the links of one social zone in the page and applies changes to them, to the database rows
 * and to the icon files. Changes run one at a time through a queue of steps: a step reads the zone
 * afresh, writes rows and files, then updates the page and calls next. Where the writes go depends
 * on the state: with m_modeling set they go to the template's working copy, otherwise to the
 * campaign and send, and with neither only the page changes. m_networks, m_big, m_colored and
 * m_align hold the wanted state, and m_element the element being edited.
 */
#include "SocialLinksModel.h"

#include "SocialIcons.h"
#include "campaignmanager/BuilderRowWrites.h"
#include "campaignmanager/CampaignManager.h"
#include "campaigns/BuilderModuleObjects.h"
#include "campaigns/CampaignContentEntities.h"
#include "campaigns/CampaignRepository.h"
#include "campaigns/CampaignSendEntities.h"
#include "campaigns/templates/ModelingData.h"
#include "campaigns/templates/ModelingRowWrites.h"
#include "campaigns/templates/TemplateEntities.h"
#include "campaigns/templates/TemplateRepository.h"
#include "core/Functions.h"
#include "core/Log.h"
#include "core/StringAdditions.h"
#include "core/UUIDShort.h"
#include "html/HTMLutilsStyles.h"
#include "html/LinkMergeTag.h"
#include "ui/web/BuilderWebView.h"
#include "ui/web/WebBridge.h"

#include <QJsonObject>

namespace {

const QString kImageStyle = QStringLiteral("BORDER-TOP: 0px; BORDER-RIGHT: 0px; BORDER-BOTTOM: 0px; BORDER-LEFT: 0px;");
// The identifiers come from the document: bound, never written into the filter.
const QString kLinkOfContent = QStringLiteral("Content_id = ? AND ID = ?");
// The networks a new module starts with. This is only a filter: the links are added in the order
// of allNetworks().
const QList<int> kDefaultCodes{6, 7, 8, 12};

// An attribute as the page's functions take it here: a two-element array of name and value.
QJsonArray pair(const QString& name, const QString& value)
{
    return QJsonArray{name, value};
}

} // namespace

// One child of the social zone as the page reads it.
struct SocialLinksModel::Zone
{
    struct Child
    {
        QString src;
        QString width;
        QString qvtag;
    };
    // Empty when no zone was found; the steps then end without changing anything.
    QString id;
    QString align;
    // In the order given by the page. The index is sent back to the page as the link's position,
    // so it holds only until links are added or removed.
    QList<Child> links;

    // The last child whose image name holds the network's stem; -1 when none.
    int linkOf(const QString& stem) const
    {
        const QString wanted = stem.toLower();
        // An empty stem is refused because contains() is true for an empty string, which would
        // match the last link whatever it is.
        for (qsizetype i = links.size() - 1; i >= 0; --i) {
            if (!wanted.isEmpty() && imageName(links[i].src).contains(wanted))
                return int(i);
        }
        return -1;
    }

    // The image's own name, lower-cased: its folder and the random identifier of an
    // image the builder added ("obj-<22 characters>-") are left out, since that
    // identifier can spell a network's stem ("rss") by chance.
    static QString imageName(const QString& src)
    {
        QString name = HTMLutils::filenameFromPath(src);
        // "obj-" takes 4 characters, the identifier 22 and the second dash 1, so that dash sits at
        // index 26 and the name proper starts at 27. A name without a dash there is kept whole.
        constexpr qsizetype generatedPrefix = 4 + 22 + 1;
        if (name.startsWith(QLatin1String("obj-")) && name.size() > generatedPrefix &&
            name.at(generatedPrefix - 1) == u'-')
            name = name.mid(generatedPrefix);
        return name.toLower();
    }
};

SocialLinksModel::SocialLinksModel(BuilderWebView* document, QObject* parent)
    : QObject(parent)
    , m_document(document)
{
}

SocialLinksModel::~SocialLinksModel() = default;

// With either one null, and no working copy, changes reach the page only.
void SocialLinksModel::setCampaign(std::shared_ptr<CampaignManager> campaign, std::shared_ptr<CampaignSendEntity> send)
{
    m_campaign = std::move(campaign);
    m_send = std::move(send);
}

namespace {

// Gathers what BuilderModuleObjects needs to find images and links. A working copy takes
// precedence and fills only the modeling field; the campaign and send are otherwise both needed,
// and without them the context is returned as it was constructed.
BuilderModuleObjects::Context objectsContext(ModelingData* modeling, CampaignManager* campaign,
                                             const CampaignSendEntity* send)
{
    BuilderModuleObjects::Context context;
    if (modeling) {
        context.modeling = modeling;
        return context;
    }
    if (!campaign || !send)
        return context;
    context.campaign = campaign->repository().get();
    context.sendID = send->ID().toString();
    context.sendFolder = campaign->sendPath(*send);
    // A send whose Type is not 0 uses the B content, the others the A content. When that content
    // is not loaded it is looked up for the send, and if there is still none the content
    // identifier is empty.
    auto content = send->Type() != 0 ? campaign->sendBhtmlContent() : campaign->sendAhtmlContent();
    if (!content)
        content = campaign->htmlContentForSend(*send);
    context.contentID = content ? content->ID().toString() : QString();
    return context;
}

// The queue works on its own copy of the send's row: the pages edit theirs.
std::shared_ptr<CampaignSendEntity> rowOf(const CampaignSendEntity& send)
{
    // The identifier is set explicitly so that the copy stands for the same row. The result is
    // null if the copy is not a send; the queued work checks for that.
    auto row = std::dynamic_pointer_cast<CampaignSendEntity>(send.copyWithZone());
    if (row)
        row->setID(send.ID());
    return row;
}

} // namespace

// Runs work on the campaign's write queue, then reports the outcome. It reads m_send without a
// check, so callers make sure of the campaign and send first. A failed write raises rowsNotWritten
// on the document before then(false). If the model has been deleted meanwhile, then is not called.
void SocialLinksModel::writeRows(BuilderRowWrites::Work work, std::function<void(bool)> then)
{
    const QPointer<SocialLinksModel> self(this);
    BuilderRowWrites::write(m_campaign, m_send->ID().toString(), std::move(work), [self, then](bool written) {
        if (!self)
            return;
        if (!written && self->m_document)
            emit self->m_document->rowsNotWritten();
        then(written);
    });
}

// The counterpart of writeRows for the template's working copy; m_modeling must be set.
void SocialLinksModel::writeModelingRows(ModelingRowWrites::Work work, std::function<void(bool)> then)
{
    const QPointer<SocialLinksModel> self(this);
    ModelingRowWrites::write(m_modeling, std::move(work), [self, then](bool written) {
        if (!self)
            return;
        if (!written && self->m_document)
            emit self->m_document->rowsNotWritten();
        then(written);
    });
}

// Adds a step and starts it at once if none is running. A step must call the function it receives
// exactly once, on every path: without that call the queue stops for good, and a second call would
// start another step beside the first.
void SocialLinksModel::enqueue(Step step)
{
    m_pending.append(std::move(step));
    if (!m_running)
        runNext();
}

void SocialLinksModel::runNext()
{
    if (m_pending.isEmpty()) {
        // Cleared before the signal, so a slot that enqueues a change in response starts it right
        // away.
        m_running = false;
        emit idle();
        return;
    }
    m_running = true;
    // Taken out of the list before it runs, since the step may add others to the list while it
    // runs.
    const Step step = m_pending.takeFirst();
    // The answer may arrive after the model is gone, and then nothing more is run.
    QPointer<SocialLinksModel> self(this);
    step([self] {
        if (self)
            self->runNext();
    });
}

// Calls a function of the page. done gets true only if there was no error and the page returned a
// true value; without a document it gets false at once. Either way it is called, which keeps the
// queue moving.
void SocialLinksModel::call(const QString& function, const QJsonArray& arguments, std::function<void(bool)> done)
{
    if (!m_document) {
        if (done)
            done(false);
        return;
    }
    m_document->bridge().call(function, arguments, [done](const QJsonValue& value, const QString& error) {
        if (!error.isEmpty())
            QV_LOG_ERROR("ModuleSocialEditionViewController : %1", error);
        if (done)
            done(error.isEmpty() && value.toBool());
    });
}

// Reads the zone belonging to an element and hands it to use. Without a document, or when the page
// finds none, use still receives a zone, with an empty id; callers test that before going on.
void SocialLinksModel::readZone(const QString& elementId, bool inside, std::function<void(const Zone&)> use)
{
    if (!m_document)
        return use(Zone());
    // The flag travels as the text "true" or "false", not as a JSON boolean.
    m_document->bridge().call(
        QStringLiteral("builderSocialRead"), {elementId, inside ? QStringLiteral("true") : QStringLiteral("false")},
        [use, elementId](const QJsonValue& value, const QString&) {
            Zone zone;
            const QJsonObject object = value.toObject();
            zone.id = object.value(QStringLiteral("zone")).toString();
            zone.align = object.value(QStringLiteral("align")).toString();
            for (const QJsonValue& link : object.value(QStringLiteral("links")).toArray()) {
                const QJsonObject child = link.toObject();
                zone.links.append({child.value(QStringLiteral("src")).toString(),
                                   child.value(QStringLiteral("width")).toString(),
                                   child.value(QStringLiteral("qvtag")).toString()});
            }
            if (zone.id.isEmpty())
                QV_LOG_ERROR("ModuleSocialEditionViewController : no social zone in %1", elementId);
            use(zone);
        });
}

// Replaces the content of a new module's zone with links to the default networks. m_networks is
// left alone and loaded is not raised, so this does not change what a panel displays.
void SocialLinksModel::initializeNewModuleWithNode(const QString& moduleId)
{
    enqueue([this, moduleId](std::function<void()> next) {
        // Set when the step runs, not when it is queued, so that changes queued earlier still
        // apply to the previous element.
        m_element = moduleId;
        readZone(moduleId, true, [this, next](const Zone& zone) {
            if (zone.id.isEmpty())
                return next();
            // Not waited for: the links appended afterwards rely on the page handling its calls in
            // the order they were sent.
            call(QStringLiteral("builderSocialClear"), {zone.id});
            QList<SocialNetwork> defaults;
            for (SocialNetwork network : SocialNetwork::allNetworks()) {
                if (!kDefaultCodes.contains(network.code))
                    continue;
                network.checked = true;
                defaults.append(network);
            }
            // One link after the other: each is appended once its rows are written.
            addNetworks(zone, defaults, [this, zone, next] {
                // Ends the step with one more read, whose answer marks that the page has come this
                // far; the value itself is not used.
                call(QStringLiteral("builderSocialRead"), {zone.id, QStringLiteral("false")}, [next](bool) { next(); });
            });
        });
    });
}

// Makes an element the current one and rebuilds the state from its links. Starting from
// allNetworks() drops the checks and addresses of the element edited before.
void SocialLinksModel::setSocialNetWorksWithNode(const QString& elementId)
{
    enqueue([this, elementId](std::function<void()> next) {
        m_element = elementId;
        readZone(elementId, false, [this, next](const Zone& zone) {
            m_networks = SocialNetwork::allNetworks();
            int last = -1;
            for (SocialNetwork& network : m_networks) {
                const int found = zone.linkOf(network.stem());
                network.checked = found >= 0;
                if (found < 0)
                    continue;
                // The address comes from the merge tag stored on the link; the zone does not carry
                // the link's href.
                network.urlValue = LinkMergeTag::withQVtagString(zone.links[found].qvtag).URLString();
                // Size and style are kept once for the whole module, so they are read from a
                // single link: that of the last network in list order that was found.
                last = found;
            }
            m_colored = last >= 0 && zone.links[last].src.contains(QStringLiteral("Color"));
            // Only a width of exactly 30 means small: "40", or a missing width that converts to 0,
            // counts as big. A zone without known links is big and not coloured.
            m_big = last < 0 || zone.links[last].width.toInt() != 30;
            m_align = zone.align == u"center" ? AlignCenter : zone.align == u"right" ? AlignRight : AlignLeft;
            // Raised before next, so listeners see this element's state before a queued change can
            // run.
            emit loaded();
            next();
        });
    });
}

// Adds one link to the zone: its rows and icon are written first, then the page appends it. One
// guid ties the parts together, as the identifier of the image or object row, part of the file
// name and the guid attribute in the page. With init set, the current style and size are ignored
// in favour of colour and 40 pixels. done is called after a failure too, so a network that could
// not be written does not hold up those after it.
void SocialLinksModel::addNetwork(const Zone& zone, const SocialNetwork& network, bool init, std::function<void()> done)
{
    const QString guid = UUIDShort::UUIDShortString();
    const bool colored = init || m_colored;
    const QString stemName = SocialNetwork::socialNetworkFilename(network.code, colored) + QStringLiteral(".png");
    const QString fileName = QStringLiteral("obj-%1-%2").arg(guid, stemName);
    // Reads as (init || m_big) ? 40 : 30, so a new module gets 40 even while m_big is false.
    const int size = init || m_big ? 40 : 30;
    const QByteArray image = SocialIcons::pngWithSocialNetworkCode(network.code, colored);
    QString qvtag;
    if (m_modeling) {
        qvtag = LinkMergeTag::withID(UUIDShort::UUIDShortString(), 1, network.urlValue, network.officialKind())
                    .htmlTagString();
        const QJsonArray appended = appendArguments(zone.id, network, qvtag, fileName, guid, size);
        // The working copy's row and icon first, on its queue: the link shows once they are there.
        writeModelingRows(
            [guid, fileName, image](ModelingData& data) {
                if (const auto& repo = data.templateObject->repo) {
                    TemplateImageEntity row;
                    row.setID(guid);
                    row.setUpdated(true);
                    row.setUpdatedModified(false);
                    row.setUpdatedOriginal(false);
                    row.setFilename(fileName);
                    if (const auto& settings = data.wizardProperties.settings)
                        row.setTemplateContent_ID(settings->ID().toString());
                    if (!repo->insertImage(row))
                        return false;
                }
                // recordImage returns an empty name on failure. The image row may exist by then,
                // so it is taken back before the failure is reported.
                if (!data.recordImage(image, fileName, ModelingData::WorkFolder).isEmpty())
                    return true;
                BuilderModuleObjects::Context context;
                context.modeling = &data;
                BuilderModuleObjects::destroyImage(context, fileName);
                return false;
            },
            [this, appended, done](bool written) {
                if (!written) {
                    if (done)
                        done();
                    return;
                }
                call(QStringLiteral("builderSocialAppend"), appended, [done](bool) {
                    if (done)
                        done();
                });
            });
        return;
    } else if (m_campaign && m_send && m_campaign->repository()) {
        CampaignObjectEntity object;
        object.setID(guid);
        object.setSourceType(1);
        object.setStorageType(0);
        object.setUpdated(true);
        // The object row keeps the plain name, while the file and the page use the one with the
        // "obj-" prefix and guid.
        object.setURI(stemName);
        object.setXPath(QString());
        object.setSend_ID(m_send->ID().toString());
        CampaignLinkEntity link;
        link.setID(UUIDShort::UUIDShortString());
        link.setDisplayName(network.name);
        link.setTrackingID(QString());
        link.setURL(network.urlValue);
        link.setXPath(QString());
        link.setKind(network.officialKind());
        // The tag carries the link row's identifier, by which updateCurrents and destroyLink can
        // find that row again.
        qvtag = LinkMergeTag::withID(link.ID().toString(), 1, network.urlValue, network.officialKind()).htmlTagString();
        const QJsonArray appended = appendArguments(zone.id, network, qvtag, fileName, guid, size);
        // The rows and the icon first: the link shows once they are there, and a link
        // whose rows failed is not shown at all (what was written of it is taken back).
        writeRows(
            [send = rowOf(*m_send), object, link, image, fileName, qvtag](CampaignManager& campaign) mutable {
                if (!send)
                    return false;
                const BuilderModuleObjects::Context context = objectsContext(nullptr, &campaign, send.get());
                link.setContent_ID(context.contentID);
                // The order matters through the short circuit: the icon is not written unless both
                // rows were inserted.
                const bool written = campaign.repository()->insertObject(object) &&
                                     campaign.repository()->insertLink(link) &&
                                     !campaign.recordImage(image, *send, fileName, QString(), 1).isEmpty();
                if (!written) {
                    QV_LOG_ERROR("ModuleSocialEditionViewController : the icon %1 or its rows could not be written",
                                 fileName);
                    BuilderModuleObjects::destroyImage(context, fileName);
                    BuilderModuleObjects::destroyLink(context, qvtag);
                }
                return written;
            },
            [this, appended, done](bool written) {
                if (!written) {
                    if (done)
                        done();
                    return;
                }
                call(QStringLiteral("builderSocialAppend"), appended, [done](bool) {
                    if (done)
                        done();
                });
            });
        return;
    }
    // With no working copy and no campaign there is nothing to store, so the link goes straight to
    // the page with an empty qvtag.
    call(QStringLiteral("builderSocialAppend"), appendArguments(zone.id, network, qvtag, fileName, guid, size),
         [done](bool) {
             if (done)
                 done();
         });
}

// Adds the networks in order, each started from the previous one's callback. The list is passed by
// value and loses its first entry each round: four networks take four rounds, and a fifth call
// with an empty list reports done.
void SocialLinksModel::addNetworks(const Zone& zone, QList<SocialNetwork> networks, std::function<void()> done)
{
    if (networks.isEmpty())
        return done();
    const SocialNetwork first = networks.takeFirst();
    const QPointer<SocialLinksModel> self(this);
    addNetwork(zone, first, true, [self, zone, networks, done] {
        if (self)
            self->addNetworks(zone, networks, done);
    });
}

// Builds the arguments of builderSocialAppend: the zone, the attributes of the link and those of
// its image. The size is used for both width and height, as the icons are square.
QJsonArray SocialLinksModel::appendArguments(const QString& zoneId, const SocialNetwork& network, const QString& qvtag,
                                             const QString& fileName, const QString& guid, int size)
{
    const QJsonArray linkAttributes{pair(QStringLiteral("style"), QStringLiteral("TEXT-DECORATION: none;")),
                                    pair(QStringLiteral("href"), network.urlValue),
                                    pair(QStringLiteral("onclick"), QStringLiteral("return false")),
                                    pair(QStringLiteral("qvtag"), qvtag)};
    const QJsonArray imageAttributes{pair(QStringLiteral("id"), UUIDShort::UUIDWithoutNumber()),
                                     pair(QStringLiteral("src"), fileName),
                                     pair(QStringLiteral("guid"), guid),
                                     pair(QStringLiteral("alt"), network.name),
                                     pair(QStringLiteral("width"), QString::number(size)),
                                     pair(QStringLiteral("height"), QString::number(size)),
                                     pair(QStringLiteral("style"), kImageStyle)};
    return {zoneId, linkAttributes, imageAttributes};
}

// Takes out every link that belongs to the network, duplicates included, where linkOf would give
// only one. Files and rows go first, then the page.
void SocialLinksModel::removeNetwork(const Zone& zone, int code, std::function<void()> done)
{
    QJsonArray removed;
    QList<Zone::Child> gone;
    // Runs from the end so that the positions are sent in descending order: with 3 and 1, removing
    // 3 first leaves 1 where it was.
    for (qsizetype i = zone.links.size() - 1; i >= 0; --i) {
        const QString fileName = Zone::imageName(zone.links[i].src);
        const SocialNetwork* owner = nullptr;
        // A link belongs to the first network in the list whose stem its image name contains.
        for (const SocialNetwork& network : std::as_const(m_networks)) {
            if (fileName.contains(network.stem().toLower())) {
                owner = &network;
                break;
            }
        }
        if (owner && owner->code != code)
            continue;
        gone.append(zone.links[i]);
        removed.append(int(i));
    }
    // Ignores the outcome of the write, so the links leave the page in either case; writeRows and
    // writeModelingRows have already signalled a failure.
    const auto removeFromPage = [this, zoneId = zone.id, removed, done](bool) {
        call(QStringLiteral("builderSocialRemove"), {zoneId, removed}, [done](bool) { done(); });
    };
    if (m_modeling) {
        return writeModelingRows(
            [gone](ModelingData& data) {
                const BuilderModuleObjects::Context context = objectsContext(&data, nullptr, nullptr);
                for (const Zone::Child& child : gone)
                    BuilderModuleObjects::destroyImage(context, child.src);
                return true;
            },
            removeFromPage);
    }
    if (!m_campaign || !m_send)
        return removeFromPage(true);
    writeRows(
        [send = rowOf(*m_send), gone](CampaignManager& campaign) {
            if (!send)
                return false;
            const BuilderModuleObjects::Context context = objectsContext(nullptr, &campaign, send.get());
            for (const Zone::Child& child : gone) {
                BuilderModuleObjects::destroyImage(context, child.src);
                BuilderModuleObjects::destroyLink(context, child.qvtag);
            }
            return true;
        },
        removeFromPage);
}

// Changes the list at once, so the caller can read the new state back, and queues adding or
// removing the link. The network is copied here, so the step works with the address it had at the
// time of the click.
void SocialLinksModel::setChecked(int row, bool checked)
{
    if (row < 0 || row >= m_networks.size())
        return;
    m_networks[row].checked = checked;
    const SocialNetwork network = m_networks[row];
    enqueue([this, network, checked](std::function<void()> next) {
        readZone(m_element, false, [this, network, checked, next](const Zone& zone) {
            if (zone.id.isEmpty())
                return next();
            if (checked)
                addNetwork(zone, network, false, next);
            else
                removeNetwork(zone, network.code, next);
        });
    });
}

// Returns false, with nothing changed or queued, for a row outside the list or an address that
// does not validate.
bool SocialLinksModel::setAddress(int row, const QString& address)
{
    if (row < 0 || row >= m_networks.size() || !Functions::validateURL(address))
        return false;
    m_networks[row].urlValue = address;
    // The step reads m_networks when it runs, so when several edits are waiting each writes the
    // newest address, not the one that queued it.
    enqueue([this](std::function<void()> next) { updateCurrents(false, false, true, next); });
    return true;
}

void SocialLinksModel::setBig(bool big)
{
    m_big = big;
    enqueue([this](std::function<void()> next) { updateCurrents(true, false, false, next); });
}

void SocialLinksModel::setColored(bool colored)
{
    m_colored = colored;
    enqueue([this](std::function<void()> next) { updateCurrents(false, true, false, next); });
}

// Alignment belongs to the zone itself, so there are no rows or icons to write and only the page
// is called.
void SocialLinksModel::setAlign(Align align)
{
    m_align = align;
    enqueue([this, align](std::function<void()> next) {
        readZone(m_element, false, [this, align, next](const Zone& zone) {
            if (zone.id.isEmpty())
                return next();
            const QString text = align == AlignLeft     ? QStringLiteral("left")
                                 : align == AlignCenter ? QStringLiteral("center")
                                                        : QStringLiteral("right");
            call(QStringLiteral("builderSocialSetAlign"), {zone.id, text}, [next](bool) { next(); });
        });
    });
}

// Brings the links of all checked networks in line with the current state, for one aspect: size,
// colour or address. It collects the database work and the page updates in one pass over the
// networks, then runs the writes, and the page after them. Size and alignment never need rows, and
// an address needs them only for a campaign.
void SocialLinksModel::updateCurrents(bool size, bool color, bool links, std::function<void()> done)
{
    readZone(m_element, false, [this, size, color, links, done](const Zone& zone) {
        if (zone.id.isEmpty())
            return done();
        // The working copy has precedence, so at most one of the two lists of rows below is
        // filled.
        const bool campaignRows = !m_modeling && m_campaign && m_send;
        // The campaign's rows and files change on its queue, all of this change's at once;
        // the page follows when they are written.
        using Row =
            std::function<bool(CampaignManager&, const BuilderModuleObjects::Context&, const CampaignSendEntity&)>;
        QList<Row> rows;
        // The working copy's rows and icons on its own queue, the same way.
        QList<ModelingRowWrites::Work> modelingRows;
        QList<QJsonArray> updates;
        for (const SocialNetwork& network : std::as_const(m_networks)) {
            // A checked network whose link is not in the zone is skipped; adding links is left to
            // setChecked.
            const int position = network.checked ? zone.linkOf(network.stem()) : -1;
            if (position < 0)
                continue;
            const Zone::Child& child = zone.links[position];
            QJsonArray linkAttributes;
            QJsonArray imageAttributes;
            if (size) {
                const QString side = QString::number(m_big ? 40 : 30);
                imageAttributes = {pair(QStringLiteral("width"), side), pair(QStringLiteral("height"), side)};
            } else if (color) {
                // The new name keeps the prefix and only gains or loses "Color":
                // "obj-<guid>-name.png" becomes "obj-<guid>-nameColor.png", and splitting that at
                // "Color." gives the first form back. A name already in the wanted style is left
                // as it is.
                const QString oldName = HTMLutils::filenameFromPath(child.src);
                QString newName = oldName;
                if (m_colored && !oldName.contains(QStringLiteral("Color"))) {
                    const QStringList parts = oldName.split(u'.');
                    if (parts.size() >= 2)
                        newName = QStringLiteral("%1Color.%2").arg(parts[0], parts[1]);
                } else if (!m_colored && oldName.contains(QStringLiteral("Color"))) {
                    const QStringList parts = oldName.split(QStringLiteral("Color."));
                    if (parts.size() >= 2)
                        newName = QStringLiteral("%1.%2").arg(parts[0], parts[1]);
                }
                const QString identifier = StringAdditions::getIdFromImageName(newName);
                const QByteArray image = SocialIcons::pngWithSocialNetworkCode(network.code, m_colored);
                if (m_modeling) {
                    modelingRows.append([source = child.src, identifier, newName, image](ModelingData& data) {
                        // The old image goes first: when the name has not changed, destroying it
                        // afterwards would take the new one with it.
                        BuilderModuleObjects::destroyImage(objectsContext(&data, nullptr, nullptr), source);
                        if (const auto& repo = data.templateObject->repo) {
                            TemplateImageEntity row;
                            row.setID(identifier);
                            row.setUpdated(true);
                            row.setUpdatedModified(false);
                            row.setUpdatedOriginal(false);
                            row.setFilename(newName);
                            if (const auto& settings = data.wizardProperties.settings)
                                row.setTemplateContent_ID(settings->ID().toString());
                            if (!repo->insertImage(row))
                                return false;
                        }
                        return !data.recordImage(image, newName, ModelingData::WorkFolder).isEmpty();
                    });
                } else if (campaignRows) {
                    CampaignObjectEntity object;
                    object.setID(identifier);
                    object.setSourceType(1);
                    object.setStorageType(0);
                    object.setUpdated(true);
                    object.setURI(SocialNetwork::socialNetworkFilename(network.code, m_colored) +
                                  QStringLiteral(".png"));
                    object.setXPath(QString());
                    object.setSend_ID(m_send->ID().toString());
                    rows.append([source = child.src, object, image,
                                 newName](CampaignManager& campaign, const BuilderModuleObjects::Context& context,
                                          const CampaignSendEntity& send) mutable {
                        BuilderModuleObjects::destroyImage(context, source);
                        // The file is written only if the object row was inserted; either failure
                        // makes this row count as not written.
                        return context.campaign->insertObject(object) &&
                               !campaign.recordImage(image, send, newName, QString(), 1).isEmpty();
                    });
                }
                // Appended: a braced single pair would be copied as the list itself.
                imageAttributes.append(pair(QStringLiteral("src"), newName));
            }
            if (links) {
                // Starts from the tag already on the link, so that only its address changes and it
                // still points to the same row.
                LinkMergeTag tag = LinkMergeTag::withQVtagString(child.qvtag);
                tag.setUrlString(network.urlValue);
                linkAttributes = {pair(QStringLiteral("href"), network.urlValue),
                                  pair(QStringLiteral("qvtag"), tag.htmlTagString())};
                if (campaignRows) {
                    // A tag without an identifier gives an empty one, and a tag without a kind
                    // falls back to the network's own.
                    rows.append([identifier = tag.ID().value_or(QString()), url = network.urlValue, name = network.name,
                                 kind = tag.kind().value_or(network.officialKind())](
                                    CampaignManager&, const BuilderModuleObjects::Context& context,
                                    const CampaignSendEntity&) mutable {
                        // The row is looked up by both content and identifier. If there is none,
                        // one is inserted under the tag's identifier, so that the tag in the page
                        // has its row.
                        if (auto row =
                                context.campaign->getFirstLink(kLinkOfContent, {context.contentID, identifier})) {
                            row->setURL(url);
                            return context.campaign->updateLink(*row);
                        }
                        CampaignLinkEntity link;
                        link.setID(identifier);
                        link.setDisplayName(name);
                        link.setTrackingID(QString());
                        link.setURL(url);
                        link.setXPath(QString());
                        link.setContent_ID(context.contentID);
                        link.setKind(kind);
                        return context.campaign->insertLink(link);
                    });
                }
            }
            // The attribute list that this change does not concern stays empty.
            updates.append(QJsonArray{zone.id, position, linkAttributes, imageAttributes});
        }
        const auto updatePage = [this, zoneId = zone.id, updates, done](bool) {
            for (const QJsonArray& update : updates)
                call(QStringLiteral("builderSocialUpdate"), update);
            // The updates are sent without waiting; the answer to this last read ends the step,
            // which relies on the page taking its calls in order.
            call(QStringLiteral("builderSocialRead"), {zoneId, QStringLiteral("false")}, [done](bool) { done(); });
        };
        if (!modelingRows.isEmpty()) {
            return writeModelingRows(
                [modelingRows](ModelingData& data) {
                    bool written = true;
                    for (const auto& row : modelingRows)
                        written = row(data) && written;
                    return written;
                },
                updatePage);
        }
        // Reached with no rows when only the size changed, when no link matched, or when there is
        // no campaign to write to.
        if (rows.isEmpty())
            return updatePage(true);
        writeRows(
            [send = rowOf(*m_send), rows](CampaignManager& campaign) {
                if (!send)
                    return false;
                // The context is built once, on the queue, and shared by all rows of this change.
                const BuilderModuleObjects::Context context = objectsContext(nullptr, &campaign, send.get());
                if (!context.campaign)
                    return false;
                bool written = true;
                for (const auto& row : rows)
                    written = row(campaign, context, *send) && written;
                return written;
            },
            updatePage);
    });
}
