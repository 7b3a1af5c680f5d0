#pragma once

#include <QList>
#include <QString>

#include <optional>

class Database;

// The campaigns routed to the service and their sends, in the service's database.
//
// routing_sends is the table of sends and their state: one row per send (its
// identifier, campaign, account, kind), its state text ("RECEIVED" when uploaded; the
// progress of the service moves it on), its recipient count and progress counters,
// its requested send date and the dates it was created and last changed.
// routing_campaigns keeps each campaign's last document and how many uploads it took;
// routing_parts the file parts of its last upload in the order they came.
namespace RoutingStore {

struct SendRow
{
    QString sendId;
    QString campaignId;
    QString accountId;
    qint64 kind = 0;
    QString state;
    qint64 recipientCount = 0;
    qint64 sentCount = 0;
    qint64 bounceCount = 0;
    std::optional<QString> requestedSendDate;
    QString createdAt;
    QString updatedAt;
};

struct PartRow
{
    QString name;
    QString fileName;
    QString contentType;
    qint64 size = 0;
};

struct CampaignUpload
{
    QString campaignId;
    QString accountId;
    QString displayName;
    // The campaign document as it came, compact JSON.
    QByteArray document;
    QList<SendRow> sends;
    QList<PartRow> parts;
};

bool createTables(Database& database);
// Stores the campaign, its sends (state "RECEIVED") and its parts in one transaction.
// A campaign identifier already held by another account, a send identifier already
// held by another campaign or account, or a send already past "RECEIVED" refuses the
// whole upload (answer false with the reason) and changes nothing.
bool storeUpload(Database& database, const CampaignUpload& upload, QString* why);
QList<SendRow> sendsOfCampaign(Database& database, const QString& campaignId);
std::optional<SendRow> send(Database& database, const QString& sendId);
// Moves a send to a new state with its counters, dated now.
bool updateSendState(Database& database, const QString& sendId, const QString& state, qint64 sentCount,
                     qint64 bounceCount);

} // namespace RoutingStore
