/*
 * Reads, writes and merges the rows of one table, whose name, columns and row factory are given at
 * construction. Values are bound as parameters, but the table and column names are pasted into the
 * SQL text, so they must come from the program and not from input. insertOrReplace and
 * mergeAddresses share one statement builder and rely on its parameter numbers following the
 * column list. The writers work inside a transaction callback that returns false to give up, and
 * they keep the failing row's error in a local variable to hand over once the transaction has
 * ended.
 */
#include "EntryTable.h"

#include "core/FreshIdentifier.h"
#include "core/Log.h"
#include "core/StringEmailAddress.h"
#include "storage/DatabaseDates.h"
#include "storage/QVDatabase.h"
#include "storage/QVDatabaseQueue.h"
#include "storage/QVResultSet.h"
#include "storage/RepositoryWork.h"
#include "storage/RowStatement.h"

#include <QElapsedTimer>

// The repository is held by reference and must outlive this object.
EntryTable::EntryTable(BaseRepository& repository, QString table, QStringList columns, QString entryName,
                       Factory factory)
    : m_repository(repository)
    , m_table(std::move(table))
    , m_columns(std::move(columns))
    , m_entryName(std::move(entryName))
    , m_factory(std::move(factory))
{
}

// Parameter i + 1 belongs to column i, and both bulk writers bind by that rule. For the columns ID
// and Domain the end reads "([ID], [Domain]) VALUES (?1, ?2)"; the brackets let a column bear the
// name of an SQL keyword.
QString EntryTable::insertStatement(const QString& verb) const
{
    QStringList names;
    QStringList parameters;
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        names.append(QStringLiteral("[%1]").arg(m_columns.at(i)));
        parameters.append(QStringLiteral("?%1").arg(i + 1));
    }
    return QStringLiteral("%1 INTO %2 (%3) VALUES (%4)")
        .arg(verb, m_table, names.join(QStringLiteral(", ")), parameters.join(QStringLiteral(", ")));
}

EntryTable::EntryPtr EntryTable::withEmailAddress(const EmailAddress& address)
{
    if (!address.isValidEmailAddress())
        return nullptr;
    return withParts(address.localpart(), address.domain());
}

// The parts go into the query as given, with no trimming or lower-casing here. The outcome of the
// read is not looked at, so null can also mean that it failed.
EntryTable::EntryPtr EntryTable::withParts(const QString& localPart, const QString& domain)
{
    EntryPtr found;
    repositorywork::enumerate(m_repository,
                              QStringLiteral("SELECT * FROM %1 WHERE LocalPart=? AND Domain=? LIMIT 1").arg(m_table),
                              {localPart, domain}, [&](const QVariantMap& row) { found = m_factory(row); });
    return found;
}

QList<EntryTable::EntryPtr> EntryTable::withEmailAddresses(const QList<EmailAddress>& addresses)
{
    // Starts with a null for each address, so results keep the positions of their addresses: one
    // that is invalid or has no row leaves its null in place, and without a queue the whole list
    // stays null.
    QList<EntryPtr> found(addresses.size());
    const auto queue = m_repository.databaseQueue();
    if (!queue || addresses.isEmpty())
        return found;
    const QString sql = QStringLiteral("SELECT * FROM %1 WHERE LocalPart=? AND Domain=? LIMIT 1").arg(m_table);
    // The lambda fills `found` by reference, so this relies on inDatabase having run it by the
    // time the call returns.
    queue->inDatabase([&](QVDatabase& db) {
        for (qsizetype i = 0; i < addresses.size(); ++i) {
            const EmailAddress& address = addresses.at(i);
            if (!address.isValidEmailAddress())
                continue;
            QVResultSet rows = db.executeQueryWithArguments(sql, {address.localpart(), address.domain()});
            if (rows.isValid() && rows.next())
                found[i] = m_factory(rows.resultDictionary());
        }
    });
    return found;
}

qint64 EntryTable::countLive()
{
    const QVariant count =
        repositorywork::scalar(m_repository, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Deleted = 0").arg(m_table));
    // COUNT(*) yields a row even for an empty table, whose answer is 0, so an invalid value can
    // only mean a failed query.
    return count.isValid() ? count.toLongLong() : -1;
}

std::optional<QList<EntryTable::EntryPtr>> EntryTable::read(bool deleted)
{
    QList<EntryPtr> entries;
    const bool read =
        repositorywork::enumerate(m_repository, QStringLiteral("SELECT * FROM %1 WHERE Deleted = ?").arg(m_table),
                                  {deleted ? 1 : 0}, [&](const QVariantMap& row) { entries.append(m_factory(row)); });
    // Rows gathered before a failure are dropped, so a caller cannot take part of the table for
    // the whole.
    if (!read)
        return std::nullopt;
    return entries;
}

std::optional<QStringList> EntryTable::allEmails()
{
    QStringList emails;
    const bool read = repositorywork::enumerate(
        m_repository, QStringLiteral("SELECT LocalPart, Domain FROM %1 WHERE Deleted = 0").arg(m_table), {},
        [&](const QVariantMap& row) {
            const QString text = EmailAddress::emailAddressStringFromLocalpart(
                row.value(QStringLiteral("LocalPart")).toString(), row.value(QStringLiteral("Domain")).toString());
            if (!text.isEmpty())
                emails.append(text);
        });
    if (!read) {
        QV_LOG_ERROR("ERROR READ %1 ADDRESSES of %2 : %3", m_entryName.toUpper(), m_repository.databasePath(),
                     m_repository.openError());
        return std::nullopt;
    }
    return emails;
}

bool EntryTable::insertOrReplace(const Source& entries, const Validate& validate, Error* error)
{
    QElapsedTimer clock;
    clock.start();
    const QString sql = insertStatement(QStringLiteral("INSERT OR REPLACE"));
    qint64 offered = 0;
    Error rowError;
    const bool ok = repositorywork::inTransaction(
        m_repository,
        [&](QVDatabase& db) {
            RowStatement statement(db, sql);
            while (BlacklistEntry* entry = entries()) {
                // Counted before validation, so the logged figure includes entries that `validate`
                // turns down.
                ++offered;
                if (validate && !validate(*entry))
                    continue;
                // Read after `validate`, which gets the entry by non-const reference and may have
                // altered it.
                const QVariantMap& values = entry->dictionary();
                // A row lacking one of the columns fails rather than storing NULL there.
                for (qsizetype i = 0; i < m_columns.size(); ++i) {
                    const auto found = values.constFind(m_columns.at(i));
                    if (found == values.constEnd()) {
                        rowError = Error::withDescription(QStringLiteral("QVDatabase"), 1,
                                                          QStringLiteral("no value for %1").arg(m_columns.at(i)));
                        // Leaves only the column loop. The test of rowError below then stops the
                        // half-bound row from being executed.
                        break;
                    }
                    statement.bind(int(i) + 1, found.value());
                }
                if (rowError || !statement.execute()) {
                    if (!rowError)
                        rowError = statement.lastError();
                    QV_LOG_ERROR("ERROR INSERT OR REPLACE %1 %2 : Query : %3 - Object : %4", m_entryName.toUpper(),
                                 rowError, sql, entry->objectForKeyedSubscript(QStringLiteral("ID")).toString());
                    return false;
                }
            }
            return true;
        },
        error, true);
    // The row's own error replaces whatever the transaction reported. Without one, the failure lay
    // outside the rows and the transaction's error stands.
    if (!ok && error && rowError)
        *error = rowError;
    QV_LOG_VERBOSE("%1 %2(s) inserted or replaced in %3s", offered, m_entryName, double(clock.nsecsElapsed()) / 1e9);
    return ok;
}

// Removes the rows themselves, unlike a soft delete that sets Deleted. An ID that matches no row
// is not an error, since a DELETE that hits nothing still succeeds.
bool EntryTable::deleteEntries(const QList<EntryPtr>& entries, Error* error)
{
    if (entries.isEmpty())
        return true;
    Error rowError;
    const bool ok = repositorywork::inTransaction(
        m_repository,
        [&](QVDatabase& db) {
            RowStatement statement(db, QStringLiteral("DELETE FROM %1 WHERE ID=?;").arg(m_table));
            for (const EntryPtr& entry : entries) {
                // Null pointers and entries without an ID are passed over and do not fail the
                // call.
                const QVariant id = entry ? entry->objectForKeyedSubscript(QStringLiteral("ID")) : QVariant();
                if (!id.isValid() || id.isNull())
                    continue;
                statement.bind(1, id);
                if (!statement.execute()) {
                    rowError = statement.lastError();
                    QV_LOG_ERROR("ERROR DELETE %1 : %2", m_entryName.toUpper(), id.toString());
                    return false;
                }
            }
            return true;
        },
        error);
    if (!ok && error && rowError)
        *error = rowError;
    return ok;
}

// Each text takes one path: refused, already live, revived or added. The look-up runs on the same
// connection as the writes and so sees rows not yet committed: a new valid address given twice
// counts once as added and once as already live.
bool EntryTable::mergeAddresses(const TextProducer& texts, MergeCounts* counts, Error* error)
{
    MergeCounts done;
    const QString insertSql = insertStatement(QStringLiteral("INSERT"));
    // SQL parameters count from 1 and indexOf from 0. A column missing from the list would give 0,
    // which is no parameter, so the list must hold ID, LocalPart and Domain.
    const int idColumn = int(m_columns.indexOf(QStringLiteral("ID"))) + 1;
    const int localColumn = int(m_columns.indexOf(QStringLiteral("LocalPart"))) + 1;
    const int domainColumn = int(m_columns.indexOf(QStringLiteral("Domain"))) + 1;
    Error rowError;
    const bool ok = repositorywork::inTransaction(
        m_repository,
        [&](QVDatabase& db) {
            RowStatement find(
                db, QStringLiteral("SELECT ID, Deleted FROM %1 WHERE LocalPart=?1 AND Domain=?2 LIMIT 1").arg(m_table));
            RowStatement revive(db,
                                QStringLiteral("UPDATE %1 SET Deleted=0, FeedbackDate=?1 WHERE ID=?2").arg(m_table));
            RowStatement insert(db, insertSql);
            const QDateTime now = QDateTime::currentDateTimeUtc();
            // Holds a new row's starting values in column order: the current time for both dates,
            // false for Deleted and an empty value for the rest. With the columns ID, CreationDate
            // and Deleted it is empty, nowText, false.
            QList<QVariant> template_;
            // The date's column text once, not once per row.
            const QString nowText = DatabaseDates::columnText(now);
            for (const QString& column : m_columns) {
                if (column == QLatin1String("CreationDate") || column == QLatin1String("FeedbackDate"))
                    template_.append(nowText);
                else if (column == QLatin1String("Deleted"))
                    template_.append(false);
                else
                    template_.append(QVariant());
            }
            // Each text is checked and split on its UTF-8 bytes, and the parts bound
            // where they stand.
            QByteArray utf8;
            // The parts rest on the bytes of `utf8`, which therefore must not change until the
            // statements bound to them have run. It is next overwritten when the following text
            // arrives.
            StringEmailAddress::Utf8AddressParts address;
            auto consume = [&](const QString& text) -> bool {
                utf8 = text.toUtf8();
                if (!StringEmailAddress::splitValidEmailAddress(utf8, address)) {
                    ++done.refused;
                    // An invalid text is counted and the merge goes on; it does not roll anything
                    // back.
                    return true;
                }
                find.bindUtf8(1, address.localPart);
                find.bindUtf8(2, address.domain);
                if (find.next()) {
                    const QString id = find.textColumn(0);
                    const bool deleted = find.intColumn(1) != 0;
                    // The ID and the flag are copied first because stepping on leaves the row. The
                    // statement is then run to its end, so that it can be bound again for the next
                    // text; LIMIT 1 makes that a single step.
                    while (find.next()) {}
                    if (!deleted) {
                        ++done.alreadyLive;
                        return true;
                    }
                    // FeedbackDate moves to the time of this merge, while the row keeps its ID and
                    // its CreationDate.
                    revive.bind(1, nowText);
                    revive.bind(2, id);
                    if (!revive.execute()) {
                        rowError = revive.lastError();
                        return false;
                    }
                    ++done.revived;
                    return true;
                }
                // next() answers false both for no row and for a failure. Without this test a
                // failed look-up would pass for a new address and could add a second row for it.
                if (find.lastError()) {
                    rowError = find.lastError();
                    return false;
                }
                // The template goes in first, for it covers every column: bound later, its empty
                // values would wipe out the ID and the two parts set below.
                for (qsizetype i = 0; i < template_.size(); ++i)
                    insert.bind(int(i) + 1, template_.at(i));
                insert.bind(idColumn, freshRowIdentifier());
                insert.bindUtf8(localColumn, address.localPart);
                insert.bindUtf8(domainColumn, address.domain);
                if (!insert.execute()) {
                    rowError = insert.lastError();
                    return false;
                }
                ++done.added;
                return true;
            };
            const bool produced = texts(consume);
            // When the producer stopped because `consume` returned false, rowError already holds
            // the cause and is kept. The test after this one also catches a producer that answers
            // true although a row failed.
            if (!produced && !rowError)
                rowError = Error::withDescription(QStringLiteral("EntryTable"), 2,
                                                  QStringLiteral("the texts could not all be read"));
            if (rowError) {
                QV_LOG_ERROR("ERROR INSERT OR REPLACE %1 %2 : Query : %3", m_entryName.toUpper(), rowError, insertSql);
                return false;
            }
            return true;
        },
        error, true);
    if (!ok && error && rowError)
        *error = rowError;
    // A rollback undoes the rows already written, so the counts go back to zero: three rows added
    // before a failure are reported as 0.
    if (counts)
        *counts = ok ? done : MergeCounts{};
    return ok;
}
