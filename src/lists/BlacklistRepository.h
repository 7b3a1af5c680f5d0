/*
 * Gives typed access to the entries of a blacklist or of the bounce list, over tables that work
 * with the base entry class. The methods hand their work to an EntryTable and convert the rows on
 * the way: entriesAs turns base entries into the concrete class, entriesAsBase and entriesFrom go
 * the other way. A blacklist keeps two tables in one database file, and the bounce list keeps one.
 * Reads come in two forms, plain lists and optionals, and the optional form is for callers that
 * must tell an empty list from a file that could not be read.
 */
#pragma once

#include "EntryTable.h"
#include "ListEntities.h"
#include "storage/BaseRepository.h"
#include "storage/RepositoryTables.h"

// The database of one blacklist, Blacklist.db in <root>/Data/<account>/Blacklists/<id>,
// beside its ".metadata": its unsubscribers and its complaints (see EntryTable).
class BlacklistRepository : public BaseRepository
{
public:
    // Static because the constructor passes it to the base class before the object's own part
    // exists.
    static QString databaseName() { return QStringLiteral("Blacklist"); }

    // An identifier that is not a single folder name opens nothing.
    BlacklistRepository(const QString& blacklistID, const QString& accountID, const QString& migrationsBundle = {});

    using Unsubscribers = QList<std::shared_ptr<BlacklistUnsubscriberEntity>>;
    using Complaints = QList<std::shared_ptr<BlacklistComplaintEntity>>;

    std::shared_ptr<BlacklistUnsubscriberEntity> unsubscriberWithEmailAddress(const EmailAddress& address);
    // The same for each address, in their order, in one call on the file.
    Unsubscribers unsubscribersWithEmailAddresses(const QList<EmailAddress>& addresses)
    {
        return entriesAs<BlacklistUnsubscriberEntity>(m_unsubscribers.withEmailAddresses(addresses));
    }
    // The save queue takes a negative answer as a file that could not be counted, so test for it
    // before storing the number.
    qint64 countUnsubscribers() { return m_unsubscribers.countLive(); }
    // The flag given to the table picks the side: false for live entries, true for deleted ones.
    Unsubscribers allUnsubscribers() { return entriesAs<BlacklistUnsubscriberEntity>(m_unsubscribers.all(false)); }
    Unsubscribers allDeletedUnsubscribers()
    {
        return entriesAs<BlacklistUnsubscriberEntity>(m_unsubscribers.all(true));
    }
    // No value is distinct from an empty list here, so check the optional before using the
    // addresses.
    std::optional<QStringList> allUnsubscriberEmails() { return m_unsubscribers.allEmails(); }
    // The live or the deleted entries; nothing when the file could not be read.
    std::optional<Unsubscribers> readUnsubscribers(bool deleted)
    {
        // The conversion is made when the read gave rows, so a failed read stays without a value
        // and does not turn into an empty list. A caller that rewrites a list from this result
        // depends on the difference.
        const auto rows = m_unsubscribers.read(deleted);
        return rows ? std::optional(entriesAs<BlacklistUnsubscriberEntity>(*rows)) : std::nullopt;
    }
    std::optional<Complaints> readComplaints(bool deleted)
    {
        const auto rows = m_complaints.read(deleted);
        return rows ? std::optional(entriesAs<BlacklistComplaintEntity>(*rows)) : std::nullopt;
    }
    // The entries are handed over as base pointers to the same objects, and error may be left out.
    bool deleteUnsubscribers(const Unsubscribers& entries, Error* error = nullptr)
    {
        return m_unsubscribers.deleteEntries(entriesAsBase(entries), error);
    }
    // The empty braces stand for no row rule, so no entry is put to a test of the caller's.
    bool insertOrReplaceUnsubscribers(const Unsubscribers& entries, Error* error = nullptr)
    {
        return m_unsubscribers.insertOrReplace(entriesFrom(entries), {}, error);
    }
    // The rule is asked about the entries one by one and its answer decides whether an entry is
    // written. BlacklistSaveQueue matches the calls to its own list by position, so the order of
    // the entries must survive the conversion. The error argument has no default, which keeps a
    // call with two arguments on the overloads without a rule.
    bool insertOrReplaceUnsubscribers(const Unsubscribers& entries, const EntryTable::Validate& usingValidateBlock,
                                      Error* error)
    {
        return m_unsubscribers.insertOrReplace(entriesFrom(entries), usingValidateBlock, error);
    }
    // Streamed entries, for writes of any size.
    bool insertOrReplaceUnsubscribers(const EntryTable::Source& entries, Error* error)
    {
        return m_unsubscribers.insertOrReplace(entries, {}, error);
    }

    // Valid addresses made entries (EntryTable::mergeAddresses).
    bool mergeUnsubscriberAddresses(const EntryTable::TextProducer& texts, EntryTable::MergeCounts* counts,
                                    Error* error)
    {
        return m_unsubscribers.mergeAddresses(texts, counts, error);
    }
    // Complaints are merged into their own table, so an address merged here does not become an
    // unsubscriber.
    bool mergeComplaintAddresses(const EntryTable::TextProducer& texts, EntryTable::MergeCounts* counts, Error* error)
    {
        return m_complaints.mergeAddresses(texts, counts, error);
    }

    std::shared_ptr<BlacklistComplaintEntity> complaintWithEmailAddress(const EmailAddress& address);
    Complaints complaintsWithEmailAddresses(const QList<EmailAddress>& addresses)
    {
        return entriesAs<BlacklistComplaintEntity>(m_complaints.withEmailAddresses(addresses));
    }
    // As with the unsubscribers, a negative number means the count failed. BlacklistSaveQueue
    // needs both counts before it changes either one in the metadata.
    qint64 countComplaints() { return m_complaints.countLive(); }
    Complaints allComplaints() { return entriesAs<BlacklistComplaintEntity>(m_complaints.all(false)); }
    Complaints allDeletedComplaints() { return entriesAs<BlacklistComplaintEntity>(m_complaints.all(true)); }
    std::optional<QStringList> allComplaintEmails() { return m_complaints.allEmails(); }
    bool deleteComplaints(const Complaints& entries, Error* error = nullptr)
    {
        return m_complaints.deleteEntries(entriesAsBase(entries), error);
    }
    bool insertOrReplaceComplaints(const Complaints& entries, Error* error = nullptr)
    {
        return m_complaints.insertOrReplace(entriesFrom(entries), {}, error);
    }
    // The same contract as the unsubscriber form: one call of the rule per entry, in list order.
    bool insertOrReplaceComplaints(const Complaints& entries, const EntryTable::Validate& usingValidateBlock,
                                   Error* error)
    {
        return m_complaints.insertOrReplace(entriesFrom(entries), usingValidateBlock, error);
    }

    // The migration bookkeeping rows (the same row class as the lists').
    QV_REPOSITORY_TABLE(VersionInfo, ListVersionInfoEntity)

private:
    // Both tables are built with a reference to this repository and work on its one database file.
    // The factory given to them in the constructor must match the class named in the methods
    // above, since the single lookups cast without a check.
    EntryTable m_unsubscribers;
    EntryTable m_complaints;
};

// The account's single bounce list, BounceList.db in <root>/Data/<account>/BounceList.
class BounceListRepository : public BaseRepository
{
public:
    static QString databaseName() { return QStringLiteral("BounceList"); }

    // Takes no list identifier because an account has one bounce list, in a fixed folder.
    explicit BounceListRepository(const QString& accountID, const QString& migrationsBundle = {});

    using Bounces = QList<std::shared_ptr<BounceListBounceEntity>>;

    std::shared_ptr<BounceListBounceEntity> bounceWithEmailAddress(const EmailAddress& address);
    // The same for each address, in their order, in one call on the file.
    Bounces bouncesWithEmailAddresses(const QList<EmailAddress>& addresses)
    {
        return entriesAs<BounceListBounceEntity>(m_bounces.withEmailAddresses(addresses));
    }
    bool mergeBounceAddresses(const EntryTable::TextProducer& texts, EntryTable::MergeCounts* counts, Error* error)
    {
        return m_bounces.mergeAddresses(texts, counts, error);
    }
    // The same without the validity test.
    std::shared_ptr<BounceListBounceEntity> bounceDeletedForLocalPart(const QString& localPart,
                                                                      const QString& andDomain);
    // Negative when the file could not be counted; the save queue then keeps the stored count.
    qint64 countBounces() { return m_bounces.countLive(); }
    Bounces allBounces() { return entriesAs<BounceListBounceEntity>(m_bounces.all(false)); }
    Bounces allDeletedBounces() { return entriesAs<BounceListBounceEntity>(m_bounces.all(true)); }
    std::optional<QStringList> allBounceEmails() { return m_bounces.allEmails(); }
    // The live or the deleted entries; nothing when the file could not be read.
    std::optional<Bounces> readBounces(bool deleted)
    {
        // A failed read is passed on without a value, as for the blacklist's tables.
        const auto rows = m_bounces.read(deleted);
        return rows ? std::optional(entriesAs<BounceListBounceEntity>(*rows)) : std::nullopt;
    }
    bool deleteBounces(const Bounces& entries, Error* error = nullptr)
    {
        return m_bounces.deleteEntries(entriesAsBase(entries), error);
    }
    bool insertOrReplaceBounces(const Bounces& entries, Error* error = nullptr)
    {
        return m_bounces.insertOrReplace(entriesFrom(entries), {}, error);
    }
    // The rule sees the bounces in list order, which the save queue relies on here too.
    bool insertOrReplaceBounces(const Bounces& entries, const EntryTable::Validate& usingValidateBlock, Error* error)
    {
        return m_bounces.insertOrReplace(entriesFrom(entries), usingValidateBlock, error);
    }

    QV_REPOSITORY_TABLE(VersionInfo, ListVersionInfoEntity)

private:
    // Its rows are made as BounceListBounceEntity, the class the methods above convert to.
    EntryTable m_bounces;
};
