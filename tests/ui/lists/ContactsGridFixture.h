#pragma once

// Contacts for the contacts grids' tests: a stored list of synthetic contacts read back
// as the opened list reads it, and small hand-made sets.

#include "ListsScreenFixture.h"

#include "lists/ContactFilter.h"
#include "lists/ListContactEntity.h"
#include "ui/lists/ListsListTableModel.h"

#include <QCoreApplication>
#include <QTest>

namespace gridtest {

using Contacts = ListsListTableModel::Contacts;
using Fields = ListsListTableModel::Fields;

// A list of `count` contacts stored through ListRepository with the fields City and
// Plan, and read back: "user<i>" at one of 50 domains; City one of twelve names in
// mixed case (so that case and ties matter to an order), Plan one of gold, free, Pro.
struct StoredList
{
    std::shared_ptr<ListRepository> repository;
    Fields fields;
    Contacts contacts;
};

inline StoredList makeStoredList(int count)
{
    const auto list = liststest::makeList(QStringLiteral("Synthetic"), 0);
    StoredList made;
    made.repository = std::make_shared<ListRepository>(list->getID(), liststest::kAccount);
    made.fields = made.repository->allContactFields();
    static const QStringList cities{QStringLiteral("paris"),  QStringLiteral("Lyon"),   QStringLiteral("lyon"),
                                    QStringLiteral("Nantes"), QStringLiteral("brest"),  QStringLiteral("Brest"),
                                    QStringLiteral("Lille"),  QStringLiteral("nice"),   QStringLiteral("Metz"),
                                    QStringLiteral(""),       QStringLiteral("Zurich"), QStringLiteral("arles")};
    static const QStringList plans{QStringLiteral("gold"), QStringLiteral("free"), QStringLiteral("Pro")};
    const QString city = made.fields.at(0)->ID().toString();
    const QString plan = made.fields.at(1)->ID().toString();
    ListRepository::ContactList rows;
    rows.reserve(count);
    quint32 seed = 12345;
    for (int i = 0; i < count; ++i) {
        seed = seed * 1103515245u + 12345u;
        auto contact = std::make_shared<ListContactEntity>();
        contact->setObject(QStringLiteral("user%1").arg(i), ListContactEntity::kLocalPart());
        contact->setObject(QStringLiteral("d%1.example").arg((seed >> 8) % 50), ListContactEntity::kDomain());
        contact->setObject(cities.at(int((seed >> 12) % cities.size())), city);
        contact->setObject(plans.at(int((seed >> 20) % plans.size())), plan);
        rows.append(contact);
    }
    made.repository->insertOrReplaceContactBulk(rows);
    made.repository->enumerateContactUsingDictionaryBlock(
        [&](const QVariantMap& row) { made.contacts.append(std::make_shared<ListContactEntity>(row)); });
    return made;
}

// A contact already stored (not new), with an address and field values.
inline ListsListTableModel::Contact contact(const QString& localPart, const QString& domain,
                                            const QVariantMap& values = {}, int state = 0)
{
    auto made = std::make_shared<ListContactEntity>(QVariantMap{{ListContactEntity::kLocalPart(), localPart},
                                                                {ListContactEntity::kDomain(), domain},
                                                                {ListContactEntity::kState(), state}});
    for (auto it = values.begin(); it != values.end(); ++it)
        made->setObject(it.value(), it.key());
    return made;
}

// Two fields, City and Plan, not stored anywhere.
inline Fields twoFields()
{
    Fields fields;
    for (const char* caption : {"City", "Plan"}) {
        auto field = std::make_shared<ListContactFieldEntity>();
        field->setCaption(QString::fromLatin1(caption));
        field->setIndex(fields.size() + 2);
        fields.append(field);
    }
    return fields;
}

inline std::shared_ptr<ListFilterCriterionEntity> criterion(const QString& target, int operation,
                                                            const QString& operand, qint64 joinedBy)
{
    auto made = std::make_shared<ListFilterCriterionEntity>();
    made->setKind(ListFilterCriterionEntity::FieldTest);
    made->setTarget(target);
    made->setPrimaryOperation(QString::number(operation));
    made->setPrimaryOperand(operand);
    made->setOperator(joinedBy);
    return made;
}

// Whether every shown contact's "Index" is its row.
inline bool numbered(const ListsListTableModel& model)
{
    model.settleRowIndexes();
    const auto& shown = model.tableContent();
    for (qsizetype row = 0; row < shown.size(); ++row) {
        if (shown.at(row)->objectForKey(QStringLiteral("Index")).toLongLong() != row)
            return false;
    }
    return true;
}

} // namespace gridtest
