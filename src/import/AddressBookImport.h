#pragma once

#include "ImportTarget.h"
#include "core/DateManager.h"
#include "core/TaskNotification.h"
#include "lists/AddressRowsImport.h"

#include <QList>
#include <QMap>
#include <QString>

// Reads the people of the address book into a list's contacts or a campaign's
// recipients, one row per person. The address book here is a vCard file (VCardReader).
// Columns are the properties at least one person has, in a fixed order: e-mail, first
// name, last name, birthday, job title, organisation, postal address (street, city,
// country, ZIP: four columns), telephone. The e-mail is lower-cased, replaced by its
// correction (exact key) and split at its first "@"; a birthday is written with the
// account's address-book date formatter; a missing value is the empty text.
class AddressBookImport
{
public:
    enum class Property
    {
        Email,
        FirstName,
        LastName,
        Birthday,
        JobTitle,
        Organization,
        Address,
        Phone
    };

    void setSourceFile(const QString& path) { m_sourceFile = path; }
    void setTaskNotifications(TaskNotificationFactory notices) { m_notices = std::move(notices); }
    void setEmailCorrections(const EmailCorrections& corrections) { m_corrections = corrections; }
    void setDateFormatter(DateManager::Formatter formatter) { m_dateFormatter = std::move(formatter); }

    // Finds the properties people have (reading no further once all are found) and
    // names their columns. False (and `error`) when the address book cannot be read.
    bool configColumnName(Error* error = nullptr);
    // Column position to caption.
    const QMap<int, QString>& columnNames() const { return m_columnNames; }
    const QList<Property>& allProperties() const { return m_properties; }

    // Every column but the e-mail one becomes a new field of the target (Index 2, 3...),
    // then every person a row.
    bool importRows(ImportTarget& target, addressrows::Counts* counts = nullptr, Error* error = nullptr);
    // Column p goes where `selection[p]` says; configColumnName must have run.
    bool importRows(ImportTarget& target, const ColumnSelection& selection, addressrows::Counts* counts = nullptr,
                    Error* error = nullptr);
    // The cards the last reading skipped as malformed.
    qint64 malformedCards() const { return m_malformed; }

private:
    bool write(ImportTarget& target, addressrows::FileLayout& layout, class ImportNotice& notice,
               addressrows::Counts* counts, Error* error);

    QString m_sourceFile;
    TaskNotificationFactory m_notices;
    EmailCorrections m_corrections;
    DateManager::Formatter m_dateFormatter;
    QList<Property> m_properties;
    QMap<int, QString> m_columnNames;
    qint64 m_expectedPeople = 0;
    qint64 m_malformed = 0;
};
