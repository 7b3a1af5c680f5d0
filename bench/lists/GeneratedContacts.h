#pragma once

#include "lists/ListRepository.h"

#include <QStringList>

#include <cstdio>

// Contacts made one at a time while a bulk write takes them, in one reused object, so
// that memory stays flat whatever the count: "user<i>" at one of a thousand domains,
// and "<i>-<k>" in the k-th field. Each contact leaves its "ID" to the write.
class GeneratedContacts
{
public:
    GeneratedContacts(qint64 count, const QStringList& fields)
        : m_count(count)
        , m_fields(fields)
    {
    }

    ListRepository::ContactSource source()
    {
        return [this]() -> ListContactEntity* {
            if (m_next >= m_count)
                return nullptr;
            const qint64 i = m_next++;
            // No "ID": the write gives each contact a fresh one.
            m_contact.setObject(QVariant(), ListContactEntity::kID());
            m_contact.setObject(text("user%lld", i), ListContactEntity::kLocalPart());
            m_contact.setObject(text("d%lld.example", i % 1000), ListContactEntity::kDomain());
            for (qsizetype k = 0; k < m_fields.size(); ++k)
                m_contact.setObject(text("%lld-%lld", i, qint64(k)), m_fields.at(k));
            return &m_contact;
        };
    }

private:
    // One text in one allocation, as a reader of a file would make it.
    template <typename... Args> static QString text(const char* format, Args... args)
    {
        char buffer[64];
        const int length = std::snprintf(buffer, sizeof buffer, format, static_cast<long long>(args)...);
        return QString::fromLatin1(buffer, length);
    }

    qint64 m_count;
    qint64 m_next = 0;
    QStringList m_fields;
    ListContactEntity m_contact;
};

// A list of `fieldCount` fields in a folder of its own under the data root.
inline QStringList addContactFields(ListRepository& repository, int fieldCount)
{
    QStringList ids;
    for (int k = 0; k < fieldCount; ++k) {
        ListContactFieldEntity field;
        field.setIndex(k);
        field.setCaption(QStringLiteral("Field %1").arg(k));
        repository.insertContactField(field);
        ids.append(field.ID().toString());
    }
    return ids;
}
