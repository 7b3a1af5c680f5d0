#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

struct AccountContext;
class IndexObject;

// A campaign of the index as the campaigns list shows it: its properties read once, so
// that filtering and sorting never lock the entry again.
struct CampaignRow
{
    QString uid;
    std::optional<QString> name;
    std::optional<QString> subject;
    qint64 count = 0;
    QDateTime created;
    QDateTime modified;
    QDateTime sent;
    std::optional<qint64> state; // 0 draft, 1 being sent, 2 finished, 3 split test under way
    bool hasSplit = false;
    // A split test the service decides alone: when it sends the winner to the rest. None
    // for a split whose winner the person chooses, or without a test send yet.
    std::optional<QDateTime> splitDecision;
    bool isSaving = false;
    bool hasSentSend = false;
    std::shared_ptr<IndexObject> entry;
};

// A send followed by the routing progress, as the send history shows it.
struct SendRow
{
    QString uid;
    QString campaignId;
    QString name;
    std::optional<qint64> kind; // 0 test, 1 normal, 2 inbox preview, 3 split part, 4 split rest
    QDateTime created;
    QDateTime scheduled;
    quint64 state = 0; // the service state: 1 received … 5 routing, 7 finished, 8 aborted …
    std::optional<double> cost;
    std::optional<qint64> recipients;
    QString description;

    // The scheduled send date when there is one, else the creation date.
    QDateTime sentDate() const { return scheduled.isValid() ? scheduled : created; }
};

// The period last chosen on the campaigns screen, kept in the account's main metadata.
struct CampaignsRange
{
    std::optional<qint64> code; // 0 a custom range, another number a predefined one
    QDateTime start; // kept for a custom range only
    QDateTime end;
};

// The account's campaigns and sends as the campaigns screen reads and changes them. The
// screens reach the campaign index, the routing progress and the main metadata through
// these functions only. Every function may run on any thread; those that write files
// (remove, copy, rename, create) belong off the main thread.
namespace CampaignsBoard {

QList<CampaignRow> campaigns(const AccountContext& context);
CampaignRow rowOf(const std::shared_ptr<IndexObject>& entry);
// Every followed send.
QList<SendRow> sends(const AccountContext& context);
// The send of each campaign with the latest sent date, by campaign identifier.
QHash<QString, SendRow> lastSends(const AccountContext& context);

// What changed: a campaign starts or ends a save, is created or removed, or a send's
// progress was stored.
enum class Change
{
    CampaignWillSave,
    CampaignSaved,
    CampaignCreated,
    CampaignRemoved,
    SendProgress
};
using ChangeHandler = std::function<void(Change)>;
// Calls the handler on the thread of each change until the answer is released.
std::shared_ptr<void> watch(const AccountContext& context, ChangeHandler handler);

// False when the index holds no such campaign.
bool removeCampaign(const AccountContext& context, const QString& uid);
// The copy's entry; null when the copy failed.
std::shared_ptr<IndexObject> copyCampaign(const AccountContext& context, const QString& uid, bool allParameters);
// Renames the campaign through its metadata and publishes the entry; false (with the
// reason in `error`) when it could not be loaded or written.
bool renameCampaign(const AccountContext& context, const QString& uid, const QString& name, QString* error);
// Asks the service to cancel a routed send; exactly one callback runs, on the thread
// the API client answers on.
void cancelSend(const AccountContext& context, const QString& sendID, const QString& campaignID,
                std::function<void()> success, std::function<void(const QString& reason)> failure);

CampaignsRange savedRange(const AccountContext& context);
// Stores the range and queues its write in the main metadata file (a failure is logged);
// false without the metadata.
bool storeRange(const AccountContext& context, const CampaignsRange& range);

} // namespace CampaignsBoard
