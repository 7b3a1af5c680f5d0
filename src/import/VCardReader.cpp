#include "VCardReader.h"

#include "core/File.h"

#include <QStringList>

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

// The components of a structured value, split at each unescaped ";".
QStringList components(QStringView value)
{
    QStringList parts;
    qsizetype start = 0;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value.at(i) == u'\\') {
            ++i;
        } else if (value.at(i) == u';') {
            parts.append(unescaped(value.sliced(start, i - start)));
            start = i + 1;
        }
    }
    parts.append(unescaped(value.sliced(start)));
    return parts;
}

QDate dateOf(QStringView text)
{
    const QStringView day = text.left(text.indexOf(u'T') < 0 ? text.size() : text.indexOf(u'T'));
    QDate date = QDate::fromString(day.toString(), Qt::ISODate);
    if (!date.isValid())
        date = QDate::fromString(day.toString(), QStringLiteral("yyyyMMdd"));
    return date;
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
        // The name and parameters end at the first ":" outside a quoted parameter value.
        qsizetype colon = -1;
        bool quoted = false;
        for (qsizetype i = 0; i < line.size(); ++i) {
            if (line.at(i) == u'"')
                quoted = !quoted;
            else if (line.at(i) == u':' && !quoted) {
                colon = i;
                break;
            }
        }
        if (colon <= 0)
            return false;
        const QList<QStringView> head = line.first(colon).split(u';');
        QStringView name = head.first();
        if (const qsizetype dot = name.lastIndexOf(u'.'); dot >= 0)
            name = name.sliced(dot + 1); // "item1.EMAIL"
        bool preferred = false;
        for (qsizetype i = 1; i < head.size(); ++i) {
            const QString parameter = head.at(i).toString().toLower().remove(u'"');
            if (parameter == u"pref" || parameter.startsWith(u"pref=")) {
                preferred = true;
            } else if (parameter.startsWith(u"type=")) {
                const QStringList types = parameter.mid(5).split(u',');
                preferred = preferred || types.contains(QStringLiteral("pref"));
            }
        }
        const QStringView value = line.sliced(colon + 1);
        const auto is = [&](const char* property) {
            return name.compare(QLatin1String(property), Qt::CaseInsensitive) == 0;
        };
        if (is("EMAIL")) {
            email.offer(unescaped(value).trimmed(), preferred);
        } else if (is("TEL")) {
            phone.offer(unescaped(value).trimmed(), preferred);
        } else if (is("N")) {
            const QStringList parts = components(value);
            person.lastName = parts.value(0);
            person.firstName = parts.value(1);
        } else if (is("BDAY")) {
            person.birthdayText = unescaped(value).trimmed();
            person.birthday = dateOf(person.birthdayText);
        } else if (is("TITLE")) {
            person.jobTitle = unescaped(value);
        } else if (is("ORG")) {
            person.organization = components(value).value(0);
        } else if (is("ADR")) {
            // Post office box, extended address, street, city, region, ZIP, country.
            const QStringList parts = components(value);
            address.offer({parts.value(2), parts.value(3), parts.value(6), parts.value(5)}, preferred);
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
        const QString line = std::exchange(logical, QString());
        const QStringView trimmed = QStringView(line).trimmed();
        if (trimmed.compare(u"BEGIN:VCARD", Qt::CaseInsensitive) == 0) {
            if (card)
                ++m_malformed; // a card that never ended
            card.emplace();
            return true;
        }
        if (!card)
            return true; // text between cards
        if (trimmed.compare(u"END:VCARD", Qt::CaseInsensitive) == 0) {
            Card done = std::move(*card);
            card.reset();
            if (done.malformed) {
                ++m_malformed;
                return true;
            }
            return onPerson(done.finish());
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
            logical = line.toString();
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
