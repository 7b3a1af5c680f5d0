#pragma once

#include <QString>
#include <QTemporaryDir>

// A small file system of its own (tmpfs of a given size) mounted on a temporary folder
// for the life of the object, so that a test can fill a disk to its last byte. Root
// mounts it directly; another user mounts it in a user and mount namespace of the test
// process. `mounted()` is false (and `reason()` says why) where neither is allowed.
class SmallFileSystem
{
public:
    explicit SmallFileSystem(qint64 bytes);
    // Mounted on `folder` (created when missing) instead of a temporary one: what the
    // folder held is hidden until the object goes.
    SmallFileSystem(qint64 bytes, const QString& folder);
    ~SmallFileSystem();

    bool mounted() const { return m_mounted; }
    QString reason() const { return m_reason; }
    QString path() const { return m_folder; }

    // Mounted again read-only, as a disk whose writes are refused to every user, root
    // included (a mode of a folder does not stop root); then writable again.
    bool makeReadOnly() const { return remount(true); }
    bool makeWritable() const { return remount(false); }

    // Fills the file system with a file named `name` until not one more byte fits.
    bool fill(const QString& name = QStringLiteral("filler")) const;

private:
    void mountOn(qint64 bytes);
    bool remount(bool readOnly) const;

    QTemporaryDir m_dir;
    QString m_folder;
    bool m_mounted = false;
    QString m_reason;
};
