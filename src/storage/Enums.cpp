/*
 * Translates the numbers kept in metadata records to names and back, and turns link, browser and
 * operating system numbers into display texts or picture names. The metadata side rests on one set
 * of tables, keyed by record class and then by field, built at the first lookup and shared by both
 * directions, so a name added there is known to both. The display side uses small fixed lists and
 * switches whose result is completed to a key and passed to Strings. The numbers and names are a
 * stored vocabulary: inserting an entry in the middle of a numbered list shifts the meaning of
 * those after it.
 */
#include "Enums.h"

#include "core/Log.h"
#include "core/Strings.h"

#include <QList>
#include <QStringList>

#include <utility>

namespace {

// --- Names of metadata fields ------------------------------------------------------------

struct FieldTable
{
    // Number and name pairs in declaration order. The order shows in results: flagNames joins the
    // names in it, and lookups by number take the first match.
    QList<std::pair<qint64, QString>> names;
    // The name of any number the list does not hold; null for none.
    QString fallback;
    // ListSyncType: a missing value is not taken as 0.
    bool nullHasNoName = false;
    // ShownPages: the number is a set of bit flags.
    bool flags = false;
};

using ClassTables = QHash<QString, FieldTable>;

// Gives consecutive numbers to the names, starting at `first`. With first = 1, {"REAL", "SHOW",
// "USER_WEBSITE"} become 1, 2 and 3. Append new names at the end, since a name's position is its
// number.
QList<std::pair<qint64, QString>> numbered(std::initializer_list<const char*> names, qint64 first = 0)
{
    QList<std::pair<qint64, QString>> list;
    qint64 n = first;
    for (const char* name : names)
        list.append({n++, QString::fromLatin1(name)});
    return list;
}

// Without a fallback the field stays a null QString, and a number missing from the list then has a
// null name. The two special switches keep their defaults and are set by the caller afterwards.
FieldTable table(QList<std::pair<qint64, QString>> names, const char* fallback = nullptr)
{
    FieldTable t;
    t.names = std::move(names);
    if (fallback)
        t.fallback = QString::fromLatin1(fallback);
    return t;
}

// Runs from 0 (ORANGE) to 21 (STOP_MAILS_BLUE). Used for the campaign's ForwardTemplate and the
// main record's ForwardLinkTemplate, so a change here affects both.
QList<std::pair<qint64, QString>> forwardTemplates()
{
    return numbered(
        {"ORANGE",         "LIGHT_BLUE", "TURQUOISE", "RED",       "GRAY",      "GREEN",   "GREEN_BOX",
         "BLUE_CITY",      "JIGSAW",     "ASTRO",     "SPEED",     "CHRISTMAS", "NO_MAIL", "WINDOW",
         "RAIN_MAILS",     "FALL",       "RED_MAIL",  "GRAY_MAIL", "CLEAN",     "DESKTOP", "STOP_MAILS_GRAY",
         "STOP_MAILS_BLUE"});
}

QList<std::pair<qint64, QString>> dateRanges()
{
    auto names = numbered({"PERSONNALISED",
                           "TODAY",
                           "YESTERDAY",
                           "THISWEEKSUNDAY",
                           "THISWEEKMONDAY",
                           "LAST7DAYS",
                           "LASTWEEKSUNDAYSATURDAY",
                           "LASTWEEKMONDAYSUNDAY",
                           "LASTWEEKMONDAYFRIDAY",
                           "LAST14DAYS",
                           "THISMONTH",
                           "LAST30DAYS",
                           "LASTMONTH",
                           "FIRSTTWENTYFOURHOURS",
                           "LASTTWENTYFOURHOURS",
                           "FIRSTFORTYHEIGHTHOURS",
                           "ALLPERIOD",
                           "LAST90DAYS",
                           "LAST180DAYS",
                           "THISYEAR",
                           "CURRENTYEAR"});
    // Stands apart from the run, which ends at 20 (CURRENTYEAR). Names appended to the run above
    // leave this number alone; 21 to 98 have no name.
    names.append({99, QStringLiteral("NOFILTER")});
    return names;
}

QList<std::pair<qint64, QString>> unsubscriptionTemplates()
{
    // The colour lists are static because `families` below keeps pointers to them. The two lists
    // differ in content and order: the second has LIGHTBLUE and DARKGREENAPPLE where the first has
    // TURQUOISE and GREENAPPLE.
    static const QStringList sharedColours{
        QStringLiteral("BLUE"),       QStringLiteral("NAVYBLUE"),     QStringLiteral("TURQUOISE"),
        QStringLiteral("BLUEGREEN"),  QStringLiteral("BURGUNDY"),     QStringLiteral("GRAY"),
        QStringLiteral("YELLOW"),     QStringLiteral("YELLOWORANGE"), QStringLiteral("BROWN"),
        QStringLiteral("BROWNBEIGE"), QStringLiteral("BLACK"),        QStringLiteral("ORANGE"),
        QStringLiteral("DARKORANGE"), QStringLiteral("ROSE"),         QStringLiteral("RED"),
        QStringLiteral("GREEN"),      QStringLiteral("DARKGREEN"),    QStringLiteral("GREENAPPLE"),
        QStringLiteral("DARKPURPLE"), QStringLiteral("PURPLEFUCHSIA")};
    static const QStringList emailColours{
        QStringLiteral("BLUE"),       QStringLiteral("LIGHTBLUE"),    QStringLiteral("NAVYBLUE"),
        QStringLiteral("BLUEGREEN"),  QStringLiteral("BURGUNDY"),     QStringLiteral("GRAY"),
        QStringLiteral("YELLOW"),     QStringLiteral("YELLOWORANGE"), QStringLiteral("BROWN"),
        QStringLiteral("BROWNBEIGE"), QStringLiteral("BLACK"),        QStringLiteral("ORANGE"),
        QStringLiteral("DARKORANGE"), QStringLiteral("ROSE"),         QStringLiteral("RED"),
        QStringLiteral("GREEN"),      QStringLiteral("DARKGREEN"),    QStringLiteral("DARKGREENAPPLE"),
        QStringLiteral("DARKPURPLE"), QStringLiteral("PURPLEFUCHSIA")};
    const std::pair<const char*, const QStringList*> families[] = {
        {"SKEUOMORPHIC_", &sharedColours}, {"FLAT_", &sharedColours}, {"EMAIL_", &emailColours}};

    QList<std::pair<qint64, QString>> names;
    // The counter runs on across the three families of 20 colours each: SKEUOMORPHIC_ takes 24 to
    // 43, FLAT_ 44 to 63 and EMAIL_ 64 to 83. FLAT_BLUE is therefore 44 and EMAIL_LIGHTBLUE 65.
    // Adding a colour to the shared list would renumber the families that follow, and the numbers
    // are also the keys of localizedUnsubscriptionTemplateEnum.
    qint64 number = 24;
    for (const auto& [prefix, colours] : families) {
        for (const QString& colour : *colours)
            names.append({number++, QString::fromLatin1(prefix) + colour});
    }
    return names;
}

QList<std::pair<qint64, QString>> pageFlags()
{
    static const char* const names[] = {"SETTINGS",        "RECIPIENTSSOURCESELECTION",
                                        "RECIPIENTS",      "SPLITSETTINGS",
                                        "MESSAGEAHEADERS", "MESSAGEAEDITKIND",
                                        "MESSAGEAWIZARD",  "MESSAGEAHTML",
                                        "MESSAGEATEXT",    "MESSAGEALINKS",
                                        "MESSAGEAOBJECTS", "MESSAGEAATTACHMENTS",
                                        "MESSAGEBHEADERS", "MESSAGEBEDITKIND",
                                        "MESSAGEBWIZARD",  "MESSAGEBHTML",
                                        "MESSAGEBTEXT",    "MESSAGEBLINKS",
                                        "MESSAGEBOBJECTS", "MESSAGEBATTACHMENTS",
                                        "ANTISPAMTEST",    "RAVENSIGHTTEST",
                                        "TESTANDSEND"};
    QList<std::pair<qint64, QString>> list{{0, QStringLiteral("NONE")}};
    // Each name takes the next power of two: SETTINGS is 1, RECIPIENTSSOURCESELECTION 2,
    // RECIPIENTS 4, up to TESTANDSEND, the 23rd name, at 4194304. NONE has no bit, so it sits in
    // the list as 0 ahead of them.
    qint64 bit = 1;
    for (const char* name : names) {
        list.append({bit, QString::fromLatin1(name)});
        bit <<= 1;
    }
    return list;
}

QHash<QString, ClassTables> buildTables()
{
    const FieldTable synchronizationKind = table(numbered({"LOCAL", "SHARED"}), "LOCAL");
    // Numbering starts at 1 and there is no fallback, so a missing value, looked up as 0, gets no
    // name.
    const FieldTable unsubscriptionKind = table(numbered({"REAL", "SHOW", "USER_WEBSITE"}, 1));
    const FieldTable webCopyKind = table(numbered({"CLOUD", "USER_WEBSITE"}));

    FieldTable shownPages = table(pageFlags());
    shownPages.flags = true;
    FieldTable listSyncType = table(numbered({"PRESTASHOP", "MAGENTO", "FILE", "WORDPRESS"}));
    // Without this a list with no sync type would be looked up as 0 and reported as PRESTASHOP.
    listSyncType.nullHasNoName = true;

    QHash<QString, ClassTables> tables;
    // The second argument of table() serves numbers that are not listed, not missing values, which
    // are looked up as 0 first. For SplitTriggerKind a missing value gives MANUAL, while 9 gives
    // BESTOPENRATE.
    tables.insert(
        QStringLiteral("CampaignMetadata"),
        ClassTables{
            {QStringLiteral("AdvancedFieldsUsed"), table({{0, QStringLiteral("NONE")},
                                                          {1, QStringLiteral("ALIASTO")},
                                                          {2, QStringLiteral("CC")},
                                                          {4, QStringLiteral("PRIORITY")},
                                                          {8, QStringLiteral("COMPANY")}},
                                                         "NONE")},
            {QStringLiteral("ForwardTemplate"), table(forwardTemplates())},
            {QStringLiteral("MonitorEvents"), table(numbered({"NONE", "HTML", "TEXT", "HTML, TEXT"}), "NONE")},
            {QStringLiteral("PreselectedPredefinedDateRange"), table(dateRanges())},
            {QStringLiteral("Priority"), table(numbered({"LOW", "NORMAL", "HIGH"}), "NORMAL")},
            {QStringLiteral("ShownPages"), shownPages},
            {QStringLiteral("ShowPages"), table({{0, QStringLiteral("NONE")},
                                                 {1, QStringLiteral("LINKS")},
                                                 {2, QStringLiteral("OBJECTS")},
                                                 {4, QStringLiteral("ATTACHMENTS")}},
                                                "NORMAL")},
            {QStringLiteral("SplitDelayKind"), table(numbered({"HOURS", "DAYS"}))},
            {QStringLiteral("SplitMessageKind"), table(numbered({"NONE", "SENDERNAME", "SUBJECT", "MESSAGE"}), "NONE")},
            {QStringLiteral("SplitTriggerKind"),
             table(numbered({"MANUAL", "BESTOPENRATE", "BESTCLICKRATE"}), "BESTOPENRATE")},
            {QStringLiteral("State"),
             table(numbered({"DRAFTING", "SENDING", "FINISHED", "SPLIT_WINNER_SELECTED"}), "DRAFTING")},
            {QStringLiteral("SynchronizationKind"), synchronizationKind},
            {QStringLiteral("TextualContentKind"),
             table(numbered({"TEXTONLY", "HTMLONLY", "TEXTANDHTML"}), "TEXTANDHTML")},
            {QStringLiteral("UnsubscriptionKind"), unsubscriptionKind},
            {QStringLiteral("UnsubscriptionTemplate"), table(unsubscriptionTemplates())},
            {QStringLiteral("WebCopyKind"), webCopyKind},
        });
    // Tables belong to a class, so one field name can have different meanings: State 1 is FREEMIUM
    // here and SENDING in CampaignMetadata.
    tables.insert(QStringLiteral("MainMetadata"),
                  ClassTables{
                      {QStringLiteral("ForwardLinkTemplate"), table(forwardTemplates())},
                      {QStringLiteral("PreselectedPredefinedDateRange"), table(dateRanges())},
                      {QStringLiteral("PreselectedPredefinedDateRangeCampaigns"), table(dateRanges())},
                      {QStringLiteral("PreselectedPredefinedDateRangeSessions"), table(dateRanges())},
                      {QStringLiteral("State"), table(numbered({"FREEWARE", "FREEMIUM", "PREMIUM"}), "FREEWARE")},
                      {QStringLiteral("SynchronizationKind"), synchronizationKind},
                      {QStringLiteral("UnsubscribeLinkKind"), unsubscriptionKind},
                      {QStringLiteral("UnsubscribeLinkTemplate"), table(unsubscriptionTemplates())},
                      {QStringLiteral("WebCopyLinkKind"), webCopyKind},
                  });
    tables.insert(QStringLiteral("ListMetadata"), ClassTables{
                                                      {QStringLiteral("SynchronizationKind"), synchronizationKind},
                                                      {QStringLiteral("ListSyncType"), listSyncType},
                                                  });
    for (const char* kind : {"BlacklistMetadata", "BounceListMetadata", "TemplateMetadata"})
        tables.insert(QString::fromLatin1(kind),
                      ClassTables{{QStringLiteral("SynchronizationKind"), synchronizationKind}});
    return tables;
}

// The tables never change, so they are built once rather than at every lookup.
const FieldTable* fieldTable(const QString& recordClass, const QString& field)
{
    // The result points into this constant hash, so callers may keep it without owning it.
    // Initialization of a local static is thread-safe, and nothing modifies the tables afterwards,
    // which is what keeps the pointers valid. An unknown class or field gives null.
    static const QHash<QString, ClassTables> tables = buildTables();
    const auto byClass = tables.constFind(recordClass);
    if (byClass == tables.constEnd())
        return nullptr;
    const auto byField = byClass->constFind(field);
    return byField == byClass->constEnd() ? nullptr : &*byField;
}

// The bit of the last name in pageFlags(). A flag appended there is left out of flagNames until
// this limit is raised too, although the name-to-number direction would accept it at once.
constexpr qint64 kHighestPageFlag = 4194304;

// Joins the names of the set bits, lowest first: 5 is 1 + 4 and gives "SETTINGS, RECIPIENTS". Bits
// without a name are ignored, and a value with no named bit gives "NONE". getNumberEnumForClass
// reads this comma-separated form back.
QString flagNames(const FieldTable& t, qint64 value)
{
    const quint32 bits = quint32(value);
    QStringList set;
    for (const auto& [bit, name] : t.names) {
        if (bit != 0 && bit <= kHighestPageFlag && (bits & quint32(bit)))
            set.append(name);
    }
    return set.isEmpty() ? QStringLiteral("NONE") : set.join(QStringLiteral(", "));
}

// --- Display names ------------------------------------------------------------------------

struct LinkKind
{
    qint64 number;
    // Null for a kind that has a picture but no display text, as number 4 does; callers must test
    // it before use.
    const char* key;
    const char* picto;
};

const LinkKind kLinkKinds[] = {
    {3, "ItemActivityKindEnum_CLICK", "pictoClic"},
    {4, nullptr, "pictoTransfert"},
    {5, "ItemActivityKindEnum_PRINT", "pictoPrint"},
    {6, "ItemActivityKindEnum_FACEBOOK", "pictoFacebook"},
    {7, "ItemActivityKindEnum_TWITTER", "pictoTwitter"},
    {8, "ItemActivityKindEnum_GOOGLEPLUS", "pictoGooglePlus"},
    {9, "ItemActivityKindEnum_LINKEDIN", "pictoLinkedin"},
    {10, "ItemActivityKindEnum_VIADEO", "pictoViadeo"},
    {11, "ItemActivityKindEnum_NETVIBES", "pictoNetvibes"},
    {12, "ItemActivityKindEnum_MAILTO", "pictoMailTo"},
    {13, "ItemActivityKindEnum_RSS", "pictoRss"},
    {14, "ItemActivityKindEnum_YOUTUBE", "pictoYoutube"},
    {15, "ItemActivityKindEnum_FLICKR", "pictoFlickr"},
    {16, "ItemActivityKindEnum_MYSPACE", "pictoMyspace"},
    {17, "ItemActivityKindEnum_PINTEREST", "pictoPinterest"},
    {18, "ItemActivityKindEnum_UNSUBSCRIBESHOW", "pictoErreurPuce"},
    {19, "ItemActivityKindEnum_UNSUBSCRIBEREAL", "pictoErreurPuce"},
    {20, "ItemActivityKindEnum_WEBCOPY", "pictoImportImageUrl"},
};

// Null for a number outside the list, which covers 3 to 20. The pointer refers to the constant
// array and stays valid.
const LinkKind* linkKind(qint64 number)
{
    for (const LinkKind& kind : kLinkKinds) {
        if (kind.number == number)
            return &kind;
    }
    return nullptr;
}

// Returns the last part of a "BrowserGroupEnum_" key, so each name must match a key in the string
// table. Null marks an unknown group, which is not the same as 99, a group with a text of its own.
const char* browserGroupName(qint64 group)
{
    switch (group) {
    case 0:
        return "OUTLOOK";
    case 1:
        return "APPLE_MAIL";
    case 2:
        return "THUNDERBIRD";
    case 3:
        return "GMAIL";
    case 4:
        return "OUTLOOK_COM";
    case 5:
        return "YAHOO_MAIL";
    case 6:
        return "HORDE";
    case 7:
        return "AOL_WEBMAIL";
    case 8:
        return "ORANGE";
    case 9:
        return "LAPOSTE";
    case 10:
        return "SFR";
    case 98:
        return "OTHERS_WEBMAIL";
    case 99:
        return "OTHERS";
    default:
        return nullptr;
    }
}

const char* operatingSystemGroupName(qint64 group)
{
    switch (group) {
    case 0:
        return "WINDOWS";
    case 1:
        return "MACOS";
    case 2:
        return "LINUX";
    case 3:
        return "ANDROID";
    case 4:
        return "IOS";
    case 5:
        return "WINDOWS_PHONE";
    case 6:
        return "BLACKBERRY";
    case 7:
        return "OTHERS";
    default:
        return nullptr;
    }
}

// Matches the numbers in browserGroupName: GMAIL (3) to SFR (10), plus OTHERS_WEBMAIL (98). A new
// webmail group outside that range has to be added here as well.
bool isWebmail(qint64 group)
{
    return (group >= 3 && group <= 10) || group == 98;
}

// ANDROID (3) to BLACKBERRY (6) in operatingSystemGroupName. OTHERS (7) and unknown numbers fall
// outside, so they count as not mobile.
bool isMobileGroup(qint64 group)
{
    return group >= 3 && group <= 6;
}

QString localized(const char* key)
{
    return Strings::text(QString::fromLatin1(key));
}

} // namespace

// --- Names of metadata fields ----------------------------------------------------------------

QString Enums::getStringEnumForClass(const QString& recordClass, std::optional<qint64> value, const QString& field)
{
    const FieldTable* t = fieldTable(recordClass, field);
    if (!t)
        return {};
    // This test must come before value_or(0), after which a missing value can no longer be told
    // from a stored 0.
    if (!value && t->nullHasNoName)
        return {};
    const qint64 number = value.value_or(0);
    // Flag fields leave here because a combined value such as 5 equals no single entry and would
    // miss in the scan below.
    if (t->flags)
        return flagNames(*t, number);
    for (const auto& [n, name] : t->names) {
        if (n == number)
            return name;
    }
    // Reached when no number matched: Priority 7 gives "NORMAL", while ForwardTemplate 50 gives a
    // null text because that table has no fallback.
    return t->fallback;
}

std::optional<qint64> Enums::getNumberEnumForClass(const QString& recordClass, const QString& key, const QString& value)
{
    // Only null counts as "no value". An empty text goes on: for a flag field it yields 0, for
    // others it is looked up as a name.
    if (value.isNull())
        return std::nullopt;
    const QHash<QString, qint64> names = dictionaryEnumForClass(recordClass, key);
    const FieldTable* t = fieldTable(recordClass, key);
    // Flag texts are split at commas, and each part is trimmed and upper-cased before lookup, so
    // "settings, Recipients" gives 1 | 4 = 5. A part without a name adds no bit and is not logged.
    // MonitorEvents is not a flag field, so its "HTML, TEXT" skips this branch and is found whole,
    // as 3.
    if (t && t->flags && !names.isEmpty()) {
        qint64 flags = 0;
        for (const QString& part : value.split(QLatin1Char(',')))
            flags |= names.value(part.trimmed().toUpper(), 0);
        return flags;
    }
    // Here the match is exact, including case: "HIGH" gives 2 for Priority, "high" is not found.
    // An unknown class or field arrives with an empty dictionary and also ends in the warning.
    const auto found = names.constFind(value);
    if (found != names.constEnd())
        return *found;
    QV_LOG_WARN("UNKNWON ENUM FOR CLASS : '%1' - VALUE : '%2' - KEY : '%3'", recordClass, value, key);
    return std::nullopt;
}

// The table turned round, built afresh for each call and empty for an unknown class or field.
// Names must be unique within a table, since a repeated name would keep only its last number.
QHash<QString, qint64> Enums::dictionaryEnumForClass(const QString& recordClass, const QString& andKey)
{
    QHash<QString, qint64> names;
    if (const FieldTable* t = fieldTable(recordClass, andKey)) {
        for (const auto& [number, name] : t->names)
            names.insert(name, number);
    }
    return names;
}

// --- Display names ----------------------------------------------------------------------------

QString Enums::stringForUrlKind(qint64 kind)
{
    const LinkKind* k = linkKind(kind);
    // Two cases end in an empty text: a number not in the list, and a listed kind whose key is
    // null (4).
    return k && k->key ? localized(k->key) : QString(QLatin1String(""));
}

// Unlike stringForUrlKind, this has a result for kind 4, "pictoTransfert". The result is a picture
// name and is not localized.
QString Enums::stringOfPictoForUrlKind(qint64 kind)
{
    const LinkKind* k = linkKind(kind);
    return k ? QString::fromLatin1(k->picto) : QString(QLatin1String(""));
}

QString Enums::stringForBrowserGroupEnum(qint64 group)
{
    const char* name = browserGroupName(group);
    return name ? Strings::text(QStringLiteral("BrowserGroupEnum_") + QLatin1String(name)) : QString(QLatin1String(""));
}

// Everything that is not webmail counts as an email client, including unknown numbers: 3 gives the
// WEBMAIL text, 0 and 50 the EMAILCLIENT text.
QString Enums::browserCategoryForSoftwareOrBrowser(qint64 group)
{
    return localized(isWebmail(group) ? "BrowserCategoryEnum_WEBMAIL" : "BrowserCategoryEnum_EMAILCLIENT");
}

QString Enums::stringForOperatingSystemGroupEnum(qint64 group)
{
    const char* name = operatingSystemGroupName(group);
    return name ? Strings::text(QStringLiteral("OperatingSystemGroupEnum_") + QLatin1String(name))
                : QString(QLatin1String(""));
}

// Has two answers only, so an unknown number gives the DESKTOP text. That includes 100, for which
// isMobileOpeningForOperatingSystem gives no answer.
QString Enums::stringDeviceForOperatingSystem(qint64 group)
{
    return localized(isMobileGroup(group) ? "OperatingSystemCategoryEnum_MOBILE"
                                          : "OperatingSystemCategoryEnum_DESKTOP");
}

std::optional<bool> Enums::isMobileOpeningForOperatingSystem(qint64 group)
{
    // 100 is singled out before the range test, which would otherwise report it as false. Callers
    // must keep the empty result apart from false; other unlisted numbers do give false.
    if (group == 100)
        return std::nullopt;
    return isMobileGroup(group);
}

const QMap<qint64, QString>& Enums::localizedUnsubscriptionTemplateEnum()
{
    // Filled at the first call and kept for the life of the program, so the texts are those
    // Strings returned at that moment; a later change of language would not reach them. The map is
    // ordered by number, 24 to 83, and the returned reference stays valid.
    static const QMap<qint64, QString> texts = [] {
        QMap<qint64, QString> map;
        for (const auto& [number, name] : unsubscriptionTemplates())
            map.insert(number, Strings::text(QStringLiteral("UnsubscriptionTemplateEnum_") + name));
        return map;
    }();
    return texts;
}
