#pragma once

#include <QByteArray>
#include <QString>

// A gzip file written line by line (default compression). Every operation answers
// whether it succeeded: a short write (a full disk) must not pass for a whole file.
class GZIPOutputStream
{
public:
    explicit GZIPOutputStream(QString path);
    ~GZIPOutputStream();
    GZIPOutputStream(const GZIPOutputStream&) = delete;
    GZIPOutputStream& operator=(const GZIPOutputStream&) = delete;

    const QString& path() const { return m_path; }
    const QByteArray& lineSeparator() const { return m_lineSeparator; }

    bool open();
    bool write(const QByteArray& bytes) { return write(bytes.constData(), bytes.size()); }
    bool write(const char* data, qsizetype size);
    // The bytes followed by the line separator.
    bool writeLine(const QByteArray& bytes);
    // Flushes and closes; false when the end of the file could not be written.
    bool close();

private:
    QString m_path;
    QByteArray m_lineSeparator = QByteArrayLiteral("\n");
    void* m_file = nullptr;
};
