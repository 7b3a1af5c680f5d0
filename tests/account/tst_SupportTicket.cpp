/*
 * Checks the support ticket flow from log file to finished ticket address: taking the tail of a
 * log, compressing it, uploading it with a screenshot, and putting the service's answer into the
 * address. Most network tests talk to a real Service running in this process and then read its
 * database to see what arrived; the one on answer codes swaps in a RecordingServer, and the last
 * aims at a closed port. Results come through callbacks, so a test starts a request, waits with
 * waitUntil or TicketOutcome::wait, and only then looks at the outcome.
 */
#include "AccountTestSupport.h"
#include "RecordingServer.h"

#include "Service.h"
#include "account/APIClientSupport.h"
#include "account/SupportLogExcerpt.h"
#include "core/FileSystem.h"
#include "core/VersionOSX.h"
#include "db/Database.h"
#include "session/StoreManagerSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <zlib.h>

using namespace accounttest;

namespace {

// Not a real picture; the tests compare only its digest and the part's name and type. The space
// after each group of escapes matters, as a hex digit there would be read as part of the escape.
const QByteArray FakeJPEG = QByteArrayLiteral("\xFF\xD8\xFF\xE0 screenshot bytes \xFF\xD9");

// Returns a value only for a complete zlib stream. A stream of no bytes gives an empty array,
// while empty, cut or damaged input gives std::nullopt, so tests can tell "nothing inside" from
// "no stream".
std::optional<QByteArray> inflateZlib(const QByteArray& stream)
{
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return std::nullopt;
    // The zlib interface takes a non-const pointer but does not write to its input, so the cast
    // leaves the caller's array unchanged.
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.constData()));
    z.avail_in = uInt(stream.size());
    QByteArray out;
    char buffer[16384];
    int status = Z_OK;
    // Goes on while zlib reports progress. An output of 40,000 bytes arrives as 16,384, 16,384 and
    // 7,232; cut input ends the loop with an error status once no more progress is possible.
    while (status == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = sizeof buffer;
        status = inflate(&z, Z_NO_FLUSH);
        // Appends before the status is tested again, because the call that reports the end of the
        // stream can also deliver the last bytes.
        out.append(buffer, qsizetype(sizeof buffer - z.avail_out));
    }
    // Called ahead of the check so that zlib's state is freed on the failing path too.
    inflateEnd(&z);
    if (status != Z_STREAM_END)
        return std::nullopt;
    return out;
}

QString sha256(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// WriteOnly alone truncates an existing file, which the excerpt test relies on when it writes case
// after case to one path. As in any helper, a failed ASSERT_TRUE ends this function and not the
// test.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Numbered lines up to about `size` bytes.
QByteArray logLines(qint64 size)
{
    QByteArray log;
    // Stops at the first whole line that reaches the size, so the result may be slightly longer.
    // Lines with a one-digit number take 48 bytes, so a size of 100 gives three lines and 144
    // bytes. The numbers make each line different, so a tail cut at the wrong line changes the
    // digest.
    for (int i = 0; log.size() < size; ++i)
        log += QStringLiteral("2026-12-14 10:00:00.000 DEBUG line %1 of the log\n").arg(i).toUtf8();
    return log;
}

// The outcome of one ticket or upload, filled by its callbacks.
struct TicketOutcome
{
    int successes = 0;
    int failures = 0;
    QString text;

    APIClientSupport::TextCallback success()
    {
        return [this](const QString& t) {
            ++successes;
            text = t;
        };
    }
    APIClientSupport::TextCallback failure()
    {
        return [this](const QString& t) {
            ++failures;
            text = t;
        };
    }
    // Returns at the first callback of either kind, or false when the time limit passes. It says
    // nothing about success, so callers check the counters next.
    bool wait()
    {
        return waitUntil([this] { return successes + failures > 0; }, NetworkWaitMs);
    }
};

// One row of the service's support_uploads table, in the order of the columns selected by
// recorded().
struct RecordedPart
{
    QString field;
    QString fileName;
    QString contentType;
    qint64 size = 0;
    QString digest;
    qint64 inflatedSize = 0;
    QString inflatedDigest;
    // An inflated size of 0 can mean an empty log or a part with no inflated data at all; this
    // flag, taken from the column being null, tells them apart.
    bool hasInflated = false;
};

// The stand-in service, in this process, on a free loopback port.
class SupportTicket : public AccountTest
{
protected:
    // A failed assertion here keeps the test body from running, so tests can use m_service without
    // checking it. Port 0 lets the system choose a free port, and the client is pointed at the
    // service only once that port is known.
    void SetUp() override
    {
        AccountTest::SetUp();
        QString error;
        m_service = Service::open({m_serviceData.path()}, &error);
        ASSERT_TRUE(m_service) << error.toStdString();
        const quint16 port = m_service->listen(QHostAddress::LocalHost, 0, &error);
        ASSERT_NE(port, 0) << error.toStdString();
        useService(QStringLiteral("http://127.0.0.1:%1/").arg(port));
    }

    QList<RecordedPart> recorded(const QString& reference)
    {
        // Ordering by position returns the parts in a fixed order, so tests can index them. An
        // unknown reference gives an empty list.
        Database::Statement select(
            m_service->database(),
            "SELECT field, file_name, content_type, size, sha256, inflated_size, inflated_sha256 "
            "FROM support_uploads WHERE reference = ? ORDER BY position");
        // Parameters count from 1, while the columns read below count from 0.
        select.bind(1, reference);
        QList<RecordedPart> parts;
        while (select.next()) {
            parts.append({select.text(0), select.text(1), select.text(2), select.integer(3), select.text(4),
                          select.integer(5), select.text(6), !select.isNull(5)});
        }
        return parts;
    }

    // An answer that is no JSON object or lacks the field ends as an empty string, not as an
    // error.
    static QString referenceOf(const QString& answer)
    {
        return objectOf(answer.toUtf8()).value(QStringLiteral("Reference")).toString();
    }

    QTemporaryDir m_serviceData;
    QTemporaryDir m_files;
    // Declared last so that it is destroyed first: the service is gone before the temporary folder
    // holding its data is removed.
    std::unique_ptr<Service> m_service;
};

} // namespace

TEST(SupportLogExcerpt, KeepsTheMostRecentWholeLines)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("20261214.log"));
    struct Case
    {
        QByteArray content;
        qint64 maximum;
        QByteArray expected;
    };
    // The middle text has 24 bytes, its lines starting at 0, 11 and 18. A maximum of 12 starts at
    // byte 12, inside "second", and skips to 18; a maximum of 13 starts at 11, right after a line
    // end, and keeps that line.
    const Case cases[] = {
        {"one\ntwo\n", 100, "one\ntwo\n"}, // small: the whole file
        {"first line\nsecond\nthird\n", 12, "third\n"}, // starts inside "second": from the next line
        {"first line\nsecond\nthird\n", 13, "second\nthird\n"}, // starts exactly on a line
        {"", 10, ""},
        {"no line end at all", 5, ""}, // the only line began before the excerpt
    };
    for (const auto& c : cases) {
        writeFile(path, c.content);
        const SupportLogExcerpt::Excerpt excerpt = SupportLogExcerpt::compressedTail(path, c.maximum);
        EXPECT_EQ(excerpt.fileSize, c.content.size());
        // sentBytes counts the excerpt before compression, and fileSize the whole file even when
        // only its end is sent.
        EXPECT_EQ(excerpt.sentBytes, c.expected.size()) << c.content.constData();
        EXPECT_EQ(inflateZlib(excerpt.compressed), std::optional<QByteArray>(c.expected)) << c.content.constData();
    }
    // A file that cannot be read counts as empty: the stream of no bytes.
    const SupportLogExcerpt::Excerpt missing =
        SupportLogExcerpt::compressedTail(dir.filePath(QStringLiteral("none.log")));
    EXPECT_EQ(inflateZlib(missing.compressed), std::optional<QByteArray>(QByteArray("")));
}

TEST_F(SupportTicket, UploadsTheScreenshotThenTheLogTail)
{
    const QString logPath = m_files.filePath(QStringLiteral("20261214.log"));
    // 300,000 bytes more than the maximum, so the start of the log has to be dropped.
    const QByteArray log = logLines(SupportLogExcerpt::DefaultMaximumBytes + 300'000);
    writeFile(logPath, log);

    TicketOutcome upload;
    APIClientSupport::preuploadTicketDataWithLogs(logPath, FakeJPEG, upload.success(), upload.failure());
    ASSERT_TRUE(upload.wait());
    ASSERT_EQ(upload.successes, 1) << upload.text.toStdString();

    // The reference in the upload's answer is the key to what the service stored for exactly this
    // upload.
    const QList<RecordedPart> parts = recorded(referenceOf(upload.text));
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parts[0].field, QStringLiteral("myfile"));
    EXPECT_EQ(parts[0].fileName, QStringLiteral("Support.jpg"));
    EXPECT_EQ(parts[0].contentType, QStringLiteral("image/jpeg"));
    EXPECT_EQ(parts[0].digest, sha256(FakeJPEG));

    // The most recent 4 MiB, from its first whole line, as one zlib stream.
    QByteArray tail = log.right(SupportLogExcerpt::DefaultMaximumBytes);
    // Works out the expected tail independently: the byte just before it decides whether the cut
    // fell on a line start. If it is no line end, the partial first line goes.
    if (log.at(log.size() - tail.size() - 1) != '\n')
        tail = tail.mid(tail.indexOf('\n') + 1);
    EXPECT_EQ(parts[1].field, QStringLiteral("myfile"));
    // The name and type say zip, though the bytes are a bare zlib stream; the service inflates it,
    // which is where the size and digest checked below come from.
    EXPECT_EQ(parts[1].fileName, QStringLiteral("20261214.zip"));
    EXPECT_EQ(parts[1].contentType, QStringLiteral("application/zip"));
    EXPECT_TRUE(parts[1].hasInflated);
    EXPECT_EQ(parts[1].inflatedSize, tail.size());
    EXPECT_EQ(parts[1].inflatedDigest, sha256(tail));
    EXPECT_LT(parts[1].size, tail.size() / 4); // compressed, not the log as it is
}

TEST_F(SupportTicket, MissingInputsLeaveTheirPartsOut)
{
    struct Case
    {
        bool log;
        bool screenshot;
        QStringList fileNames;
    };
    // A missing argument and a missing file differ: std::nullopt leaves the part out, while a path
    // to an absent log still sends a part, named after it and empty. An upload without parts
    // succeeds as well.
    const Case cases[] = {
        {false, false, {}},
        {false, true, {QStringLiteral("Support.jpg")}},
        {true, false, {QStringLiteral("missing.zip")}}, // an unreadable log is sent empty
    };
    for (const auto& c : cases) {
        TicketOutcome upload;
        APIClientSupport::preuploadTicketDataWithLogs(
            c.log ? std::optional<QString>(m_files.filePath(QStringLiteral("missing.log"))) : std::nullopt,
            c.screenshot ? std::optional<QByteArray>(FakeJPEG) : std::nullopt, upload.success(), upload.failure());
        ASSERT_TRUE(upload.wait());
        ASSERT_EQ(upload.successes, 1) << upload.text.toStdString();
        QStringList fileNames;
        const QList<RecordedPart> parts = recorded(referenceOf(upload.text));
        for (const RecordedPart& part : parts)
            fileNames.append(part.fileName);
        EXPECT_EQ(fileNames, c.fileNames);
        if (c.log) {
            // value(0) gives a default part when the list is empty, so the comparison of names
            // above is what proves the part exists.
            EXPECT_EQ(parts.value(0).inflatedSize, 0);
        }
    }
}

TEST_F(SupportTicket, TicketAddressCarriesTheIdentifiersButNoToken)
{
    Login login;
    login.uid = QStringLiteral("user-42");
    login.token = QStringLiteral("secret-session-token");
    License license;
    license.uid = QStringLiteral("license-7");
    Store store;
    store.login = login;
    store.license = license;
    store.licenseId = license.uid;
    auto manager = std::make_shared<StoreManager>(store);

    const QString logPath = StoreManagerSupport::todayLogFilePath();
    ASSERT_FALSE(logPath.isEmpty());
    EXPECT_TRUE(logPath.startsWith(QDir(FileSystem::homeDirectory()).filePath(QStringLiteral("Logs/"))));
    // Has to be in place before the ticket is created, because the ticket call is given no path
    // and finds today's log by itself.
    writeFile(logPath, logLines(2000));

    int failures = 0;
    // Optional, so that a callback with an empty address can be told from no callback.
    std::optional<QString> address;
    StoreManagerSupport::createSupportTicket(
        true, FakeJPEG, manager, [&](const QString& url) { address = url; }, [&] { ++failures; });
    // Ends on either callback, so a failure shows at once instead of using up the time limit.
    ASSERT_TRUE(waitUntil([&] { return address || failures; }, NetworkWaitMs));
    ASSERT_TRUE(address);

    const QUrl url(*address);
    EXPECT_TRUE(url.path().endsWith(QStringLiteral("/support/autoTicketCreation.asp"))) << address->toStdString();
    const QUrlQuery query(url);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("lng")), APIClient::language());
    EXPECT_EQ(query.queryItemValue(QStringLiteral("soft")), QStringLiteral("ZK"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("winver")), VersionOSX::versionNumber());
    EXPECT_EQ(query.queryItemValue(QStringLiteral("aid")), QStringLiteral("user-42"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("lid")), QStringLiteral("license-7"));
    EXPECT_FALSE(query.hasQueryItem(QStringLiteral("token")));
    // The check above covers a parameter called token; this one finds the token's value anywhere
    // in the address, under whatever name.
    EXPECT_FALSE(address->contains(QStringLiteral("secret-session-token")));

    // The whole JSON answer travels inside one query item, so its percent escapes must be fully
    // undone before it can be parsed for the reference.
    const QString answer = query.queryItemValue(QStringLiteral("data"), QUrl::FullyDecoded);
    const QList<RecordedPart> parts = recorded(referenceOf(answer));
    ASSERT_EQ(parts.size(), 2); // the upload's reference leads to both parts
    EXPECT_EQ(parts[1].fileName, QFileInfo(logPath).completeBaseName() + QStringLiteral(".zip"));
    EXPECT_EQ(failures, 0);
}

TEST_F(SupportTicket, WithoutSessionOrLogTheAddressHasNoIdentifiers)
{
    // Replaces the page address only. The "data" item expected below still needs an answer from an
    // upload, which comes from the service started in SetUp.
    UserDefaults::setValue(APIClientSupport::SupportURLKey,
                           QStringLiteral("https://help.example.com/support/autoTicketCreation.asp"));
    std::optional<QString> address;
    // No manager means no user or license to name, and false asks for no log; the ticket must
    // still be created.
    StoreManagerSupport::createSupportTicket(false, std::nullopt, nullptr, [&](const QString& url) { address = url; },
                                             {});
    ASSERT_TRUE(waitUntil([&] { return address.has_value(); }, NetworkWaitMs));
    const QUrl url(*address);
    EXPECT_EQ(url.host(), QStringLiteral("help.example.com"));
    const QUrlQuery query(url);
    EXPECT_FALSE(query.hasQueryItem(QStringLiteral("aid")));
    EXPECT_FALSE(query.hasQueryItem(QStringLiteral("lid")));
    EXPECT_FALSE(query.hasQueryItem(QStringLiteral("token")));
    EXPECT_TRUE(query.hasQueryItem(QStringLiteral("data")));
}

TEST_F(SupportTicket, AnswersDecideBetweenAddressAndFailure)
{
    RecordingServer server;
    // Replaces the address set in SetUp, since the real service cannot be told to answer with a
    // chosen status and body.
    useService(server.baseURL());
    struct Case
    {
        int status;
        QByteArray body;
        bool succeeds;
        bool hasData;
    };
    const Case cases[] = {
        {200, "REF-1", true, true},
        {200, "", true, false}, // an empty answer: no "data"
        {500, "server trouble", false, false},
        {404, "", false, false},
    };
    for (const auto& c : cases) {
        server.answer(QStringLiteral("/support/upload"), c.status, c.body, "text/plain");
        // A new outcome for each case, so the counters start at zero and an earlier answer cannot
        // satisfy the wait.
        TicketOutcome ticket;
        APIClientSupport::createAutoTicketWithLogs(std::nullopt, FakeJPEG, QStringLiteral("u"), QStringLiteral("l"),
                                                   ticket.success(), ticket.failure());
        ASSERT_TRUE(ticket.wait());
        QCoreApplication::processEvents(); // a second callback would have arrived by now
        EXPECT_EQ(ticket.successes, c.succeeds ? 1 : 0) << c.status;
        EXPECT_EQ(ticket.failures, c.succeeds ? 0 : 1) << c.status;
        if (c.succeeds) {
            EXPECT_EQ(QUrlQuery(QUrl(ticket.text)).queryItemValue(QStringLiteral("data")),
                      c.hasData ? QString::fromUtf8(c.body) : QString());
            // A missing item and an empty one both read as an empty string, so only this check
            // shows that the empty answer leaves "data" out altogether.
            EXPECT_EQ(QUrlQuery(QUrl(ticket.text)).hasQueryItem(QStringLiteral("data")), c.hasData);
        } else {
            EXPECT_EQ(ticket.text, QString::fromUtf8(c.body)); // the failure gets the answer text
        }
    }
    ASSERT_FALSE(server.requests().isEmpty());
    // Looks at the request of the last case; the headers do not depend on how the server answered.
    const RecordingServer::Request& request = server.requests().last();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, QStringLiteral("/support/upload"));
    EXPECT_TRUE(request.header("Content-Type").startsWith("multipart/form-data; boundary="));
    EXPECT_TRUE(request.hasHeader("Authorization"));
    EXPECT_FALSE(request.hasHeader("Token")); // no session headers
}

TEST_F(SupportTicket, NoAnswerFailsWithANullText)
{
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    // Read before closing, as a closed server reports port 0. Nothing listens there afterwards, so
    // the connection is refused and no answer arrives.
    const quint16 port = closed.serverPort();
    closed.close();
    useService(QStringLiteral("http://127.0.0.1:%1/").arg(port));
    TicketOutcome ticket;
    APIClientSupport::createAutoTicketWithLogs(std::nullopt, std::nullopt, std::nullopt, std::nullopt, ticket.success(),
                                               ticket.failure());
    ASSERT_TRUE(ticket.wait());
    EXPECT_EQ(ticket.failures, 1);
    EXPECT_EQ(ticket.successes, 0);
    // QString treats null and empty as equal, hence isNull: a null text marks a request without
    // any answer. The text also starts out null, so the failure count above is what shows that the
    // callback ran.
    EXPECT_TRUE(ticket.text.isNull());
}
