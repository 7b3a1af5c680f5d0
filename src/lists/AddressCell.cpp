/*
 * Extracts mail addresses from the free text of a cell. Both addressOf overloads share one path:
 * partsOf cuts the cell, bracketed strips each part, and the first address must be valid before it
 * replaces the text. addressesOf uses the same helpers but requires each non-blank part to be
 * valid. Nothing is kept between calls.
 */
#include "AddressCell.h"

#include "core/StringEmailAddress.h"

namespace addresscell {

namespace {

// "Name <address>", "<address>", "\"Name\" <address>": the text inside the last
// brackets, and the name before them (`name`, quotes removed).
QString bracketed(const QString& part, QString* name = nullptr)
{
    const QString text = part.trimmed();
    if (!text.endsWith(u'>'))
        return text;
    const qsizetype open = text.lastIndexOf(u'<');
    if (open < 0)
        return text;
    if (name) {
        QString before = text.first(open).trimmed();
        // The size test stops a lone quote from counting as both the opening and the closing one.
        if (before.size() >= 2 && before.startsWith(u'"') && before.endsWith(u'"'))
            before = before.sliced(1, before.size() - 2).trimmed();
        *name = before;
    }
    return text.sliced(open + 1, text.size() - open - 2).trimmed();
}

// The parts of a cell that may each hold an address.
QStringList partsOf(const QString& cell)
{
    // ":::" wins over ";": a cell with both is cut at ":::" only.
    if (cell.contains(QStringLiteral(":::")))
        return cell.split(QStringLiteral(":::"), Qt::SkipEmptyParts);
    if (cell.contains(u';'))
        return cell.split(u';', Qt::SkipEmptyParts);
    return {cell};
}

} // namespace

Found addressOf(const QString& cell)
{
    Found found;
    found.address = cell;
    const bool several = cell.contains(QStringLiteral(":::")) || cell.contains(u';');
    if (!several && !cell.contains(u'<'))
        return found;
    const QStringList parts = partsOf(cell);
    QStringList addresses;
    QString name;
    for (const QString& part : std::as_const(parts)) {
        // Once an address is collected, the name is no longer passed, so later parts cannot
        // overwrite it.
        const QString address = bracketed(part, addresses.isEmpty() ? &name : nullptr);
        if (!address.isEmpty())
            addresses.append(address);
    }
    // Only a valid first address replaces the cell; the others are named as they stand.
    if (addresses.isEmpty() || !StringEmailAddress::isValidEmailAddress(addresses.first()))
        return found;
    found.address = addresses.takeFirst();
    found.name = name;
    found.others = addresses;
    found.changed = found.address != cell;
    return found;
}

bool addressOf(QByteArrayView cell, QByteArray& address, QStringList* others, QByteArray* name)
{
    // Searching raw bytes is sound because UTF-8 never uses ASCII bytes inside a longer character.
    if (!cell.contains('<') && !cell.contains(';') && !cell.contains(":::"))
        return false;
    const Found found = addressOf(QString::fromUtf8(cell));
    // On false, the output arguments are left untouched.
    if (!found.changed)
        return false;
    address = found.address.toUtf8();
    if (others)
        *others = found.others;
    if (name)
        *name = found.name.toUtf8();
    return true;
}

QList<Named> addressesOf(const QString& cell)
{
    QList<Named> named;
    for (const QString& part : partsOf(cell)) {
        if (part.trimmed().isEmpty())
            continue;
        Named one;
        one.address = bracketed(part, &one.name);
        if (!StringEmailAddress::isValidEmailAddress(one.address))
            return {};
        named.append(one);
    }
    return named;
}

} // namespace addresscell
