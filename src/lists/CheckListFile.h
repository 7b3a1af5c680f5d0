#pragma once

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// What the check lists know of a mail domain.
struct CheckListDomain
{
    // Whether the domain can receive mail.
    bool isValid = false;
    // The domain to use in its place; empty when there is none ("<null>" in the file).
    QString correction;
    // Whether an analysis gave the verdict by the rules of today: its resolver's answer,
    // or a top-level domain the public suffix list does not know ("Judged" in the file).
    // Verdicts written before, when a list of our own decided the top-level domains,
    // lack it.
    bool judged = false;

    bool operator==(const CheckListDomain&) const = default;
};
using CheckListDomains = QHash<QString, CheckListDomain>;

// The form of the check-list files ("domains.qv", "tlds.qv", "firstnames.qv",
// "genders.qv"): JSON text, compressed with gzip, then enciphered with the local-file
// cipher. The installed copies and the files older versions wrote keep this form, so
// the local-file key stays theirs; it is used for nothing else here.
namespace checklistfile {

// The "Correction" text of a domain without one.
inline const QString NoCorrection = QStringLiteral("<null>");

enum class UnwrapFailure
{
    Decipher,
    Decompress
};

// The file's bytes for a JSON text; none when compressing or enciphering failed.
std::optional<QByteArray> wrap(const QByteArray& json);
// The JSON text of a file's bytes; none (and why, when asked) when they do not decipher
// with the local-file key or are not one whole gzip stream.
std::optional<QByteArray> unwrap(const QByteArray& bytes, UnwrapFailure* failure = nullptr);

// The domains as pretty-printed JSON, the names in order: an object of name to
// {"Correction": text, "IsValid": boolean}, with "Judged": true for a verdict of today's
// rules.
QByteArray domainsJson(const CheckListDomains& domains);
// None unless the text is a JSON object. An entry that is not an object is left out;
// a missing "Correction" is none and a missing "IsValid" false.
std::optional<CheckListDomains> domainsFromJson(const QByteArray& json);

// None unless the text is a JSON array; its texts.
std::optional<QSet<QString>> tldsFromJson(const QByteArray& json);

// The first names of a compact JSON object text ({"anne":"2","paul":"1"}), read as
// text, not parsed: braces and double quotes are dropped, items are cut at each ","
// and each item at ":" (name, code; further parts ignored). Nothing is trimmed, so the
// text must be compact. Items without ":" are left out and handed to `rejected`.
QHash<QString, QString> firstNamesFromText(const QString& text, QStringList* rejected = nullptr);

} // namespace checklistfile
