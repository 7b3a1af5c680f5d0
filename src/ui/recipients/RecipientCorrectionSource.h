#pragma once

#include "ui/import/CorrectionAutoContactsEntity.h"

class BaseRecipientObject;

// An excluded recipient of a campaign for the automatic correction: correctable when it
// was excluded for an incorrect syntax (6) or a bad domain (7). Corrected, it holds its
// new parts and the included state; the result view then gives it back.
class RecipientCorrectionSource : public CorrectionSource
{
public:
    explicit RecipientCorrectionSource(std::shared_ptr<BaseRecipientObject> recipient);

    const std::shared_ptr<BaseRecipientObject>& recipient() const { return m_recipient; }

    template <typename Records> static CorrectionSources of(const Records& records)
    {
        CorrectionSources sources;
        sources.reserve(records.size());
        for (const auto& record : records)
            sources.append(std::make_shared<RecipientCorrectionSource>(record));
        return sources;
    }

    QString email() const override;
    QString localPart() const override;
    QString domain() const override;
    bool isCorrectable() const override;
    void correct(const QString& localPart, const QString& domain) override;

private:
    std::shared_ptr<BaseRecipientObject> m_recipient;
};
