/*
 * Builds repeatable contacts in memory: fields() makes the three columns, and makeContacts() fills
 * a value for each of them, keyed by the field's ID. The contacts therefore belong to the very
 * list of fields they were made with.
 */
#pragma once

// A list's contacts as its database holds them, with three fields (City, Plan and a
// number-typed Age), for the contacts grid benchmarks.
#include "lists/ListContactEntity.h"
#include "lists/ListEntities.h"
#include "ui/lists/ListsListTableModel.h"

namespace gridbench {

inline ListsListTableModel::Fields fields()
{
    ListsListTableModel::Fields made;
    for (const char* caption : {"City", "Plan", "Age"}) {
        auto field = std::make_shared<ListContactFieldEntity>();
        field->setCaption(QString::fromLatin1(caption));
        // The size is read before the append, so City, Plan and Age get the indexes 2, 3 and 4.
        field->setIndex(made.size() + 2);
        if (made.size() == 2)
            field->setType(1);
        made.append(field);
    }
    return made;
}

// Needs at least three fields, in the order fields() gives. Values follow from the row number:
// city and plan pairs repeat every 21 rows, and ages run from 18 to 77, held as text.
inline ListsListTableModel::Contacts makeContacts(const ListsListTableModel::Fields& fields, qint64 count)
{
    static const char* cities[] = {"Paris", "Lyon", "Nantes", "Brest", "Lille", "Nice", "Metz"};
    static const char* plans[] = {"gold", "free", "pro"};
    ListsListTableModel::Contacts contacts;
    contacts.reserve(count);
    for (qint64 i = 0; i < count; ++i) {
        QVariantMap values{{ListContactEntity::kID(), QStringLiteral("id%1").arg(i)},
                           {ListContactEntity::kLocalPart(), QStringLiteral("user%1").arg(i)},
                           {ListContactEntity::kDomain(), QStringLiteral("d%1.example").arg(i % 1000)},
                           {ListContactEntity::kState(), 0},
                           {fields.at(0)->ID().toString(), QString::fromLatin1(cities[i % 7])},
                           {fields.at(1)->ID().toString(), QString::fromLatin1(plans[i % 3])},
                           {fields.at(2)->ID().toString(), QString::number(18 + i % 60)}};
        contacts.append(std::make_shared<ListContactEntity>(values));
    }
    return contacts;
}

} // namespace gridbench
