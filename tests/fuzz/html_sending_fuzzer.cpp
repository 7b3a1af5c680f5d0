// Fuzz target of the clean-up of a builder message for sending: the merge-field chips
// turned back, the message cleaned, its style sheet (the responsive one or the desktop
// one, by the input's first byte) set and the document type written in front. A message
// that gives an html element gives text that starts with the document type.
#include "html/HTMLManagerSending.h"

#include <cstddef>
#include <cstdint>

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const bool responsive = data[0] & 1;
    const QString html = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const QString unchipped = HTMLManager::htmlWithCleanedFieldTagsInHtml(html);
    (void)HTMLManager::CleanUpHTMLBlocksmith(unchipped);
    if (const std::optional<QString> sent = HTMLManager::builderHtmlForSending(unchipped, responsive))
        check(sent->startsWith(HTMLManager::html401StrictDoctype()));
    return 0;
}
