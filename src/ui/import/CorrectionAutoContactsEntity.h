#pragma once

#include "lists/CheckListFile.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// A contact of a list or a recipient of a campaign, as the automatic correction sees it.
class CorrectionSource
{
public:
    virtual ~CorrectionSource() = default;
    virtual QString email() const = 0;
    virtual QString localPart() const = 0;
    virtual QString domain() const = 0;
    // Whether the excluding state is one of a bad address (incorrect syntax or bad
    // domain; the values differ between list contacts and recipients).
    virtual bool isCorrectable() const = 0;
    // The new parts, as given, and the state of an included address.
    virtual void correct(const QString& localPart, const QString& domain) = 0;
};
using CorrectionSources = QList<std::shared_ptr<CorrectionSource>>;

// One proposal of the automatic correction grid.
struct CorrectionAutoContactsEntity
{
    std::shared_ptr<CorrectionSource> contactSource;
    // The proposed address.
    QString contactCorrection;
    bool selection = true;
    // The sort key: 0 the source address, any other value the correction.
    int keySelector = 0;

    QString keyOrderSelector() const { return keySelector != 0 ? contactCorrection : contactSource->email(); }
};
using CorrectionAutoContactsEntities = QList<CorrectionAutoContactsEntity>;

namespace CorrectionAutoContacts {

using DomainLookup = std::function<std::optional<CheckListDomain>(const QString& domain)>;

// The domain to use in place of the source's: none when the check list does not know the
// domain, knows it as valid, or has no correction for it.
std::optional<QString> correctionFor(const CorrectionSource& source, const DomainLookup& lookup);

// One ticked proposal for each correctable source whose domain has a correction: its
// local part as stored, "@" and the corrected domain. `progress` hears i / n per source.
CorrectionAutoContactsEntities proposals(const CorrectionSources& sources, const DomainLookup& lookup,
                                         const std::function<void(double)>& progress = {});

// Whether proposals() would propose anything; stops at the first proposal.
bool hasProposal(const CorrectionSources& sources, const DomainLookup& lookup);

// Applies the ticked proposals, in order: each source takes the parts of its correction
// and the included state. A correction edited into something that is not an address is
// left out and its source left as it was. Answers the sources corrected.
CorrectionSources apply(const CorrectionAutoContactsEntities& entities);

} // namespace CorrectionAutoContacts
