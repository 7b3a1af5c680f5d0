#include "CheckListManager.h"

#include "TopLevelDomains.h"

#include "core/AtomicFile.h"
#include "core/AwaitedWork.h"
#include "core/FileSystem.h"
#include "core/Log.h"

#include <QDir>
#include <QFile>

#include <mutex>

#include <sys/stat.h>

namespace {

const QString DomainsFile = QStringLiteral("domains.qv");
const QString TldsFile = QStringLiteral("tlds.qv");
const QString FirstNamesFile = QStringLiteral("firstnames.qv");

// Saves, of every instance, one at a time: each then sees the file the one before wrote.
std::mutex& saveMutex()
{
    static std::mutex mutex;
    return mutex;
}

// A list file: missing, or its bytes and (when they unwrap) its JSON text.
struct ListFile
{
    bool exists = false;
    QByteArray bytes;
    std::optional<QByteArray> json;
    checklistfile::UnwrapFailure failure = checklistfile::UnwrapFailure::Decipher;

    static ListFile read(const QString& path)
    {
        ListFile file;
        QFile input(path);
        if (!input.exists())
            return file;
        file.exists = true;
        if (input.open(QIODevice::ReadOnly))
            file.bytes = input.readAll();
        else
            QV_LOG_WARN("CheckList cannot read %1: %2", path, input.errorString());
        file.json = checklistfile::unwrap(file.bytes, &file.failure);
        return file;
    }
};

QString unwrapFailureText(checklistfile::UnwrapFailure failure, const char* decipher, const char* decompress)
{
    return QString::fromLatin1(failure == checklistfile::UnwrapFailure::Decipher ? decipher : decompress);
}

// Reports a file that cannot be read and keeps a copy of it aside: the next save of
// its table replaces it.
void setAside(const QString& path, const QByteArray& bytes, const QString& what)
{
    const QString aside = path + QStringLiteral(".unreadable");
    QString reason;
    if (AtomicFile::write(aside, bytes, &reason, AtomicFile::Sync::None))
        QV_LOG_ERROR("%1: %2 kept as %3; the application's own list is used", what, path, aside);
    else
        QV_LOG_ERROR("%1: %2 (cannot keep a copy: %3); the application's own list is used", what, path, reason);
}

// The application's own domains, or an empty table when even they do not read.
CheckListDomains builtInDomains(const QString& folder)
{
    const ListFile file = ListFile::read(QDir(folder).filePath(DomainsFile));
    std::optional<CheckListDomains> domains = file.json ? checklistfile::domainsFromJson(*file.json) : std::nullopt;
    return domains.value_or(CheckListDomains());
}

// The domains of `path`: none when the file is missing or cannot be read (reported,
// set aside).
std::optional<CheckListDomains> readDomains(const QString& path, bool* unreadable)
{
    *unreadable = false;
    const ListFile file = ListFile::read(path);
    if (!file.exists)
        return std::nullopt;
    if (!file.json) {
        setAside(path, file.bytes,
                 QStringLiteral("CheckList initDomains FAILED %1")
                     .arg(unwrapFailureText(file.failure, "(no data 1)", "(no data 2)")));
        *unreadable = true;
        return std::nullopt;
    }
    std::optional<CheckListDomains> domains = checklistfile::domainsFromJson(*file.json);
    if (!domains) {
        setAside(path, file.bytes, QStringLiteral("CheckList initDomains FAILED (not a JSON object)"));
        *unreadable = true;
    }
    return domains;
}

} // namespace

CheckListManager::FileStamp CheckListManager::FileStamp::of(const QString& path)
{
    struct stat status
    {};
    FileStamp stamp;
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return stamp;
    stamp.exists = true;
    stamp.device = quint64(status.st_dev);
    stamp.inode = quint64(status.st_ino);
    stamp.size = qint64(status.st_size);
    stamp.modified = qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    stamp.changed = qint64(status.st_ctim.tv_sec) * 1000000000 + status.st_ctim.tv_nsec;
    return stamp;
}

CheckListManager::CheckListManager(const QString& folder, const QString& builtInFolder)
    : m_folder(folder)
    , m_builtInFolder(builtInFolder)
{
    if (m_folder.isEmpty())
        return;

    // First names.
    if (const ListFile file = ListFile::read(path(FirstNamesFile)); file.exists) {
        std::optional<QByteArray> text = file.json;
        if (!text) {
            setAside(path(FirstNamesFile), file.bytes, QStringLiteral("CheckList initFirstNames FAILED (no data)"));
            text = ListFile::read(QDir(m_builtInFolder).filePath(FirstNamesFile)).json;
        }
        QStringList rejected;
        m_firstNames = checklistfile::firstNamesFromText(QString::fromUtf8(text.value_or(QByteArray())), &rejected);
        for (const QString& item : std::as_const(rejected)) {
            if (!item.isEmpty())
                QV_LOG_ERROR("CheckList initFirstNames FAILED at line : %1", item);
        }
    }

    // Domains: the stamp is taken first, so that a writer coming in during the read is
    // noticed by the next save.
    m_stamp = FileStamp::of(path(DomainsFile));
    bool unreadable = false;
    m_domains = readDomains(path(DomainsFile), &unreadable);
    if (unreadable)
        m_domains = builtInDomains(m_builtInFolder);

    // Top-level domains.
    if (const ListFile file = ListFile::read(path(TldsFile)); file.exists) {
        std::optional<QSet<QString>> tlds = file.json ? checklistfile::tldsFromJson(*file.json) : std::nullopt;
        if (!tlds) {
            setAside(path(TldsFile), file.bytes,
                     file.json ? QStringLiteral("CheckList initTlds FAILED (not a JSON array)")
                               : QStringLiteral("CheckList initTlds FAILED (no data)"));
            const ListFile builtIn = ListFile::read(QDir(m_builtInFolder).filePath(TldsFile));
            tlds = builtIn.json ? checklistfile::tldsFromJson(*builtIn.json) : std::nullopt;
        }
        m_extensions = tlds.value_or(QSet<QString>());
    }
}

namespace {

AwaitedWork& checkListInstallation()
{
    static AwaitedWork installation;
    return installation;
}

QString checkListFolder()
{
    checkListInstallation().wait();
    return FileSystem::homeDirectory().isEmpty()
               ? QString()
               : QDir(FileSystem::homeDirectory()).filePath(QStringLiteral("CheckList"));
}

} // namespace

void CheckListManager::setInstallation(std::shared_future<void> installation)
{
    checkListInstallation().set(std::move(installation));
}

CheckListManager& CheckListManager::instance()
{
    static CheckListManager manager(checkListFolder());
    return manager;
}

QString CheckListManager::builtInLists()
{
    return QStringLiteral(":/checklist");
}

QString CheckListManager::path(const QString& name) const
{
    return QDir(m_folder).filePath(name);
}

std::optional<CheckListDomains> CheckListManager::domains() const
{
    std::shared_lock lock(m_mutex);
    return m_domains;
}

std::optional<QHash<QString, QString>> CheckListManager::firstNames() const
{
    std::shared_lock lock(m_mutex);
    return m_firstNames;
}

std::optional<QSet<QString>> CheckListManager::extensions() const
{
    std::shared_lock lock(m_mutex);
    return m_extensions;
}

std::optional<CheckListDomain> CheckListManager::domain(const QString& name) const
{
    std::shared_lock lock(m_mutex);
    if (!m_domains)
        return std::nullopt;
    const auto found = m_domains->constFind(name);
    return found == m_domains->constEnd() ? std::nullopt : std::optional<CheckListDomain>(*found);
}

void CheckListManager::addDomain(const QString& name, const CheckListDomain& entry)
{
    std::unique_lock lock(m_mutex);
    if (!m_domains)
        return;
    m_domains->insert(name, entry);
    m_pending.insert(name, entry);
}

bool CheckListManager::saveDomains(QString* error)
{
    std::lock_guard saving(saveMutex());
    {
        std::shared_lock lock(m_mutex);
        if (!m_domains)
            return true;
    }
    const QString file = path(DomainsFile);

    // Another writer saved since this one last read or wrote the file: its entries
    // join the table, under the ones added here since.
    if (const FileStamp stamp = FileStamp::of(file); stamp.exists && stamp != m_stamp) {
        bool unreadable = false;
        if (std::optional<CheckListDomains> saved = readDomains(file, &unreadable)) {
            std::unique_lock lock(m_mutex);
            for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it)
                saved->insert(it.key(), it.value());
            m_domains = std::move(saved);
        }
    }

    // The table is written out under the lock, not from a shared copy read after it: the
    // hash's check for sharing is a relaxed read, so a later insert in place by another
    // thread would not be ordered after this thread's reads of the copy.
    QByteArray json;
    CheckListDomains written;
    {
        std::unique_lock lock(m_mutex);
        json = checklistfile::domainsJson(*m_domains);
        written.swap(m_pending);
    }
    const std::optional<QByteArray> bytes = checklistfile::wrap(json);
    QString reason = bytes ? QString() : QStringLiteral("cannot compress or encipher the domains");
    if (bytes && AtomicFile::write(file, *bytes, &reason)) {
        m_stamp = FileStamp::of(file);
        return true;
    }
    QV_LOG_ERROR("CheckList saveDomains FAILED: %1", reason);
    if (error)
        *error = reason;
    // What this save did not write is saved next time, unless added again meanwhile.
    std::unique_lock lock(m_mutex);
    for (auto it = written.cbegin(); it != written.cend(); ++it) {
        if (!m_pending.contains(it.key()))
            m_pending.insert(it.key(), it.value());
    }
    return false;
}

std::optional<bool> CheckListManager::isValidDomain(const QString& domain) const
{
    std::optional<CheckListDomain> entry;
    {
        std::shared_lock lock(m_mutex);
        if (!m_domains)
            return std::nullopt;
        const auto found = m_domains->constFind(domain);
        if (found == m_domains->constEnd())
            return std::nullopt;
        entry = *found;
    }
    // An earlier analysis condemned domains whose top-level domain its own short list
    // did not hold: such a verdict, without a correction, is not held against anyone
    // when the top-level domain is delegated. The domain is asked about again.
    if (!entry->isValid && !entry->judged && entry->correction.isEmpty() &&
        TopLevelDomains::isDelegated(TopLevelDomains::topLevelLabel(domain)))
        return std::nullopt;
    return entry->isValid;
}

void CheckListManager::addDomain(const QString& domain, bool isValid)
{
    addDomain(domain, CheckListDomain{isValid, {}, true});
}

void CheckListManager::saveDomains()
{
    saveDomains(nullptr);
}
