// How long the stand-in service takes to answer a template catalogue request while
// sixteen sign-ins are in flight (each a bcrypt check of tens of milliseconds), against
// the same request on an idle service. The service is the real executable on a free
// loopback port; the client uses blocking sockets. And how long reading a recipients
// file that has no line end takes before it is refused. And the peak resident memory
// of the service (VmHWM) while it takes one or two campaign uploads of 480 MiB at once,
// each on a connection of its own, on a service process of its own.
//
//   bench_service
//   bench_service --benchmark_filter=UploadPeakMemory
#include "CompressedZeros.h"
#include "ServiceProcess.h"
#include "events/ChangeFileFixtures.h"

#include "account/UserCredentials.h"
#include "core/Gzip.h"
#include "db/Database.h"
#include "model/AccountStore.h"
#include "model/UserStore.h"
#include "routing/Gunzip.h"
#include "routing/SendDocumentCheck.h"

#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int SignInsInFlight = 16;
constexpr int WaitMs = 30'000;

ServiceProcess& service()
{
    static QTemporaryDir home;
    static std::unique_ptr<ServiceProcess> process = [] {
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
        auto started = std::make_unique<ServiceProcess>(home.path() + QStringLiteral("/service"));
        if (!started->start())
            qFatal("the service did not start");
        return started;
    }();
    return *process;
}

quint16 port()
{
    return quint16(QUrl(service().baseURL()).port());
}

QByteArray authorization()
{
    return "Authorization: Basic " + QByteArrayLiteral("quillomer7:quillomer7").toBase64() + "\r\n";
}

QByteArray signInRequest()
{
    const std::optional<QString> token =
        UserCredentials::createWithUsername(QStringLiteral("demo@tarvonel.example"), QStringLiteral("wrong password"));
    if (!token)
        qFatal("no credentials");
    const QByteArray body =
        QJsonDocument(QJsonObject{{QStringLiteral("Username"), QStringLiteral("demo@tarvonel.example")},
                                  {QStringLiteral("Token"), *token}})
            .toJson(QJsonDocument::Compact);
    return "POST /users/login HTTP/1.1\r\nHost: 127.0.0.1\r\n" + authorization() +
           "Content-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

const QByteArray& catalogueRequest()
{
    static const QByteArray request = "GET /templates/catalogue?email=templates%40tarvonel.example&password=Gx7pLm2qR "
                                      "HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
                                      authorization() + "\r\n";
    return request;
}

std::unique_ptr<QTcpSocket> connected()
{
    auto socket = std::make_unique<QTcpSocket>();
    socket->connectToHost(QHostAddress::LocalHost, port());
    if (!socket->waitForConnected(WaitMs))
        qFatal("cannot connect");
    return socket;
}

// Reads one whole answer (its head and the body its Content-Length announces).
bool readAnswer(QTcpSocket& socket)
{
    QByteArray received;
    for (;;) {
        const qsizetype end = received.indexOf("\r\n\r\n");
        if (end >= 0) {
            qsizetype length = 0;
            for (const QByteArray& line : received.left(end).split('\n')) {
                if (line.toLower().startsWith("content-length:"))
                    length = line.mid(15).trimmed().toLongLong();
            }
            if (received.size() >= end + 4 + length)
                return received.startsWith("HTTP/1.1 200");
        }
        if (!socket.waitForReadyRead(WaitMs))
            return false;
        received += socket.readAll();
    }
}

// Seconds from the catalogue request's write to its whole answer.
double timeCatalogue(QTcpSocket& socket)
{
    QElapsedTimer clock;
    clock.start();
    socket.write(catalogueRequest());
    socket.flush();
    const bool answered = readAnswer(socket);
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    return answered ? seconds : -1;
}

void CatalogueOnAnIdleService(benchmark::State& state)
{
    const std::unique_ptr<QTcpSocket> probe = connected();
    for (auto _ : state) {
        const double seconds = timeCatalogue(*probe);
        if (seconds < 0)
            state.SkipWithError("no catalogue");
        state.SetIterationTime(seconds);
    }
}

void CatalogueWithSignInsInFlight(benchmark::State& state)
{
    // The service first: the credentials are encrypted with the key it makes.
    const std::unique_ptr<QTcpSocket> probe = connected();
    const QByteArray signIn = signInRequest();
    std::vector<std::unique_ptr<QTcpSocket>> signIns;
    for (int i = 0; i < SignInsInFlight; ++i)
        signIns.push_back(connected());
    for (auto _ : state) {
        for (const auto& socket : signIns) {
            socket->write(signIn);
            socket->flush();
        }
        const double seconds = timeCatalogue(*probe);
        if (seconds < 0)
            state.SkipWithError("no catalogue");
        state.SetIterationTime(seconds);
        for (const auto& socket : signIns) {
            // The refused sign-ins (401) are read before the next round.
            QByteArray received;
            while (!received.contains("Bad user name or password") && socket->waitForReadyRead(WaitMs))
                received += socket->readAll();
        }
    }
}

// 512 MiB without a line end in about half a megabyte of gzip, read as a campaign
// upload reads its recipients: refused once the pending line passes 64 KiB.
void RecipientsWithoutLineEnds(benchmark::State& state)
{
    static const QByteArray stream = compressedZeros(512LL * 1024 * 1024, true);
    for (auto _ : state) {
        const Gunzip::Outcome outcome =
            Gunzip::forEachLine(stream, 2LL * 1024 * 1024 * 1024, 64 * 1024, [](const QByteArray&) { return true; });
        if (outcome != Gunzip::Outcome::LineTooLong)
            state.SkipWithError("not refused at the line cap");
    }
}

constexpr qint64 UploadBytes = 480LL * 1024 * 1024;

// A gzip stream of recipient lines, stored without compression so that it is as large
// as the lines: `size` bytes or a little more.
QByteArray storedRecipients(qint64 size)
{
    const QByteArray filler(1000, 'x');
    QByteArray lines;
    for (qint64 i = 0; lines.size() < size; ++i)
        lines +=
            "{\"id\":\"r" + QByteArray::number(i) + "\",\"email\":\"a@b.org\",\"fields\":{\"F\":\"" + filler + "\"}}\n";
    return ChangeFileFixtures::deflated(lines, 16 + MAX_WBITS, Z_NO_COMPRESSION);
}

// The request of a campaign upload whose recipients file is `recipients`: its head and
// the parts before the recipients, then the parts after them.
struct Upload
{
    QByteArray before;
    QByteArray after;
};

Upload campaignUpload(const QString& id, const QByteArray& recipientsBytes, const QByteArray& token,
                      const QByteArray& account)
{
    QJsonObject send{{"id", id + "s"},
                     {"kind", 1},
                     {"subject", "Hello"},
                     {"to", QJsonObject{{"email", "{{recipient.email}}"}}},
                     {"body", QJsonObject{{"html", QJsonObject{{"content", "<p>Hi</p>"}}}, {"text", QJsonObject{}}}},
                     {"bodySize", 12}};
    send.insert("checksum", SendDocumentCheck::expectedChecksum(send));
    const QJsonObject campaign{{"id", id}, {"infos", QJsonObject{{"software", "bench"}}}, {"sends", QJsonArray{send}}};
    const QByteArray boundary = "bench-boundary-7f3a";
    auto partHead = [&](const QByteArray& name) {
        return "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"; filename=\"" + name +
               "\"\r\nContent-Type: application/octet-stream\r\n\r\n";
    };
    const QByteArray campaignPart =
        partHead("campaign") + Gzip::compress(QJsonDocument(campaign).toJson(QJsonDocument::Compact)) + "\r\n";
    Upload upload;
    upload.after = "\r\n--" + boundary + "--\r\n";
    const QByteArray parts = campaignPart + partHead("recipients-" + id.toUtf8() + "s");
    const qint64 length = parts.size() + recipientsBytes.size() + upload.after.size();
    upload.before = "POST /re/api/campaigns HTTP/1.1\r\nHost: 127.0.0.1\r\n" + authorization() + "token: " + token +
                    "\r\naccountId: " + account + "\r\nContent-Type: multipart/form-data; boundary=" + boundary +
                    "\r\nContent-Length: " + QByteArray::number(length) + "\r\n\r\n" + parts;
    return upload;
}

qint64 peakResidentKiB(qint64 processId)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(processId));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

void UploadPeakMemory(benchmark::State& state)
{
    static const QByteArray recipients = storedRecipients(UploadBytes);
    const int uploads = int(state.range(0));
    for (auto _ : state) {
        QTemporaryDir folder;
        ServiceProcess process(folder.path() + QStringLiteral("/service"));
        if (!process.start()) {
            state.SkipWithError("the service did not start");
            return;
        }
        // A session of the demo user, opened in the service's database.
        QString error;
        const std::unique_ptr<Database> database = Database::open(process.databasePath(), &error);
        const std::optional<UserRow> demo =
            database ? UserStore(*database).findByUsername(QStringLiteral("demo@tarvonel.example")) : std::nullopt;
        const std::optional<QString> token = demo ? UserStore(*database).openSession(demo->id, {}) : std::nullopt;
        if (!token) {
            state.SkipWithError("no session");
            return;
        }
        const QByteArray account = AccountStore(*database).licensesOfUser(demo->id).value(0).accountId.toUtf8();
        std::vector<std::unique_ptr<QTcpSocket>> sockets;
        std::vector<QByteArray> answers(static_cast<size_t>(uploads));
        const qint64 idle = peakResidentKiB(process.processId());
        for (int i = 0; i < uploads; ++i) {
            const Upload upload = campaignUpload(QStringLiteral("big%1").arg(i), recipients, token->toUtf8(), account);
            sockets.push_back(std::make_unique<QTcpSocket>());
            QTcpSocket* socket = sockets.back().get();
            socket->connectToHost(QHostAddress::LocalHost, quint16(QUrl(process.baseURL()).port()));
            QObject::connect(socket, &QTcpSocket::readyRead,
                             [socket, &answer = answers[size_t(i)]] { answer += socket->readAll(); });
            socket->write(upload.before);
            socket->write(recipients);
            socket->write(upload.after);
        }
        QElapsedTimer clock;
        clock.start();
        while (
            std::any_of(answers.begin(), answers.end(), [](const QByteArray& a) { return !a.contains("\r\n\r\n"); }) &&
            clock.elapsed() < 10 * WaitMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        const qint64 peak = peakResidentKiB(process.processId());
        for (const QByteArray& answer : answers) {
            if (!answer.startsWith("HTTP/1.1 200")) {
                qWarning() << "upload not taken:" << answer.left(300);
                state.SkipWithError("an upload was not taken");
                return;
            }
        }
        const QByteArray answer = answers.front();
        const QJsonObject taken = QJsonDocument::fromJson(answer.mid(answer.indexOf("\r\n\r\n") + 4)).object();
        state.counters["recipients"] = taken.value("sends").toArray().at(0).toObject().value("recipients").toDouble();
        state.counters["idle_MiB"] = double(idle) / 1024;
        state.counters["peak_MiB"] = double(peak) / 1024;
    }
}

} // namespace

BENCHMARK(UploadPeakMemory)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(RecipientsWithoutLineEnds)->Unit(benchmark::kMicrosecond);
BENCHMARK(CatalogueOnAnIdleService)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(CatalogueWithSignInsInFlight)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
