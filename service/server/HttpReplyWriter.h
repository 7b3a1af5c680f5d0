#pragma once

class QTcpSocket;
struct ServiceReply;

// Writes a handler's answer on its connection. An HTTP/1.0 client is answered in its
// own version with "Connection: close" and the connection is closed once the answer is
// out: it neither expects the connection kept alive nor reads a 1.1 answer's framing.
namespace HttpReplyWriter {

void write(QTcpSocket* socket, const ServiceReply& reply);
// The same answer, its head at once and then its body one byte every `intervalMs`: a
// test's slow network, where each piece comes before any silence limit runs out.
void trickle(QTcpSocket* socket, const ServiceReply& reply, int intervalMs);

// What the request being answered on this connection asked of the connection: its HTTP
// version, and whether the connection closes after the answer (HTTP/1.0, or
// "Connection: close"). Set by the connection guard from the request's head before the
// HTTP server reads the request.
struct RequestShape
{
    bool http10 = false;
    bool closeAfterReply = false;
};
RequestShape requestShape(const QTcpSocket* socket);
void setRequestShape(QTcpSocket* socket, RequestShape shape);

} // namespace HttpReplyWriter
