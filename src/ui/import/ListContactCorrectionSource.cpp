/*
 * Lets the automatic correction read and change a list contact through the CorrectionSource
 * interface. Each source shares ownership of its contact and keeps no copy of the address, so what
 * correct() writes goes into the entity that was passed in and shows in the next read of its
 * parts.
 */
#include "ListContactCorrectionSource.h"

#include "lists/ListContactEntity.h"

ListContactCorrectionSource::ListContactCorrectionSource(std::shared_ptr<ListContactEntity> contact)
    : m_contact(std::move(contact))
{
}

// One source per contact, in the same order, so an index in the result is also the contact's index
// in the given list.
CorrectionSources ListContactCorrectionSource::of(const QList<std::shared_ptr<ListContactEntity>>& contacts)
{
    CorrectionSources sources;
    sources.reserve(contacts.size());
    for (const auto& contact : contacts)
        sources.append(std::make_shared<ListContactCorrectionSource>(contact));
    return sources;
}

QString ListContactCorrectionSource::email() const
{
    return m_contact->email();
}

QString ListContactCorrectionSource::localPart() const
{
    return m_contact->objectForKey(ListContactEntity::kLocalPart()).toString();
}

QString ListContactCorrectionSource::domain() const
{
    return m_contact->objectForKey(ListContactEntity::kDomain()).toString();
}

bool ListContactCorrectionSource::isCorrectable() const
{
    const int state = m_contact->objectForKey(ListContactEntity::kState()).toInt();
    return state == ListContactEntity::IncorrectSyntax || state == ListContactEntity::BadDomain;
}

void ListContactCorrectionSource::correct(const QString& localPart, const QString& domain)
{
    m_contact->setObject(domain, ListContactEntity::kDomain());
    m_contact->setObject(localPart, ListContactEntity::kLocalPart());
    m_contact->setObject(0, ListContactEntity::kState());
    m_contact->update = true;
}
