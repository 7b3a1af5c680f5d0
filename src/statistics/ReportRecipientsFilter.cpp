/*
 * Selects the recipient rows that match a list of filter criteria and returns their indexes.
 * fromRow turns a stored criterion into a plain value, select applies one criterion to a given set
 * of indexes, and filter combines the criteria from first to last. Index lists stay in ascending
 * order throughout, which the merging in filter depends on. An empty optional means the work was
 * cancelled, while an empty list means that no row matched.
 */
#include "ReportRecipientsFilter.h"

#include "ActivityGlobalEntities.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace {

using Row = ReportRecipientTableViewEntity;
using Indexes = ReportRecipientsFilter::Indexes;
using Kind = ReportCriterionKind;

// Rows walked between two cancellation checks.
constexpr int kCheckEvery = 4096;

// Walks the given indexes in order and keeps those that satisfy the predicate, so the result is an
// ordered subset of its input.
template <typename Predicate>
std::optional<Indexes> keep(const ReportRecipientsFilter::Rows& rows, const Indexes& among,
                            const ReportRecipientsFilter::Cancelled& cancelled, Predicate&& predicate)
{
    Indexes kept;
    kept.reserve(among.size());
    int walked = 0;
    for (const int index : among) {
        // Calling the cancel function per row would cost too much on long lists. Lists shorter
        // than 4096 rows finish without asking, which is why filter also checks before each
        // criterion.
        if (++walked == kCheckEvery) {
            walked = 0;
            if (cancelled && cancelled())
                return std::nullopt;
        }
        if (predicate(rows.at(index)))
            kept.push_back(index);
    }
    return kept;
}

// A kind and its negation share a set; select turns the answer round afterwards. Campaign and
// NotCampaign take the default, the campaigns the recipient opened.
const ReportSmallSet<QString>& campaignSet(const Row& row, Kind kind)
{
    switch (kind) {
    case Kind::CampaignReceived:
        return row.campaignIDs;
    case Kind::Bounce:
    case Kind::NotBounce:
        return row.bounceCampaignIDs;
    case Kind::Abuse:
    case Kind::NotAbuse:
        return row.abuseCampaignIDs;
    case Kind::Unsubscribe:
    case Kind::NotUnsubscribe:
        return row.unsubscribeCampaignIDs;
    default:
        return row.campaignIDsOpen;
    }
}

bool compareNumber(qint64 value, qint64 operation, qint64 n, qint64 m)
{
    switch (operation) {
    case 1:
        return value == n;
    case 2:
        return value != n;
    case 3:
        return value > n;
    case 4:
        return value >= n;
    case 5:
        return value < n;
    case 6:
        return value <= n;
    // The only operation that uses m. Both ends count: with 2 and 5, the values 2, 3, 4 and 5
    // match, and with n above m nothing does.
    case 7:
        return n <= value && value <= m;
    default:
        return false;
    }
}

// Compares exactly as given; select lower-cases both sides first, which makes the match ignore
// case.
bool compareText(const QString& address, qint64 operation, const QString& operand)
{
    switch (operation) {
    case 1:
        return address == operand;
    case 2:
        return address != operand;
    case 3:
        return address.startsWith(operand);
    case 4:
        return address.contains(operand);
    case 5:
        return address.endsWith(operand);
    default:
        return true;
    }
}

} // namespace

ReportRecipientsCriterion ReportRecipientsCriterion::fromRow(const ActivityGlobalFilterStatCriterionEntity& row,
                                                             const QHash<qint64, QString>& categoryNames)
{
    ReportRecipientsCriterion criterion;
    criterion.kind = row.Kind();
    criterion.joinWithOr = row.Operator() == 1;
    const QVariant operation = row.value(QStringLiteral("PrimaryOperation"));
    // A NULL stays unset; select later reads it as 0, which is none of the known operations.
    if (!operation.isNull())
        criterion.primaryOperation = operation.toLongLong();
    criterion.primaryOperand = row.PrimaryOperand();
    criterion.secondaryOperand = row.SecondaryOperand();
    // These criteria store the category's number, while rows hold category names, so the name is
    // looked up once here and not per row.
    if (criterion.kind == qint64(Kind::LinkCategory) || criterion.kind == qint64(Kind::NotLinkCategory))
        criterion.categoryName = categoryNames.value(ReportRecipientsFilter::leadingInteger(criterion.primaryOperand));
    return criterion;
}

namespace ReportRecipientsFilter {

// Reads a number from the start of a text and ignores the rest: " -7x" gives -7, "12abc" gives 12,
// and text without leading digits gives 0.
qint64 leadingInteger(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == u'-' || text.at(i) == u'+'))
        negative = text.at(i++) == u'-';
    quint64 value = 0;
    bool overflow = false;
    for (; i < text.size() && text.at(i) >= u'0' && text.at(i) <= u'9'; ++i) {
        const quint64 digit = quint64(text.at(i).unicode() - u'0');
        // Tests before multiplying, so value never exceeds the qint64 maximum. For
        // "-9223372036854775808" the last digit sets the flag, and the bound returned is that very
        // number.
        if (value > (quint64(std::numeric_limits<qint64>::max()) - digit) / 10)
            overflow = true;
        else
            value = value * 10 + digit;
    }
    // Out of range: the nearest bound, as the C library reads it.
    if (overflow)
        return negative ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    return negative ? -qint64(value) : qint64(value);
}

// Applies one criterion to the rows in `among` only. A criterion that is not filled in lets all of
// them through, whereas a kind not handled here selects none.
std::optional<Indexes> select(const ReportRecipientsCriterion& criterion, const Rows& rows, const Indexes& among,
                              const Cancelled& cancelled)
{
    if (among.empty())
        return Indexes();
    const QString& operand = criterion.primaryOperand;
    if (operand.isEmpty())
        return among;
    const qint64 n = leadingInteger(operand);
    const auto kind = Kind(criterion.kind);
    const auto run = [&](auto&& predicate) { return keep(rows, among, cancelled, predicate); };
    switch (kind) {
    case Kind::Email: {
        const QString lower = operand.toLower();
        const qint64 operation = criterion.primaryOperation.value_or(0);
        // An operation outside 1 to 5 does not restrict the list. The numeric kinds differ: there
        // an unknown operation matches no row.
        if (operation < 1 || operation > 5)
            return among;
        return run([&](const Row& row) { return compareText(row.email.toLower(), operation, lower); });
    }
    case Kind::Link:
        return run([n](const Row& row) { return row.urlIDs.contains(n); });
    case Kind::NotLink:
        return run([n](const Row& row) { return !row.urlIDs.contains(n); });
    case Kind::LinkCategory:
        return run([&](const Row& row) { return row.linkCategories.contains(criterion.categoryName); });
    case Kind::NotLinkCategory:
        return run([&](const Row& row) { return !row.linkCategories.contains(criterion.categoryName); });
    case Kind::LinkKind:
        return run([n](const Row& row) { return row.linkKinds.contains(n); });
    case Kind::Campaign:
    case Kind::CampaignReceived:
    case Kind::Bounce:
    case Kind::Abuse:
    case Kind::Unsubscribe:
    case Kind::NotCampaign:
    case Kind::NotBounce:
    case Kind::NotAbuse:
    case Kind::NotUnsubscribe: {
        const bool negated = kind == Kind::NotCampaign || kind == Kind::NotBounce || kind == Kind::NotAbuse ||
                             kind == Kind::NotUnsubscribe;
        // The special key asks for any campaign at all, so a non-empty set is enough.
        const bool all = operand == ReportAllCampaignsKey;
        return run([&](const Row& row) {
            const ReportSmallSet<QString>& set = campaignSet(row, kind);
            const bool selected = all ? !set.isEmpty() : set.contains(operand);
            // Inequality of two booleans flips the answer for the negated kinds: NotBounce with
            // the all-campaigns key keeps the rows that bounced in no campaign.
            return selected != negated;
        });
    }
    case Kind::List:
        return run([&](const Row& row) { return !row.listIDs.contains(operand); });
    case Kind::Map: {
        const QString& state = criterion.secondaryOperand;
        // Null and empty differ here: a null region selects nothing, while an empty one is
        // compared and finds the country's rows without a state.
        if (state.isNull())
            return Indexes();
        const bool wholeCountry = state == ReportAllRegionsKey;
        return run([&](const Row& row) { return row.country == operand && (wholeCountry || row.state == state); });
    }
    case Kind::IntegerClick:
    case Kind::IntegerOpen: {
        const qint64 operation = criterion.primaryOperation.value_or(0);
        // A range without its upper end counts as unfinished and restricts nothing; parsed, the
        // empty text would have become 0.
        if (operation == 7 && criterion.secondaryOperand.isEmpty())
            return among;
        const qint64 m = leadingInteger(criterion.secondaryOperand);
        const bool clicks = kind == Kind::IntegerClick;
        return run(
            [=](const Row& row) { return compareNumber(clicks ? row.clickCount : row.openCount, operation, n, m); });
    }
    }
    return Indexes();
}

// Criteria have no precedence, they apply strictly in order: A, then "or" B, then "and" C gives (A
// or B) and C.
std::optional<Indexes> filter(const Rows& rows, const ReportRecipientsCriteria& criteria, const Cancelled& cancelled)
{
    if (cancelled && cancelled())
        return std::nullopt;
    // Starts as 0, 1, 2 and so on, the ascending order the later merges need. It stays unchanged,
    // as each "or" criterion searches it again.
    Indexes all(size_t(rows.size()));
    for (size_t i = 0; i < all.size(); ++i)
        all[i] = int(i);
    if (criteria.isEmpty() || all.empty())
        return all;
    Indexes kept;
    for (qsizetype i = 0; i < criteria.size(); ++i) {
        if (cancelled && cancelled())
            return std::nullopt;
        const ReportRecipientsCriterion& criterion = criteria.at(i);
        // The first criterion has nothing to join with, so its own operator is ignored and it
        // searches all rows.
        if (i == 0 || criterion.joinWithOr) {
            const std::optional<Indexes> added = select(criterion, rows, all, cancelled);
            if (!added)
                return std::nullopt;
            Indexes merged;
            merged.reserve(kept.size() + added->size());
            // set_union needs both inputs sorted and keeps a shared index once: {1, 4} and {2, 4}
            // give {1, 2, 4}.
            std::set_union(kept.cbegin(), kept.cend(), added->cbegin(), added->cend(), std::back_inserter(merged));
            kept = std::move(merged);
        } else {
            // An "and" criterion looks only at what is left so far; once that is empty, select
            // returns at once.
            std::optional<Indexes> narrowed = select(criterion, rows, kept, cancelled);
            if (!narrowed)
                return std::nullopt;
            kept = std::move(*narrowed);
        }
    }
    return kept;
}

} // namespace ReportRecipientsFilter
