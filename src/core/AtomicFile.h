#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

// Writes a whole file through a temporary file that then replaces the old one, so a
// reader sees either the old content or the new, never a truncated file. The file is
// synced before the rename and its folder after it, so that a power cut also leaves
// one or the other.
namespace AtomicFile {

// Creates missing parent folders (owner only, see FilePath::makePath). Every write, the
// sync and the close are checked: on any failure (a full disk among them) the old file is
// untouched, no temporary file is left, `error` (when given) receives the reason and the
// answer is false. The temporary file's name carries the writer's process, so that what
// a killed process left can be told from a write under way (removeStaleTemporaries).
//
// A path that is a symbolic link is followed: the file it leads to is the one replaced,
// beside which the temporary file is written, and the link stays a link.
//
// A cache, which can always be made again, may skip the syncs (Sync::None): the rename
// still shows a reader the old content or the new, but a power cut may leave a damaged
// file, which its reader must then drop.
enum class Sync
{
    ToDisk,
    None
};
// Who may read the file: the owner only (0600, as everything under the data folders),
// or, for the files a person takes away (exports, reports), the mode of the file it
// replaces, and for a new one the usual mode (0666 less the umask, 0644 mostly). A
// person's folder is cleaned by no one else: a write there also removes what killed
// writers left in it.
enum class Access
{
    OwnerOnly,
    Usual
};
bool write(const QString& path, const QByteArray& bytes, QString* error = nullptr, Sync sync = Sync::ToDisk,
           Access access = Access::OwnerOnly);

// Writes every byte to an open file, retrying short writes and interruptions: 0, or the
// errno of the failure (ENOSPC for a write that took nothing).
int writeAll(int fd, const char* data, qint64 size);

// The same checked write for content made piece by piece (exports, downloads): a device
// open for writing only, whose pieces go to a temporary file beside `path`; commit()
// syncs it and puts it in place. Every write answers for itself: once one fails, every
// later write and the commit fail too, the temporary file is removed and the old file
// stays whole. A writer destroyed without a commit leaves the old file as it was. The
// folder must exist: a place the person chose is not made up here. Links and modes are
// taken as by write(); the files are the person's by default, and opening removes what
// killed writers left in the same folder.
class Writer : public QIODevice
{
public:
    explicit Writer(const QString& path, Sync sync = Sync::ToDisk, Access access = Access::Usual);
    ~Writer() override;

    // Only QIODevice::WriteOnly (Truncate and Unbuffered aside) is taken.
    bool open(OpenMode mode) override;
    bool isSequential() const override { return true; }
    // True when every piece reached the file and it replaced the old one; `error` (when
    // given) and errorString() say why not.
    bool commit(QString* error = nullptr);
    // Drops what was written; the old file stays.
    void cancel();

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    void fail(int code);

    QString m_path;
    // The file replaced: `m_path`, or where its links lead.
    QString m_target;
    Sync m_sync;
    Access m_access;
    QByteArray m_temporary;
    int m_fd = -1;
    int m_failure = 0;
};

// The mkstemp template of a temporary file written beside `path` and then put in its
// place: "<path>.tvtmp-<process>-XXXXXX", so that removeStaleTemporaries knows it.
QByteArray temporaryTemplate(const QString& path);

// Whether the file at `path` is such a temporary (of any process, running or not): a
// write on its way or left by a crash, never a file of its own.
bool isTemporary(const QString& path);

// Where the symbolic links of the last component of `path` lead (relative links read
// from their own folder); `path` itself when it is no link. A target that does not exist
// yet is answered as well: a write creates it. Empty for a loop of links.
QString resolvedTarget(const QString& path);

// Removes the temporary files that writers of a process that no longer runs left in
// `folder` (and its sub-folders when `recursive`), as a crash or a kill leaves them;
// those of running processes are kept. Answers how many were removed.
int removeStaleTemporaries(const QString& folder, bool recursive = true);

} // namespace AtomicFile
