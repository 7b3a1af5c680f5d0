/*
 * Proposes a better domain for addresses in a correctable state and writes the accepted ones back.
 * proposals() pairs each source with a full corrected address, which may be edited or unticked
 * before apply() parses it and changes the shared source objects. correctionFor() holds the rule
 * for both proposals() and hasProposal(), so the two agree.
 */
#include "CorrectionAutoContactsEntity.h"

#include "core/EmailAddress.h"

#include <algorithm>

namespace CorrectionAutoContacts {

std::optional<QString> correctionFor(const CorrectionSource& source, const DomainLookup& lookup)
{
    // An empty look-up counts as an unknown domain.
    const std::optional<CheckListDomain> entry = lookup ? lookup(source.domain()) : std::nullopt;
    if (!entry || entry->isValid || entry->correction.isEmpty() || entry->correction == checklistfile::NoCorrection)
        return std::nullopt;
    return entry->correction;
}

CorrectionAutoContactsEntities proposals(const CorrectionSources& sources, const DomainLookup& lookup,
                                         const std::function<void(double)>& progress)
{
    CorrectionAutoContactsEntities entities;
    const qsizetype count = sources.size();
    for (qsizetype i = 0; i < count; ++i) {
        // Called before the checks below, so skipped sources count too. Four sources give 0, 0.25,
        // 0.5 and 0.75, never 1.
        if (progress)
            progress(double(i) / double(count));
        const std::shared_ptr<CorrectionSource>& source = sources.at(i);
        if (!source || !source->isCorrectable())
            continue;
        // The two-argument arg() fills both places in one pass, so a local part containing "%2" is
        // kept.
        if (const std::optional<QString> domain = correctionFor(*source, lookup))
            entities.append({source, QStringLiteral("%1@%2").arg(source->localPart(), *domain)});
    }
    return entities;
}

bool hasProposal(const CorrectionSources& sources, const DomainLookup& lookup)
{
    return std::any_of(sources.cbegin(), sources.cend(), [&](const std::shared_ptr<CorrectionSource>& source) {
        return source && source->isCorrectable() && correctionFor(*source, lookup);
    });
}

CorrectionSources apply(const CorrectionAutoContactsEntities& entities)
{
    CorrectionSources corrected;
    for (const CorrectionAutoContactsEntity& entity : entities) {
        if (!entity.selection || !entity.contactSource)
            continue;
        const EmailAddress address = EmailAddress::emailAddressFromString(entity.contactCorrection);
        if (!address.isValidEmailAddress() || address.domain().isEmpty())
            continue;
        entity.contactSource->correct(address.localpart(), address.domain());
        corrected.append(entity.contactSource);
    }
    return corrected;
}

} // namespace CorrectionAutoContacts
