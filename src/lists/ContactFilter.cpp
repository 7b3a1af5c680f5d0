/*
 * Turns stored filter criteria into Compiled tests and runs them over contacts held in memory or
 * over the rows of a list's Contact table. compile() settles the outcome, the operand readings and
 * the column once per criterion; matches() and testUtf8() then apply that to each contact or row.
 * filterContacts and countContacts fold the results left to right by the same rule, so a change to
 * one fold has to be made in the other. A Compiled keeps a date cache and a scratch buffer that
 * its const methods write to, so it must not be shared between threads.
 */
#include "ContactFilter.h"

#include "ListManager.h"
#include "ListRepository.h"
#include "core/EmailAddress.h"
#include "core/Strings.h"
#include "storage/QVDatabase.h"
#include "storage/QVDatabaseQueue.h"
#include "storage/QV_db.h"
#include "storage/RowStatement.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace {

const QString kEmailColumn; // the compiled column of the e-mail target: empty

// True for empty or null text as well, so a missing value can take the byte path in testUtf8.
bool isAscii(QByteArrayView text)
{
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

// Lowers A to Z by adding 32 ('A' 65 becomes 'a' 97) and copies other bytes as they are. This
// equals Unicode lower-casing only when the text is ASCII, so callers check isAscii first. `out`
// is resized, not replaced, so its storage is reused from row to row.
void lowerAsciiInto(QByteArrayView text, std::string& out)
{
    out.resize(size_t(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        out[size_t(i)] = (c >= 'A' && c <= 'Z') ? char(c + 32) : c;
    }
}

// A whole number written with digits alone (and a sign): the same in every locale.
std::optional<qint64> plainInteger(QByteArrayView text)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    // A lone sign or an empty text is no number. At most 18 digits are taken, since
    // 999999999999999999 still fits in a qint64 and the loop below needs no overflow check.
    if (i >= text.size() || text.size() - i > 18)
        return std::nullopt;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        // Anything but a digit, as in "12.5" or " 7", gives none; testUtf8 then lets test() read
        // the text by locale.
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
}

// The text operators on lower-cased texts, for Qt texts and for bytes alike.
template <typename Text> bool textOperation(int operation, const Text& value, const Text& operand)
{
    switch (operation) {
    case 1:
        return value == operand;
    case 2:
        return value != operand;
    case 3:
        return value.size() >= operand.size() && value.substr(0, operand.size()) == operand;
    case 4:
        return value.find(operand) != Text::npos;
    default:
        // The size comparison has to come first: the subtraction is unsigned and would wrap for a
        // value shorter than the operand.
        return value.size() >= operand.size() && value.substr(value.size() - operand.size()) == operand;
    }
}

// The number and date operators: 1 =, 2 ≠, 3 >, 4 ≥, 5 <, 6 ≤, 7 between.
template <typename Number> bool orderOperation(int operation, Number value, Number first, std::optional<Number> second)
{
    switch (operation) {
    case 1:
        return value == first;
    case 2:
        return value != first;
    case 3:
        return value > first;
    case 4:
        return value >= first;
    case 5:
        return value < first;
    case 6:
        return value <= first;
    default:
        // Without a second bound nothing is between. Bounds are not swapped, so 10 to 5 matches no
        // value.
        return second && first <= value && value <= *second;
    }
}

bool isSet(const QVariant& value)
{
    return value.isValid() && !value.isNull();
}

// Returns the date that ends furthest right in the text and sets `end` to the position just after
// it, where dateValue looks for a time. When the date comes from the locale forms, or none is
// found, `end` stays -1.
QDate dateInText(const QString& text, qsizetype& end)
{
    // Day-first and ISO numeric dates, then the long forms of the interface languages.
    static const QRegularExpression iso(QStringLiteral("(\\d{4})-(\\d{1,2})-(\\d{1,2})"));
    static const QRegularExpression dayFirst(QStringLiteral("(\\d{1,2})[/.](\\d{1,2})[/.](\\d{4})"));
    QDate last;
    end = -1;
    for (auto it = iso.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        // Impossible dates such as 2024-13-40 are skipped, so an earlier valid one still counts.
        if (date.isValid() && m.capturedEnd() > end) {
            last = date;
            end = m.capturedEnd();
        }
    }
    for (auto it = dayFirst.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        const QDate date(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
        // `end` carries over from the ISO pass, so a day-first date wins only when it ends later:
        // in "2024-01-05, 07/02/2024" the result is 7 February 2024.
        if (date.isValid() && m.capturedEnd() > end) {
            last = date;
            end = m.capturedEnd();
        }
    }
    if (last.isValid())
        return last;
    // The locale forms must match the whole trimmed text, unlike the numeric patterns, which find
    // a date inside other words.
    const QString trimmed = text.trimmed();
    for (const char* name : {"en_US", "fr_FR"}) {
        const QLocale locale{QLatin1String(name)};
        for (const QLocale::FormatType format : {QLocale::LongFormat, QLocale::ShortFormat}) {
            const QDate date = locale.toDate(trimmed, format);
            if (date.isValid())
                return date;
        }
    }
    return {};
}

} // namespace

std::optional<qint64> ContactFilter::numberValue(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    bool ok = false;
    // The default locale is tried first, then the C locale, so with a decimal comma as default
    // both "3,5" and "3.5" read as 3.
    double value = QLocale().toDouble(text, &ok);
    if (!ok)
        value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    // Truncation goes toward zero: 12.9 becomes 12 and -2.7 becomes -2.
    return qint64(std::trunc(value));
}

double ContactFilter::dateValue(const QString& text)
{
    if (text.isEmpty())
        return 0;
    qsizetype end = -1;
    const QDate date = dateInText(text, end);
    if (!date.isValid())
        return 0;
    // Midnight stands when no time directly follows the date. For "2024-03-05 14:30", `end` is 10,
    // the rest is " 14:30" and the time becomes 14:30:00, the missing seconds converting to 0.
    QTime time(0, 0);
    if (end >= 0) {
        static const QRegularExpression clock(QStringLiteral("^[ T]+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?"));
        const auto m = clock.match(text.mid(end));
        if (m.hasMatch())
            time = QTime(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    }
    // An impossible time such as 25:00 falls back to midnight. The date and time are taken as
    // local time, so the resulting seconds depend on the machine's time zone.
    return double(QDateTime(date, time.isValid() ? time : QTime(0, 0)).toSecsSinceEpoch());
}

double ContactFilter::Compiled::dateOf(const QString& text) const
{
    // Texts without a date are cached too, with the value 0, so they are not searched again. The
    // cache lives as long as the Compiled and grows with each distinct text.
    const auto cached = m_dates.constFind(text);
    if (cached != m_dates.constEnd())
        return *cached;
    const double value = dateValue(text);
    m_dates.insert(text, value);
    return value;
}

// A new Compiled has the outcome All, so each plain early return below means "leaves its input
// whole"; None and UnknownTarget have to be set explicitly.
ContactFilter::Compiled ContactFilter::compile(const ListFilterCriterionEntity& criterion, const Fields& fields)
{
    Compiled compiled;
    // Set before any early return, because the folds need the joining operator whatever the
    // outcome.
    compiled.m_isOr = criterion.Operator() == ListFilterCriterionEntity::Or;
    const qint64 kind = criterion.Kind();
    if (kind == ListFilterCriterionEntity::AllContacts)
        return compiled;
    if (kind != ListFilterCriterionEntity::FieldTest) {
        compiled.m_outcome = Compiled::Outcome::None;
        return compiled;
    }
    const QString target = criterion.Target();
    const bool email = isEmailTarget(target);
    const auto field = ListManager::listContactFieldEntityWithID(target, fields);
    // This check precedes the one for an empty operand: a criterion on an unknown field selects
    // nobody even when its operand is empty.
    if (!field && !email) {
        compiled.m_outcome = Compiled::Outcome::UnknownTarget;
        return compiled;
    }
    const QString operand = criterion.PrimaryOperand();
    if (operand.isEmpty())
        return compiled;
    // The e-mail target counts as text even if a field of the list has the same ID.
    const qint64 type = field && !email ? field->Type() : 0;
    const int operation = criterion.PrimaryOperation().toInt();
    // The highest operator of each type, indexed by it: text 5, number 7, date 7, boolean 2. An
    // operation that does not convert gives 0 and is turned away by the lower bound.
    static const int maxOperation[] = {5, 7, 7, 2};
    if (type < 0 || type > 3 || operation < 1 || operation > maxOperation[type])
        return compiled;
    compiled.m_outcome = Compiled::Outcome::Test;
    // The cast relies on Family listing Text, Number, Date, Boolean in the order of the type codes
    // 0 to 3.
    compiled.m_family = Compiled::Family(type);
    compiled.m_operation = operation;
    compiled.m_column = email ? kEmailColumn : target;
    switch (compiled.m_family) {
    case Compiled::Family::Text:
    case Compiled::Family::Boolean: {
        compiled.m_textOperand = operand.toLower();
        const QByteArray utf8 = compiled.m_textOperand.toUtf8();
        // ASCII is judged after lower-casing, on the same text the comparison uses. Unless it
        // holds, testUtf8 goes through test() for each text value.
        compiled.m_asciiOperand = isAscii(utf8);
        compiled.m_lowerOperand = utf8.toStdString();
        break;
    }
    case Compiled::Family::Number:
        compiled.m_number1 = numberValue(operand);
        // An empty second operand gives none, which makes "between" false; the other operators
        // ignore it.
        compiled.m_number2 = numberValue(criterion.SecondaryOperand());
        break;
    case Compiled::Family::Date:
        compiled.m_date1 = compiled.dateOf(operand);
        // An empty second date reads as 0, not as none, so "between" on dates always has an upper
        // bound.
        compiled.m_date2 = compiled.dateOf(criterion.SecondaryOperand());
        break;
    }
    return compiled;
}

QString ContactFilter::emailTarget()
{
    return Strings::text(QStringLiteral("UcListContacts_Mail"));
}

bool ContactFilter::isEmailTarget(const QString& target)
{
    // The empty check keeps an empty target from counting as the e-mail address should the caption
    // itself be empty.
    return !target.isEmpty() && (target == emailTarget() || target == QLatin1String("UcListContacts_Mail"));
}

QStringList ContactFilter::unknownTargets(const Criteria& criteria, const Fields& fields)
{
    QStringList unknown;
    for (const auto& criterion : criteria) {
        // Null criteria are passed over here, whereas filterContacts and countContacts dereference
        // each one and need them non-null.
        if (!criterion || criterion->Kind() != ListFilterCriterionEntity::FieldTest)
            continue;
        const QString target = criterion->Target();
        if (!isEmailTarget(target) && !ListManager::listContactFieldEntityWithID(target, fields))
            unknown.append(target);
    }
    return unknown;
}

bool ContactFilter::Compiled::test(const QString& raw) const
{
    switch (m_family) {
    case Family::Text:
    case Family::Boolean: {
        // A missing value compares as empty text, so it passes "differs" for any operand.
        const std::u16string value = raw.toLower().toStdU16String();
        return textOperation(m_operation, value, m_textOperand.toStdU16String());
    }
    case Family::Number: {
        const std::optional<qint64> value = numberValue(raw);
        return value && m_number1 && orderOperation<qint64>(m_operation, *value, *m_number1, m_number2);
    }
    case Family::Date:
        // A missing date counts as 0, so it passes "<" against any date after 1970 began.
        return orderOperation<double>(m_operation, raw.isEmpty() ? 0 : dateOf(raw), m_date1, m_date2);
    }
    return false;
}

bool ContactFilter::Compiled::testUtf8(QByteArrayView raw) const
{
    // Both sides must be ASCII. A non-ASCII letter can lower to an ASCII one, as the Kelvin sign
    // does to "k", so such values need the Unicode path of test().
    if ((m_family == Family::Text || m_family == Family::Boolean) && m_asciiOperand && isAscii(raw)) {
        lowerAsciiInto(raw, m_scratch);
        return textOperation(m_operation, std::string_view(m_scratch), std::string_view(m_lowerOperand));
    }
    if (m_family == Family::Number) {
        // Only the value is read in place; the operands were already read by numberValue in
        // compile(). Decimals, grouped digits and empty values drop through to test().
        if (const std::optional<qint64> value = plainInteger(raw))
            return m_number1 && orderOperation<qint64>(m_operation, *value, *m_number1, m_number2);
    }
    // Keeps null apart from text when handing the value over, as test() takes null for a missing
    // value.
    return test(raw.isNull() ? QString() : QString::fromUtf8(raw));
}

bool ContactFilter::Compiled::matches(const ListContactEntity& contact) const
{
    switch (m_outcome) {
    case Outcome::All:
        return true;
    case Outcome::None:
    case Outcome::UnknownTarget:
        return false;
    case Outcome::Test:
        break;
    }
    // An empty column is how compile() marks the e-mail target.
    if (m_column.isEmpty())
        return test(contact.email());
    // A text is tested on the UTF-8 it is held in, without a QString.
    const ContactValues& values = contact.values();
    // A contact without this key gets slot -1 and is tested as a missing value rather than
    // rejected outright.
    const qsizetype slot = values.keys().indexOf(m_column);
    if (slot >= 0 && values.kindAt(slot) == ContactValues::Kind::Text)
        return testUtf8(values.bytesAt(slot));
    const QVariant value = slot >= 0 ? values.valueAt(slot) : QVariant();
    return test(isSet(value) ? value.toString() : QString());
}

// Ignores whether the criterion is joined by OR or AND: it only narrows `set`, and combining
// results is up to the caller.
ContactFilter::ContactSet ContactFilter::applyCriterion(const ListFilterCriterionEntity& criterion,
                                                        const ContactSet& set, const Fields& fields)
{
    if (set.isEmpty())
        return set;
    const Compiled compiled = compile(criterion, fields);
    if (compiled.outcome() == Compiled::Outcome::All)
        return set;
    ContactSet kept;
    if (compiled.outcome() != Compiled::Outcome::Test)
        return kept;
    for (const ListContactEntity* contact : set) {
        if (compiled.matches(*contact))
            kept.insert(contact);
    }
    return kept;
}

std::optional<QList<const ListContactEntity*>> ContactFilter::filterContacts(
    const Criteria& criteria, const QList<std::shared_ptr<ListContactEntity>>& contacts, const Fields& fields,
    const std::atomic<bool>* cancel)
{
    // Folding the criteria row by row gives the sets of the combination rule: an OR
    // adds what it selects among all contacts, an AND keeps what it selects of the
    // result so far.
    std::vector<Compiled> compiled;
    for (const auto& criterion : criteria)
        compiled.push_back(compile(*criterion, fields));
    QList<const ListContactEntity*> selected;
    for (qsizetype i = 0; i < contacts.size(); ++i) {
        // The flag is read at contact 0 and then every 1024 contacts, so a cancelled run returns
        // none and never a partial list.
        if (cancel && (i & 1023) == 0 && cancel->load())
            return std::nullopt;
        bool in = false;
        for (size_t c = 0; c < compiled.size(); ++c) {
            // The first criterion is treated as OR whatever its stored operator, because `in`
            // starts false and an AND could never select anything. With no criteria at all, nobody
            // is selected.
            if (c == 0 || compiled[c].isOr())
                in = in || compiled[c].matches(*contacts.at(i));
            else
                in = in && compiled[c].matches(*contacts.at(i));
        }
        if (in)
            selected.append(contacts.at(i).get());
    }
    return selected;
}

std::optional<qint64> ContactFilter::countContacts(ListRepository& repository, const Criteria& criteria,
                                                   const Fields& fields, const std::atomic<bool>* cancel)
{
    std::vector<Compiled> compiled;
    for (const auto& criterion : criteria)
        compiled.push_back(compile(*criterion, fields));
    // The columns read: the tested fields, and the address parts for the e-mail target.
    QStringList columns{QStringLiteral("LocalPart"), QStringLiteral("Domain")};
    // -1 marks a criterion that reads no column of its own: the e-mail target, or one whose
    // outcome is already settled.
    std::vector<int> columnOf(compiled.size(), -1);
    for (size_t c = 0; c < compiled.size(); ++c) {
        if (compiled[c].outcome() != Compiled::Outcome::Test || compiled[c].column().isEmpty())
            continue;
        const QString& column = compiled[c].column();
        // Column names go into the SQL text and cannot be bound as values, so a name that is not a
        // plain identifier ends the count with none.
        if (!QV_db::isPlainIdentifier(column))
            return std::nullopt;
        // Criteria on the same field share one column. LocalPart and Domain stay at 0 and 1, the
        // positions addressOf reads.
        if (!columns.contains(column))
            columns.append(column);
        columnOf[c] = int(columns.indexOf(column));
    }
    QStringList quoted;
    for (const QString& column : columns)
        quoted.append(QV_db::quoteIdentifier(column));
    // No WHERE clause: each row is judged by the same Compiled tests that filterContacts uses.
    const QString sql = QStringLiteral("SELECT %1 FROM Contact").arg(quoted.join(u','));
    const auto queue = repository.databaseQueue();
    if (!queue)
        return std::nullopt;
    // Stays none unless the loop reaches the end of the rows without error. The returns inside the
    // block leave only the block, so a cancelled or failed read ends up as none, distinct from a
    // count of 0.
    std::optional<qint64> count;
    queue->inDatabase([&](QVDatabase& db) {
        RowStatement rows(db, sql);
        if (!rows.isValid())
            return;
        qint64 selected = 0;
        qint64 seen = 0;
        // Backs the view that addressOf returns, so that view holds only until the next call.
        std::string address;
        // The joined address (EmailAddress) of the row: in place for plain ASCII parts.
        auto addressOf = [&]() -> QByteArrayView {
            const QByteArrayView local = rows.utf8Column(0);
            const QByteArrayView domain = rows.utf8Column(1);
            if (isAscii(local) && isAscii(domain)) {
                auto trimmed = [](QByteArrayView text) {
                    qsizetype start = 0;
                    qsizetype end = text.size();
                    while (start < end && (text[start] == ' ' || text[start] == '\t'))
                        ++start;
                    while (end > start && (text[end - 1] == ' ' || text[end - 1] == '\t'))
                        --end;
                    return text.sliced(start, end - start);
                };
                const QByteArrayView l = trimmed(local);
                const QByteArrayView d = trimmed(domain);
                address.assign(l.data(), size_t(l.size()));
                if (!l.isEmpty() && !d.isEmpty())
                    address.push_back('@');
                address.append(d.data(), size_t(d.size()));
                return QByteArrayView(address.data(), qsizetype(address.size()));
            }
            const QByteArray joined =
                EmailAddress::emailAddressStringFromLocalpart(QString::fromUtf8(local), QString::fromUtf8(domain))
                    .toUtf8();
            address = joined.toStdString();
            return QByteArrayView(address.data(), qsizetype(address.size()));
        };
        while (rows.next()) {
            // `seen` advances only when a cancel flag was given, and the flag is read every 4096
            // rows.
            if (cancel && (++seen & 4095) == 0 && cancel->load())
                return;
            bool in = false;
            for (size_t c = 0; c < compiled.size(); ++c) {
                // For A OR B AND C with A a hit, B is skipped because `in` is already true, and C
                // is still tested because it can turn the result false.
                const bool join = c == 0 || compiled[c].isOr();
                // Left to right: an OR after a hit and an AND after a miss change nothing.
                if (join ? in : !in)
                    continue;
                // Past the skip, `in` is false for a joining criterion and true for an AND, so the
                // criterion's own result is the new value in both cases and can be assigned
                // without combining.
                switch (compiled[c].outcome()) {
                case Compiled::Outcome::All:
                    in = true;
                    break;
                case Compiled::Outcome::None:
                case Compiled::Outcome::UnknownTarget:
                    in = false;
                    break;
                default:
                    in = compiled[c].testUtf8(columnOf[c] < 0 ? addressOf() : rows.utf8Column(columnOf[c]));
                }
            }
            if (in)
                ++selected;
        }
        // next() also stops on a read error, so the count is accepted only when none was recorded.
        if (!rows.lastError())
            count = selected;
    });
    return count;
}
