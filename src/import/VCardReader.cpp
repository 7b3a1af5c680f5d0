#include "VCardReader.h"

#include "core/File.h"

#include <QScopeGuard>

#include <QStringList>
#include <array>

namespace {

// The text of a value with its escapes undone.
QString unescaped(QStringView value)
{
    if (!value.contains(u'\\'))
        return value.toString();
    QString text;
    text.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c != u'\\' || i + 1 == value.size()) {
            text.append(c);
            continue;
        }
        const QChar next = value.at(++i);
        text.append(next == u'n' || next == u'N' ? QChar(u'\n') : next);
    }
    return text;
}

// The first components of a structured value, split at each unescaped ";" (escapes
// kept): views into the value, empty past its last component.
template <std::size_t N> std::array<QStringView, N> components(QStringView value)
{
    std::array<QStringView, N> parts;
    std::size_t part = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < value.size() && part < N; ++i) {
        if (value[i] == u'\\') {
            ++i;
        } else if (value[i] == u';') {
            parts[part++] = value.sliced(start, i - start);
            start = i + 1;
        }
    }
    if (part < N)
        parts[part] = value.sliced(start);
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

// A property given several times: the preferred value wins, else the first.
template <typename Value> struct Primary
{
    std::optional<Value> value;
    bool preferred = false;
    void offer(Value candidate, bool isPreferred)
    {
        if (!value || (isPreferred && !preferred)) {
            value = std::move(candidate);
            preferred = isPreferred;
        }
    }
};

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

Property propertyNamed(QStringView name)
{
    const auto is = [&](QLatin1StringView known) { return name.compare(known, Qt::CaseInsensitive) == 0; };
    switch (name.size()) {
    case 1:
        return is(QLatin1StringView("N")) ? Property::Name : Property::Other;
    case 3:
        return is(QLatin1StringView("TEL"))   ? Property::Phone
               : is(QLatin1StringView("ADR")) ? Property::Address
               : is(QLatin1StringView("ORG")) ? Property::Organization
                                              : Property::Other;
    case 4:
        return is(QLatin1StringView("BDAY")) ? Property::Birthday : Property::Other;
    case 5:
        return is(QLatin1StringView("EMAIL"))   ? Property::Email
               : is(QLatin1StringView("TITLE")) ? Property::Title
                                                : Property::Other;
    default:
        return Property::Other;
    }
}

struct Card
{
    VCardPerson person;
    Primary<QString> email;
    Primary<QString> phone;
    Primary<std::array<QString, 4>> address;
    bool malformed = false;

    // False when the line is not a property.
    bool take(QStringView line)
    {
        // The name ends at the first ";" or ":"; the parameters at the first ":" outside
        // a quoted parameter value.
        qsizetype nameEnd = 0;
        while (nameEnd < line.size() && line[nameEnd] != u';' && line[nameEnd] != u':')
            ++nameEnd;
        if (nameEnd == 0 || nameEnd == line.size())
            return false;
        qsizetype colon = nameEnd;
        if (line[nameEnd] == u';') {
            bool quoted = false;
            for (; colon < line.size(); ++colon) {
                if (line[colon] == u'"')
                    quoted = !quoted;
                else if (line[colon] == u':' && !quoted)
                    break;
            }
            if (colon == line.size())
                return false;
        }
        QStringView name = line.first(nameEnd);
        if (const qsizetype dot = name.lastIndexOf(u'.'); dot >= 0)
            name = name.sliced(dot + 1); // "item1.EMAIL"
        const Property property = propertyNamed(name);
        if (property == Property::Other)
            return true;
        // PREF=1, a bare PREF (2.1) or "pref" among the TYPE values.
        const bool preferred =
            colon > nameEnd && line.sliced(nameEnd, colon - nameEnd).contains(u"pref", Qt::CaseInsensitive);
        const QStringView value = line.sliced(colon + 1);
        switch (property) {
        case Property::Email:
            email.offer(unescaped(value).trimmed(), preferred);
            break;
        case Property::Phone:
            phone.offer(unescaped(value).trimmed(), preferred);
            break;
        case Property::Name: {
            const auto parts = components<2>(value);
            person.lastName = unescaped(parts[0]);
            person.firstName = unescaped(parts[1]);
            break;
        }
        case Property::Birthday:
            person.birthdayText = unescaped(value).trimmed();
            person.birthday = dateOf(person.birthdayText);
            break;
        case Property::Title:
            person.jobTitle = unescaped(value);
            break;
        case Property::Organization:
            person.organization = unescaped(components<1>(value)[0]);
            break;
        case Property::Address: {
            // Post office box, extended address, street, city, region, ZIP, country.
            const auto parts = components<7>(value);
            address.offer({unescaped(parts[2]), unescaped(parts[3]), unescaped(parts[6]), unescaped(parts[5])},
                          preferred);
            break;
        }
        case Property::Other:
            break;
        }
        return true;
    }

    const VCardPerson& finish()
    {
        person.email = email.value.value_or(QString());
        person.phone = phone.value.value_or(QString());
        person.address = address.value;
        return person;
    }
};

} // namespace

bool VCardReader::run(const PersonConsumer& onPerson, QString* error)
{
    m_malformed = 0;
    m_characters = 0;
    std::optional<Card> card;
    QString logical; // a property line with its folded continuations
    bool stopped = false;

    const auto takeLogical = [&]() {
        if (logical.isEmpty())
            return true;
        const auto done = qScopeGuard([&] { logical.resize(0); });
        const QStringView line = logical;
        const QStringView trimmed = line.trimmed();
        // Only a line that starts with "B" or "E" can be a card's first or last.
        const char16_t lead = trimmed.isEmpty() ? u' ' : char16_t(trimmed.front().unicode() | 0x20);
        if (lead == u'b' && trimmed.compare(u"BEGIN:VCARD", Qt::CaseInsensitive) == 0) {
            if (card)
                ++m_malformed; // a card that never ended
            card.emplace();
            return true;
        }
        if (!card)
            return true; // text between cards
        if (lead == u'e' && trimmed.compare(u"END:VCARD", Qt::CaseInsensitive) == 0) {
            const bool malformed = card->malformed;
            const bool goOn = malformed || onPerson(card->finish());
            m_malformed += malformed ? 1 : 0;
            card.reset();
            return goOn;
        }
        if (!trimmed.isEmpty() && !card->take(line))
            card->malformed = true;
        return true;
    };

    const bool read = File::forEachLineView(
        m_path,
        [&](QStringView line) {
            m_characters += line.size() + 1;
            // CR LF ends give empty lines between: they hold nothing.
            if (line.isEmpty())
                return true;
            if ((line.front() == u' ' || line.front() == u'\t') && !logical.isEmpty()) {
                logical.append(line.sliced(1));
                return true;
            }
            if (!takeLogical()) {
                stopped = true;
                return false;
            }
            // The buffer keeps its room from line to line.
            logical.resize(0);
            logical.append(line);
            return true;
        },
        error);
    if (!read)
        return false;
    if (!stopped) {
        takeLogical();
        if (card)
            ++m_malformed;
    }
    return true;
}
