#pragma once

#include "campaigns/CampaignRepository.h"

#include <QStringList>

#include <memory>

// Recipients made up on the fly, one at a time, for large loads that must not sit in a
// list: recipient i has the address "user<i>@domain<i % 97>.example", Index i, State
// 0, no ID (the load gives one) and "<field>-<i>" in each field column.
class GeneratedRecipients
{
public:
    GeneratedRecipients(qint64 count, QStringList fieldIDs)
        : m_count(count)
        , m_fieldIDs(std::move(fieldIDs))
    {
    }

    qint64 made() const { return m_next; }

    CampaignRepository::RecipientSource source()
    {
        return [this]() -> BaseRecipientObject* {
            if (m_next >= m_count)
                return nullptr;
            m_current = std::make_unique<CampaignRecipientEntity>(valuesOf(m_next++));
            return m_current.get();
        };
    }

    QVariantMap valuesOf(qint64 i) const
    {
        QVariantMap values{{QStringLiteral("Index"), i},
                           {QStringLiteral("State"), qint64(0)},
                           {QStringLiteral("LocalPart"), QStringLiteral("user%1").arg(i)},
                           {QStringLiteral("Domain"), QStringLiteral("domain%1.example").arg(i % 97)}};
        for (const QString& field : m_fieldIDs)
            values.insert(field, QStringLiteral("%1-%2").arg(field).arg(i));
        return values;
    }

private:
    qint64 m_count;
    QStringList m_fieldIDs;
    qint64 m_next = 0;
    std::unique_ptr<CampaignRecipientEntity> m_current;
};
