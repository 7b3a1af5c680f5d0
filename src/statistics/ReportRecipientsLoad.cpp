/*
 * Turns activity rows, fed campaign by campaign, into one sorted recipient row per address, in a
 * variant with test rows and one without. While campaigns are read, each address gets a position
 * in order of first appearance, and its rows and clicks are stored under that position. The order
 * of calls matters: beginCampaign opens the campaign that later calls append to, its address rows
 * come next, then its links, then its clicks. finish then reads and sorts the address texts, gives
 * each position a rank, and merges the stored rows into the row at that rank, on several threads
 * when there are enough addresses. Threads split the ranks between them, so no two write to the
 * same recipient row.
 */
#include "ReportRecipientsLoad.h"

#include "ActivityGlobalRepository.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <future>
#include <memory>

#include <QThread>

namespace {

// Asks for the cache lines a merge writes (the counts and the sets).
void prefetch(const ReportRecipientTableViewEntity* row)
{
    const char* bytes = reinterpret_cast<const char*>(row);
    // Only the first two thirds of the row are requested, one 64-byte line at a time; the argument
    // 1 announces a write. This is a hint that changes speed, not results.
    for (size_t offset = 0; offset < sizeof(*row) * 2 / 3; offset += 64)
        __builtin_prefetch(bytes + offset, 1);
}

} // namespace

ReportRecipientsLoad::SortKey ReportRecipientsLoad::sortKey(const QString& email, quint32 position)
{
    // Code units in the order QString::compare weighs them, the first in the high bits; a
    // shorter text reads as padded with 0, so equal keys leave the texts to compare.
    SortKey key;
    key.position = position;
    const QChar* units = email.constData();
    const qsizetype size = std::min<qsizetype>(email.size(), 10);
    for (qsizetype k = 0; k < size; ++k) {
        if (k < 4)
            key.first |= quint64(units[k].unicode()) << (48 - 16 * k);
        else if (k < 8)
            key.second |= quint64(units[k].unicode()) << (48 - 16 * (k - 4));
        else
            key.third |= quint32(units[k].unicode()) << (16 - 16 * (k - 8));
    }
    return key;
}

// Both stores keep a position one up, so that 0 can mean an empty place: position 0 is stored as
// 1. `next` is used only when the key is new.
quint32 ReportRecipientsLoad::Positions::findOrAdd(qint64 key, quint32 next, bool& added)
{
    quint32* direct = directSlot(key);
    // The limit in mayCover rises with the number of addresses, so a key already in the table may
    // become coverable later. cover moves it to the array with its value, and the second lookup
    // then finds it as known.
    if (!direct && mayCover(key)) {
        cover(key);
        direct = directSlot(key);
    }
    if (direct) {
        added = *direct == 0;
        if (!added)
            return *direct - 1;
        *direct = next + 1;
        ++m_size;
        return next;
    }
    // The table stays at most half full, which guarantees the probe in tableEntry an empty entry
    // to stop at. Growing must come first: an empty table has no entries at all and a shift of 64,
    // which is not a valid shift.
    if (2 * (m_tableSize + 1) > m_capacity)
        growTable();
    Entry& entry = tableEntry(key);
    added = entry.value == 0;
    if (!added)
        return entry.value - 1;
    entry = {key, next + 1};
    ++m_tableSize;
    ++m_size;
    return next;
}

quint32 ReportRecipientsLoad::Positions::find(qint64 key) const
{
    // A covered key is never in the table, because cover moves such entries out, so the array's
    // answer is final.
    if (const quint32* direct = directSlot(key))
        return *direct - 1; // kNone when 0
    // Without this return an empty table would be probed through a null pointer.
    if (m_tableSize == 0)
        return kNone;
    const size_t mask = m_capacity - 1;
    for (size_t slot = slotOf(key);; slot = (slot + 1) & mask) {
        const Entry& entry = m_entries[slot];
        if (entry.value == 0)
            return kNone;
        if (entry.key == key)
            return entry.value - 1;
    }
}

// With no address yet, identifiers up to 65539 are accepted; with 100000 addresses, those below
// 465540. This bounds the array's memory when a few identifiers are very large, and negative ones
// go to the table.
bool ReportRecipientsLoad::Positions::mayCover(qint64 key) const
{
    constexpr quint64 kSmallest = quint64(1) << 16;
    return key >= 0 && quint64(key) < 4 * quint64(m_size + 1) + kSmallest;
}

void ReportRecipientsLoad::Positions::cover(qint64 key)
{
    // At least doubling keeps the copying rare as identifiers climb. A first key of 70000 gives
    // 70001 entries; a first key of 5 gives 65536. Entries beyond the copied part are read as
    // absent, so the new buffer has to start zeroed.
    const size_t count = std::max({2 * m_directCount, size_t(key) + 1, size_t(1) << 16});
    ReportLargeBuffer direct(count * sizeof(quint32));
    if (m_directCount != 0)
        std::memcpy(direct.data(), m_direct.data(), m_directCount * sizeof(quint32));
    m_direct = std::move(direct);
    m_directCount = count;
    if (m_tableSize == 0)
        return;
    // The table's identifiers the array now covers move to it; the table is made anew.
    ReportLargeBuffer old = std::exchange(m_buffer, ReportLargeBuffer());
    // `old` keeps the memory of these entries alive until the loop below has placed each of them
    // again.
    const Entry* oldEntries = m_entries;
    const size_t oldCapacity = m_capacity;
    m_entries = nullptr;
    m_capacity = 0;
    m_tableSize = 0;
    m_shift = 64;
    for (size_t i = 0; i < oldCapacity; ++i) {
        const Entry& entry = oldEntries[i];
        if (entry.value == 0)
            continue;
        // The value is already stored one up in both places, so it is copied as it is. m_size does
        // not change, since identifiers only move.
        if (quint32* slot = directSlot(entry.key)) {
            *slot = entry.value;
            continue;
        }
        if (2 * (m_tableSize + 1) > m_capacity)
            growTable();
        tableEntry(entry.key) = entry;
        ++m_tableSize;
    }
}

// Linear probing: from the hashed slot, step by one and wrap at the end. The mask works because
// the capacity is a power of two. The caller must have ensured an empty entry, or a missing key
// would loop forever.
ReportRecipientsLoad::Positions::Entry& ReportRecipientsLoad::Positions::tableEntry(qint64 key)
{
    const size_t mask = m_capacity - 1;
    for (size_t slot = slotOf(key);; slot = (slot + 1) & mask) {
        Entry& entry = m_entries[slot];
        if (entry.value == 0 || entry.key == key)
            return entry;
    }
}

void ReportRecipientsLoad::Positions::growTable()
{
    // The first table has 16384 entries, so m_shift becomes 50 and slotOf keeps the top 14 bits of
    // the product. Each doubling takes one more bit, which changes the slots, so entries are
    // inserted again rather than copied in place.
    const size_t capacity = m_capacity == 0 ? size_t(1) << 14 : m_capacity * 2;
    ReportLargeBuffer old = std::exchange(m_buffer, ReportLargeBuffer(capacity * sizeof(Entry)));
    const Entry* oldEntries = m_entries;
    const size_t oldCapacity = m_capacity;
    m_entries = static_cast<Entry*>(m_buffer.data());
    m_capacity = capacity;
    m_shift = 64 - std::countr_zero(capacity);
    for (size_t i = 0; i < oldCapacity; ++i) {
        if (oldEntries[i].value != 0)
            tableEntry(oldEntries[i].key) = oldEntries[i];
    }
}

void ReportRecipientsLoad::ShortPositions::insert(qint64 key, qint32 position, size_t count)
{
    // With 10 lists, numbers 0 to 1063 go to the array and any other to the hash. As `count` is
    // the same for each insertion, the array never grows past that limit, so value() cannot
    // mistake a number kept in the hash for an empty array entry.
    if (key < 0 || quint64(key) >= 4 * quint64(count) + 1024) {
        others.insert(key, position);
        return;
    }
    if (size_t(key) >= direct.size())
        direct.resize(size_t(key) + 1, -1);
    direct[size_t(key)] = position;
}

// A list's or place's position is its rank in this iteration. The vectors point into the tables,
// and m_tables is a reference, so the tables must outlive this object and stay unmodified.
ReportRecipientsLoad::ReportRecipientsLoad(const ReportActivityTables& tables)
    : m_tables(tables)
{
    for (auto it = tables.lists.cbegin(); it != tables.lists.cend(); ++it) {
        m_listPositions.insert(it.key(), qint32(m_lists.size()), size_t(tables.lists.size()));
        m_lists.push_back(&it.value());
    }
    for (auto it = tables.places.cbegin(); it != tables.places.cend(); ++it) {
        m_placePositions.insert(it.key(), qint32(m_places.size()), size_t(tables.places.size()));
        m_places.push_back(&it.value());
    }
}

void ReportRecipientsLoad::beginCampaign(const QString& campaignID)
{
    // The row range starts empty and add extends it. add and addClick write to the last campaign,
    // so one must have been begun before they are called.
    m_campaigns.push_back({m_sets.one(campaignID), m_rowCount, m_rowCount, {}});
    m_links.clear();
    m_campaignMarks.clear();
}

ReportRecipientsLoad::Activity ReportRecipientsLoad::pack(const ReportActivityRow& row) const
{
    Activity packed;
    packed.emailID = row.emailID;
    packed.openCount = row.openCount;
    packed.clickCount = row.clickCount;
    const auto flag = [](bool set, Flag value) { return set ? quint16(value) : quint16(0); };
    // A desktop or mobile figure below 0 sets Desktop or Mobile but not the Positive flag: merge
    // then counts it in the open count, but not in the distinct one.
    packed.flags = flag(row.test, Test) | flag(row.openCount > 0, Opened) | flag(row.clickCount > 0, Clicked) |
                   flag(row.unsubscribe, Unsubscribed) | flag(row.bounce, Bounced) | flag(row.abuse, Complained) |
                   flag(row.openDesktop != 0, Desktop) | flag(row.openMobile != 0, Mobile) |
                   flag(row.openDesktop > 0, DesktopPositive) | flag(row.openMobile > 0, MobilePositive);
    // An absent number leaves -1, and value() gives -1 for a number the tables don't have, so
    // later steps only test for a position of 0 or more.
    if (row.shortListID)
        packed.list = m_listPositions.value(*row.shortListID);
    if (row.shortGeolocationID)
        packed.place = m_placePositions.value(*row.shortGeolocationID);
    return packed;
}

quint32 ReportRecipientsLoad::add(const Activity& activity)
{
    bool added = false;
    const quint32 address = m_addresses.findOrAdd(activity.emailID, quint32(m_emailIDs.size()), added);
    // The new position equals the size of m_emailIDs before the push, so m_emailIDs and m_presence
    // must grow together for a position to index both.
    if (added) {
        m_emailIDs.push_back(activity.emailID);
        m_presence.push_back(0);
    }
    m_presence[address] |= (activity.flags & Test) ? InTest : InReal;
    // A chunk holds 131072 rows of 16 bytes; row 131072 therefore opens the second one. Rows
    // already stored stay where they are.
    if (m_rowCount % kChunkRows == 0)
        m_rows.emplace_back(kChunkRows * sizeof(StoredRow));
    constexpr quint64 kNarrow = 0xFFFF;
    // The casts turn a negative count into a huge number, so it takes the wide path too. A count
    // of 65535 or a list position of 32767 is already wide, while an unknown list, -1, fits.
    if (quint64(activity.openCount) < kNarrow && quint64(activity.clickCount) < kNarrow && activity.list < 0x7FFF) {
        storedRow(m_rowCount++) = {address,
                                   activity.place,
                                   quint16(activity.openCount),
                                   quint16(activity.clickCount),
                                   qint16(activity.list),
                                   activity.flags};
    } else {
        // The index into m_wideRows is split over the two count fields: 70000 is stored as 1 and
        // 4464, and packedRow joins them as 1 * 65536 + 4464.
        const auto wide = quint32(m_wideRows.size());
        m_wideRows.push_back({activity.openCount, activity.clickCount, activity.list});
        storedRow(m_rowCount++) = {
            address, activity.place, quint16(wide >> 16), quint16(wide & 0xFFFF), -1, quint16(activity.flags | Wide)};
    }
    m_campaigns.back().endRow = m_rowCount;
    return address;
}

ReportRecipientsLoad::PackedRow ReportRecipientsLoad::packedRow(size_t index) const
{
    const StoredRow& stored = storedRow(index);
    // The flag must be tested before the counts are read, because in a wide row those fields hold
    // an index.
    if (!(stored.flags & Wide)) {
        return {stored.openCount, stored.clickCount, stored.address, stored.list, stored.place, stored.flags};
    }
    const WideRow& wide = m_wideRows[(size_t(stored.openCount) << 16) | stored.clickCount];
    return {wide.openCount, wide.clickCount, stored.address, wide.list, stored.place, stored.flags};
}

void ReportRecipientsLoad::setLinks(QHash<qint64, QString> links)
{
    m_links = std::move(links);
    // Marks remembered for the earlier links may name another link identifier for the same URL
    // number, so they are looked up again.
    m_campaignMarks.clear();
}

ReportClickProblem ReportRecipientsLoad::addClick(qint64 urlID, qint64 emailID)
{
    // The outcome for a URL is worked out once per campaign and remembered: a mark's position when
    // 0 or more, a problem as its negated number. A problem's number must therefore be above 0, or
    // it would read as mark 0.
    auto known = m_campaignMarks.constFind(urlID);
    if (known == m_campaignMarks.cend()) {
        qint64 found = 0;
        const QString linkID = m_links.value(urlID);
        const auto url = m_tables.urls.constFind(urlID);
        if (linkID.isEmpty())
            found = -qint64(ReportClickProblem::UnknownLink);
        else if (url == m_tables.urls.cend() || !url->kind)
            found = -qint64(ReportClickProblem::UnknownKind);
        else if (url->displayName.isNull())
            found = -qint64(ReportClickProblem::UnknownCategory);
        else {
            // operator[] inserts a missing pair, so a changed size tells that the mark is new. A
            // later campaign with the same URL and link identifier reuses the mark.
            const qsizetype marks = m_markPositions.size();
            quint32& position = m_markPositions[std::pair(urlID, linkID)];
            if (m_markPositions.size() != marks) {
                position = quint32(m_marks.size());
                m_marks.push_back({m_sets.one(urlID), m_sets.one(*url->kind), m_sets.one(linkID),
                                   m_sets.one(url->displayName.toString())});
            }
            found = position;
        }
        known = m_campaignMarks.insert(urlID, found);
    }
    if (*known < 0)
        return ReportClickProblem(-*known);
    // An address no campaign read so far brought has no row to mark.
    const quint32 address = m_addresses.find(emailID);
    // A click for an unknown address still returns None; it is simply not stored. The click
    // belongs to the current campaign, even when only an earlier one brought the address.
    if (address != Positions::kNone)
        m_campaigns.back().clicks.push_back({address, quint32(*known)});
    return ReportClickProblem::None;
}

void ReportRecipientsLoad::merge(ReportSetCache& sets, Row& r, const PackedRow& a,
                                 const ReportSmallSet<QString>& campaign,
                                 const std::vector<ReportSmallSet<QString>>& listSets)
{
    // Totals add the figures, distinct counts add one per activity row. Two rows with 3 and 0
    // opens give countSendEmail 2, openCount 3 and openDistinctCount 1.
    const auto count = [&a](Flag flag) { return (a.flags & flag) ? qint64(1) : qint64(0); };
    r.countSendEmail += 1;
    r.openCount += a.openCount;
    r.clickCount += a.clickCount;
    r.openDistinctCount += count(Opened);
    r.clickDistinctCount += count(Clicked);
    r.unsubscribeCount += count(Unsubscribed);
    r.bounceCount += count(Bounced);
    r.openDesktopCount += count(Desktop);
    r.openMobileCount += count(Mobile);
    // Set rather than added: these two only tell whether any merged row had a positive figure.
    if (a.flags & DesktopPositive)
        r.openDistinctDesktopCount = 1;
    if (a.flags & MobilePositive)
        r.openDistinctMobileCount = 1;
    sets.add(r.campaignIDs, campaign);
    if (a.flags & Opened)
        sets.add(r.campaignIDsOpen, campaign);
    if (a.flags & Bounced)
        sets.add(r.bounceCampaignIDs, campaign);
    if (a.flags & Unsubscribed)
        sets.add(r.unsubscribeCampaignIDs, campaign);
    if (a.flags & Complained)
        sets.add(r.abuseCampaignIDs, campaign);
    if (a.list >= 0)
        sets.add(r.listIDs, listSets[size_t(a.list)]);
}

void ReportRecipientsLoad::mark(ReportSetCache& sets, Row& row, const Mark& mark)
{
    sets.add(row.urlIDs, mark.url);
    sets.add(row.linkIDs, mark.link);
    sets.add(row.linkKinds, mark.kind);
    sets.add(row.linkCategories, mark.category);
}

// Each share walks the stored rows of all campaigns and skips addresses ranked outside its range.
// It writes only to recipient rows, own rows and place entries of its own addresses, which lets
// shares run at once without locks.
void ReportRecipientsLoad::mergeShare(Share& share, QList<Row>::iterator rows, QList<Row>::iterator ownRows,
                                      const std::vector<quint32>& slot, const std::vector<qint32>& ownRow,
                                      std::array<Variant, 2>& variants) const
{
    const quint32 first = share.first, end = share.end;
    const auto mine = [first, end](quint32 i) { return i >= first && i < end; };
    // The elements of a vector<bool> share machine words, so threads could not set bits of one
    // common vector; each share fills its own and finish joins them.
    for (std::vector<bool>& lists : share.lists)
        lists.assign(m_lists.size(), false);
    // The share's own one-member sets, of texts of its own: a set or a text shared by two
    // shares would have its count of references changed by both cores at nearly every row,
    // its memory going back and forth between them.
    ReportSetCache& sets = share.sets;
    // Building the text from its units allocates a new one, whereas copying the QString would
    // share the data and its reference count.
    const auto own = [&sets](const QString& text) -> const ReportSmallSet<QString>& {
        return sets.one(QString(text.constData(), text.size()));
    };
    std::vector<ReportSmallSet<QString>> campaignSets, listSets;
    for (const Campaign& campaign : m_campaigns)
        campaignSets.push_back(own(campaign.campaign.values().constFirst()));
    for (const ReportActivityTables::List* list : m_lists)
        listSets.push_back(own(list->listID));
    std::vector<Mark> marks;
    for (const Mark& mark : m_marks) {
        marks.push_back({sets.one(mark.url.values().constFirst()), sets.one(mark.kind.values().constFirst()),
                         own(mark.link.values().constFirst()), own(mark.category.values().constFirst())});
    }
    for (size_t c = 0; c < m_campaigns.size(); ++c) {
        const Campaign& campaign = m_campaigns[c];
        for (size_t k = campaign.firstRow; k < campaign.endRow; ++k) {
            // The rows lie in address order, not in read order: each merge would wait for
            // its row to come from memory, so the row a few merges ahead is asked for now.
            constexpr size_t kAhead = 8;
            if (k + kAhead < campaign.endRow) {
                const quint32 ahead = slot[storedRow(k + kAhead).address];
                if (mine(ahead))
                    prefetch(&rows[ahead]);
            }
            const quint32 i = slot[storedRow(k).address];
            if (!mine(i))
                continue;
            const PackedRow activity = packedRow(k);
            merge(sets, rows[i], activity, campaignSets[c], listSets);
            // A later row replaces the place, and one without a known place leaves the earlier
            // one. The last known place in campaign order wins.
            if (activity.place >= 0)
                variants[1].places[i] = activity.place;
            if (activity.list >= 0)
                share.lists[1][size_t(activity.list)] = true;
            // Whatever stands above applies to the variant with test, whatever follows only to the
            // test-free one. The list is noted before the ownRow check because an address without
            // test rows also appears in the test-free result, through its shared row.
            if (activity.flags & Test)
                continue;
            if (activity.list >= 0)
                share.lists[0][size_t(activity.list)] = true;
            const qint32 o = ownRow[activity.address];
            if (o < 0)
                continue;
            merge(sets, ownRows[o], activity, campaignSets[c], listSets);
            if (activity.place >= 0)
                variants[0].places[size_t(o)] = activity.place;
        }
        // Clicks follow the campaign's rows, so that a click finds the rows of this campaign and
        // of earlier ones already merged.
        for (const Click& click : campaign.clicks) {
            const quint32 i = slot[click.address];
            if (!mine(i))
                continue;
            const Mark& link = marks[click.mark];
            mark(sets, rows[i], link);
            const qint32 o = ownRow[click.address];
            // An own row with no sends yet has had only test rows up to this campaign, so the
            // click marks the row with test alone.
            if (o >= 0 && ownRows[o].countSendEmail > 0)
                mark(sets, ownRows[o], link);
        }
    }
}

// Only positions are kept during the merge; the place's fields are copied here once per row. Rows
// without a known place keep their defaults.
void ReportRecipientsLoad::setPlaces(QList<Row>::iterator rows, const std::vector<qint32>& places) const
{
    for (size_t i = 0; i < places.size(); ++i) {
        if (places[i] < 0)
            continue;
        const ReportActivityTables::Place& place = *m_places[size_t(places[i])];
        Row& row = rows[qsizetype(i)];
        row.latitude = place.latitude;
        row.longitude = place.longitude;
        row.city = place.city;
        row.state = place.state;
        row.country = place.country;
    }
}

ReportRecipientsLoad::Result ReportRecipientsLoad::finish(ActivityGlobalRepository& global)
{
    return finish([&global](const QList<qint64>& emailIDs, const std::function<void(qint64, QString)>& found) {
        global.readEmailsForEmailIDs(emailIDs, found);
    });
}

// Three numberings meet here: the position (order of first appearance), the rank (order in the
// sorted result) and the index in `own`. `order` goes from rank to position, `slot` from position
// to rank, `ownRow` from position to own row. Without addresses, a single share runs over an empty
// range.
ReportRecipientsLoad::Result ReportRecipientsLoad::finish(const EmailReader& readEmails)
{
    const size_t count = m_emailIDs.size();

    // The rows' memory is fresh, and its pages cost a fault each: another thread makes the
    // rows while the addresses' texts are read and sorted.
    Result result;
    QList<Row>& all = result.recipients[1];
    // `all` belongs to this task until made.get(). Should something throw before that, the
    // future's destructor waits for the task, and `result`, declared earlier, is still alive then.
    std::future<void> made = std::async(std::launch::async, [&all, count] {
        ReportLargeBuffer::reserveLarge(all, count);
        all.resize(qsizetype(count));
    });

    // The addresses in their final order, then each one's place in it. An address the
    // global database does not know has an empty text. Each sort key holds the text's first
    // code units: comparing texts means reading scattered strings, and most keys differ.
    // The texts and the keys lie in memory of their own, given back once used.
    ReportLargeBuffer textBuffer(count * sizeof(QString));
    const auto emails = static_cast<QString*>(textBuffer.data());
    // The strings are constructed by hand in raw memory, so they must also be destroyed by hand
    // before the buffer is given back.
    std::uninitialized_value_construct_n(emails, count);
    ReportLargeBuffer keyBuffer(count * sizeof(SortKey));
    const auto keys = static_cast<SortKey*>(keyBuffer.data());
    // An address the reader doesn't report keeps only this position. The rest of its key has to
    // read 0 from the buffer, to match its empty text.
    for (size_t i = 0; i < count; ++i)
        keys[i].position = quint32(i);
    {
        QList<qint64> emailIDs(m_emailIDs.cbegin(), m_emailIDs.cend());
        std::sort(emailIDs.begin(), emailIDs.end());
        // Each text's key is made by the thread that read it, while it is at hand.
        readEmails(emailIDs, [&](qint64 emailID, QString email) {
            // This may run on several threads at once. find changes nothing, and each call writes
            // only the key and text of its own identifier, so no lock is needed.
            const quint32 position = m_addresses.find(emailID);
            if (position == Positions::kNone)
                return;
            // The key is made before the move, which would leave `email` without its text.
            keys[position] = sortKey(email, position);
            emails[position] = std::move(email);
        });
    }
    // Texts are compared only when all ten leading units agree, as in "newsletter@a" and
    // "newsletter@b". Equal texts, such as those of unknown addresses, fall back on the
    // identifier, which makes the order the same on each run.
    std::sort(keys, keys + count, [&](const SortKey& a, const SortKey& b) {
        if (a.first != b.first)
            return a.first < b.first;
        if (a.second != b.second)
            return a.second < b.second;
        if (a.third != b.third)
            return a.third < b.third;
        const int compared = QString::compare(emails[a.position], emails[b.position]);
        return compared < 0 || (compared == 0 && m_emailIDs[a.position] < m_emailIDs[b.position]);
    });
    std::vector<quint32> order(count); // by rank: the address's position
    for (size_t i = 0; i < count; ++i)
        order[i] = keys[i].position;
    keyBuffer = ReportLargeBuffer();
    // The inverse of `order`: for the texts c, a, b at positions 0, 1, 2, `order` is 1, 2, 0 and
    // `slot` is 2, 0, 1.
    std::vector<quint32> slot(count);
    for (size_t i = 0; i < count; ++i)
        slot[order[i]] = quint32(i);

    // Every address's row with test; a second test-free row only for an address that has
    // rows of both kinds (other addresses have the same row in both variants).
    made.get();
    const auto rows = all.begin();
    for (size_t i = 0; i < count; ++i) {
        rows[qsizetype(i)].email = std::move(emails[order[i]]);
        rows[qsizetype(i)].emailID = m_emailIDs[order[i]];
    }
    std::destroy_n(emails, count);
    textBuffer = ReportLargeBuffer();
    std::vector<qint32> ownRow(count, -1);
    QList<Row> own;
    bool anyTest = false;
    for (size_t i = 0; i < count; ++i) {
        const quint8 presence = m_presence[order[i]];
        anyTest = anyTest || (presence & InTest);
        if (presence == (InTest | InReal)) {
            // Own rows are created in rank order but found by position, since stored rows and
            // clicks know only the position.
            ownRow[order[i]] = qint32(own.size());
            Row& row = own.emplace_back();
            row.email = rows[qsizetype(i)].email;
            row.emailID = m_emailIDs[order[i]];
        }
    }
    // Taken after the last emplace_back, since growing the list would invalidate it.
    const auto ownRows = own.begin();

    std::array<Variant, 2> variants;
    variants[1] = {std::vector<qint32>(count, -1), std::vector<bool>(m_lists.size())};
    variants[0] = {std::vector<qint32>(size_t(own.size()), -1), std::vector<bool>(m_lists.size())};
    // The addresses in a few ranges of rank, each merged on a thread of its own: a row is
    // merged by one share only, in the campaigns' order, so it comes out as from one pass.
    const size_t shareCount = std::clamp<size_t>(size_t(std::max(1, QThread::idealThreadCount())), 1,
                                                 std::max<size_t>(1, std::min<size_t>(4, count / 4096)));
    std::vector<Share> shares(shareCount);
    for (size_t s = 0; s < shareCount; ++s) {
        // Each range ends where the next begins, whatever the rounding: 20000 addresses in three
        // shares split at 6666 and 13333.
        shares[s].first = quint32(count * s / shareCount);
        shares[s].end = quint32(count * (s + 1) / shareCount);
    }
    {
        std::vector<std::future<void>> merging;
        for (size_t s = 1; s < shareCount; ++s) {
            merging.push_back(std::async(std::launch::async,
                                         [&, s] { mergeShare(shares[s], rows, ownRows, slot, ownRow, variants); }));
        }
        // The first share runs on the calling thread. get() then waits for the others and rethrows
        // what they threw, so the results are read only when all are complete.
        mergeShare(shares[0], rows, ownRows, slot, ownRow, variants);
        for (std::future<void>& share : merging)
            share.get();
    }
    for (const Share& share : shares) {
        for (size_t variant = 0; variant < 2; ++variant) {
            for (size_t l = 0; l < m_lists.size(); ++l) {
                if (share.lists[variant][l])
                    variants[variant].lists[l] = true;
            }
        }
    }
    // Places must be written before the lists below are built, since those copy or move finished
    // rows.
    setPlaces(rows, variants[1].places);
    setPlaces(ownRows, variants[0].places);

    if (!anyTest) {
        // Without test rows both variants are equal, and QList's implicit sharing makes this copy
        // cheap.
        result.recipients[0] = all;
    } else {
        QList<Row>& real = result.recipients[0];
        real.reserve(qsizetype(count));
        for (size_t i = 0; i < count; ++i) {
            const quint32 position = order[i];
            // Walking by rank keeps the sort order. An address with both kinds of rows gives its
            // own row, one with real rows only a copy of the shared row, and one with test rows
            // only is left out.
            if (ownRow[position] >= 0)
                real.append(std::move(ownRows[ownRow[position]]));
            else if (m_presence[position] & InReal)
                real.append(rows[qsizetype(i)]);
        }
    }
    // Only lists that a merged row of the variant named are given; a list seen in test rows alone
    // appears just in the variant with test.
    for (size_t variant = 0; variant < 2; ++variant) {
        for (size_t l = 0; l < m_lists.size(); ++l) {
            if (variants[variant].lists[l])
                result.listNames[variant].insert(m_lists[l]->listID, m_lists[l]->displayName);
        }
    }
    return result;
}
