#pragma once

#include "ReportActivityTables.h"
#include "ReportLargeBuffer.h"
#include "ReportRows.h"

#include <QHash>
#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <vector>

class ActivityGlobalRepository;

// Merges the activity rows of a report's campaigns into one recipient row per address,
// test-free ([0]) and with test ([1]). The campaigns come one after the other, each with
// its address rows, then its links, then its click rows.
//
// The rows are kept small while the campaigns are read (32 bytes each, addresses as
// positions); once all are read, the addresses are sorted and each row is merged straight
// into its place in the final list, so no recipient row is ever moved or built twice.
// An address without test rows has one row, shared by both variants.
class ReportRecipientsLoad
{
public:
    using Row = ReportRecipientTableViewEntity;
    struct Result
    {
        std::array<QList<Row>, 2> recipients; // by address text (plain comparison), then identifier
        std::array<QHash<QString, QString>, 2> listNames; // list identifier → name, of the lists the rows name
    };

    explicit ReportRecipientsLoad(const ReportActivityTables& tables);

    // One address row ready to add: its list and place resolved, its figures in flags.
    struct Activity
    {
        qint64 emailID = 0, openCount = 0, clickCount = 0;
        qint32 list = -1, place = -1; // positions of the list and place, -1 when unknown
        quint16 flags = 0;
    };

    void beginCampaign(const QString& campaignID);
    // Reads only what the constructor made, so reader threads may pack their rows while
    // the rows of an earlier campaign are added.
    Activity pack(const ReportActivityRow& row) const;
    // The address's position among those added so far (it gets one when new).
    quint32 add(const Activity& activity);
    quint32 addRow(const ReportActivityRow& row) { return add(pack(row)); }
    // The campaign's links: URL number → link identifier.
    void setLinks(QHash<qint64, QString> links);
    // Marks the link on the address's rows that this or an earlier campaign made; the
    // reason when the click names no known link (nothing is marked then).
    ReportClickProblem addClick(qint64 urlID, qint64 emailID);

    qsizetype addressCount() const { return qsizetype(m_emailIDs.size()); }
    // Calls `found` with each known address of the identifiers given (in ascending order,
    // each once); several threads may call it at once, each with identifiers of its own.
    using EmailReader = std::function<void(const QList<qint64>& emailIDs,
                                           const std::function<void(qint64 emailID, QString email)>& found)>;
    // The rows merged; the addresses' texts are read from the global database.
    Result finish(ActivityGlobalRepository& global);
    Result finish(const EmailReader& readEmails);

private:
    enum Flag : quint16
    {
        Test = 1 << 0,
        Opened = 1 << 1,
        Clicked = 1 << 2,
        Unsubscribed = 1 << 3,
        Bounced = 1 << 4,
        Complained = 1 << 5,
        Desktop = 1 << 6, // OpenDesktop not 0
        Mobile = 1 << 7,
        DesktopPositive = 1 << 8, // OpenDesktop above 0
        MobilePositive = 1 << 9,
        Wide = 1 << 10, // of a stored row: its counts and list are in m_wideRows
    };
    // One address row as the merge reads it.
    struct PackedRow
    {
        qint64 openCount = 0, clickCount = 0;
        quint32 address = 0;
        qint32 list = -1, place = -1; // positions in m_lists and m_places
        quint16 flags = 0;
    };
    // The same in 16 bytes, as the campaigns' million rows are kept until the merge:
    // counts of 16 bits or more, and list positions of 15, are kept aside.
    struct StoredRow
    {
        quint32 address = 0;
        qint32 place = -1;
        quint16 openCount = 0, clickCount = 0; // Wide: the row's position in m_wideRows, high half first
        qint16 list = -1;
        quint16 flags = 0;
    };
    struct WideRow
    {
        qint64 openCount = 0, clickCount = 0;
        qint32 list = -1;
    };
    struct Click
    {
        quint32 address = 0, mark = 0;
    };
    // What a click on one link adds to a row's sets.
    struct Mark
    {
        ReportSmallSet<qint64> url, kind;
        ReportSmallSet<QString> link, category;
    };
    struct Campaign
    {
        ReportSmallSet<QString> campaign; // its one-member set
        size_t firstRow = 0, endRow = 0; // in m_rows
        std::vector<Click> clicks;
    };
    // Which variants an address has rows in.
    enum Presence : quint8
    {
        InTest = 1,
        InReal = 2,
    };
    // Where the merge of one variant writes, beside the rows.
    struct Variant
    {
        std::vector<qint32> places; // by row: the last known place, or -1
        std::vector<bool> lists; // by list: named by a row
    };
    // One share of the merge: the rows of the addresses ranked in [first, end), with their
    // own test-free rows. Each share has its own set steps, so that shares run on threads
    // of their own, and its own lists, joined afterwards. A cache line of its own: one
    // share's writes would otherwise slow the next one's reads.
    struct alignas(64) Share
    {
        quint32 first = 0, end = 0;
        ReportSetCache sets;
        std::array<std::vector<bool>, 2> lists;
    };

    // Address identifier → position. The global database numbers its addresses from 0 up,
    // so most identifiers index one array straight (4 bytes an entry, few cache misses over
    // a million lookups); the array covers at most a few times as many identifiers as there
    // are addresses, and the others go to an open-addressed table.
    class Positions
    {
    public:
        static constexpr quint32 kNone = ~quint32(0);
        // The identifier's position; a new one gets `next` (and `added` is set).
        quint32 findOrAdd(qint64 key, quint32 next, bool& added);
        quint32 find(qint64 key) const; // kNone when absent
        qsizetype size() const { return qsizetype(m_size); }

    private:
        struct Entry
        {
            qint64 key;
            quint32 value; // one up: 0 is an empty entry
        };
        size_t slotOf(qint64 key) const { return size_t((quint64(key) * 0x9E3779B97F4A7C15ull) >> m_shift); }
        quint32* directSlot(qint64 key) const
        {
            return quint64(key) < m_directCount ? &static_cast<quint32*>(m_direct.data())[key] : nullptr;
        }
        // Whether the array may grow to cover the identifier.
        bool mayCover(qint64 key) const;
        void cover(qint64 key);
        // In the table only: the entry of the key, or the empty one where it goes.
        Entry& tableEntry(qint64 key);
        void growTable();

        ReportLargeBuffer m_direct; // by identifier: one up its position, 0 when absent
        size_t m_directCount = 0;
        ReportLargeBuffer m_buffer;
        Entry* m_entries = nullptr;
        size_t m_capacity = 0;
        size_t m_tableSize = 0;
        size_t m_size = 0; // in both
        int m_shift = 64;
    };

    // An address's place in the sort: its text's first ten code units (four, four and
    // two, the first of each in the high bits), then its position.
    struct SortKey
    {
        quint64 first = 0, second = 0;
        quint32 third = 0;
        quint32 position = 0;
    };
    static SortKey sortKey(const QString& email, quint32 position);

    static void merge(ReportSetCache& sets, Row& row, const PackedRow& activity,
                      const ReportSmallSet<QString>& campaign, const std::vector<ReportSmallSet<QString>>& listSets);
    static void mark(ReportSetCache& sets, Row& row, const Mark& mark);
    // Merges the share's rows, campaign after campaign, as one pass over all rows would.
    void mergeShare(Share& share, QList<Row>::iterator rows, QList<Row>::iterator ownRows,
                    const std::vector<quint32>& slot, const std::vector<qint32>& ownRow,
                    std::array<Variant, 2>& variants) const;
    void setPlaces(QList<Row>::iterator rows, const std::vector<qint32>& places) const;

    const ReportActivityTables& m_tables;
    ReportSetCache m_sets;
    // Short number of a list or place → its position: an array for the small numbers the
    // global database gives (each row asks for two), a table for any other.
    struct ShortPositions
    {
        std::vector<qint32> direct; // -1 where none
        QHash<qint64, qint32> others;
        void insert(qint64 key, qint32 position, size_t count);
        qint32 value(qint64 key) const
        {
            return quint64(key) < direct.size() ? direct[size_t(key)] : others.value(key, -1);
        }
    };
    ShortPositions m_listPositions, m_placePositions;
    std::vector<const ReportActivityTables::List*> m_lists;
    std::vector<const ReportActivityTables::Place*> m_places;

    // The campaigns' rows in 2 MB chunks that never move.
    static constexpr size_t kChunkRows = (size_t(2) << 20) / sizeof(StoredRow);
    StoredRow& storedRow(size_t index) const
    {
        return static_cast<StoredRow*>(m_rows[index / kChunkRows].data())[index % kChunkRows];
    }
    PackedRow packedRow(size_t index) const;
    std::vector<ReportLargeBuffer> m_rows;
    std::vector<WideRow> m_wideRows;
    size_t m_rowCount = 0;
    std::vector<Campaign> m_campaigns;
    Positions m_addresses;
    std::vector<qint64> m_emailIDs; // by position
    std::vector<quint8> m_presence; // by position
    QHash<qint64, QString> m_links; // of the current campaign
    QHash<qint64, qint64> m_campaignMarks; // of the current campaign: URL number → mark, or -problem
    QHash<std::pair<qint64, QString>, quint32> m_markPositions; // (URL number, link) → mark
    std::vector<Mark> m_marks;
};
