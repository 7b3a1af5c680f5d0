#pragma once

#include <QHash>
#include <QSet>
#include <QString>

#include <mutex>
#include <optional>

// The check lists' knowledge of domains that the analyses read and extend: whether a
// domain is known valid or invalid (the top-level domains come from the public suffix
// list, TopLevelDomains). The contact import owns the files they come from; it gives the
// analyses an implementation. Callable from several threads at once.
class DomainCheckList
{
public:
    virtual ~DomainCheckList() = default;
    // The decided validity of a (lower-cased) domain; none when the lists do not know it.
    virtual std::optional<bool> isValidDomain(const QString& domain) const = 0;
    // Remembers a decided domain ("Correction" "<null>", "IsValid" the answer).
    virtual void addDomain(const QString& domain, bool isValid) = 0;
    // Writes the domains back to their file.
    virtual void saveDomains() = 0;
};

// Check lists held in memory (tests, and callers without check-list files).
class MemoryDomainCheckList : public DomainCheckList
{
public:
    std::optional<bool> isValidDomain(const QString& domain) const override
    {
        std::lock_guard lock(m_mutex);
        const auto found = m_domains.constFind(domain);
        return found == m_domains.constEnd() ? std::nullopt : std::optional<bool>(*found);
    }
    void addDomain(const QString& domain, bool isValid) override
    {
        std::lock_guard lock(m_mutex);
        m_domains.insert(domain, isValid);
    }
    void saveDomains() override
    {
        std::lock_guard lock(m_mutex);
        ++m_saves;
    }
    QHash<QString, bool> domains() const
    {
        std::lock_guard lock(m_mutex);
        return m_domains;
    }
    int saves() const
    {
        std::lock_guard lock(m_mutex);
        return m_saves;
    }

private:
    mutable std::mutex m_mutex;
    QHash<QString, bool> m_domains;
    int m_saves = 0;
};
