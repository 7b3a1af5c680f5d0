#include "ActivityGlobalEntities.h"

#include "core/UUIDShort.h"

#include <QDateTime>
#include <QMutex>

namespace {

using C = ColumnType;

EntityColumn column(const char* name, ColumnType type)
{
    return {QString::fromLatin1(name), type};
}

QStringList key(std::initializer_list<const char*> names)
{
    QStringList list;
    for (const char* name : names)
        list.append(QString::fromLatin1(name));
    return list;
}

QMutex providerLock;
std::function<QString()>& displayNameProvider()
{
    static std::function<QString()> provider;
    return provider;
}

QString accountDisplayName()
{
    QMutexLocker locker(&providerLock);
    return displayNameProvider() ? displayNameProvider()() : QString();
}

} // namespace

const EntitySchema& ActivityGlobalCampaignIDsEntity::entitySchema()
{
    static const EntitySchema schema(
        QStringLiteral("CampaignIDs"),
        {column("ShortCampaignID", C::Integer), column("CampaignID", C::Text), column("DisplayName", C::Text)},
        key({"ShortCampaignID", "CampaignID", "DisplayName"}));
    return schema;
}

const EntitySchema& ActivityGlobalSendIDsEntity::entitySchema()
{
    static const EntitySchema schema(QStringLiteral("SendIDs"),
                                     {column("ShortSendID", C::Integer), column("SendID", C::Text),
                                      column("Kind", C::NullableInteger), column("ShortCampaignID", C::Integer)},
                                     key({"ShortSendID", "SendID"}));
    return schema;
}

const EntitySchema& ActivityGlobalListIDsEntity::entitySchema()
{
    static const EntitySchema schema(
        QStringLiteral("ListIDs"),
        {column("ShortListID", C::Integer), column("ListID", C::Text), column("DisplayName", C::Text)},
        key({"ShortListID", "ListID"}));
    return schema;
}

const EntitySchema& ActivityGlobalEmailIDsEntity::entitySchema()
{
    static const EntitySchema schema(QStringLiteral("EmailIDs"),
                                     {column("EmailID", C::Integer), column("Email", C::Text)},
                                     key({"EmailID", "Email"}));
    return schema;
}

const EntitySchema& ActivityGlobalLinkIDsEntity::entitySchema()
{
    static const EntitySchema schema(QStringLiteral("LinkIDs"),
                                     {column("ShortLinkID", C::Integer), column("LinkID", C::Text),
                                      column("URL", C::Text), column("Kind", C::Integer),
                                      column("DisplayName", C::Text)},
                                     key({"ShortLinkID", "LinkID"}));
    return schema;
}

const EntitySchema& ActivityGlobalGeolocationIDsEntity::entitySchema()
{
    static const EntitySchema schema(QStringLiteral("GeolocationIDs"),
                                     {column("ShortGeolocationID", C::Integer), column("Longitude", C::Real),
                                      column("Latitude", C::Real), column("City", C::Text)},
                                     key({"ShortGeolocationID", "Longitude", "Latitude", "City"}));
    return schema;
}

const EntitySchema& ActivityGlobalStatCampaignsTotalEntity::entitySchema()
{
    static const EntitySchema schema(
        QStringLiteral("StatCampaignsTotal"),
        {column("ShortCampaignID", C::Integer), column("RecipientCount", C::Integer), column("SentDate", C::Date),
         column("OpenCount", C::Integer), column("OpenDistinctCount", C::Integer), column("ClickCount", C::Integer),
         column("ClickDistinctCount", C::Integer), column("BounceCount", C::Integer),
         column("UnsubscribeCount", C::Integer), column("AbuseCount", C::Integer), column("Test", C::Bool)},
        key({"ShortCampaignID", "Test"}));
    return schema;
}

const EntitySchema& ActivityGlobalSplitStatEntity::entitySchema()
{
    static const EntitySchema schema(
        QStringLiteral("SplitStat"),
        {column("CampaignID", C::Text), column("SendID", C::Text), column("RecipientCount", C::Integer),
         column("OpenCount", C::Integer), column("OpenDistinctCount", C::Integer), column("ClickCount", C::Integer),
         column("ClickDistinctCount", C::Integer), column("LimitDate", C::NullableDate)},
        key({"CampaignID", "SendID"}));
    return schema;
}

const EntitySchema& ActivityGlobalItemsEntity::entitySchema()
{
    static const EntitySchema schema(QStringLiteral("Items"),
                                     {column("ItemID", C::Text), column("ParentID", C::Text),
                                      column("ServerID", C::Text), column("Type", C::Integer),
                                      column("Version", C::Integer)},
                                     key({"ItemID", "Type"}));
    return schema;
}

const EntitySchema& ActivityGlobalItemsInfoEntity::entitySchema()
{
    static const EntitySchema schema(QStringLiteral("ItemsInfo"),
                                     {column("ID", C::Text), column("LastUpdate", C::NullableDate)}, key({"ID"}));
    return schema;
}

ActivityGlobalItemsInfoEntity::ActivityGlobalItemsInfoEntity()
{
    setID(UUIDShort::UUIDShortString());
}

const EntitySchema& ActivityGlobalFilterStatEntity::entitySchema()
{
    static const EntitySchema schema(QStringLiteral("FilterStat"),
                                     {column("ID", C::Text), column("DisplayName", C::Text),
                                      column("CreationAuthor", C::Text), column("CreationDate", C::Date),
                                      column("ModificationAuthor", C::Text),
                                      column("ModificationDate", C::NullableDate)},
                                     key({"ID"}));
    return schema;
}

ActivityGlobalFilterStatEntity::ActivityGlobalFilterStatEntity()
{
    setID(UUIDShort::UUIDShortString());
    const QString author = accountDisplayName();
    setCreationAuthor(author);
    setModificationAuthor(author);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    setCreationDate(now);
    setModificationDate(now);
}

void ActivityGlobalFilterStatEntity::setAccountDisplayNameProvider(std::function<QString()> provider)
{
    QMutexLocker locker(&providerLock);
    displayNameProvider() = std::move(provider);
}

const EntitySchema& ActivityGlobalFilterStatCriterionEntity::entitySchema()
{
    static const EntitySchema schema(
        QStringLiteral("FilterStatCriterion"),
        {column("ID", C::Text), column("NumOrder", C::Integer), column("Operator", C::Integer),
         column("Kind", C::Integer), column("PrimaryOperation", C::Integer), column("PrimaryOperand", C::Text),
         column("SecondaryOperand", C::Text), column("FilterStat_ID", C::Text)},
        key({"ID"}));
    return schema;
}

ActivityGlobalFilterStatCriterionEntity::ActivityGlobalFilterStatCriterionEntity()
{
    setID(UUIDShort::UUIDShortString());
    setOperator(0);
}
