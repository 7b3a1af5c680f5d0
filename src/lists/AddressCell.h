#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

// The address a cell holds as people paste and export them: "Ann Martin <ann@x.fr>"
// (as a mail program copies it) is the address between the angle brackets, and a cell
// holding several addresses separated by ":::" or ";" (one person's addresses in an
// address book's export) gives its first. A cell is changed only when the address so
// found is valid: anything else stays as read, for the later analysis to judge.
namespace addresscell {

struct Found
{
    QString address;
    // The name written before the first address's brackets ("Ann Martin"), quotes
    // removed; empty when there is none.
    QString name;
    // The other addresses of the cell, left out.
    QStringList others;
    // The cell was read into another text.
    bool changed = false;
};

Found addressOf(const QString& cell);

// The same on UTF-8 bytes: true when the cell changed, its address then in `address`,
// the others in `others` and its name in `name`. A cell without "<", ":::" or ";" is not
// decoded.
bool addressOf(QByteArrayView cell, QByteArray& address, QStringList* others = nullptr, QByteArray* name = nullptr);

// Every address of a cell, split as addressOf splits it, each with the name written
// before its brackets: a mail program's recipients ("Ann <a@x.fr>; Bob <b@y.fr>") are
// several people. Empty when a part of the cell is not a valid address.
struct Named
{
    QString address;
    QString name;
};
QList<Named> addressesOf(const QString& cell);

} // namespace addresscell
