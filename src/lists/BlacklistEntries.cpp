/*
 * Builds list entries as maps from column name to value, together with the insert text that fits
 * those maps. Each entity class hands its column list to the shared base constructor, and the same
 * list feeds queryValuesOf, so a column added to the list reaches both the new rows and the
 * statement. The column list of bounces is derived from that of unsubscribers, so a change there
 * carries over to it.
 */
#include "BlacklistEntries.h"

#include "core/EmailAddress.h"
#include "core/FreshIdentifier.h"
#include "core/Strings.h"

#include <QDateTime>

BlacklistEntry::~BlacklistEntry() = default;

BlacklistEntry::BlacklistEntry(const QStringList& columns)
    : newObj(true)
{
    // The inserts after this loop replace three of the invalid values set here; placed before it,
    // they would be overwritten and the entry would have no ID.
    for (const QString& column : columns)
        m_values.insert(column, QVariant());
    m_values.insert(QStringLiteral("ID"), freshRowIdentifier());
    m_values.insert(QStringLiteral("CreationDate"), QDateTime::currentDateTimeUtc());
    m_values.insert(QStringLiteral("Deleted"), false);
}

QString BlacklistEntry::email() const
{
    const QString text = EmailAddress::emailAddressStringFromLocalpart(
        m_values.value(QStringLiteral("LocalPart")).toString(), m_values.value(QStringLiteral("Domain")).toString());
    return text.isNull() ? QStringLiteral("") : text;
}

// For the columns ID and Kind the result is "([ID], [Kind]) VALUES (:ID, :Kind)": each parameter
// bears the name of its column, so values can be bound by the keys of the entry's map.
QString BlacklistEntry::queryValuesOf(const QStringList& columns)
{
    QStringList names;
    QStringList parameters;
    for (const QString& column : columns) {
        names.append(QStringLiteral("[%1]").arg(column));
        parameters.append(QStringLiteral(":%1").arg(column));
    }
    return QStringLiteral("(%1) VALUES (%2)")
        .arg(names.join(QStringLiteral(", ")), parameters.join(QStringLiteral(", ")));
}

const QStringList& BlacklistUnsubscriberEntity::columns()
{
    static const QStringList list{QStringLiteral("ID"),
                                  QStringLiteral("Index"),
                                  QStringLiteral("LocalPart"),
                                  QStringLiteral("Domain"),
                                  QStringLiteral("CreationDate"),
                                  QStringLiteral("FeedbackDate"),
                                  QStringLiteral("LastCampaign_ID"),
                                  QStringLiteral("LastCampaignName"),
                                  QStringLiteral("Deleted")};
    return list;
}

BlacklistUnsubscriberEntity::BlacklistUnsubscriberEntity()
    : BlacklistEntry(columns())
{
}

BlacklistComplaintEntity::BlacklistComplaintEntity()
    : BlacklistEntry(columns())
{
}

const QStringList& BounceListBounceEntity::columns()
{
    static const QStringList list = [] {
        QStringList withKind = BlacklistUnsubscriberEntity::columns();
        // Position 2 puts the column after ID and Index. The insert works on a copy, so the shared
        // list of the unsubscribers keeps its nine columns.
        withKind.insert(2, QStringLiteral("Kind"));
        return withKind;
    }();
    return list;
}

BounceListBounceEntity::BounceListBounceEntity()
    : BlacklistEntry(columns())
{
}

QString BounceListBounceEntity::getKind() const
{
    static const char* const keys[] = {"NOT_DEFINE_ON_SRS", "BAD_MAILBOX",         "SPAM_RELATED",
                                       "BAD_DOMAIN",        "POLICY_RELATED",      "OTHER",
                                       "INVALID_SENDER",    "RELAYING_ISSUES",     "QUOTA_ISSUES",
                                       "INACTIVE_MAILBOX",  "NO_ANSWER_FROM_HOST", "CONTENT_RELATED",
                                       "ROUTING_ERRORS",    "BAD_CONNECTION",      "PROTOCOL_ERRORS",
                                       "VIRUS_RELATED",     "BAD_CONFIGURATION",   "MESSAGE_EXPIRED"};
    const QVariant kind = objectForKeyedSubscript(QStringLiteral("Kind"));
    // -1 lies outside both ranges below, so a NULL kind ends at the last return.
    const qint64 value = kind.isValid() && !kind.isNull() ? kind.toLongLong() : -1;
    // The order of the keys is the mapping: 1 reads keys[0], "NOT_DEFINE_ON_SRS", and 18 reads
    // keys[17], "MESSAGE_EXPIRED". Moving a key changes the caption of stored bounces.
    if (value >= 1 && value <= 18)
        return Strings::text(QStringLiteral("BounceKindEnum_") + QLatin1String(keys[value - 1]));
    if (value >= 19 && value <= 24)
        return QString();
    return QStringLiteral("");
}
