#pragma once

#include "CorrectionAutoContactsEntity.h"

class ListContactEntity;

// A contact of a list for the automatic correction: correctable in the states of an
// incorrect syntax and of a bad domain; a correction marks it changed for the list save.
class ListContactCorrectionSource : public CorrectionSource
{
public:
    explicit ListContactCorrectionSource(std::shared_ptr<ListContactEntity> contact);

    const std::shared_ptr<ListContactEntity>& contact() const { return m_contact; }

    static CorrectionSources of(const QList<std::shared_ptr<ListContactEntity>>& contacts);

    QString email() const override;
    QString localPart() const override;
    QString domain() const override;
    bool isCorrectable() const override;
    void correct(const QString& localPart, const QString& domain) override;

private:
    std::shared_ptr<ListContactEntity> m_contact;
};
