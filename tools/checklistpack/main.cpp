// checklistpack SOURCE_FOLDER OUTPUT_FOLDER
//
// Checks the application's own check lists (SOURCE_FOLDER/<name>.json) and writes each
// in the form of the check-list files (OUTPUT_FOLDER/<name>.qv). Any fault in a source
// fails the build: a list that would not load must never ship.
#include "core/AtomicFile.h"
#include "lists/CheckListFile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <optional>

namespace {

// Turns four JSON check lists into packed files, stopping at the first fault. For each list, main
// reads the source, hands the document to the maker of that list, wraps the returned text and
// writes it out. Makers check the entries, and two of them also read the result back through the
// checklistfile functions. A step that finds a fault reports it on the error stream and returns an
// empty optional, so the caller only has to stop.
void fail(const QString& message)
{
    std::fprintf(stderr, "checklistpack: %s\n", qPrintable(message));
}

// The document, or nothing once the fault has been reported. A syntax error is given with its
// offset in the file.
std::optional<QJsonDocument> readJson(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
        return std::nullopt;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError) {
        fail(QStringLiteral("%1 at %2: %3").arg(path).arg(error.offset).arg(error.errorString()));
        return std::nullopt;
    }
    return document;
}

// Checks the form only: "example.com" passes, while "Example.com", "com" and ".com" do not.
bool isDomainName(const QString& name)
{
    return !name.isEmpty() && name == name.toLower() && name.contains(u'.') && !name.startsWith(u'.') &&
           !name.endsWith(u'.') && !name.contains(u' ');
}

// Each maker answers the JSON text to pack, or none after saying what is wrong.
std::optional<QByteArray> domains(const QJsonDocument& document)
{
    if (!document.isObject()) {
        fail(QStringLiteral("domains: not an object"));
        return std::nullopt;
    }
    const QJsonObject object = document.object();
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        // A value that is not an object gives an empty one here, so reading from it does no harm
        // before the isObject() test below turns it down.
        const QJsonObject entry = it->toObject();
        const QString correction = entry.value(QLatin1StringView("Correction")).toString();
        if (!isDomainName(it.key()) || !it->isObject() || !entry.value(QLatin1StringView("IsValid")).isBool() ||
            (correction != checklistfile::NoCorrection && !isDomainName(correction))) {
            fail(QStringLiteral("domains: bad entry %1").arg(it.key()));
            return std::nullopt;
        }
    }
    // The entries go through the list's own reader, and the counts must agree: if one of three
    // entries were dropped or merged, the size would be 2 and the build would stop.
    const std::optional<CheckListDomains> read = checklistfile::domainsFromJson(document.toJson());
    if (!read || read->size() != object.size()) {
        fail(QStringLiteral("domains: does not read back"));
        return std::nullopt;
    }
    // The packed text is made from what was read back, not from the source text.
    return checklistfile::domainsJson(*read);
}

std::optional<QByteArray> tlds(const QJsonDocument& document)
{
    if (!document.isArray()) {
        fail(QStringLiteral("tlds: not an array"));
        return std::nullopt;
    }
    for (const QJsonValue& value : document.array()) {
        // A value that is not a string becomes an empty text here and is refused with the empty
        // entries. "com" passes; ".com" and "co.uk" do not, because of the dot.
        const QString tld = value.toString();
        if (tld.isEmpty() || tld != tld.toLower() || tld.contains(u'.') || tld.contains(u' ')) {
            // A JSON document holds an array or an object, so the value is put in an array to be
            // printed whatever its type.
            fail(
                QStringLiteral("tlds: bad entry %1").arg(QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson())));
            return std::nullopt;
        }
    }
    return document.toJson(QJsonDocument::Compact);
}

// The first names are read as text (CheckListFile.h): the packed text must be compact
// and no name may hold a separator.
std::optional<QByteArray> firstNames(const QJsonDocument& document)
{
    if (!document.isObject()) {
        fail(QStringLiteral("firstnames: not an object"));
        return std::nullopt;
    }
    const QJsonObject object = document.object();
    // Collects the checked pairs, to be compared with what the text reader finds.
    QHash<QString, QString> expected;
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        const QString name = it.key();
        // Codes must be the strings "1" or "2"; a JSON number 1 gives an empty text and is
        // refused.
        const QString code = it->toString();
        if (name.isEmpty() || name != name.toLower() || name.trimmed() != name ||
            name.contains(QRegularExpression(QStringLiteral("[,:{}\"\\\\]"))) ||
            (code != QLatin1StringView("1") && code != QLatin1StringView("2"))) {
            fail(QStringLiteral("firstnames: bad entry %1").arg(name));
            return std::nullopt;
        }
        expected.insert(name, code);
    }
    QByteArray text = document.toJson(QJsonDocument::Compact);
    // The whole map is compared, so a name that came back with the wrong code is caught as well as
    // a lost one.
    if (checklistfile::firstNamesFromText(QString::fromUtf8(text)) != expected) {
        fail(QStringLiteral("firstnames: does not read back"));
        return std::nullopt;
    }
    return text;
}

std::optional<QByteArray> genders(const QJsonDocument& document)
{
    // Only the outer form is checked for this list; its entries are packed as they stand.
    if (!document.isObject()) {
        fail(QStringLiteral("genders: not an object"));
        return std::nullopt;
    }
    return document.toJson(QJsonDocument::Compact);
}

} // namespace

// Returns 2 for a wrong call and 1 for any fault in a list. Lists packed before the fault keep
// their output files.
int main(int argc, char** argv)
{
    if (argc != 3) {
        fail(QStringLiteral("usage: checklistpack SOURCE_FOLDER OUTPUT_FOLDER"));
        return 2;
    }
    // The files take the local-file key's defaults: a home of its own keeps the
    // builder's settings out.
    QTemporaryDir home;
    if (!home.isValid()) {
        fail(QStringLiteral("cannot make a temporary home"));
        return 1;
    }
    // Both variables must be set before the first call of wrap(), or the key could be looked up in
    // the real home.
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral(".config"))));

    const QDir source(QFile::decodeName(argv[1]));
    const QDir output(QFile::decodeName(argv[2]));
    // The name serves for the source file, the output file and the messages; the order decides
    // which fault is reported first.
    const std::pair<const char*, std::function<std::optional<QByteArray>(const QJsonDocument&)>> lists[] = {
        {"domains", domains}, {"tlds", tlds}, {"firstnames", firstNames}, {"genders", genders}};
    for (const auto& [name, make] : lists) {
        const QString list = QString::fromLatin1(name);
        const std::optional<QJsonDocument> document = readJson(source.filePath(list + QStringLiteral(".json")));
        if (!document)
            return 1;
        const std::optional<QByteArray> json = make(*document);
        if (!json)
            return 1;
        const std::optional<QByteArray> wrapped = checklistfile::wrap(*json);
        // This text stands for a failed wrap(), which gives no reason of its own. The write is
        // tried only if wrap() gave a result, and it receives the address of the text to put its
        // own reason there.
        QString reason = QStringLiteral("cannot compress or encipher");
        if (!wrapped || !AtomicFile::write(output.filePath(list + QStringLiteral(".qv")), *wrapped, &reason,
                                           AtomicFile::Sync::None)) {
            fail(QStringLiteral("%1: %2").arg(list, reason));
            return 1;
        }
    }
    return 0;
}
