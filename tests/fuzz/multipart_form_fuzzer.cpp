// Fuzz target of the stand-in service's multipart/form-data reader. The input's first
// line is the request's content type, the rest its body, read from memory and from a
// temporary file as large bodies are. Both must give the same parts, each lying inside
// the body and after the one before.
#include "server/RequestBody.h"
#include "support/MultipartForm.h"

#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// Offsets and sizes count as well as the header values, so two readings that find the same names
// at different places in the body are unequal. The order of the parts matters too.
bool sameParts(const QList<MultipartForm::Part>& a, const QList<MultipartForm::Part>& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].name != b[i].name || a[i].fileName != b[i].fileName || a[i].contentType != b[i].contentType ||
            a[i].offset != b[i].offset || a[i].size != b[i].size)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Static, so the inputs of one process share a single folder instead of making one each.
    static QTemporaryDir folder;
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype lineEnd = input.indexOf('\n');
    const QByteArray contentType = lineEnd < 0 ? input : input.left(lineEnd);
    // Input without a newline is all content type and leaves an empty body.
    const QByteArray bytes = lineEnd < 0 ? QByteArray() : input.mid(lineEnd + 1);
    const std::optional<QByteArray> boundary = MultipartForm::boundaryOf(contentType);
    if (!boundary)
        return 0;

    const auto budget = std::make_shared<BodyBudget>(qint64(1) << 30);
    const std::unique_ptr<RequestBody> inMemory = RequestBody::inMemory(bytes.size(), budget);
    const std::unique_ptr<RequestBody> inFile = RequestBody::inFile(bytes.size(), folder.path());
    check(inMemory && inFile);
    check(inMemory->append(bytes.constData(), bytes.size()) && inFile->append(bytes.constData(), bytes.size()));

    const std::optional<QList<MultipartForm::Part>> parts = MultipartForm::parse(*inMemory, *boundary);
    const std::optional<QList<MultipartForm::Part>> fromFile = MultipartForm::parse(*inFile, *boundary);
    // Both readings must succeed or fail together; this is also what makes it valid to dereference
    // the file's result after testing only the one from memory.
    check(parts.has_value() == fromFile.has_value());
    if (!parts)
        return 0;
    check(sameParts(*parts, *fromFile));
    qint64 after = 0;
    for (const MultipartForm::Part& part : *parts) {
        // Parts may not overlap or run past the body. After a part at offset 10 of size 5 the next
        // may start at 15, while 14 traps. Checking the range first matters because mid() quietly
        // shortens one that runs over the end.
        check(part.offset >= after && part.size >= 0 && part.offset + part.size <= bytes.size());
        after = part.offset + part.size;
        const QByteArray content = MultipartForm::content(*inMemory, part);
        check(content == bytes.mid(part.offset, part.size));
        check(MultipartForm::content(*inFile, part) == content);
        check(MultipartForm::sameContent(*inMemory, part, part));
    }
    // Two different parts exercise the unequal outcome, which comparing a part with itself cannot;
    // the answer must match a plain comparison of their bytes.
    if (parts->size() >= 2)
        check(MultipartForm::sameContent(*inMemory, (*parts)[0], (*parts)[1]) ==
              (MultipartForm::content(*inMemory, (*parts)[0]) == MultipartForm::content(*inMemory, (*parts)[1])));
    return 0;
}
