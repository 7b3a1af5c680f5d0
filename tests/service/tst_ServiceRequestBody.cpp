/*
 * Checks how a request body is held, in memory against a shared budget or in a file inside a
 * folder, and how a multipart form is read back from either. The form helper builds the bytes and
 * bodyOf feeds them in piece by piece, as a connection would. The parsed parts are then read
 * together with the body they came from, so the body has to outlive them. File bodies are looked
 * for both among open files and by name in the folder.
 */
#include "OpenBodyFiles.h"

#include "server/RequestBody.h"
#include "support/MultipartForm.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// The line end after each content belongs to the next delimiter and must not show up in the part.
// The preamble must not be counted as a part either.
QByteArray form(const QList<QPair<QByteArray, QByteArray>>& parts)
{
    QByteArray body = "preamble\r\n";
    for (const auto& [name, content] : parts)
        body += "--b0und\r\nContent-Disposition: form-data; name=\"" + name + "\"; filename=\"" + name +
                ".bin\"\r\nContent-Type: application/octet-stream\r\n\r\n" + content + "\r\n";
    return body + "--b0und--\r\n";
}

// An empty folder selects memory, with a budget of 4 GiB so that it is never what stops these
// tests. The announced size equals the bytes given, so the body must be complete after the last
// piece. A body of 20,000 bytes, for example, arrives as 7,919, 7,919 and 4,162.
std::unique_ptr<RequestBody> bodyOf(const QByteArray& bytes, const QString& folder)
{
    std::unique_ptr<RequestBody> body =
        folder.isEmpty() ? RequestBody::inMemory(bytes.size(), std::make_shared<BodyBudget>(1LL << 32))
                         : RequestBody::inFile(bytes.size(), folder);
    // In uneven pieces, as a socket gives them.
    for (qsizetype at = 0; at < bytes.size(); at += 7919)
        EXPECT_TRUE(body->append(bytes.constData() + at, qMin<qsizetype>(7919, bytes.size() - at)));
    EXPECT_TRUE(body->isComplete());
    return body;
}

QStringList bodyFiles(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("request-body-*")}, QDir::Files);
}

// The permission bits of an open file.
mode_t modeOf(const QString& descriptorPath)
{
    struct stat status
    {};
    // When stat fails, the result is 0777, so an unreadable path fails the owner-only check
    // instead of passing it.
    return ::stat(QFile::encodeName(descriptorPath).constData(), &status) == 0 ? status.st_mode & 0777 : 0777;
}

} // namespace

TEST(ServiceRequestBody, PartsAreFoundAlikeInMemoryAndInAFile)
{
    // The search reads a file a MiB at a time: delimiters that straddle the end of a
    // block, or lie just before or after it, are found all the same.
    constexpr qsizetype Block = 1024 * 1024;
    const qsizetype firstContentAt = form({{"a", ""}}).indexOf("\r\n\r\n") + 4;
    struct Case
    {
        const char* name;
        qsizetype firstSize;
    };
    const Case cases[] = {
        {"small parts", 10},
        {"the delimiter across a block's end", Block - firstContentAt - 5},
        {"the delimiter starting a block", Block - firstContentAt},
        {"the delimiter ending a block", Block - firstContentAt - 10},
        {"parts of several blocks", 3 * Block + 17},
    };
    QTemporaryDir folder;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const QByteArray first(test.firstSize, 'x');
        // Starts like a delimiter, with a line end and --b0un, then departs from it. A search that
        // stopped at a partial match would cut this part short.
        const QByteArray second = "second\r\n--b0un not the boundary";
        const QByteArray bytes = form({{"first", first}, {"second", second}, {"third", first}});
        // The empty string runs the case in memory and the folder's path runs it in a file, with
        // the same expectations for both.
        for (const QString& where : {QString(), folder.path()}) {
            SCOPED_TRACE(where.isEmpty() ? "in memory" : "in a file");
            const std::unique_ptr<RequestBody> body = bodyOf(bytes, where);
            const std::optional<QList<MultipartForm::Part>> parts = MultipartForm::parse(*body, "b0und");
            ASSERT_TRUE(parts);
            ASSERT_EQ(parts->size(), 3);
            EXPECT_EQ(parts->at(1).name, "second");
            EXPECT_EQ(parts->at(1).fileName, "second.bin");
            EXPECT_EQ(MultipartForm::content(*body, parts->at(0)), first);
            EXPECT_EQ(MultipartForm::content(*body, parts->at(1)), second);
            EXPECT_TRUE(MultipartForm::sameContent(*body, parts->at(0), parts->at(2)));
            EXPECT_FALSE(MultipartForm::sameContent(*body, parts->at(0), parts->at(1)));
        }
    }
    // Without its closing boundary a form is refused, in a file too.
    QByteArray unclosed = form({{"first", QByteArray(2 * Block, 'x')}});
    // The closing line is 11 bytes long, so chopping 12 removes it and the line feed before it.
    unclosed.chop(12);
    EXPECT_FALSE(MultipartForm::parse(*bodyOf(unclosed, folder.path()), "b0und"));
}

TEST(ServiceRequestBody, AFileBodyIsTheOwnersOnlyAndGoesWithTheBody)
{
    QTemporaryDir folder;
    std::unique_ptr<RequestBody> body = RequestBody::inFile(5, folder.path());
    ASSERT_TRUE(body);
    // Eight bytes are offered to a body announced as five: append still succeeds, and the surplus
    // is dropped.
    ASSERT_TRUE(body->append("abcdefgh", 8));
    EXPECT_EQ(body->all(), "abcde"); // no more than announced
    const QStringList open = openBodyFiles(folder.path());
    ASSERT_EQ(open.size(), 1);
    // The mask 077 keeps the group and other bits, all of which must be clear.
    EXPECT_EQ(modeOf(open.first()) & 077, 0u);
    body.reset();
    EXPECT_TRUE(openBodyFiles(folder.path()).isEmpty());
    EXPECT_TRUE(bodyFiles(folder.path()).isEmpty());

    // A file left by a service that stopped while reading it goes when the folder is
    // opened again.
    QFile leftover(folder.filePath(QStringLiteral("request-body-abc123")));
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.close();
    RequestBody::removeLeftovers(folder.path());
    EXPECT_TRUE(bodyFiles(folder.path()).isEmpty());
}

TEST(ServiceRequestBody, BodiesInMemoryShareOneBudget)
{
    auto budget = std::make_shared<BodyBudget>(100);
    std::unique_ptr<RequestBody> first = RequestBody::inMemory(60, budget);
    ASSERT_TRUE(first);
    // 60 + 41 would exceed 100, so no body is returned. The refusal must take nothing from the
    // budget, or the 40 that fits exactly would fail next.
    EXPECT_FALSE(RequestBody::inMemory(41, budget));
    std::unique_ptr<RequestBody> second = RequestBody::inMemory(40, budget);
    ASSERT_TRUE(second);
    // Destroying the first body gives back its 60, leaving 40 in use and room for another 60.
    first.reset();
    EXPECT_EQ(budget->used(), 40);
    EXPECT_TRUE(RequestBody::inMemory(60, budget));
}
