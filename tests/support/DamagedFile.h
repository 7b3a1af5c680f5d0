#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// A database file made unreadable for the life of the object: its bytes replaced by
// text SQLite does not take for a database, its journal files gone. mend() (or the
// end of the object) puts the original bytes back. The file must be closed by every
// connection first.
class DamagedFile
{
public:
    explicit DamagedFile(QString path)
        : m_path(std::move(path))
    {
        QFile original(m_path);
        if (!original.open(QIODevice::ReadOnly))
            return;
        m_original = original.readAll();
        original.close();
        for (const char* journal : {"-wal", "-shm", "-journal"})
            QFile::remove(m_path + QLatin1String(journal));
        m_damaged = write(QByteArray(8192, 'x').replace(0, 23, "this is no database at all"));
    }
    ~DamagedFile() { mend(); }
    DamagedFile(const DamagedFile&) = delete;
    DamagedFile& operator=(const DamagedFile&) = delete;

    // Whether the file was read and replaced: a test that could not damage it must not pass.
    bool damaged() const { return m_damaged; }
    void mend()
    {
        if (m_damaged)
            write(m_original);
        m_damaged = false;
    }

private:
    bool write(const QByteArray& bytes) const
    {
        QFile file(m_path);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size() &&
               file.flush();
    }

    QString m_path;
    QByteArray m_original;
    bool m_damaged = false;
};
