#pragma once

#include "ReportRows.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class ActivityGlobalFilterStatCriterionEntity;

// The kinds of a recipients criterion, as stored in a saved filter's rows.
enum class ReportCriterionKind : qint64
{
    Email = 0,
    Link = 1,
    LinkCategory = 2,
    Campaign = 3,
    CampaignReceived = 4,
    IntegerClick = 5,
    IntegerOpen = 6,
    // Keeps the recipients that did NOT come from the list: stored filters rely on it.
    List = 7,
    NotLink = 8,
    NotLinkCategory = 9,
    NotCampaign = 10,
    Bounce = 11,
    NotBounce = 12,
    Abuse = 13,
    NotAbuse = 14,
    Unsubscribe = 15,
    NotUnsubscribe = 16,
    Map = 17,
    LinkKind = 18,
};

// The keys a campaign or map criterion carries instead of one campaign or one region.
inline const QString ReportAllCampaignsKey = QStringLiteral("__ALL_CAMPAIGN");
inline const QString ReportAllRegionsKey = QStringLiteral("__ALL_REGION");

// One criterion as the filtering reads it: plain values copied from a criterion row on
// the GUI thread, so that a worker never reads an editor or a row being edited.
struct ReportRecipientsCriterion
{
    qint64 kind = 0;
    bool joinWithOr = false;
    std::optional<qint64> primaryOperation;
    QString primaryOperand; // null or empty: selects everybody
    QString secondaryOperand; // null: absent
    // The category name of a category criterion's link (rows hold category names).
    QString categoryName;

    // `categoryNames`: link number → its category name, from the report's lookups.
    static ReportRecipientsCriterion fromRow(const ActivityGlobalFilterStatCriterionEntity& row,
                                             const QHash<qint64, QString>& categoryNames = {});
};
using ReportRecipientsCriteria = QList<ReportRecipientsCriterion>;

// Narrows a report's recipients by a list of criteria: the first criterion and every
// Or criterion add the recipients they select among all rows, every And criterion keeps
// those of the selection so far it selects. Works on index vectors (ascending row
// positions), so a million rows are never copied.
namespace ReportRecipientsFilter {

using Rows = QList<ReportRecipientTableViewEntity>;
using Indexes = std::vector<int>;
// Asked every few thousand rows; true stops the filtering.
using Cancelled = std::function<bool()>;

// The positions of the rows the criteria keep, ascending; every row without criteria;
// nothing when cancelled.
std::optional<Indexes> filter(const Rows& rows, const ReportRecipientsCriteria& criteria,
                              const Cancelled& cancelled = {});

// The positions among `among` (ascending) that the criterion selects; nothing when
// cancelled.
std::optional<Indexes> select(const ReportRecipientsCriterion& criterion, const Rows& rows, const Indexes& among,
                              const Cancelled& cancelled = {});

// The integer at the start of a text (leading spaces, optional sign); 0 otherwise.
qint64 leadingInteger(const QString& text);

} // namespace ReportRecipientsFilter
