#include "AddressCell.h"

#include "core/StringEmailAddress.h"

namespace addresscell {

namespace {

// "Name <address>", "<address>", "\"Name\" <address>": the text inside the last brackets.
QString bracketed(const QString& part)
{
    const QString text = part.trimmed();
    if (!text.endsWith(u'>'))
        return text;
    const qsizetype open = text.lastIndexOf(u'<');
    if (open < 0)
        return text;
    return text.sliced(open + 1, text.size() - open - 2).trimmed();
}

} // namespace

Found addressOf(const QString& cell)
{
    Found found;
    found.address = cell;
    const bool several = cell.contains(QStringLiteral(":::")) || cell.contains(u';');
    if (!several && !cell.contains(u'<'))
        return found;
    QStringList parts =
        several ? cell.split(cell.contains(QStringLiteral(":::")) ? QStringLiteral(":::") : QStringLiteral(";"),
                             Qt::SkipEmptyParts)
                : QStringList{cell};
    QStringList addresses;
    for (const QString& part : std::as_const(parts)) {
        const QString address = bracketed(part);
        if (!address.isEmpty())
            addresses.append(address);
    }
    // Only a valid first address replaces the cell; the others are named as they stand.
    if (addresses.isEmpty() || !StringEmailAddress::isValidEmailAddress(addresses.first()))
        return found;
    found.address = addresses.takeFirst();
    found.others = addresses;
    found.changed = found.address != cell;
    return found;
}

bool addressOf(QByteArrayView cell, QByteArray& address, QStringList* others)
{
    if (!cell.contains('<') && !cell.contains(';') && !cell.contains(":::"))
        return false;
    const Found found = addressOf(QString::fromUtf8(cell));
    if (!found.changed)
        return false;
    address = found.address.toUtf8();
    if (others)
        *others = found.others;
    return true;
}

} // namespace addresscell
