#pragma once

#include "ReportRows.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <array>
#include <bit>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

class ActivityGlobalRepository;
class QVResultSet;

// What the report loads read once from the global activity database instead of one
// lookup per row: URL kinds, names and texts, lists and places by their short numbers.
struct ReportActivityTables
{
    struct Url
    {
        std::optional<qint64> kind;
        QVariant displayName; // null when the row has none
        QString url;
    };
    struct List
    {
        QString listID, displayName;
    };
    struct Place
    {
        std::optional<double> latitude, longitude;
        QString city, country, state;
    };

    QHash<qint64, Url> urls;
    QHash<qint64, List> lists;
    QHash<qint64, Place> places;

    // URLs only, or URLs, lists and places.
    static ReportActivityTables load(ActivityGlobalRepository& global, bool withListsAndPlaces);
    // Lower-cased English country name → two-letter code.
    static QHash<QString, QString> countryCodesByCountryName();
    // A place from a geolocation row, whose City is "city#@#region#@#English country".
    static Place placeOf(const QVariantMap& row, const QHash<QString, QString>& countryCodes);
};

// Adds values to the recipient rows' sets. Most sets of a report hold one value
// (the campaign, the list, the link), so a set that is still empty takes a shared copy
// of that value's one-member set; and rows that gather the same values in the same order
// (the campaigns of one list, say) share each set they grow into. Hundreds of thousands
// of rows then share a few sets instead of each allocating its own at every step.
// A value is best added through its one-member set (`one`), made once per load: each
// step is then one lookup keyed by two addresses, whatever the value's type.
class ReportSetCache
{
public:
    const ReportSmallSet<QString>& one(const QString& value) { return one(value, m_texts); }
    const ReportSmallSet<qint64>& one(qint64 value) { return one(value, m_numbers); }
    // Adds the single value of `value` (a set from `one`).
    void add(ReportSmallSet<QString>& set, const ReportSmallSet<QString>& value) { add(set, value, m_texts); }
    void add(ReportSmallSet<qint64>& set, const ReportSmallSet<qint64>& value) { add(set, value, m_numbers); }
    void add(ReportSmallSet<QString>& set, const QString& value) { add(set, one(value)); }
    void add(ReportSmallSet<qint64>& set, qint64 value) { add(set, one(value)); }

private:
    template <typename T> struct Sets
    {
        QHash<T, ReportSmallSet<T>> singletons;
        // One step: (a set's shared data, a one-member set's data) → the set with the
        // value. Keeping the first set holds its data, so its address names no other set
        // later. Open-addressed on the two addresses: a load takes millions of steps, most
        // of them already made.
        struct Step
        {
            const void* from = nullptr; // null: an empty entry
            const void* value = nullptr;
            ReportSmallSet<T> kept, grown;
        };
        std::vector<Step> steps;
        size_t used = 0;
        int shift = 64;

        size_t slotOf(const void* from, const void* value) const
        {
            const quint64 mixed = quint64(quintptr(from)) * 0x9E3779B97F4A7C15ull ^ quint64(quintptr(value));
            return size_t((mixed * 0xC2B2AE3D27D4EB4Full) >> shift);
        }
        Step& stepFor(const void* from, const void* value)
        {
            const size_t mask = steps.size() - 1;
            for (size_t slot = slotOf(from, value);; slot = (slot + 1) & mask) {
                Step& step = steps[slot];
                if (!step.from || (step.from == from && step.value == value))
                    return step;
            }
        }
        void grow()
        {
            std::vector<Step> old = std::exchange(steps, std::vector<Step>(steps.empty() ? 1024 : 2 * steps.size()));
            shift = 64 - std::countr_zero(steps.size());
            for (Step& step : old) {
                if (step.from)
                    stepFor(step.from, step.value) = std::move(step);
            }
        }
    };

    template <typename T> static const ReportSmallSet<T>& one(const T& value, Sets<T>& sets)
    {
        auto it = sets.singletons.find(value);
        if (it == sets.singletons.end())
            it = sets.singletons.insert(value, ReportSmallSet<T>{value});
        return *it;
    }

    template <typename T> static void add(ReportSmallSet<T>& set, const ReportSmallSet<T>& value, Sets<T>& sets)
    {
        if (set.isEmpty()) {
            set = value;
            return;
        }
        if (set.identity() == value.identity())
            return;
        if (2 * (sets.used + 1) > sets.steps.size())
            sets.grow();
        typename Sets<T>::Step& step = sets.stepFor(set.identity(), value.identity());
        if (!step.from) {
            ReportSmallSet<T> bigger = set;
            for (const T& v : value)
                bigger.insert(v);
            step = {set.identity(), value.identity(), set, std::move(bigger)};
            ++sets.used;
        }
        set = step.grown;
    }

    Sets<QString> m_texts;
    Sets<qint64> m_numbers;
};

// The filters' lookups of the recipients tab, [0] test-free and [1] with test: URL
// number → shown text (the localized text for unsubscribe and web-copy links), URL
// number → link name (when not empty), kind → kind name. Each pair is kept once.
struct ReportUrlLookups
{
    std::array<QSet<ReportLookupEntry>, 2> urls, categories, kinds;

    // One URL row of a campaign; false when the URL's kind is unknown (nothing added).
    bool add(const ReportActivityTables& tables, qint64 urlID, bool testFree);
    // Each set sorted by text (plain comparison).
    static ReportLookupEntries sorted(const QSet<ReportLookupEntry>& set);
};

// The reason a click row marks no link (a warning names it), or nothing.
enum class ReportClickProblem
{
    None,
    UnknownLink,
    UnknownKind,
    UnknownCategory
};
const char* reportClickProblemName(ReportClickProblem problem);

// The unknown URLs met by one load, each warned once with the number of rows naming it:
// a campaign's many clicks on a link it no longer knows would otherwise flood the log.
class ReportLoadWarnings
{
public:
    void note(ReportClickProblem problem, qint64 urlID);
    // One warning per problem and URL, tagged with the campaign and the manager.
    void log(const QString& campaign, const char* manager) const;

private:
    QHash<std::pair<int, qint64>, qsizetype> m_rows;
};

// One address row of a campaign's activity database, as the recipients loads read it.
struct ReportActivityRow
{
    static constexpr const char* kSelection =
        "EmailID, Test, OpenCount, ClickCount, Unsubscribe, Bounce, OpenDesktop, OpenMobile, ShortListID, Abuse, "
        "OperatingSystem, SoftwareOrBrowser, ShortGeolocationID";

    qint64 emailID = 0;
    bool test = false;
    qint64 openCount = 0, clickCount = 0, openDesktop = 0, openMobile = 0;
    bool unsubscribe = false, bounce = false, abuse = false;
    std::optional<qint64> shortListID, operatingSystem, softwareOrBrowser, shortGeolocationID;

    // A row read with kSelection, by column index.
    static ReportActivityRow fromResultSet(QVResultSet& row);
};
