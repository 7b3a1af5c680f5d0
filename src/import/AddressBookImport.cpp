#include "AddressBookImport.h"

#include "ImportNotice.h"
#include "VCardReader.h"
#include "core/DateFormatter.h"
#include "core/Log.h"
#include "core/Strings.h"

#include <QFileInfo>
#include <QTimeZone>

namespace {

using Property = AddressBookImport::Property;

constexpr Property kOrder[] = {Property::Email,    Property::FirstName,    Property::LastName, Property::Birthday,
                               Property::JobTitle, Property::Organization, Property::Address,  Property::Phone};

QStringList captionKeys(Property property)
{
    switch (property) {
    case Property::Email:
        return {QStringLiteral("UcImport_ImportAddressBook_Email")};
    case Property::FirstName:
        return {QStringLiteral("UcImport_ImportAddressBook_First")};
    case Property::LastName:
        return {QStringLiteral("UcImport_ImportAddressBook_Last")};
    case Property::Birthday:
        return {QStringLiteral("UcImport_ImportAddressBook_Birthday")};
    case Property::JobTitle:
        return {QStringLiteral("UcImport_ImportAddressBook_JobTitle")};
    case Property::Organization:
        return {QStringLiteral("UcImport_ImportAddressBook_Organization")};
    case Property::Address:
        return {QStringLiteral("UcImport_ImportAddressBook_Street"), QStringLiteral("UcImport_ImportAddressBook_City"),
                QStringLiteral("UcImport_ImportAddressBook_Country"), QStringLiteral("UcImport_ImportAddressBook_ZIP")};
    case Property::Phone:
        return {QStringLiteral("UcImport_ImportAddressBook_Phone")};
    }
    return {};
}

bool has(const VCardPerson& person, Property property)
{
    switch (property) {
    case Property::Email:
        return !person.email.isEmpty();
    case Property::FirstName:
        return !person.firstName.isEmpty();
    case Property::LastName:
        return !person.lastName.isEmpty();
    case Property::Birthday:
        return !person.birthdayText.isEmpty();
    case Property::JobTitle:
        return !person.jobTitle.isEmpty();
    case Property::Organization:
        return !person.organization.isEmpty();
    case Property::Address:
        return person.address.has_value();
    case Property::Phone:
        return !person.phone.isEmpty();
    }
    return false;
}

} // namespace

bool AddressBookImport::configColumnName(Error* error)
{
    m_properties.clear();
    m_columnNames.clear();
    QList<Property> missing(std::begin(kOrder), std::end(kOrder));
    qint64 people = 0;
    VCardReader reader(m_sourceFile);
    QString readError;
    const bool read = reader.run(
        [&](const VCardPerson& person) {
            ++people;
            missing.removeIf([&](Property property) { return has(person, property); });
            return !missing.isEmpty();
        },
        &readError);
    m_malformed = reader.malformedCards();
    if (!read) {
        QV_LOG_WARN("[AddressBookImport] %1 not read: %2", m_sourceFile, readError);
        if (error)
            *error = reader.notText()
                         ? importsupport::importError(1, Strings::text(QStringLiteral("UcImport_NotTextAddressBook")))
                         : importsupport::importError(1, readError);
        return false;
    }
    // Exact when the whole book was read, else from the share of the file read.
    const qint64 size = QFileInfo(m_sourceFile).size();
    m_expectedPeople = missing.isEmpty() && reader.bytesRead() > 0 && size > reader.bytesRead()
                           ? qint64(double(people) * double(size) / double(reader.bytesRead()))
                           : people;
    for (const Property property : kOrder) {
        if (missing.contains(property))
            continue;
        m_properties.append(property);
        for (const QString& key : captionKeys(property))
            m_columnNames.insert(int(m_columnNames.size()), Strings::text(key));
    }
    return true;
}

bool AddressBookImport::write(ImportTarget& target, addressrows::FileLayout& layout, ImportNotice& notice,
                              addressrows::Counts* counts, Error* error)
{
    const qint64 stored = target.storedRows(error);
    if (stored < 0)
        return false;
    layout.addresses = addressrows::FileLayout::Addresses::AsRead;
    layout.corrections = importsupport::utf8Corrections(m_corrections);
    const QList<Property> properties = m_properties;
    const DateManager::Formatter formatter = m_dateFormatter;
    // The cards that gave other addresses than the one taken, and the first one taken of them.
    qint64 severalAddresses = 0;
    QString firstKept;
    const auto source = [&](const addressrows::RecordConsumer& onRecord, QString* readError) {
        severalAddresses = 0;
        firstKept.clear();
        QList<QByteArrayView> views;
        QByteArray birthday; // a date written by the account's formatter
        VCardReader reader(m_sourceFile);
        const bool read = reader.run(
            [&](const VCardPerson& person) {
                if (Q_UNLIKELY(person.severalAddresses) && severalAddresses++ == 0)
                    firstKept = QString::fromUtf8(person.email).toLower();
                views.resize(0);
                const auto add = [&views](QByteArrayView value) {
                    views.append(value.isEmpty() ? QByteArrayView("", 0) : value);
                };
                for (const Property property : properties) {
                    switch (property) {
                    case Property::Email:
                        add(person.email);
                        break;
                    case Property::FirstName:
                        add(person.firstName);
                        break;
                    case Property::LastName:
                        add(person.lastName);
                        break;
                    case Property::Birthday:
                        if (person.birthday.isValid() && formatter) {
                            birthday =
                                formatter->stringFromDate(QDateTime(person.birthday, QTime(0, 0), QTimeZone::utc()))
                                    .toUtf8();
                            add(birthday);
                        } else {
                            add(person.birthdayText);
                        }
                        break;
                    case Property::JobTitle:
                        add(person.jobTitle);
                        break;
                    case Property::Organization:
                        add(person.organization);
                        break;
                    case Property::Address:
                        for (int k = 0; k < 4; ++k)
                            add(person.address ? person.address->at(k) : QByteArrayView());
                        break;
                    case Property::Phone:
                        add(person.phone);
                        break;
                    }
                }
                return onRecord(views);
            },
            readError);
        m_malformed = reader.malformedCards();
        if (reader.malformedProperties() > 0)
            QV_LOG_WARN("[AddressBookImport] %1: %2 lines refused (no property, or a value that is not text), "
                        "%3 cards not ended",
                        m_sourceFile, reader.malformedProperties(), reader.malformedCards());
        return read;
    };
    const bool ok = addressrows::importRecords(source, m_expectedPeople, layout, stored,
                                               importsupport::rowWriterOf(target), counts, error, [&](qint64 people) {
                                                   notice.progress(people, m_expectedPeople);
                                                   return true;
                                               });
    // A card that never ends is a record read and refused, as a line of a file is.
    if (ok && counts && m_malformed > 0) {
        counts->lines += m_malformed;
        counts->refused += m_malformed;
        counts->refusals.append({m_malformed, m_malformed, csvtext::Refusal::UnendedCard,
                                 csvtext::refusalText(csvtext::Refusal::UnendedCard)});
    }
    // The addresses a card gave beyond the one taken are told, as a CSV cell's are.
    if (ok && counts && severalAddresses > 0) {
        counts->cardsWithSeveralAddresses = severalAddresses;
        counts->firstKeptOfSeveralAddresses = firstKept;
        QV_LOG_INFO("[AddressBookImport] %1: %2 cards with several addresses, one taken each (first: %3)", m_sourceFile,
                    severalAddresses, firstKept);
    }
    notice.end(ok);
    return ok;
}

bool AddressBookImport::importRows(ImportTarget& target, addressrows::Counts* counts, Error* error)
{
    ImportNotice notice(m_notices, Strings::text(QStringLiteral("UcImport_ImportAddressBook")),
                        ImportNotice::Pace::Hundreds);
    if (!configColumnName(error))
        return false;
    addressrows::FileLayout layout;
    layout.addressField = -1;
    int index = 2;
    QList<QVariantMap> fields;
    for (auto it = m_columnNames.cbegin(); it != m_columnNames.cend(); ++it) {
        if (it.key() == 0 && m_properties.value(0) == Property::Email) {
            layout.addressField = 0;
            continue;
        }
        fields.append(importsupport::newFieldDescription(it.value(), index++));
        layout.columns.append(fields.last().value(QStringLiteral("ID")).toString());
        layout.fieldOfColumn.append(it.key());
    }
    return importsupport::writeWithNewFields(
        target, fields, [&] { return write(target, layout, notice, counts, error); }, error);
}

bool AddressBookImport::importRows(ImportTarget& target, const ColumnSelection& selection, addressrows::Counts* counts,
                                   Error* error)
{
    ImportNotice notice(m_notices, Strings::text(QStringLiteral("UcImport_ImportAddressBook")),
                        ImportNotice::Pace::Hundreds);
    addressrows::FileLayout layout = importsupport::layoutOfSelection(selection);
    return write(target, layout, notice, counts, error);
}
