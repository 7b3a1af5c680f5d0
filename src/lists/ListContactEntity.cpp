/*
 * Builds contacts from fresh values or from database rows, and derives their address and sort text
 * from the packed values. The constructors that build values fill them by slot number, against a
 * names object that contacts with the same columns share; later reads and writes mostly go by
 * column name. email trims and lower-cases the parts as it joins them, so setEmail can store its
 * pieces as given, and keyOrder sorts the e-mail column on that joined address.
 */
#include "ListContactEntity.h"

#include "core/EmailAddress.h"
#include "core/Log.h"
#include "core/Strings.h"
#include "core/UUIDShort.h"

#include <algorithm>

const QString& ListContactEntity::kID()
{
    static const QString key = QStringLiteral("ID");
    return key;
}

const QString& ListContactEntity::kLocalPart()
{
    static const QString key = QStringLiteral("LocalPart");
    return key;
}

const QString& ListContactEntity::kDomain()
{
    static const QString key = QStringLiteral("Domain");
    return key;
}

const QString& ListContactEntity::kState()
{
    static const QString key = QStringLiteral("State");
    return key;
}

namespace {

// The columns of a new contact, shared by all of them.
const ContactKeys::Pointer& newContactKeys()
{
    // The order matters: the default constructor fills slots 0 to 4 by number, so moving a name
    // here means changing the numbers there.
    static const ContactKeys::Pointer keys = ContactKeys::make(
        {ListContactEntity::kID(), ListContactEntity::kLocalPart(), ListContactEntity::kDomain(),
         ListContactEntity::kState(), QStringLiteral("Activity"), QStringLiteral("Picture"), QStringLiteral("Index"),
         QStringLiteral("SubscriptionDate"), QStringLiteral("UnsubscriptionDate")});
    return keys;
}

// Rows of one table come with the same names one after the other: they share the names'
// object made for the first.
ContactKeys::Pointer keysOf(const QVariantMap& dictionary)
{
    // One remembered object per thread, so threads reading rows at the same time need no lock.
    thread_local ContactKeys::Pointer last;
    const auto matches = [&] {
        if (!last || last->size() != dictionary.size())
            return false;
        // A QVariantMap walks its keys in ascending order, and last was made from keys() in that
        // same order, so comparing position by position is enough.
        qsizetype slot = 0;
        for (auto it = dictionary.keyBegin(); it != dictionary.keyEnd(); ++it, ++slot) {
            if (*it != last->at(slot))
                return false;
        }
        return true;
    };
    if (!matches())
        last = ContactKeys::make(dictionary.keys());
    return last;
}

} // namespace

ListContactEntity::ListContactEntity()
    : isNewContact(true)
{
    ContactValues::Builder values(newContactKeys());
    values.setValue(0, UUIDShort::UUIDShortString());
    values.setText(1, QByteArrayView(""));
    values.setText(2, QByteArrayView(""));
    values.setLongLong(3, 0);
    values.setLongLong(4, 0);
    m_values = values.take();
}

ListContactEntity::ListContactEntity(const QVariantMap& dictionary)
{
    ContactValues::Builder values(keysOf(dictionary));
    // keysOf matched or made the names in the map's own order, so counting slots along the same
    // walk puts each value under its name.
    qsizetype slot = 0;
    for (auto it = dictionary.begin(); it != dictionary.end(); ++it)
        values.setValue(slot++, it.value());
    m_values = values.take();
}

ListContactEntity::ListContactEntity(ContactValues values)
    : m_values(std::move(values))
{
}

QStringList ListContactEntity::allKeys() const
{
    QStringList keys = m_values.keys().keys();
    keys.sort();
    return keys;
}

namespace {

// A part of the address as ASCII bytes with its blanks and tabs trimmed: a NULL or
// missing part is empty. False for a part that is not plain ASCII text.
bool trimmedAsciiPart(const ContactValues& values, const QString& key, QByteArrayView* part)
{
    const qsizetype slot = values.keys().indexOf(key);
    if (slot < 0) {
        *part = {};
        return true;
    }
    switch (values.kindAt(slot)) {
    case ContactValues::Kind::Null:
    case ContactValues::Kind::NullText:
        *part = {};
        return true;
    case ContactValues::Kind::Text:
        break;
    // A number or any other kind is left to the general rule in email, which reads it through
    // toString.
    default:
        return false;
    }
    QByteArrayView bytes = values.bytesAt(slot);
    // Without the uchar cast, a byte of 0x80 or more would be negative where char is signed, and
    // would pass as ASCII.
    if (std::any_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) >= 0x80; }))
        return false;
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!bytes.isEmpty() && blank(bytes.front()))
        bytes = bytes.sliced(1);
    while (!bytes.isEmpty() && blank(bytes.back()))
        bytes.chop(1);
    *part = bytes;
    return true;
}

// Advances the caller's own pointer, so successive calls write one after the other. Nothing is
// checked here: the caller must have reserved a place for each byte.
void appendLowerAscii(QChar*& out, QByteArrayView bytes)
{
    for (const char c : bytes)
        *out++ = QChar(c >= 'A' && c <= 'Z' ? char16_t(c + ('a' - 'A')) : char16_t(c));
}

} // namespace

QString ListContactEntity::email() const
{
    // Nearly every address is plain ASCII: joined straight from the held bytes, in one
    // allocation, as the general rule below would join it.
    QByteArrayView local;
    QByteArrayView domain;
    if (trimmedAsciiPart(m_values, kLocalPart(), &local) && trimmedAsciiPart(m_values, kDomain(), &domain)) {
        if (local.isEmpty() && domain.isEmpty())
            return QString();
        const bool both = !local.isEmpty() && !domain.isEmpty();
        QString address(local.size() + domain.size() + (both ? 1 : 0), Qt::Uninitialized);
        QChar* out = address.data();
        appendLowerAscii(out, local);
        if (both)
            *out++ = u'@';
        appendLowerAscii(out, domain);
        return address;
    }
    return EmailAddress::emailAddressStringFromLocalpart(m_values.value(kLocalPart()).toString(),
                                                         m_values.value(kDomain()).toString());
}

void ListContactEntity::setEmail(const QString& address)
{
    // Exactly one "@" gives two pieces: "a@b@c" gives three and "abc" one, so neither is stored,
    // while "@b" passes with an empty first piece.
    const QStringList pieces = address.split(u'@');
    if (pieces.size() == 2) {
        m_values.insert(kLocalPart(), pieces.at(0));
        m_values.insert(kDomain(), pieces.at(1));
        return;
    }
    QV_LOG_DEBUG("ERROR in ContactObject (Utils) : wrong email parts");
    m_values.insert(kLocalPart(), QStringLiteral(""));
    m_values.insert(kDomain(), QStringLiteral(""));
}

QString ListContactEntity::keyOrder(const QString& key) const
{
    if (key == Strings::text(QStringLiteral("UcListContacts_Mail")))
        return email();
    if (key == QLatin1String("KindColumn")) {
        // A missing State converts to 0 and, like any value outside the three cases, takes the
        // default caption.
        switch (m_values.value(kState()).toLongLong()) {
        case Duplicate:
            return Strings::text(QStringLiteral("RecipientStateKindEnum_DUPLICATE"));
        case IncorrectSyntax:
            return Strings::text(QStringLiteral("RecipientStateKindEnum_INCORRECT_SYNTAX"));
        case BadDomain:
            return Strings::text(QStringLiteral("RecipientStateKindEnum_BAD_DOMAIN"));
        default:
            return Strings::text(QStringLiteral("RecipientStateKindEnum_EXCLUDE"));
        }
    }
    const QVariant value = m_values.value(key);
    if (!value.isValid() || value.isNull())
        return QString();
    return value.toString().toLower();
}
