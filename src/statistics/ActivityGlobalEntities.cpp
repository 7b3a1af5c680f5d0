/*
 * Describes the tables behind the global activity entities and gives some new entities their
 * starting values. Each entitySchema() builds its table description once and hands out the same
 * object from then on. The constructors here assign a fresh ID, and the one for filters also
 * stamps author and dates. The author comes from a provider function shared by the whole process,
 * which has to be set before a filter is created for its name to appear there.
 */
#include "ActivityGlobalEntities.h"

#include "core/UUIDShort.h"

#include <QDateTime>
#include <QMutex>

namespace {

using C = ColumnType;

// Guards the provider both when it is replaced and while it runs.
QMutex providerLock;
// Kept inside a function so that it is constructed at its first use, whatever the order in which
// other static objects are set up.
std::function<QString()>& displayNameProvider()
{
    static std::function<QString()> provider;
    return provider;
}

// The lock is held during the call and is not recursive, so a provider must not set another
// provider or create an ActivityGlobalFilterStatEntity: either would block on the same mutex.
// Without a provider the name is empty; calling an empty std::function would throw.
QString accountDisplayName()
{
    QMutexLocker locker(&providerLock);
    return displayNameProvider() ? displayNameProvider()() : QString();
}

} // namespace

const EntitySchema& ActivityGlobalCampaignIDsEntity::entitySchema()
{
    // Initialisation of a local static runs once even if several threads arrive together, and the
    // object lives until the program ends, so callers may keep the reference. The other schemas
    // below rely on the same rule.
    static const EntitySchema schema(
        QStringLiteral("CampaignIDs"),
        {{"ShortCampaignID", C::Integer}, {"CampaignID", C::Text}, {"DisplayName", C::Text}},
        {"ShortCampaignID", "CampaignID", "DisplayName"});
    return schema;
}

const EntitySchema& ActivityGlobalSendIDsEntity::entitySchema()
{
    // Kind may be null here, whereas the Kind of LinkIDs may not. ShortCampaignID is the integer
    // form also used in CampaignIDs, not the text CampaignID.
    static const EntitySchema schema(QStringLiteral("SendIDs"),
                                     {{"ShortSendID", C::Integer},
                                      {"SendID", C::Text},
                                      {"Kind", C::NullableInteger},
                                      {"ShortCampaignID", C::Integer}},
                                     {"ShortSendID", "SendID"});
    return schema;
}

const EntitySchema& ActivityGlobalListIDsEntity::entitySchema()
{
    static const EntitySchema schema(QStringLiteral("ListIDs"),
                                     {{"ShortListID", C::Integer}, {"ListID", C::Text}, {"DisplayName", C::Text}},
                                     {"ShortListID", "ListID"});
    return schema;
}

const EntitySchema& ActivityGlobalEmailIDsEntity::entitySchema()
{
    static const EntitySchema schema(QStringLiteral("EmailIDs"), {{"EmailID", C::Integer}, {"Email", C::Text}},
                                     {"EmailID", "Email"});
    return schema;
}

const EntitySchema& ActivityGlobalLinkIDsEntity::entitySchema()
{
    static const EntitySchema schema(QStringLiteral("LinkIDs"),
                                     {{"ShortLinkID", C::Integer},
                                      {"LinkID", C::Text},
                                      {"URL", C::Text},
                                      {"Kind", C::Integer},
                                      {"DisplayName", C::Text}},
                                     {"ShortLinkID", "LinkID"});
    return schema;
}

const EntitySchema& ActivityGlobalGeolocationIDsEntity::entitySchema()
{
    static const EntitySchema schema(
        QStringLiteral("GeolocationIDs"),
        {{"ShortGeolocationID", C::Integer}, {"Longitude", C::Real}, {"Latitude", C::Real}, {"City", C::Text}},
        {"ShortGeolocationID", "Longitude", "Latitude", "City"});
    return schema;
}

const EntitySchema& ActivityGlobalStatCampaignsTotalEntity::entitySchema()
{
    // Test is a column of its own and also stands in the last list next to ShortCampaignID, so
    // test figures and real ones can be told apart for the same campaign.
    static const EntitySchema schema(QStringLiteral("StatCampaignsTotal"),
                                     {{"ShortCampaignID", C::Integer},
                                      {"RecipientCount", C::Integer},
                                      {"SentDate", C::Date},
                                      {"OpenCount", C::Integer},
                                      {"OpenDistinctCount", C::Integer},
                                      {"ClickCount", C::Integer},
                                      {"ClickDistinctCount", C::Integer},
                                      {"BounceCount", C::Integer},
                                      {"UnsubscribeCount", C::Integer},
                                      {"AbuseCount", C::Integer},
                                      {"Test", C::Bool}},
                                     {"ShortCampaignID", "Test"});
    return schema;
}

const EntitySchema& ActivityGlobalSplitStatEntity::entitySchema()
{
    // Campaign and send are held here by their text IDs, unlike StatCampaignsTotal, which uses the
    // integer ShortCampaignID. Code that combines the two has to translate between the forms.
    // LimitDate may be null.
    static const EntitySchema schema(QStringLiteral("SplitStat"),
                                     {{"CampaignID", C::Text},
                                      {"SendID", C::Text},
                                      {"RecipientCount", C::Integer},
                                      {"OpenCount", C::Integer},
                                      {"OpenDistinctCount", C::Integer},
                                      {"ClickCount", C::Integer},
                                      {"ClickDistinctCount", C::Integer},
                                      {"LimitDate", C::NullableDate}},
                                     {"CampaignID", "SendID"});
    return schema;
}

const EntitySchema& ActivityGlobalItemsEntity::entitySchema()
{
    static const EntitySchema schema(QStringLiteral("Items"),
                                     {{"ItemID", C::Text},
                                      {"ParentID", C::Text},
                                      {"ServerID", C::Text},
                                      {"Type", C::Integer},
                                      {"Version", C::Integer}},
                                     {"ItemID", "Type"});
    return schema;
}

const EntitySchema& ActivityGlobalItemsInfoEntity::entitySchema()
{
    static const EntitySchema schema(QStringLiteral("ItemsInfo"), {{"ID", C::Text}, {"LastUpdate", C::NullableDate}},
                                     {"ID"});
    return schema;
}

// Only the ID is given here; LastUpdate is not set and its column accepts null.
ActivityGlobalItemsInfoEntity::ActivityGlobalItemsInfoEntity()
{
    setID(UUIDShort::UUIDShortString());
}

const EntitySchema& ActivityGlobalFilterStatEntity::entitySchema()
{
    // ModificationDate accepts null although the constructor below fills it, so code that reads
    // rows must not count on a value. CreationDate has the plain date type.
    static const EntitySchema schema(QStringLiteral("FilterStat"),
                                     {{"ID", C::Text},
                                      {"DisplayName", C::Text},
                                      {"CreationAuthor", C::Text},
                                      {"CreationDate", C::Date},
                                      {"ModificationAuthor", C::Text},
                                      {"ModificationDate", C::NullableDate}},
                                     {"ID"});
    return schema;
}

// A new filter counts as modified by its creator at the moment of creation. Name and clock are
// each read once and used twice, so the two authors are equal and so are the two dates; separate
// clock reads could differ by some milliseconds. The time is in UTC.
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

// Affects only filters created afterwards, since the constructor stores the name it got. Passing
// an empty function brings back the empty name.
void ActivityGlobalFilterStatEntity::setAccountDisplayNameProvider(std::function<QString()> provider)
{
    QMutexLocker locker(&providerLock);
    displayNameProvider() = std::move(provider);
}

const EntitySchema& ActivityGlobalFilterStatCriterionEntity::entitySchema()
{
    // FilterStat_ID is text like the ID of FilterStat, while NumOrder, Operator, Kind and
    // PrimaryOperation are integers that do not accept null.
    static const EntitySchema schema(QStringLiteral("FilterStatCriterion"),
                                     {{"ID", C::Text},
                                      {"NumOrder", C::Integer},
                                      {"Operator", C::Integer},
                                      {"Kind", C::Integer},
                                      {"PrimaryOperation", C::Integer},
                                      {"PrimaryOperand", C::Text},
                                      {"SecondaryOperand", C::Text},
                                      {"FilterStat_ID", C::Text}},
                                     {"ID"});
    return schema;
}

// Sets only the ID and the operator. FilterStat_ID and NumOrder are not assigned here, so whoever
// creates a criterion has to fill them in to tie it to a filter and give it a place.
ActivityGlobalFilterStatCriterionEntity::ActivityGlobalFilterStatCriterionEntity()
{
    setID(UUIDShort::UUIDShortString());
    setOperator(0);
}
