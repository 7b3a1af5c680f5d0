#pragma once

#include "DatabaseTable.h"
#include "ImportTarget.h"
#include "core/TaskNotification.h"
#include "lists/AddressRowsImport.h"

#include <QStringList>

#include <optional>

// Reads one database table into a list's contacts or a campaign's recipients, or into
// blacklist addresses. The rows are streamed from the table into the target's bulk
// path in one transaction: a reading that fails part way writes nothing. Progress is
// shown every 100 rows and at the last one.
class DatabaseImport
{
public:
    static constexpr int BlacklistSampleRows = 50;

    explicit DatabaseImport(DatabaseTable& table)
        : m_table(table)
    {
    }
    void setTaskNotifications(TaskNotificationFactory notices) { m_notices = std::move(notices); }
    void setEmailCorrections(const EmailCorrections& corrections) { m_corrections = corrections; }
    // How many fields the list or campaign has now: new fields take the indexes after
    // them (from fieldCount + 2).
    void setExistingFieldCount(int fieldCount) { m_existingFields = fieldCount; }

    // The address column: the first named "mail", "e-mail", "email" or "email/domaine"
    // (any case), otherwise the column of the first valid address met reading the rows
    // in order; -1 when none, or when the rows cannot be read (`error`).
    int findEmailColumn(Error* error = nullptr);

    // New fields: every column but the address one becomes a field of the target,
    // captioned as the column; then every row a contact (the address lower-cased,
    // corrected, split at its first "@"; a NULL cell the empty text).
    bool importRows(ImportTarget& target, addressrows::Counts* counts = nullptr, Error* error = nullptr);
    // Column p goes where `selection[p]` says.
    bool importRows(ImportTarget& target, const ColumnSelection& selection, addressrows::Counts* counts = nullptr,
                    Error* error = nullptr);

    // For a blacklist: the column holding the most valid addresses among the first 50
    // rows (the leftmost of equals), and each row's non-empty cell there as it stands.
    // Empty when no column holds an address; nothing (and `error`) when the reading failed.
    std::optional<QStringList> importEmails(Error* error = nullptr);

private:
    bool write(ImportTarget& target, addressrows::FileLayout& layout, class ImportNotice& notice,
               addressrows::Counts* counts, Error* error);

    DatabaseTable& m_table;
    TaskNotificationFactory m_notices;
    EmailCorrections m_corrections;
    int m_existingFields = 0;
};

namespace databaseimport {

// Whether a column name marks the address column.
bool isEmailColumnName(const QString& name);

} // namespace databaseimport
