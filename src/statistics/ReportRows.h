#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

// The rows the report managers hand to the report tables: one recipient address, one
// tracked link or link kind, one pair of technologies. Plain values, no lock.

// A small set kept as a sorted list. Report rows hold hundreds of thousands of them,
// mostly of one to a few values, where a hash set allocates over a kilobyte each;
// equal lists share their data (see ReportSetCache).
template <typename T> class ReportSmallSet
{
public:
    ReportSmallSet() = default;
    ReportSmallSet(std::initializer_list<T> values)
    {
        for (const T& value : values)
            insert(value);
    }
    // False when the value was there already (nothing changes then).
    bool insert(const T& value)
    {
        const auto it = std::lower_bound(m_values.cbegin(), m_values.cend(), value);
        if (it != m_values.cend() && *it == value)
            return false;
        m_values.insert(it - m_values.cbegin(), value);
        return true;
    }
    bool contains(const T& value) const { return std::binary_search(m_values.cbegin(), m_values.cend(), value); }
    qsizetype size() const { return m_values.size(); }
    bool isEmpty() const { return m_values.isEmpty(); }
    // Where the values lie: copies of one set share it until one of them changes.
    const void* identity() const { return m_values.constData(); }
    // In ascending order.
    const QList<T>& values() const { return m_values; }
    QSet<T> toSet() const { return QSet<T>(m_values.cbegin(), m_values.cend()); }
    auto begin() const { return m_values.cbegin(); }
    auto end() const { return m_values.cend(); }
    bool operator==(const ReportSmallSet& other) const { return m_values == other.m_values; }
    bool operator==(const QSet<T>& other) const { return toSet() == other; }

private:
    QList<T> m_values;
};

// One recipient address of a report, merged from its activity rows (of one campaign,
// or of every campaign of a period in the global report).
struct ReportRecipientTableViewEntity
{
    QString email;
    qint64 countSendEmail = 0; // activity rows merged
    qint64 openCount = 0; // opens, summed
    qint64 clickCount = 0; // clicks, summed
    qint64 openDistinctCount = 0; // rows with an open
    qint64 clickDistinctCount = 0; // rows with a click
    qint64 unsubscribeCount = 0;
    qint64 bounceCount = 0;
    qint64 openDesktopCount = 0;
    qint64 openMobileCount = 0;
    qint64 openDistinctDesktopCount = 0; // 1 when the address opened on a desktop device
    qint64 openDistinctMobileCount = 0;
    ReportSmallSet<qint64> urlIDs;
    ReportSmallSet<QString> linkIDs;
    ReportSmallSet<qint64> linkKinds;
    ReportSmallSet<QString> linkCategories;
    ReportSmallSet<QString> campaignIDs;
    ReportSmallSet<QString> campaignIDsOpen;
    ReportSmallSet<QString> listIDs;
    ReportSmallSet<QString> bounceCampaignIDs;
    ReportSmallSet<QString> unsubscribeCampaignIDs;
    ReportSmallSet<QString> abuseCampaignIDs;
    std::optional<double> latitude, longitude;
    QString city;
    QString state; // "CC_RR"
    QString country; // two-letter code
    qint64 emailID = 0;

    bool openDistinct() const { return openDistinctCount > 0; }
    bool clickDistinct() const { return clickDistinctCount > 0; }
    bool unsubscribe() const { return unsubscribeCount > 0; }
    bool bounce() const { return bounceCount > 0; }
    bool openDesktop() const { return openDesktopCount > 0; }
    bool openMobile() const { return openMobileCount > 0; }

    QString openRate() const; // distinct opens over sends
    QString clickDistinctRate() const; // distinct clicks over sends
    QString clickRate() const; // clicks over sends (not capped at 100)
    QString reactivityRate() const; // clicks over opens
};

// A report's recipients while its activity rows are merged: the rows in fixed blocks that
// never move, found by address identifier. The hash holds only positions, so neither its
// growth nor a lookup moves or touches a whole row, and the rows leave sorted without
// being copied.
class ReportRecipientRows
{
public:
    // The address's row; a new one has its identifier and nothing counted yet. It stays
    // where it is while more rows are added.
    ReportRecipientTableViewEntity& row(qint64 emailID);
    ReportRecipientTableViewEntity* find(qint64 emailID);
    bool contains(qint64 emailID) const { return m_positions.contains(emailID); }
    qsizetype size() const { return m_size; }
    void reserve(qsizetype count) { m_positions.reserve(count); }
    // The rows ordered by address (plain, case-sensitive comparison); the store is left empty.
    QList<ReportRecipientTableViewEntity> takeSortedByEmail();

private:
    static constexpr int kBlockBits = 12;
    static constexpr qsizetype kBlockSize = qsizetype(1) << kBlockBits;
    ReportRecipientTableViewEntity& at(qsizetype index)
    {
        return m_blocks[size_t(index >> kBlockBits)][size_t(index & (kBlockSize - 1))];
    }

    std::vector<std::unique_ptr<ReportRecipientTableViewEntity[]>> m_blocks;
    qsizetype m_size = 0;
    QHash<qint64, qsizetype> m_positions; // one past the row's index
};

// The recipients (or activity rows) of a report that share an operating-system group
// and a mail-client group.
struct ReportTechnologyEntry
{
    qint64 operatingSystem = 0, softwareOrBrowser = 0, count = 0;
};

// One row of the technologies table: a pair of names and its number of activity rows.
struct ReportTechnologyTableViewEntity
{
    QString variable1;
    QString variable2;
    qint64 count = 0;
};

// One tracked link (urlID, url and category set) or one link kind of a report's
// content tab. The click figures stay unset until a click row adds to them.
struct ReportContentTableViewEntity
{
    std::optional<qint64> urlID;
    qint64 kindEnum = 0;
    QString url;
    QString kind; // the kind's localized name
    QString category; // the link's display name
    std::optional<qint64> click, clickDistinct;
    QSet<QString> campaigns;
};

// One entry of a filter's lookup list: a URL or kind number and its text.
struct ReportLookupEntry
{
    qint64 key = 0;
    QString text;
    bool operator==(const ReportLookupEntry& other) const { return key == other.key && text == other.text; }
};
using ReportLookupEntries = QList<ReportLookupEntry>;

inline size_t qHash(const ReportLookupEntry& entry, size_t seed = 0)
{
    return qHashMulti(seed, entry.key, entry.text);
}

namespace ReportRates {
// count ÷ denominator × 100 in single precision, cut down (not rounded) to two
// decimals, written "%.02f%%"; 0 over a denominator of 0. Two thirds give "66.66%".
QString percentText(qint64 count, qint64 denominator);
} // namespace ReportRates
