#pragma once

#include "CheckListFile.h"
#include "DomainCheckList.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <future>
#include <optional>
#include <shared_mutex>

// The check lists the address checks and the gender generation consult: the mail
// domains with their verdict and correction, the known top-level domains and the first
// names with their gender code ("1" male, "2" female), read from "domains.qv",
// "tlds.qv" and "firstnames.qv" of one folder (CheckListFile.h gives their form).
//
// A table whose file is missing stays none: nothing is added to it and nothing is
// saved. A file that does not decipher, unpack or parse is reported once, copied aside
// as "<file>.unreadable", and the application's own list serves in its place; the bad
// file stays until a save of the domains replaces it.
//
// Every member may be called from any thread. The domains grow through addDomain and
// are written back by saveDomains; a save first takes in the entries another writer
// saved to the file since this one last read or wrote it, so no writer loses another's
// domains.
class CheckListManager : public DomainCheckList
{
public:
    // The lists of `folder`; `builtInFolder` holds the application's own, read in place
    // of an unreadable file.
    explicit CheckListManager(const QString& folder, const QString& builtInFolder = builtInLists());

    // The process's one instance, over the data root's "CheckList" folder (created on
    // first use; the tables are read then and never again).
    static CheckListManager& instance();
    // The lists built into the application, which the sign-in installs when missing.
    static QString builtInLists();
    // The sign-in copies the built-in lists into the folder off the GUI thread: the one
    // instance, when first asked for, waits for that copy before it reads the folder.
    static void setInstallation(std::shared_future<void> installation);

    QString folder() const { return m_folder; }

    // Copies (cheap: shared until either side changes).
    std::optional<CheckListDomains> domains() const;
    std::optional<QHash<QString, QString>> firstNames() const;
    // The top-level domains of "tlds.qv", still installed for the versions that read the
    // same folder; no analysis here judges by them (TopLevelDomains does).
    std::optional<QSet<QString>> extensions() const;

    std::optional<CheckListDomain> domain(const QString& name) const;
    // Stores the entry under the domain, replacing an existing one; nothing while the
    // domains are none.
    void addDomain(const QString& name, const CheckListDomain& entry);
    // Writes the domains to "domains.qv" atomically; false (and why) when that failed,
    // in which case the entries stay to be saved next time. Nothing while the domains
    // are none. Does the file's work on the calling thread: call it off the GUI thread.
    bool saveDomains(QString* error);

    // DomainCheckList, for the analyses. A verdict "invalid" without a correction, given
    // before the public suffix list decided the top-level domains, is none for a domain
    // under a delegated one: it is judged again. Domains added here carry today's mark.
    std::optional<bool> isValidDomain(const QString& domain) const override;
    void addDomain(const QString& domain, bool isValid) override;
    void saveDomains() override;

    // What identifies one version of a file: a save that finds another knows that a
    // writer came in between.
    struct FileStamp
    {
        bool exists = false;
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = 0;
        qint64 modified = 0; // nanoseconds
        qint64 changed = 0; // nanoseconds
        bool operator==(const FileStamp&) const = default;
        static FileStamp of(const QString& path);
    };

private:
    QString path(const QString& name) const;

    QString m_folder;
    QString m_builtInFolder;
    mutable std::shared_mutex m_mutex;
    std::optional<CheckListDomains> m_domains;
    // Entries added since the file was last read or written.
    CheckListDomains m_pending;
    FileStamp m_stamp; // of "domains.qv" when last read or written
    std::optional<QHash<QString, QString>> m_firstNames;
    std::optional<QSet<QString>> m_extensions;
};
