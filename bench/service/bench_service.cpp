// How long the stand-in service takes to answer a template catalogue request while
// sixteen sign-ins are in flight (each a bcrypt check of tens of milliseconds), against
// the same request on an idle service. The service is the real executable on a free
// loopback port; the client uses blocking sockets. And how long reading a recipients
// file that has no line end takes before it is refused.
//
//   bench_service
#include "CompressedZeros.h"
#include "ServiceProcess.h"

#include "account/UserCredentials.h"
#include "routing/Gunzip.h"

#include <QCoreApplication>
#include <QElapsedTimer>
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

} // namespace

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
