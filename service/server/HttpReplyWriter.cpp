/*
 * Turns a ServiceReply into HTTP bytes and puts them on the request's socket, either in one write
 * or with the body fed out byte by byte from a timer. The version and the closing of the
 * connection follow the RequestShape kept on the socket as dynamic properties, so it must be set
 * before the answer is written. Both ways build head and body through one helper and skip a socket
 * that is null or not connected.
 */
#include "HttpReplyWriter.h"

#include "ServiceRequest.h"

#include <QTcpSocket>
#include <QTimer>

#include <memory>
#include <utility>

namespace HttpReplyWriter {
namespace {

constexpr char Http10Property[] = "tarvonel.http10";
constexpr char CloseProperty[] = "tarvonel.closeAfterReply";

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return QByteArrayLiteral("OK");
    case 201:
        return QByteArrayLiteral("Created");
    case 204:
        return QByteArrayLiteral("No Content");
    case 400:
        return QByteArrayLiteral("Bad Request");
    case 401:
        return QByteArrayLiteral("Unauthorized");
    case 403:
        return QByteArrayLiteral("Forbidden");
    case 404:
        return QByteArrayLiteral("Not Found");
    case 405:
        return QByteArrayLiteral("Method Not Allowed");
    case 409:
        return QByteArrayLiteral("Conflict");
    case 413:
        return QByteArrayLiteral("Payload Too Large");
    case 422:
        return QByteArrayLiteral("Unprocessable Entity");
    case 429:
        return QByteArrayLiteral("Too Many Requests");
    case 500:
        return QByteArrayLiteral("Internal Server Error");
    case 503:
        return QByteArrayLiteral("Service Unavailable");
    default:
        // Any other code still gets a phrase: 418 gives "HTTP/1.1 418 Status".
        return QByteArrayLiteral("Status");
    }
}

// The head of the answer, its empty line included, and its body.
std::pair<QByteArray, QByteArray> encoded(const RequestShape& shape, const ServiceReply& reply)
{
    // A reply with a content type sends its data bytes unchanged; one without sends its JSON body.
    const bool raw = !reply.contentType.isEmpty();
    QByteArray body = raw ? reply.data : reply.body.toJson(QJsonDocument::Compact);
    // The size is read here, before the body is moved out at the return. On a connection that
    // stays open it tells the client where this answer ends.
    QByteArray head = (shape.http10 ? QByteArrayLiteral("HTTP/1.0 ") : QByteArrayLiteral("HTTP/1.1 ")) +
                      QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) +
                      "\r\nContent-Type: " + (raw ? reply.contentType : QByteArrayLiteral("application/json")) +
                      "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n";
    for (const auto& [name, value] : reply.headers)
        head += name + ": " + value + "\r\n";
    if (shape.closeAfterReply)
        head += "Connection: close\r\n";
    return {head + "\r\n", std::move(body)};
}

} // namespace

void write(QTcpSocket* socket, const ServiceReply& reply)
{
    if (!socket || socket->state() != QAbstractSocket::ConnectedState)
        return;
    const RequestShape shape = requestShape(socket);
    const auto [head, body] = encoded(shape, reply);
    socket->write(head + body);
    if (shape.closeAfterReply)
        socket->disconnectFromHost(); // after what is written has gone out
}

void trickle(QTcpSocket* socket, const ServiceReply& reply, int intervalMs)
{
    if (!socket || socket->state() != QAbstractSocket::ConnectedState)
        return;
    const RequestShape shape = requestShape(socket);
    const auto [head, body] = encoded(shape, reply);
    socket->write(head);
    // The timer goes with the socket: a client that gives up stops the trickle.
    auto* timer = new QTimer(socket);
    // Held through a pointer because the lambda's own captures are const, while the count must
    // grow from tick to tick.
    auto sent = std::make_shared<qsizetype>(0);
    QObject::connect(timer, &QTimer::timeout, socket, [socket, timer, body, sent, shape] {
        // A body of 3 bytes at 100 ms goes out at about 100, 200 and 300 ms; the tick at 400 finds
        // nothing left and finishes. An empty body finishes on the first tick.
        if (socket->state() != QAbstractSocket::ConnectedState || *sent >= body.size()) {
            timer->stop();
            // Deleted later, as this runs inside the timer's own signal.
            timer->deleteLater();
            if (shape.closeAfterReply)
                socket->disconnectFromHost();
            return;
        }
        socket->write(body.mid((*sent)++, 1));
    });
    timer->start(intervalMs);
}

RequestShape requestShape(const QTcpSocket* socket)
{
    // A property never set reads as false, so such a socket is answered as HTTP/1.1 and stays
    // open.
    return {socket->property(Http10Property).toBool(), socket->property(CloseProperty).toBool()};
}

void setRequestShape(QTcpSocket* socket, RequestShape shape)
{
    socket->setProperty(Http10Property, shape.http10);
    socket->setProperty(CloseProperty, shape.closeAfterReply);
}

} // namespace HttpReplyWriter
