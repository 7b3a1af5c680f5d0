#pragma once

#include "BlacklistEntries.h"
#include "core/EmailAddress.h"
#include "storage/BaseRepository.h"

#include <functional>
#include <memory>
#include <optional>

// The operations shared by the soft-deleted entry tables (Unsubscriber, Complaint,
// Bounce) over one repository's file. Counts, lists and analyses see live rows only;
// look-ups also find deleted rows, so that a writer revives them. Bulk writes and
// deletes run in one transaction and answer their real result, `error` receiving the
// first failure (everything is then rolled back).
class EntryTable
{
public:
    using EntryPtr = std::shared_ptr<BlacklistEntry>;
    using Factory = std::function<EntryPtr(const QVariantMap& row)>;
    using Validate = std::function<bool(BlacklistEntry&)>;
    // Entries to write one at a time, null after the last.
    using Source = std::function<BlacklistEntry*()>;

    // `entryName` names the entries in log lines ("unsubscriber", "complaint", "bounce").
    EntryTable(BaseRepository& repository, QString table, QStringList columns, QString entryName, Factory factory);

    // The first row with these parts, deleted or not; null for an invalid address.
    EntryPtr withEmailAddress(const EmailAddress& address);
    // The same without the validity test.
    EntryPtr withParts(const QString& localPart, const QString& domain);
    // withEmailAddress of each address, in their order, in one call on the file's queue.
    QList<EntryPtr> withEmailAddresses(const QList<EmailAddress>& addresses);
    // Live rows; -1 when the count fails (never 0: a count that could not be made must
    // not be stored for one).
    qint64 countLive();
    QList<EntryPtr> all(bool deleted) { return read(deleted).value_or(QList<EntryPtr>()); }
    // The same; nothing when the file could not be read, which is never the same as no row.
    std::optional<QList<EntryPtr>> read(bool deleted);
    // The joined entry texts of the live rows (rows that join to nothing left out);
    // nothing when the file could not be read, which is never the same as no row.
    std::optional<QStringList> allEmails();
    bool insertOrReplace(const Source& entries, const Validate& validate, Error* error);
    bool deleteEntries(const QList<EntryPtr>& entries, Error* error);

    // What a merge of addresses did.
    struct MergeCounts
    {
        qint64 added = 0;
        qint64 revived = 0;
        qint64 alreadyLive = 0;
        qint64 refused = 0; // not a valid address
    };
    // Takes each text and answers whether to go on.
    using TextConsumer = std::function<bool(const QString&)>;
    // Hands every text to the consumer; false when it could not produce them all.
    using TextProducer = std::function<bool(const TextConsumer&)>;
    // Makes an entry of each valid address that `texts` produces, in one transaction
    // (the producer runs inside it, so a large file streams with flat memory): a
    // deleted row of the address is revived, a live one is left as it is, otherwise a
    // new row is added; addresses repeated in the input find the row written earlier.
    // Parts are stored lower-cased and trimmed. A producer that fails rolls everything
    // back.
    bool mergeAddresses(const TextProducer& texts, MergeCounts* counts, Error* error);

private:
    // "<verb> INTO <table> (<columns>) VALUES (?1, …)".
    QString insertStatement(const QString& verb) const;

    BaseRepository& m_repository;
    QString m_table;
    QStringList m_columns;
    QString m_entryName;
    Factory m_factory;
};

// Entries of one class handed out from a list, for EntryTable::insertOrReplace.
template <typename T> EntryTable::Source entriesFrom(const QList<std::shared_ptr<T>>& list)
{
    return [&list, i = qsizetype(0)]() mutable -> BlacklistEntry* {
        return i < list.size() ? list.at(i++).get() : nullptr;
    };
}

template <typename T> QList<std::shared_ptr<T>> entriesAs(const QList<EntryTable::EntryPtr>& list)
{
    QList<std::shared_ptr<T>> typed;
    typed.reserve(list.size());
    for (const auto& entry : list)
        typed.append(std::static_pointer_cast<T>(entry));
    return typed;
}

template <typename T> QList<EntryTable::EntryPtr> entriesAsBase(const QList<std::shared_ptr<T>>& list)
{
    return QList<EntryTable::EntryPtr>(list.begin(), list.end());
}
