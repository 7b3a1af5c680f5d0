#pragma once

#include <QByteArray>
#include <QString>

// A multipart/form-data body (RFC 7578) built in memory, for requests sent as bytes.
class MultipartFormData
{
public:
    MultipartFormData();

    // A file part. Quotes and line ends in the names are replaced by "_", so that
    // they cannot break out of their header.
    void addFile(const QString& fieldName, const QString& fileName, const QByteArray& contentType,
                 const QByteArray& content);

    // "multipart/form-data; boundary=…"
    QByteArray contentType() const;
    // The parts and the closing boundary (just the closing boundary without parts).
    QByteArray body() const;
    int partCount() const { return m_parts; }

private:
    QByteArray m_boundary;
    QByteArray m_body;
    int m_parts = 0;
};
