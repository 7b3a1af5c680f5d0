/*
 * Gathers file parts in one growing buffer, each opened by a boundary drawn at random in the
 * constructor; body() adds the closing one to a copy, so parts may still be added afterwards.
 */
#include "MultipartFormData.h"

#include <QRandomGenerator>

namespace {

QByteArray headerSafe(const QString& text)
{
    QString safe = text;
    for (QChar& c : safe) {
        if (c == u'"' || c == u'\r' || c == u'\n')
            c = u'_';
    }
    return safe.toUtf8();
}

} // namespace

MultipartFormData::MultipartFormData()
{
    QByteArray random(16, Qt::Uninitialized);
    // Filled as four 32-bit words, 16 bytes in all, which become 32 hex digits. A random boundary
    // is very unlikely to occur inside a file's content.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(random.data()), random.size() / 4);
    m_boundary = QByteArrayLiteral("tarvonel-") + random.toHex();
}

void MultipartFormData::addFile(const QString& fieldName, const QString& fileName, const QByteArray& contentType,
                                const QByteArray& content)
{
    m_body += "--" + m_boundary + "\r\n";
    m_body += "Content-Disposition: form-data; name=\"" + headerSafe(fieldName) + "\"; filename=\"" +
              headerSafe(fileName) + "\"\r\n";
    m_body += "Content-Type: " + contentType + "\r\n\r\n";
    m_body += content;
    m_body += "\r\n";
    ++m_parts;
}

QByteArray MultipartFormData::contentType() const
{
    return QByteArrayLiteral("multipart/form-data; boundary=") + m_boundary;
}

QByteArray MultipartFormData::body() const
{
    return m_body + "--" + m_boundary + "--\r\n";
}
