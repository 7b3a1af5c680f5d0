#pragma once

#include <QByteArray>
#include <QString>

namespace DataMD5 {

// The MD5 digest of the bytes as 32 lower-case hexadecimal digits. Not for security.
QString MD5(const QByteArray& data);

} // namespace DataMD5
