#include "CampaignSaveJournal.h"

#include "CampaignRepository.h"
#include "core/AtomicFile.h"
#include "core/FilePath.h"
#include "core/Log.h"
#include "storage/BaseMetadataObject.h"
#include "storage/BaseRepository.h"
#include "storage/QVDatabase.h"
#include "storage/QVDatabaseQueue.h"
#include "storage/QVResultSet.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <limits>
#include <optional>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

Error journalFailure(int code, const QString& description)
{
    return Error::withDescription(QStringLiteral("CampaignSaveJournal"), code, description);
}

QString journalSystemReason(const QString& path, int code)
{
    return QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(code)));
}

std::optional<qint64> saveNumberOf(QVDatabase& db)
{
    QVResultSet rows = db.executeQuery(QStringLiteral("PRAGMA user_version"));
    std::optional<qint64> number;
    if (rows.next())
        number = rows.longLongIntForColumnIndex(0);
    rows.close();
    return number;
}

// The number of the last save the campaign's database committed; none when the file
// cannot be read, which decides nothing.
std::optional<qint64> committedSaveNumber(const QString& folder)
{
    const QString path = QDir(folder).filePath(CampaignSaveJournal::databaseFileName());
    if (!QFile::exists(path))
        return std::nullopt;
    QVDatabase db(path);
    // Read-write without create: a hot write-ahead log is read as the next opener would.
    if (!db.open(0x2))
        return std::nullopt;
    const std::optional<qint64> number = saveNumberOf(db);
    db.close();
    return number;
}

QString metadataPathIn(const QString& folder)
{
    return QDir(folder).filePath(BaseMetadataObject::metadataFileName());
}

} // namespace

QString CampaignSaveJournal::databaseFileName()
{
    return CampaignRepository::databaseName() + QStringLiteral(".db");
}

CampaignSaveJournal::CampaignSaveJournal(QString folder)
    : m_folder(std::move(folder))
{
}

CampaignSaveJournal::~CampaignSaveJournal()
{
    discard();
}

void CampaignSaveJournal::close()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

bool CampaignSaveJournal::write(BaseRepository& repository, const QByteArray& metadataText, Error* error)
{
    const auto fail = [&](const Error& reason) {
        discard();
        if (error)
            *error = reason;
        return false;
    };
    discard();
    const auto queue = repository.databaseQueue();
    if (!queue)
        return fail(repository.openError());
    std::optional<qint64> number;
    Error failure = journalFailure(1, QStringLiteral("the campaign database is not open"));
    queue->inDatabase([&](QVDatabase& db) {
        const std::optional<qint64> current = saveNumberOf(db);
        if (!current) {
            failure = db.lastError();
            return;
        }
        // A 32-bit number in the file's header: it starts again at 1 rather than turn negative.
        const qint64 next = *current <= 0 || *current >= std::numeric_limits<qint32>::max() ? 1 : *current + 1;
        if (!db.executeUpdate(QStringLiteral("PRAGMA user_version = %1").arg(next))) {
            failure = db.lastError();
            return;
        }
        number = next;
    });
    if (!number)
        return fail(failure);

    // Written and locked under a temporary name, then renamed: under its own name it is
    // never seen unlocked while its writer lives, nor half written.
    const QString journal = QDir(m_folder).filePath(journalPrefix() + QString::number(*number));
    QByteArray temporary = AtomicFile::temporaryTemplate(journal);
    m_fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (m_fd < 0)
        return fail(journalFailure(2, journalSystemReason(journal, errno)));
    int code = ::flock(m_fd, LOCK_EX) == 0 ? 0 : errno;
    if (code == 0)
        code = AtomicFile::writeAll(m_fd, metadataText.constData(), metadataText.size());
    if (code == 0 && ::fsync(m_fd) != 0)
        code = errno;
    if (code == 0 && ::rename(temporary.constData(), QFile::encodeName(journal).constData()) != 0)
        code = errno;
    if (code != 0) {
        ::unlink(temporary.constData());
        return fail(journalFailure(3, journalSystemReason(journal, code)));
    }
    m_journal = journal;
    // Its name reaches the disk before the commit it stands for.
    if (!FilePath::syncFolder(m_folder))
        return fail(journalFailure(4, QStringLiteral("cannot sync folder %1").arg(m_folder)));
    return true;
}

bool CampaignSaveJournal::complete(Error* error)
{
    if (m_journal.isEmpty() || m_fd < 0) {
        if (error)
            *error = journalFailure(5, QStringLiteral("no journal to complete"));
        return false;
    }
    const bool renamed = ::rename(QFile::encodeName(m_journal).constData(),
                                  QFile::encodeName(metadataPathIn(m_folder)).constData()) == 0;
    const int code = renamed ? 0 : errno;
    const QString journal = m_journal;
    // Kept for the next settle when the rename failed: the rows it stands for are committed.
    m_journal.clear();
    close();
    if (!renamed) {
        if (error)
            *error = journalFailure(6, journalSystemReason(journal, code));
        return false;
    }
    // Without this sync a power cut may undo the rename, which leaves the journal: the
    // next settle then renames it again.
    if (!FilePath::syncFolder(m_folder))
        QV_LOG_WARN("[CAMPAIGN-SAVE] Folder %1 not synced after its save", m_folder);
    return true;
}

void CampaignSaveJournal::discard()
{
    if (!m_journal.isEmpty()) {
        ::unlink(QFile::encodeName(m_journal).constData());
        m_journal.clear();
    }
    close();
}

void CampaignSaveJournal::settle(const QString& folder)
{
    if (folder.isEmpty())
        return;
    const QDir dir(folder);
    const QStringList journals =
        dir.entryList({journalPrefix() + u'*'}, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    if (journals.isEmpty())
        return;
    std::optional<qint64> committed;
    bool read = false;
    bool changed = false;
    bool temporaries = false;
    for (const QString& name : journals) {
        bool isNumber = false;
        const qint64 number = name.mid(journalPrefix().size()).toLongLong(&isNumber);
        // A temporary file of a journal is no journal: one being written, or one a
        // writer killed before its rename left, which goes below.
        if (!isNumber) {
            temporaries = true;
            continue;
        }
        const QString path = dir.filePath(name);
        const QByteArray encoded = QFile::encodeName(path);
        const int fd = ::open(encoded.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat opened = {};
        struct stat named = {};
        // Locked: a save of this or another process still writes it. Renamed meanwhile:
        // that save has just put it in place.
        const bool ours = ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 &&
                          ::stat(encoded.constData(), &named) == 0 && opened.st_ino == named.st_ino &&
                          opened.st_dev == named.st_dev;
        if (ours && !read) {
            committed = committedSaveNumber(folder);
            read = true;
            if (!committed)
                QV_LOG_WARN("[CAMPAIGN-SAVE] The database of %1 cannot be read: its save journal is kept", folder);
        }
        if (ours && committed) {
            if (number == *committed) {
                if (::rename(encoded.constData(), QFile::encodeName(metadataPathIn(folder)).constData()) == 0) {
                    QV_LOG_INFO("[CAMPAIGN-SAVE] Save %1 of %2 completed after it stopped", number, folder);
                    changed = true;
                } else {
                    QV_LOG_ERROR("[CAMPAIGN-SAVE] Save %1 of %2 cannot be completed: %3", number, folder,
                                 QString::fromLocal8Bit(std::strerror(errno)));
                }
            } else if (::unlink(encoded.constData()) == 0) {
                QV_LOG_INFO("[CAMPAIGN-SAVE] Save %1 of %2 undone: its rows were not committed", number, folder);
                changed = true;
            }
        }
        ::close(fd);
    }
    if (temporaries)
        AtomicFile::removeStaleTemporaries(folder, false);
    if (changed && !FilePath::syncFolder(folder))
        QV_LOG_WARN("[CAMPAIGN-SAVE] Folder %1 not synced after its journal was settled", folder);
}
