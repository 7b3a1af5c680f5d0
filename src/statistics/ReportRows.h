#pragma once

#include <QAtomicInt>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <utility>

// The rows the report managers hand to the report tables: one recipient address, one
// tracked link or link kind, one pair of technologies. Plain values, no lock.

// A small set kept as a sorted list behind one shared pointer. Report rows hold
// hundreds of thousands of them, mostly empty or of one to a few values: an empty set
// holds nothing, and equal sets made through ReportSetCache share one list, so a row's
// ten sets take a pointer each. Copies share the list until one of them changes.
template <typename T> class ReportSmallSet
{
public:
    ReportSmallSet() = default;
    ReportSmallSet(std::initializer_list<T> values)
    {
        for (const T& value : values)
            insert(value);
    }
    ReportSmallSet(const ReportSmallSet& other)
        : m_data(other.m_data)
    {
        if (m_data)
            m_data->ref.ref();
    }
    ReportSmallSet(ReportSmallSet&& other) noexcept
        : m_data(std::exchange(other.m_data, nullptr))
    {
    }
    ReportSmallSet& operator=(const ReportSmallSet& other)
    {
        if (m_data != other.m_data)
            ReportSmallSet(other).swap(*this);
        return *this;
    }
    ReportSmallSet& operator=(ReportSmallSet&& other) noexcept
    {
        ReportSmallSet(std::move(other)).swap(*this);
        return *this;
    }
    ~ReportSmallSet()
    {
        if (m_data && !m_data->ref.deref())
            delete m_data;
    }
    void swap(ReportSmallSet& other) noexcept { std::swap(m_data, other.m_data); }

    // False when the value was there already (nothing changes then).
    bool insert(const T& value)
    {
        if (contains(value))
            return false;
        if (!m_data) {
            m_data = new Data{1, {value}};
            return true;
        }
        if (m_data->ref.loadRelaxed() != 1) {
            Data* own = new Data{1, m_data->values};
            ReportSmallSet().swap(*this);
            m_data = own;
        }
        QList<T>& values = m_data->values;
        values.insert(std::lower_bound(values.cbegin(), values.cend(), value) - values.cbegin(), value);
        return true;
    }
    bool contains(const T& value) const
    {
        return m_data && std::binary_search(m_data->values.cbegin(), m_data->values.cend(), value);
    }
    qsizetype size() const { return m_data ? m_data->values.size() : 0; }
    bool isEmpty() const { return !m_data; } // a set never loses a value
    // Where the values lie: copies of one set share it until one of them changes.
    const void* identity() const { return m_data; }
    // In ascending order.
    const QList<T>& values() const
    {
        static const QList<T> none;
        return m_data ? m_data->values : none;
    }
    QSet<T> toSet() const { return QSet<T>(values().cbegin(), values().cend()); }
    auto begin() const { return values().cbegin(); }
    auto end() const { return values().cend(); }
    bool operator==(const ReportSmallSet& other) const { return m_data == other.m_data || values() == other.values(); }
    bool operator==(const QSet<T>& other) const { return toSet() == other; }

private:
    struct Data
    {
        QAtomicInt ref;
        QList<T> values;
    };
    Data* m_data = nullptr;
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
// count ÷ denominator × 100 as every screen writes rates (InterfaceNumbers): two
// thirds give "66.7%"; 0 over a denominator of 0.
QString percentText(qint64 count, qint64 denominator);
// The same rate unrounded, to sort by; 0 over a denominator of 0.
double percentValue(qint64 count, qint64 denominator);
} // namespace ReportRates
