#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class RequestBody;

using HeaderList = QList<QPair<QByteArray, QByteArray>>;
// A header by name, compared without case; empty when absent.
QByteArray headerValue(const HeaderList& headers, const QByteArray& name);

// A request as a handler sees it.
struct ServiceRequest
{
    // As the request line gives it ("GET", "POST"…).
    QByteArray method;
    // "http://" with the Host header, then the path and query of the request line.
    QUrl url;
    HeaderList headers;
    // Never null; a large body is read from its temporary file.
    std::shared_ptr<const RequestBody> body;
    // The path segments that the route's "*" segments matched, in order.
    QStringList arguments;

    QByteArray header(const QByteArray& name) const { return headerValue(headers, name); }
    // The body as a JSON object; none when it is not one.
    std::optional<QJsonObject> jsonObject() const;
};

// A handler's answer: a status and a JSON body, or raw bytes of a content type.
struct ServiceReply
{
    int status = 200;
    QJsonDocument body;
    QByteArray data;
    QByteArray contentType;
    // Headers besides the content's type and length ("Location", "Set-Cookie"...).
    HeaderList headers = {};

    static ServiceReply json(const QJsonObject& object, int status = 200)
    {
        return {status, QJsonDocument(object), {}, {}};
    }
    static ServiceReply bytes(const QByteArray& data, const QByteArray& contentType, int status = 200)
    {
        return {status, QJsonDocument(), data, contentType};
    }
    // {"Code": code, "Message": message}; the client reads "Code".
    static ServiceReply error(int status, int code, const QString& message)
    {
        return json(QJsonObject{{QStringLiteral("Code"), code}, {QStringLiteral("Message"), message}}, status);
    }
};

// Where a deferred handler's answer goes: called once, on the server's thread.
using ReplySink = std::function<void(const ServiceReply&)>;
