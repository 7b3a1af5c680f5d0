// Fuzz target of the check-list files (domains, top-level domains, first names): the
// input's bytes as a file read as is, and the same bytes enciphered with the local-file
// key, so that the decompression and the JSON under the cipher are reached too. A
// domains list read from a file is written and read again unchanged, and a text
// wrapped and unwrapped comes back whole.
#include "lists/CheckListFile.h"

#include "core/DataAES256.h"

#include <cstddef>
#include <cstdint>

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

bool hasLoneSurrogate(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return true;
    }
    return false;
}

// A text that is not valid UTF-16 is written with U+FFFD in place of its lone halves.
bool hasLoneSurrogate(const CheckListDomains& domains)
{
    for (auto it = domains.cbegin(); it != domains.cend(); ++it) {
        if (hasLoneSurrogate(it.key()) || hasLoneSurrogate(it.value().correction))
            return true;
    }
    return false;
}

// What the check-list manager reads from a file's JSON text.
void readLists(const QByteArray& json)
{
    if (const std::optional<CheckListDomains> domains = checklistfile::domainsFromJson(json)) {
        const QByteArray written = checklistfile::domainsJson(*domains);
        const std::optional<CheckListDomains> reread = checklistfile::domainsFromJson(written);
        check(reread.has_value());
        if (!hasLoneSurrogate(*domains)) {
            check(*reread == *domains);
            check(checklistfile::domainsJson(*reread) == written);
        } else {
            // Written as U+FFFD (two names may become one): stable from then on.
            const QByteArray again = checklistfile::domainsJson(*reread);
            check(checklistfile::domainsFromJson(again) == reread);
        }
    }
    (void)checklistfile::tldsFromJson(json);
    QStringList rejected;
    const QHash<QString, QString> names = checklistfile::firstNamesFromText(QString::fromUtf8(json), &rejected);
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        check(!it.value().contains(u':') && !it.key().contains(u','));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    checklistfile::UnwrapFailure failure{};
    if (const std::optional<QByteArray> json = checklistfile::unwrap(input, &failure))
        readLists(*json);

    // The input as what is under the cipher: a gzip stream, or not.
    if (const std::optional<QByteArray> sealed = DataAES256::cryptData(input)) {
        failure = checklistfile::UnwrapFailure::Decipher;
        const std::optional<QByteArray> json = checklistfile::unwrap(*sealed, &failure);
        check(json.has_value() || failure == checklistfile::UnwrapFailure::Decompress);
        if (json)
            readLists(*json);
    }

    // The input as the JSON text of a file.
    readLists(input);
    const std::optional<QByteArray> wrapped = checklistfile::wrap(input);
    check(wrapped.has_value());
    const std::optional<QByteArray> unwrapped = checklistfile::unwrap(*wrapped);
    check(unwrapped.has_value() && *unwrapped == input);
    return 0;
}
