#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QSet>
#include <QString>

#include <string>

// One line of a recipients file, written straight from the database's UTF-8 texts:
// {"id": …, "email": … (when the recipient has an address part), "fields": {field ID:
// text, "" for a missing value}}. The fields come in the order given.
namespace RoutingRecipientLine {

// The field identifiers in a fixed (sorted) order.
QStringList orderedFields(const QSet<QString>& fields);
// Each field identifier as a JSON string followed by ":", ready to be appended.
QList<std::string> encodedKeys(const QStringList& orderedFields);

// Appends the line (without line end) to `out`. `fieldValues` holds one value per key,
// null or empty for "".
// (A standard string: its appends are plain copies, a million lines a send.)
void append(std::string& out, QByteArrayView id, QByteArrayView localPart, QByteArrayView domain,
            const QList<QByteArrayView>& fieldValues, const QList<std::string>& keys);

} // namespace RoutingRecipientLine
