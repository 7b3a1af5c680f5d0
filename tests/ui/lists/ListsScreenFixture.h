#pragma once

// Lists of a temporary account for the lists screens' tests: made with their fields,
// contacts and saved filters as the application stores them.

#include "TemporaryHome.h"

#include "core/DateManager.h"
#include "lists/ListEntities.h"
#include "lists/ListMetadata.h"
#include "lists/ListRepository.h"
#include "session/AccountContext.h"

#include <QDateTime>
#include <QTest>

namespace liststest {

inline const QString kAccount = QStringLiteral("acc1");

inline std::shared_ptr<AccountContext> makeContext()
{
    auto context = std::make_shared<AccountContext>();
    context->accountID = kAccount;
    context->accountDisplayName = QStringLiteral("Atelier");
    context->clock = std::make_shared<DateManager>(QStringLiteral("Europe/Paris"));
    return context;
}

// A stored list with `contacts` contacts, whose fields (City, Plan) hold city<i % 3>
// and gold or free in turn.
inline std::shared_ptr<ListMetadata> makeList(const QString& name, int contacts = 0,
                                              const QDateTime& created = QDateTime(),
                                              const QStringList& fieldCaptions = {QStringLiteral("City"),
                                                                                  QStringLiteral("Plan")})
{
    auto list = ListMetadata::createWithAccountID(kAccount);
    if (!list)
        return nullptr;
    list->setDisplayName(name);
    if (created.isValid()) {
        list->setCreationDate(created);
        list->setModificationDate(created);
    }
    // The database first: a list's metadata counts only contacts its database holds.
    list->saveToMetadata();
    ListRepository repository(list->getID(), kAccount);
    QList<std::shared_ptr<ListContactFieldEntity>> fields;
    for (const QString& caption : fieldCaptions) {
        auto field = std::make_shared<ListContactFieldEntity>();
        field->setCaption(caption);
        field->setIndex(fields.size() + 2);
        fields.append(field);
    }
    if (!fields.isEmpty())
        repository.insertContactFieldBulk(fields);
    ListRepository::ContactList rows;
    for (int i = 0; i < contacts; ++i) {
        auto contact = std::make_shared<ListContactEntity>();
        contact->setObject(QStringLiteral("person%1").arg(i, 6, 10, QLatin1Char('0')), ListContactEntity::kLocalPart());
        contact->setObject(QStringLiteral("shop.example"), ListContactEntity::kDomain());
        contact->setObject(i, QStringLiteral("Index"));
        if (fields.size() > 0)
            contact->setObject(QStringLiteral("city%1").arg(i % 3), fields.at(0)->ID().toString());
        if (fields.size() > 1)
            contact->setObject(i % 2 ? QStringLiteral("free") : QStringLiteral("gold"), fields.at(1)->ID().toString());
        rows.append(contact);
    }
    if (!rows.isEmpty())
        repository.insertOrReplaceContactBulk(rows);
    list->setCount(contacts);
    list->saveToMetadata();
    return list;
}

} // namespace liststest
