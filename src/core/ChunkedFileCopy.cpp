/*
 * Moves the bytes in a loop over two open descriptors, asking the kernel for each chunk unless it
 * refuses the first one, and reading and writing through a buffer after that. Both ways give the
 * same answers (bytes copied, 0 at the end, -1 with errno), so the loop that counts, reports and
 * stops need not know which one ran. Both also advance the descriptors' own offsets, so nothing
 * has to seek.
 */
#include "ChunkedFileCopy.h"

#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace ChunkedFileCopy {
namespace {

// One chunk from `in` to `out` at their current offsets: the bytes copied, 0 at the end
// of the input, -1 with errno set on failure.
qint64 kernelChunk(int in, int out, qint64 bytes)
{
    qint64 copied;
    do
        copied = ::copy_file_range(in, nullptr, out, nullptr, size_t(bytes), 0);
    while (copied < 0 && errno == EINTR);
    return copied;
}

qint64 bufferedChunk(int in, int out, QByteArray& buffer)
{
    qint64 read;
    do
        read = ::read(in, buffer.data(), size_t(buffer.size()));
    while (read < 0 && errno == EINTR);
    if (read <= 0)
        return read;
    // A write may take fewer bytes than asked: of 1000 read, 600 written leaves 400 to send from
    // offset 600.
    for (qint64 written = 0; written < read;) {
        const qint64 wrote = ::write(out, buffer.constData() + written, size_t(read - written));
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0) {
            // A write of zero bytes sets no errno, and the caller builds its reason from errno.
            if (wrote == 0)
                errno = ENOSPC;
            return -1;
        }
        written += wrote;
    }
    return read;
}

// The kernel copy is refused between some file systems and by some kernels: the
// buffered copy takes over from where it stopped.
bool kernelCopyRefused(int error)
{
    return error == EXDEV || error == ENOSYS || error == EOPNOTSUPP || error == EINVAL || error == EBADF;
}

} // namespace

QString copy(const QString& source, const QString& destination, const std::atomic<bool>& cancel,
             const std::function<void(double)>& progress, qint64 chunkBytes)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return in.errorString();
    QFile out(destination);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return out.errorString();
    const auto fail = [&out](const QString& reason) {
        out.close();
        out.remove();
        return reason;
    };
    // A length of 0 would copy nothing and look like the end of the input.
    const qint64 chunk = std::max<qint64>(1, chunkBytes);
    // A source that reports size 0 may still yield bytes, and the total is a divisor below.
    const qint64 total = std::max<qint64>(1, in.size());
    bool kernel = true;
    QByteArray buffer;
    qint64 done = 0;
    int lastPercent = -1;
    while (true) {
        if (cancel)
            return fail(QStringLiteral("cancelled"));
        qint64 copied = -1;
        if (kernel) {
            copied = kernelChunk(in.handle(), out.handle(), chunk);
            // Only a refusal before the first byte switches to the buffer; a later error ends the
            // copy.
            if (copied < 0 && done == 0 && kernelCopyRefused(errno))
                kernel = false;
        }
        if (!kernel) {
            if (buffer.isEmpty())
                buffer.resize(std::min<qint64>(chunk, 4 * 1024 * 1024));
            copied = bufferedChunk(in.handle(), out.handle(), buffer);
        }
        if (copied < 0)
            return fail(QString::fromLocal8Bit(std::strerror(errno)));
        if (copied == 0)
            break;
        done += copied;
        const int percent = int(std::min<qint64>(done, total) * 100 / total);
        if (percent != lastPercent && progress) {
            lastPercent = percent;
            progress(double(std::min<qint64>(done, total)) / double(total));
        }
    }
    // Some write errors are reported only on closing, so the result is known after it.
    out.close();
    if (out.error() != QFileDevice::NoError) {
        const QString reason = out.errorString();
        out.remove();
        return reason;
    }
    return QString();
}

} // namespace ChunkedFileCopy
