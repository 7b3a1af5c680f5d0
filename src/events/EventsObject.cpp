/*
 * Reads the fields of one event out of the shared text of its change file and sorts its system and
 * mail software into family codes. A record holds offsets and lengths, so texts are decoded on
 * each request, and lookups by key scan the event's line again. The family codes go through two
 * levels of memory: a value kept in the record, then a bounded cache shared by all records, keyed
 * by the normalised text. Throughout, a missing field and an empty one are kept apart, because
 * they can lead to different codes.
 */
#include "EventsObject.h"

#include "EventsText.h"

#include <QHash>

#include <mutex>

namespace {

// A bounded map from a normalised text to its family code, shared by every thread.
// Full, it starts again empty: a dropped entry is only computed again.
class ClassificationCache
{
public:
    // Answers a copy of the code, never an iterator, since another thread may clear the map as
    // soon as the lock is released.
    std::optional<int> find(const QString& key)
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_codes.constFind(key);
        return it == m_codes.constEnd() ? std::nullopt : std::optional<int>(*it);
    }
    void insert(const QString& key, int code)
    {
        std::lock_guard lock(m_mutex);
        // The 1001st distinct text finds 1000 entries, empties the map and becomes its only entry,
        // so the size never passes the limit.
        if (m_codes.size() >= EventsObject::CacheLimit)
            m_codes.clear();
        m_codes.insert(key, code);
    }
    qsizetype size()
    {
        std::lock_guard lock(m_mutex);
        return m_codes.size();
    }

private:
    std::mutex m_mutex;
    QHash<QString, int> m_codes;
};

// One cache per classification, because the same number means a different family in each. A local
// static is built once, on first use, even when several threads arrive together.
ClassificationCache& operatingSystemCache()
{
    static ClassificationCache cache;
    return cache;
}

ClassificationCache& softwareOrBrowserCache()
{
    static ClassificationCache cache;
    return cache;
}

// Lower case, without blanks and tabs at either end.
QString normalised(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    // A text of blanks alone ends with begin equal to end and gives an empty string. "\t Windows
    // 10 " gives "windows 10".
    while (begin < end && blank(text.at(begin)))
        ++begin;
    while (end > begin && blank(text.at(end - 1)))
        --end;
    return text.sliced(begin, end - begin).toLower();
}

// The comparison is case-sensitive, so the needles must be in lower case, like the normalised text
// they are sought in.
bool containsAny(const QString& text, std::initializer_list<const char16_t*> needles)
{
    for (const char16_t* needle : needles) {
        if (text.contains(QStringView(needle)))
            return true;
    }
    return false;
}

// Expects normalised text, and the order of the tests decides. Android comes before Linux, so
// "linux; android 13" is ANDROID, and the Apple mobile names come before "mac", so "iphone, like
// mac os x" is IOS. A given text that matches nothing, even an empty one, is OTHERS, not
// TechnologyNotGiven.
int operatingSystemCode(const QString& os)
{
    namespace G = OperatingSystemGroupEnum;
    if (os.contains(u"android"))
        return G::ANDROID;
    if (containsAny(os, {u"ios", u"ipad", u"iphone", u"ipod"}))
        return G::IOS;
    if (os.contains(u"mac"))
        return G::MACOS;
    // "windows phone 8" gives WINDOWS_PHONE (5), "windows 10" gives WINDOWS (0).
    if (os.contains(u"windows"))
        return containsAny(os, {u"mobile", u"phone"}) ? G::WINDOWS_PHONE : G::WINDOWS;
    if (os.contains(u"linux"))
        return G::LINUX;
    if (os.contains(u"blackberry"))
        return G::BLACKBERRY;
    return G::OTHERS;
}

int softwareCode(const QString& browser, bool hasBrowser, const QString& application, bool hasApplication)
{
    namespace G = BrowserGroupEnum;
    // The browser decides first: without one the application is not looked at, and an Outlook,
    // Apple or Thunderbird browser wins over whatever application is named. Only the others are
    // refined by application, so "chrome" with "gmail" gives GMAIL (3).
    if (!hasBrowser)
        return TechnologyNotGiven;
    if (browser.contains(u"outlook"))
        return G::OUTLOOK;
    if (browser.contains(u"apple"))
        return G::APPLE_MAIL;
    if (browser.contains(u"thunderbird"))
        return G::THUNDERBIRD;
    if (!hasApplication)
        return containsAny(browser, {u"chrome", u"safari", u"firefox", u"ie"}) ? G::OTHERS_WEBMAIL : G::OTHERS;
    if (application.contains(u"gmail"))
        return G::GMAIL;
    if (containsAny(application, {u"hotmail", u"windows"}))
        return G::OUTLOOK_COM;
    if (application.contains(u"yahoo"))
        return G::YAHOO_MAIL;
    if (application.contains(u"aol"))
        return G::AOL_WEBMAIL;
    if (containsAny(application, {u"horde", u"zimbra"}))
        return G::HORDE;
    if (application.contains(u"orange"))
        return G::ORANGE;
    if (application.contains(u"laposte"))
        return G::LAPOSTE;
    if (application.contains(u"sfr"))
        return G::SFR;
    // Must stay after the named services: "gmail.com" and "hotmail.com" both contain "mail.com"
    // and would end here instead.
    if (containsAny(application, {u"mail.com", u"mobileme", u"compuserve", u"webmail"}))
        return G::OTHERS_WEBMAIL;
    return G::OTHERS;
}

// The software cache key joins the two texts with a unit that decoded UTF-8 never
// holds (a lone surrogate), and writes a missing text as another such unit.
constexpr QChar KeySeparator(char16_t(0xD800));
// Missing and empty need different keys because their codes differ: "chrome" with no application
// is OTHERS_WEBMAIL (98), while "chrome" with an empty one is OTHERS (99).
constexpr QChar MissingText(char16_t(0xDC00));

// lowerKey must already be in lower case, since only the key from the file is folded.
bool keyMatches(QByteArrayView key, QStringView lowerKey)
{
    // ASCII keys compare without decoding; others decode and fold first.
    bool ascii = key.size() == lowerKey.size();
    for (qsizetype i = 0; ascii && i < key.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(key[i]);
        if (c >= 0x80)
            ascii = false;
        else if (QChar::toLower(char16_t(c)) != lowerKey.at(i).unicode())
            return false;
    }
    if (ascii)
        return true;
    return QString::fromUtf8(key).toLower() == lowerKey;
}

} // namespace

EventsObject::EventsObject() = default;
EventsObject::~EventsObject() = default;
// A copy shares the file's text and takes over the family codes already computed. Its spans stay
// valid because they are offsets into that text, not pointers.
EventsObject::EventsObject(const EventsObject&) = default;
EventsObject::EventsObject(EventsObject&&) noexcept = default;
EventsObject& EventsObject::operator=(const EventsObject&) = default;
EventsObject& EventsObject::operator=(EventsObject&&) noexcept = default;

// Defined here and not in the header, so it can only be used within this source file. A record
// without text has no pairs.
template <typename OnPair> void EventsObject::forEachPair(OnPair&& onPair) const
{
    if (!m_text)
        return;
    const char* const bytes = m_text->bytes.constData();
    // Only the start of the line is stored: the range runs to the end of the whole text, and the
    // scan has to find where the line ends.
    EventsGrammar::scan(
        bytes + m_lineOffset, bytes + m_text->bytes.size(),
        [&](const char* keyBegin, const char* keyEnd, const char* valueBegin, const char* valueEnd) {
            onPair(QByteArrayView(keyBegin, keyEnd), QByteArrayView(valueBegin, valueEnd));
        },
        [] { return false; });
}

QString EventsObject::decode(const Span& span) const
{
    // Tested before m_text is touched, so a default-made record, whose spans are all unset,
    // answers null texts. A set span requires m_text to be there.
    if (span.length == Span::Unset)
        return {};
    // A literal gives a string that is empty but not null, which keeps "given empty" distinct from
    // "not given".
    if (span.length == 0)
        return QStringLiteral("");
    return QString::fromUtf8(m_text->bytes.constData() + span.offset, qsizetype(span.length));
}

QString EventsObject::text(Field field) const
{
    return decode(m_fields[int(field)]);
}

bool EventsObject::has(Field field) const
{
    return m_fields[int(field)].length != Span::Unset;
}

QByteArrayView EventsObject::utf8(Field field) const
{
    const Span& span = m_fields[int(field)];
    if (span.length == Span::Unset || !m_text)
        return {};
    return QByteArrayView(m_text->bytes.constData() + span.offset, qsizetype(span.length));
}

QDateTime EventsObject::Date() const
{
    // Tests whether a date is present, not its value: 0 is a real date, 1 January 1970 at midnight
    // UTC.
    return m_date ? QDateTime::fromMSecsSinceEpoch(*m_date, Qt::UTC) : QDateTime();
}

QVariantMap EventsObject::eventValues() const
{
    QVariantMap values;
    forEachPair([&](QByteArrayView key, QByteArrayView value) {
        // Holds all keys of the line, including those that have no Field; "Email" and "EMAIL" fall
        // into one entry, "email".
        values.insert(QString::fromUtf8(key).toLower(),
                      value.isEmpty() ? QStringLiteral("") : QString::fromUtf8(value));
    });
    return values;
}

// Scans the whole line on each call but decodes only what matches; for many keys of one event,
// eventValues() scans once.
QString EventsObject::eventValue(QStringView lowerKey) const
{
    // The last match: a key given twice keeps its last value.
    QString found;
    forEachPair([&](QByteArrayView key, QByteArrayView value) {
        if (keyMatches(key, lowerKey))
            found = value.isEmpty() ? QStringLiteral("") : QString::fromUtf8(value);
    });
    return found;
}

int EventsObject::getOperatingSystemEnum() const
{
    // The family codes start at 0, so -1 can stand for "not computed yet". This memo has no lock,
    // unlike the shared cache: two threads must not ask the same record at once.
    if (m_operatingSystem >= 0)
        return m_operatingSystem;
    if (!has(Field::OperatingSystem)) {
        m_operatingSystem = TechnologyNotGiven;
        return m_operatingSystem;
    }
    const QString key = normalised(OperatingSystem());
    ClassificationCache& cache = operatingSystemCache();
    if (const std::optional<int> cached = cache.find(key)) {
        m_operatingSystem = *cached;
    } else {
        // Two threads may both miss and compute the same text; they store the same code, so the
        // order does not matter.
        m_operatingSystem = operatingSystemCode(key);
        cache.insert(key, m_operatingSystem);
    }
    return m_operatingSystem;
}

int EventsObject::getSoftwareOrBrowserEnum() const
{
    if (m_softwareOrBrowser >= 0)
        return m_softwareOrBrowser;
    const bool hasBrowser = has(Field::Browser);
    const bool hasApplication = has(Field::Application);
    // With neither text the answer is TechnologyNotGiven, without a key or the cache's lock. An
    // application alone does go through the cache and gets that same code.
    if (!hasBrowser && !hasApplication) {
        static const int noneGiven = softwareCode(QString(), false, QString(), false);
        m_softwareOrBrowser = noneGiven;
        return m_softwareOrBrowser;
    }
    const QString browser = hasBrowser ? normalised(Browser()) : QString();
    const QString application = hasApplication ? normalised(Application()) : QString();
    // The separator keeps pairs apart that would otherwise join to the same text, such as "a" with
    // "bc" and "ab" with "c".
    const QString key = (hasBrowser ? browser : QString(MissingText)) + KeySeparator +
                        (hasApplication ? application : QString(MissingText));
    ClassificationCache& cache = softwareOrBrowserCache();
    if (const std::optional<int> cached = cache.find(key)) {
        m_softwareOrBrowser = *cached;
    } else {
        m_softwareOrBrowser = softwareCode(browser, hasBrowser, application, hasApplication);
        cache.insert(key, m_softwareOrBrowser);
    }
    return m_softwareOrBrowser;
}

QString EventsObject::placeText() const
{
    static const QString separator = QStringLiteral("#@#");
    // Both separators are written even for missing parts, so each part keeps its position: Paris
    // and France without a region give "Paris#@##@#France", and an event without any place gives
    // "#@##@#", not an empty text.
    return City() + separator + Region() + separator + Country();
}

qsizetype EventsObject::operatingSystemCacheSize()
{
    return operatingSystemCache().size();
}

qsizetype EventsObject::softwareOrBrowserCacheSize()
{
    return softwareOrBrowserCache().size();
}
