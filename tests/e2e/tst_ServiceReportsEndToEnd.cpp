#include "ServiceSessionTest.h"

#include <QJsonArray>
#include <QTcpSocket>
#include <QUrl>

namespace {

QByteArray authorization()
{
    return "Authorization: Basic " + QByteArrayLiteral("quillomer7:quillomer7").toBase64() + "\r\n";
}

class ServiceReportsEndToEnd : public ServiceSessionTest
{};

} // namespace

TEST_F(ServiceReportsEndToEnd, OtherRequestsAreAnsweredWhileAPdfIsDrawn)
{
    const std::shared_ptr<StoreManager> manager = signIn();
    ASSERT_TRUE(manager);
    const QByteArray token = manager->store().login.token.value_or(QString()).toUtf8();
    const std::optional<License> license = shop(*manager);
    ASSERT_TRUE(license);
    // Nearly the most figures a report may have (two a domain, and a row for each of the
    // three sections it leaves out): drawing them takes a while.
    QJsonArray domains;
    for (int i = 0; i < 998; ++i)
        domains.append(QJsonObject{{"name", QStringLiteral("domain-%1.example").arg(i)}, {"opens", i}});
    const QJsonObject report{
        {"kind", "PDF"}, {"report_title", "Spring"}, {"general_stats", QJsonObject{{"domains", domains}}}};
    const QByteArray body =
        QJsonDocument(QJsonObject{{"accountid", license->account->uid}, {"userid", "u1"}, {"report", report}})
            .toJson(QJsonDocument::Compact);
    const quint16 port = static_cast<quint16>(QUrl(m_service.baseURL()).port());

    QTcpSocket pdf;
    QByteArray pdfAnswer;
    QObject::connect(&pdf, &QTcpSocket::readyRead, [&] { pdfAnswer += pdf.readAll(); });
    pdf.connectToHost(QHostAddress::LocalHost, port);
    QTcpSocket probe;
    QByteArray probeAnswer;
    bool pdfAnsweredBeforeTheProbe = false;
    QObject::connect(&probe, &QTcpSocket::readyRead, [&] {
        probeAnswer += probe.readAll();
        pdfAnsweredBeforeTheProbe = !pdfAnswer.isEmpty();
    });
    probe.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(waitUntil(
        [&] {
            return pdf.state() == QAbstractSocket::ConnectedState && probe.state() == QAbstractSocket::ConnectedState;
        },
        WaitMs));

    pdf.write("POST /users/stats/report HTTP/1.1\r\nHost: 127.0.0.1\r\n" + authorization() + "token: " + token +
              "\r\naccountId: " + license->account->uid.toUtf8() +
              "\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" +
              body);
    ASSERT_TRUE(pdf.waitForBytesWritten(WaitMs));
    probe.write("GET /nothing HTTP/1.1\r\nHost: 127.0.0.1\r\n" + authorization() + "\r\n");

    ASSERT_TRUE(waitUntil([&] { return !probeAnswer.isEmpty(); }, WaitMs));
    // The drawing runs below the server thread's priority: on a loaded machine, or under a
    // sanitizer, it gets little of a processor and may take minutes.
    ASSERT_TRUE(waitUntil([&] { return !pdfAnswer.isEmpty(); }, 5 * WaitMs));
    EXPECT_TRUE(pdfAnswer.startsWith("HTTP/1.1 200 OK")) << pdfAnswer.left(300).constData();
    EXPECT_TRUE(probeAnswer.startsWith("HTTP/1.1 404 Not Found"));
    EXPECT_FALSE(pdfAnsweredBeforeTheProbe);
}
