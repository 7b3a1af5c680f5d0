#pragma once

// Helpers of the metadata and local-file tests. The file checks decode with
// msgpack-cxx's own object API, independently of the code under test.

#define MSGPACK_NO_BOOST
#include <msgpack.hpp>

#include "TemporaryHome.h"
#include "core/FileSystem.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <sys/stat.h>

namespace metadatatest {

inline QByteArray readBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

inline void writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// The permission bits of a file; -1 when it cannot be examined.
inline int fileMode(const QString& path)
{
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 07777);
}

// A file's text as Base64 of the given MessagePack bytes (built with msgpack-cxx).
template <typename Build> QByteArray packed(Build build)
{
    msgpack::sbuffer buffer;
    msgpack::packer<msgpack::sbuffer> pk(buffer);
    build(pk);
    return QByteArray(buffer.data(), qsizetype(buffer.size()));
}

template <typename Build> QByteArray packedBase64(Build build)
{
    return packed(build).toBase64();
}

// The file decoded by msgpack-cxx: Base64 by Qt's strict decoder, then one object.
inline msgpack::object_handle decodeFile(const QString& path)
{
    const auto text = QByteArray::fromBase64Encoding(readBytes(path), QByteArray::AbortOnBase64DecodingErrors);
    EXPECT_TRUE(text) << "not strict Base64: " << path.toStdString();
    const QByteArray bytes = text.decoded;
    return msgpack::unpack(bytes.constData(), std::size_t(bytes.size()));
}

inline std::string str(const msgpack::object& o)
{
    EXPECT_EQ(o.type, msgpack::type::STR);
    return o.type == msgpack::type::STR ? std::string(o.via.str.ptr, o.via.str.size) : std::string();
}

// A temporary HOME, so the data root is $HOME/Documents/Tarvonel Desktop.
class MetadataFixture : public ::testing::Test
{
protected:
    QString mainFolder(const QString& account = QStringLiteral("acc1")) const
    {
        return FileSystem::pathForKind(DataKind::Main, account);
    }
    QString scratch(const QString& name) const { return m_home.path() + QLatin1Char('/') + name; }

    TemporaryHome m_home;
};

} // namespace metadatatest
