#pragma once

#include <QByteArray>

#include <optional>

// gzip streams (RFC 1952) at the default level.
namespace Gzip {

QByteArray compress(const QByteArray& data);
// None when the bytes are not one whole gzip stream.
std::optional<QByteArray> decompress(const QByteArray& data);

} // namespace Gzip
