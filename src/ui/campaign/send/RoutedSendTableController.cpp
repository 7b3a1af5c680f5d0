/*
 * Supplies the rows of a campaign's sends, filtered by a search text and sorted with the latest
 * first. loadWithSearch reads the sends on a worker and returns to the GUI thread, where showSends
 * turns them into m_rows, from which data answers the view. Each load takes the next number of
 * m_loads, and a result that no longer bears the latest number is dropped, so a slow search cannot
 * replace a newer one.
 */
#include "RoutedSendTableController.h"

#include "TestSendText.h"
#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRepository.h"
#include "campaigns/CampaignSendEntities.h"
#include "core/Dispatch.h"
#include "core/Functions.h"
#include "core/InterfaceNumbers.h"

#include <QPointer>
#include <QSize>
#include <QTimeZone>

#include <algorithm>

using namespace TestSendText;

namespace {

// A send that never left the campaign.
constexpr qint64 kNeverRouted = -101;
// The rest of an A/B test, waiting for its winner.
constexpr qint64 kSplitRest = -103;
// An upload that did not go through; its preparation was taken back.
constexpr qint64 kUploadFailed = -105;

// Kind 0 is a test and kind 2 a preview, as displayNameOf names them.
bool isTryOfMessage(qint64 kind)
{
    return kind == 0 || kind == 2;
}

// A send of the campaign itself (not a test or a preview) that the service took.
bool wentOut(const CampaignSendEntity& send)
{
    return !isTryOfMessage(send.Kind()) && send.State() != kNeverRouted && send.State() != kUploadFailed;
}

// The kind is looked at first, then the campaign's A and B sends, and the state last. The metadata
// may be null; the name then rests on the send alone.
QString displayNameOf(const CampaignSendEntity& send, const CampaignMetadata* metadata)
{
    const QString id = send.ID().toString();
    // A test or a preview of a split campaign goes out for A and for B; a send stored
    // without its version reads as it always did.
    const QString version = send.SplitVersion();
    switch (send.Kind()) {
    case 0:
        if (version == QLatin1String("A"))
            return localized("UcCampSend_RoutedSend_TestA");
        if (version == QLatin1String("B"))
            return localized("UcCampSend_RoutedSend_TestB");
        return localized("UcCampSend_RoutedSend_Test");
    case 2:
        if (version == QLatin1String("A"))
            return localized("UcCampSend_RoutedSend_PreviewA");
        if (version == QLatin1String("B"))
            return localized("UcCampSend_RoutedSend_PreviewB");
        return localized("UcCampSend_RoutedSend_Preview");
    case 3:
        // Only a match with the campaign's send B gives B. Without metadata, or with another
        // identifier, a send of this kind reads as A.
        if (metadata && id == metadata->SendB())
            return localized("UcCampSend_RoutedSend_SplitB");
        return localized("UcCampSend_RoutedSend_SplitA");
    default:
        break;
    }
    // A refused try of a split gives sends A and B back the kind they had before it:
    // they are still the split's groups.
    if (metadata && metadata->SplitMessageKind() != 0) {
        if (id == metadata->SendA())
            return localized("UcCampSend_RoutedSend_SplitA");
        if (id == metadata->SendB())
            return localized("UcCampSend_RoutedSend_SplitB");
    }
    // Sends A and B have already returned above, so in a split campaign whatever gets here is the
    // rest. The waiting state says the same when there is no metadata.
    const bool rest = send.State() == kSplitRest || (metadata && metadata->SplitMessageKind() != 0);
    return localized(rest ? "UcCampSend_RoutedSend_SplitRest" : "UcCampSend_RoutedSend_Campaign");
}

} // namespace

RoutedSendTableController::RoutedSendTableController(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void RoutedSendTableController::loadWithSearch(const std::shared_ptr<CampaignManager>& campaign, const QString& search)
{
    // Taken before the repository is checked, so that even a load with nothing to read cancels
    // those still running.
    const quint64 load = ++m_loads;
    const auto repository = campaign ? campaign->repository() : nullptr;
    if (!repository) {
        // The table is emptied at once and loaded is still emitted, so a listener is not left
        // waiting.
        showSends(campaign.get(), search, {});
        m_shownLoad = load;
        emit loaded();
        return;
    }
    const QPointer<RoutedSendTableController> self(this);
    runInBackground([self, campaign, repository, search, load] {
        auto sends = std::make_shared<QList<std::shared_ptr<CampaignSendEntity>>>();
        repository->getAllSend(*sends);
        runOnMainThreadAsync([self, campaign, search, load, sends] {
            // Both tests run on the GUI thread: the model may have been destroyed during the read,
            // or another load may have started since.
            if (!self || self->m_loads != load)
                return;
            self->showSends(campaign.get(), search, *sends);
            // Set before the signal, so that whoever receives it already finds this load marked as
            // shown.
            self->m_shownLoad = load;
            emit self->loaded();
        });
    });
}

void RoutedSendTableController::showSends(const CampaignManager* campaign, const QString& search,
                                          const QList<std::shared_ptr<CampaignSendEntity>>& sends)
{
    QList<Row> rows;
    const CampaignMetadata* metadata = campaign && campaign->metadata() ? campaign->metadata().get() : nullptr;
    // A search made only of spaces becomes empty and filters nothing.
    const QString wanted = search.trimmed();
    // Once the campaign went out, a refused try of it (taken back, nothing sent) is no
    // failure left to see; a refused test or preview stays, as its own try.
    const bool campaignWentOut =
        std::any_of(sends.begin(), sends.end(), [](const auto& send) { return send && wentOut(*send); });
    for (const auto& send : std::as_const(sends)) {
        if (!send || send->State() == kNeverRouted)
            continue;
        // If the campaign has one send under way and one failed upload, only the first is listed.
        // If the failed upload is all there is, it stays visible.
        if (campaignWentOut && send->State() == kUploadFailed && !isTryOfMessage(send->Kind()))
            continue;
        Row row;
        row.sendID = send->ID().toString();
        row.displayName = displayNameOf(*send, metadata);
        row.kind = send->Kind();
        row.state = send->State();
        row.recipients = send->TotalEmailCount();
        row.sentDate = send->SentDate();
        // The search looks only at the displayed name, in the interface language, and ignores
        // case; state and date are not searched.
        if (!wanted.isEmpty() && !row.displayName.contains(wanted, Qt::CaseInsensitive))
            continue;
        rows.append(row);
    }
    // The sort is stable, so sends with the same date keep the order in which the repository gave
    // them.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.sentDate > b.sentDate; });
    // The rows are swapped between the two reset calls, which make attached views forget their old
    // indexes; swapping outside them would leave views pointing at rows that may be gone.
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

// A code not listed here still gets a text, the one for an unknown state, so its row is never left
// blank.
QString RoutedSendTableController::stateText(qint64 state)
{
    switch (state) {
    case -101:
        return localized("UcCampSend_RoutedState_NotRouted");
    case -103:
        return localized("UcCampSend_RoutedState_Waiting");
    case -104:
        return localized("UcCampSend_RoutedState_HandedOver");
    case -105:
        return localized("UcCampSend_RoutedState_UploadFailed");
    case -106:
        return localized("UcCampSend_RoutedState_Finished");
    case -1:
        return localized("UcCampSend_RoutedState_Received");
    case 0:
        return localized("UcCampSend_RoutedState_Moderation");
    case 1:
        return localized("UcCampSend_RoutedState_Sending");
    case 2:
        return localized("UcCampSend_RoutedState_Stopped");
    default:
        return localized("UcCampSend_RoutedState_Unknown");
    }
}

int RoutedSendTableController::rowCount(const QModelIndex& parent) const
{
    // A table has no child rows, so any valid parent has none; the same holds for the columns.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int RoutedSendTableController::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant RoutedSendTableController::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row& row = m_rows[index.row()];
    // Only the height matters here, and it is the constant that RoutedSendCell imposes too, so
    // that model and delegate agree.
    if (role == Qt::SizeHintRole)
        return QSize(0, RowHeight);
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case NameColumn:
        return row.displayName;
    case RecipientsColumn:
        return InterfaceNumbers::count(row.recipients);
    case StateColumn:
        return stateText(row.state);
    case DateColumn:
        // A zero timestamp falls at the very start of 1970, or in late 1969 in zones west of
        // Greenwich. Such dates, like invalid ones, are shown as an empty cell.
        return row.sentDate.isValid() && row.sentDate.date().year() > 1970
                   ? Functions::fancyDateWithDateWithTimeZone(row.sentDate, QTimeZone::systemTimeZone())
                   : QString();
    default:
        return {};
    }
}

QVariant RoutedSendTableController::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Rows get no header text; only the columns are titled.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case NameColumn:
        return localized("UcCampSend_RoutedSends_Name");
    case RecipientsColumn:
        return localized("UcCampSend_RoutedSends_Recipients");
    case StateColumn:
        return localized("UcCampSend_RoutedSends_State");
    case DateColumn:
        return localized("UcCampSend_RoutedSends_Date");
    default:
        return {};
    }
}

Qt::ItemFlags RoutedSendTableController::flags(const QModelIndex& index) const
{
    // Shown, never selected.
    return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
}
