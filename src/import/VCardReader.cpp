#include "VCardReader.h"

#include "core/File.h"

#include <array>
#include <string>

namespace {

// A value with its escapes undone ("\n" and "\N" are a line break, any other escaped
// character stands for itself): the value itself when it holds none, else `scratch`
// filled with it.
QByteArrayView unescaped(QByteArrayView value, QByteArray& scratch)
{
    qsizetype first = 0;
    while (first < value.size() && value[first] != '\\')
        ++first;
    if (first == value.size())
        return value;
    scratch.resize(0);
    scratch.append(value.first(first));
    for (qsizetype i = first; i < value.size(); ++i) {
        const char c = value[i];
        if (c != '\\' || i + 1 == value.size()) {
            scratch.append(c);
            continue;
        }
        const char next = value[++i];
        scratch.append(next == 'n' || next == 'N' ? '\n' : next);
    }
    return scratch;
}

// The first components of a structured value, split at each unescaped ";" (escapes
// kept): views into the value, empty past its last component.
template <std::size_t N> std::array<QByteArrayView, N> components(QByteArrayView value)
{
    std::array<QByteArrayView, N> parts;
    std::size_t part = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < value.size() && part < N; ++i) {
        if (value[i] == '\\') {
            ++i;
        } else if (value[i] == ';') {
            parts[part++] = value.sliced(start, i - start);
            start = i + 1;
        }
    }
    if (part < N)
        parts[part] = value.sliced(qMin(start, value.size()));
    return parts;
}

// The value of a run of ASCII digits; -1 when a character is not one.
int digitsValue(QStringView digits)
{
    int value = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

// The date of a BDAY value: "1985-04-12" (any punctuation between the parts, and
// something other than a digit may follow) or "19850412", either followed by a time
// after "T". Anything else (vCard 4's "--0412", other orders, a month or day out of
// range) is no date; the caller keeps the text.
QDate dateOf(QStringView text)
{
    const qsizetype time = text.indexOf(u'T');
    const QStringView day = time < 0 ? text : text.first(time);
    int year = -1;
    int month = -1;
    int dayOfMonth = -1;
    if (day.size() >= 10 && day[4].isPunct() && day[7].isPunct() && (day.size() == 10 || !day[10].isDigit())) {
        year = digitsValue(day.first(4));
        month = digitsValue(day.sliced(5, 2));
        dayOfMonth = digitsValue(day.sliced(8, 2));
    } else if (day.size() == 8) {
        year = digitsValue(day.first(4));
        month = digitsValue(day.sliced(4, 2));
        dayOfMonth = digitsValue(day.sliced(6, 2));
    }
    if (year <= 0 || month < 0 || dayOfMonth < 0)
        return {};
    return QDate(year, month, dayOfMonth);
}

// Decodes UTF-8 into `text`, reusing its room when no one else holds it; trimmed of
// white space around it on demand.
void assign(QString& text, QByteArrayView utf8, bool trim = false)
{
    text.resize(utf8.size());
    QChar* out = text.data();
    qsizetype size = 0;
    bool ascii = true;
    for (; size < utf8.size(); ++size) {
        const char16_t c = static_cast<unsigned char>(utf8[size]);
        if (c >= 0x80) {
            ascii = false;
            break;
        }
        out[size] = QChar(c);
    }
    if (!ascii) {
        // The lines are checked UTF-8, so nothing is replaced here.
        const QString rest = QString::fromUtf8(utf8.sliced(size));
        text.resize(size);
        text.append(rest);
    }
    // Only a character outside printable ASCII can be white space.
    const auto maySpace = [](QChar c) { return c.unicode() <= u' ' || c.unicode() >= 0x80; };
    if (!trim || text.isEmpty() || (!maySpace(text.front()) && !maySpace(text.back())))
        return;
    const QStringView trimmed = QStringView(text).trimmed();
    if (trimmed.size() != text.size())
        text = trimmed.toString();
}

enum class Property
{
    Email,
    Phone,
    Name,
    Birthday,
    Title,
    Organization,
    Address,
    Other
};

// Whether the text is this upper-case ASCII name, whatever its case.
bool named(QByteArrayView text, QByteArrayView name)
{
    if (text.size() != name.size())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != name[i] && !(c >= 'a' && c <= 'z' && c - ('a' - 'A') == name[i]))
            return false;
    }
    return true;
}

Property propertyNamed(QByteArrayView name)
{
    switch (name.size()) {
    case 1:
        return named(name, "N") ? Property::Name : Property::Other;
    case 3:
        return named(name, "TEL")   ? Property::Phone
               : named(name, "ADR") ? Property::Address
               : named(name, "ORG") ? Property::Organization
                                    : Property::Other;
    case 4:
        return named(name, "BDAY") ? Property::Birthday : Property::Other;
    case 5:
        return named(name, "EMAIL") ? Property::Email : named(name, "TITLE") ? Property::Title : Property::Other;
    default:
        return Property::Other;
    }
}

// Whether the parameters hold "pref", whatever its case.
bool holdsPref(QByteArrayView parameters)
{
    for (qsizetype i = 0; i + 4 <= parameters.size(); ++i) {
        if ((parameters[i] | 0x20) == 'p' && (parameters[i + 1] | 0x20) == 'r' && (parameters[i + 2] | 0x20) == 'e' &&
            (parameters[i + 3] | 0x20) == 'f')
            return true;
    }
    return false;
}

bool isAsciiSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Whether the line, white space around it aside, is this card marker, whatever its case.
bool isMarker(QByteArrayView line, QByteArrayView marker)
{
    qsizetype start = 0;
    qsizetype end = line.size();
    while (start < end && isAsciiSpace(line[start]))
        ++start;
    while (end > start && isAsciiSpace(line[end - 1]))
        --end;
    return named(line.sliced(start, end - start), marker);
}

// The card being read. Its texts keep their room from card to card, so that reading a
// book allocates nothing per card once the longest values have been seen (unless the
// consumer keeps the people it is given).
class Card
{
public:
    void begin()
    {
        for (QString* text : {&m_person.email, &m_person.firstName, &m_person.lastName, &m_person.birthdayText,
                              &m_person.jobTitle, &m_person.organization, &m_person.phone})
            text->resize(0);
        m_person.birthday = QDate();
        m_email = {};
        m_phone = {};
        m_address = {};
        malformed = false;
    }

    // False when the line is not a property.
    bool take(QByteArrayView line)
    {
        // The name ends at the first ";" or ":"; the parameters at the first ":" outside
        // a quoted parameter value.
        qsizetype nameEnd = 0;
        while (nameEnd < line.size() && line[nameEnd] != ';' && line[nameEnd] != ':')
            ++nameEnd;
        if (nameEnd == 0 || nameEnd == line.size())
            return false;
        qsizetype colon = nameEnd;
        if (line[nameEnd] == ';') {
            bool quoted = false;
            for (; colon < line.size(); ++colon) {
                if (line[colon] == '"')
                    quoted = !quoted;
                else if (line[colon] == ':' && !quoted)
                    break;
            }
            if (colon == line.size())
                return false;
        }
        // "item1.EMAIL": the group is not part of the name.
        qsizetype nameStart = nameEnd;
        while (nameStart > 0 && line[nameStart - 1] != '.')
            --nameStart;
        const QByteArrayView name = line.sliced(nameStart, nameEnd - nameStart);
        const Property property = propertyNamed(name);
        if (property == Property::Other)
            return true;
        // PREF=1, a bare PREF (2.1) or "pref" among the TYPE values.
        const bool preferred = holdsPref(line.sliced(nameEnd, colon - nameEnd));
        const QByteArrayView value = line.sliced(colon + 1);
        switch (property) {
        case Property::Email:
            if (m_email.wants(preferred))
                assign(m_person.email, unescaped(value, m_scratch), true);
            break;
        case Property::Phone:
            if (m_phone.wants(preferred))
                assign(m_person.phone, unescaped(value, m_scratch), true);
            break;
        case Property::Name: {
            const auto parts = components<2>(value);
            assign(m_person.lastName, unescaped(parts[0], m_scratch));
            assign(m_person.firstName, unescaped(parts[1], m_scratch));
            break;
        }
        case Property::Birthday:
            assign(m_person.birthdayText, unescaped(value, m_scratch), true);
            m_person.birthday = dateOf(m_person.birthdayText);
            break;
        case Property::Title:
            assign(m_person.jobTitle, unescaped(value, m_scratch));
            break;
        case Property::Organization:
            assign(m_person.organization, unescaped(components<1>(value)[0], m_scratch));
            break;
        case Property::Address:
            if (m_address.wants(preferred)) {
                // Post office box, extended address, street, city, region, ZIP, country.
                // Kept as street, city, country, ZIP.
                constexpr std::size_t kKept[] = {2, 3, 6, 5};
                const auto parts = components<7>(value);
                for (std::size_t k = 0; k < m_addressTexts.size(); ++k)
                    assign(m_addressTexts[k], unescaped(parts[kKept[k]], m_scratch));
            }
            break;
        case Property::Other:
            break;
        }
        return true;
    }

    // The person read, until `recycle`.
    const VCardPerson& finish()
    {
        if (m_address.seen) {
            m_person.address.emplace();
            m_person.address->swap(m_addressTexts);
        }
        return m_person;
    }
    void recycle()
    {
        if (m_person.address) {
            m_person.address->swap(m_addressTexts);
            m_person.address.reset();
        }
    }

    bool malformed = false;

private:
    // A property given several times: the preferred value wins, else the first.
    struct Primary
    {
        bool seen = false;
        bool preferred = false;
        // Whether a value so marked replaces the one held.
        bool wants(bool isPreferred)
        {
            if (seen && (!isPreferred || preferred))
                return false;
            seen = true;
            preferred = isPreferred;
            return true;
        }
    };

    VCardPerson m_person;
    Primary m_email;
    Primary m_phone;
    Primary m_address;
    std::array<QString, 4> m_addressTexts;
    QByteArray m_scratch;
};

} // namespace

bool VCardReader::run(const PersonConsumer& onPerson, QString* error)
{
    m_malformed = 0;
    m_bytes = 0;
    Card card;
    bool inCard = false;
    std::string logical; // a property line with its folded continuations
    bool stopped = false;

    const auto takeLogical = [&]() {
        if (logical.empty())
            return true;
        const QByteArrayView line(logical.data(), qsizetype(logical.size()));
        qsizetype first = 0;
        while (first < line.size() && isAsciiSpace(line[first]))
            ++first;
        // Only a line that starts with "B" or "E" can be a card's first or last.
        const char lead = first < line.size() ? char(line[first] | 0x20) : ' ';
        if (lead == 'b' && isMarker(line, "BEGIN:VCARD")) {
            if (inCard)
                ++m_malformed; // a card that never ended
            card.begin();
            inCard = true;
            return true;
        }
        if (!inCard)
            return true; // text between cards
        if (lead == 'e' && isMarker(line, "END:VCARD")) {
            inCard = false;
            if (card.malformed) {
                ++m_malformed;
                return true;
            }
            const bool goOn = onPerson(card.finish());
            card.recycle();
            return goOn;
        }
        if (first < line.size() && !card.take(line))
            card.malformed = true;
        return true;
    };

    const bool read = File::forEachUtf8Line(
        m_path,
        [&](QByteArrayView line) {
            m_bytes += line.size() + 1;
            // CR LF ends give empty lines between: they hold nothing.
            if (line.isEmpty())
                return true;
            if ((line.front() == ' ' || line.front() == '\t') && !logical.empty()) {
                logical.append(line.data() + 1, std::size_t(line.size() - 1));
                return true;
            }
            if (!takeLogical()) {
                stopped = true;
                return false;
            }
            // The buffer keeps its room from line to line.
            logical.assign(line.data(), std::size_t(line.size()));
            return true;
        },
        error);
    if (!read)
        return false;
    if (!stopped) {
        takeLogical();
        if (inCard)
            ++m_malformed;
    }
    return true;
}
