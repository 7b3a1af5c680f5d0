/*
 * Turns the counts of an address import into one text in the interface's language. summary writes
 * the totals and appends what details builds, and details has refusalText word each of the first
 * refusals. The wording comes from Strings by key and the numbers go through InterfaceNumbers, so
 * the code here picks keys and fills their places. Nothing is kept between calls.
 */
#include "ImportResultText.h"

#include "core/InterfaceNumbers.h"
#include "core/Strings.h"

namespace importresult {

namespace {

// There is no default case, so a compiler that checks switches can point out a Refusal added
// without a key; a value matching no case reaches the return at the end.
QString reasonKey(csvtext::Refusal reason)
{
    switch (reason) {
    case csvtext::Refusal::UnterminatedQuote:
        return QStringLiteral("UcImportRefusal_UnterminatedQuote");
    case csvtext::Refusal::StrayQuote:
        return QStringLiteral("UcImportRefusal_StrayQuote");
    case csvtext::Refusal::LineTooLong:
        return QStringLiteral("UcImportRefusal_LineTooLong");
    case csvtext::Refusal::InvalidText:
        return QStringLiteral("UcImportRefusal_InvalidText");
    case csvtext::Refusal::ControlCharacter:
        return QStringLiteral("UcImportRefusal_ControlCharacter");
    case csvtext::Refusal::ValueTooLong:
        return QStringLiteral("UcImportRefusal_ValueTooLong");
    case csvtext::Refusal::NoValidAddress:
        return QStringLiteral("UcImportRefusal_NoValidAddress");
    case csvtext::Refusal::TooManyValues:
        return QStringLiteral("UcImportRefusal_TooManyValues");
    case csvtext::Refusal::UnendedCard:
        return QStringLiteral("UcImportRefusal_UnendedCards");
    }
    return QStringLiteral("UcImportRefusal_NoValidAddress");
}

// Quote refusals are set apart because their lastLine tells where the quote ran to, not how many
// lines were refused. refusalText and the line count in details both rely on this split.
bool isQuote(csvtext::Refusal reason)
{
    return reason == csvtext::Refusal::UnterminatedQuote || reason == csvtext::Refusal::StrayQuote;
}

} // namespace

QString refusalText(const addressrows::Counts::Refused& refused)
{
    // Cards that never end have no place of their own: they are counted.
    if (refused.reason == csvtext::Refusal::UnendedCard)
        return Strings::text(refused.line == 1 ? QStringLiteral("UcImportRefusal_UnendedCard")
                                               : reasonKey(refused.reason))
            .arg(InterfaceNumbers::count(refused.line));
    // A quote's refusal is its own line's, with the line its quote ran to; any other
    // refusal of a record over several lines covers them all.
    if (isQuote(refused.reason))
        return Strings::text(QStringLiteral("UcImportRefusal_Line"))
            .arg(InterfaceNumbers::count(refused.line),
                 Strings::text(reasonKey(refused.reason))
                     .arg(InterfaceNumbers::count(std::max(refused.line, refused.lastLine))));
    if (refused.lastLine > refused.line)
        return Strings::text(QStringLiteral("UcImportRefusal_Lines"))
            .arg(InterfaceNumbers::count(refused.line), InterfaceNumbers::count(refused.lastLine),
                 Strings::text(reasonKey(refused.reason)));
    return Strings::text(QStringLiteral("UcImportRefusal_Line"))
        .arg(InterfaceNumbers::count(refused.line), Strings::text(reasonKey(refused.reason)));
}

QString details(const addressrows::Counts& counts)
{
    QStringList parts;
    if (counts.severalAddresses > 0) {
        const addressrows::Counts::LeftOut& first = counts.leftOut.value(0);
        // One arg call fills all three places in a single pass, so a percent sign and digit inside
        // an address are not taken for a place.
        parts.append(Strings::text(QStringLiteral("UcImportResult_SeveralAddresses"))
                         .arg(InterfaceNumbers::count(counts.severalAddresses), InterfaceNumbers::count(first.line),
                              first.addresses.join(QStringLiteral(", "))));
    }
    if (counts.cardsWithSeveralAddresses > 0) {
        parts.append(
            Strings::text(QStringLiteral("UcImportResult_CardsWithSeveralAddresses"))
                .arg(InterfaceNumbers::count(counts.cardsWithSeveralAddresses), counts.firstKeptOfSeveralAddresses));
    }
    if (counts.refusals.isEmpty())
        return parts.join(u' ');
    QStringList named;
    qint64 linesNamed = 0;
    for (qsizetype i = 0; i < counts.refusals.size() && i < kNamedInText; ++i) {
        const addressrows::Counts::Refused& refused = counts.refusals.at(i);
        named.append(refusalText(refused));
        linesNamed += refused.reason == csvtext::Refusal::UnendedCard ? refused.line
                      : isQuote(refused.reason)                       ? 1
                                                : std::max<qint64>(1, refused.lastLine - refused.line + 1);
    }
    parts.append(Strings::text(QStringLiteral("UcImportResult_Refused"))
                     .arg(named.join(Strings::text(QStringLiteral("UcImportResult_ListSeparator")))));
    // With five single lines named and 9 refused, 9 > 5 points to the log; one named span of 9
    // lines already covers them all.
    if (counts.refused > linesNamed)
        parts.append(Strings::text(QStringLiteral("UcImportResult_MoreInLog")));
    return parts.join(u' ');
}

QString summary(const addressrows::Counts& counts)
{
    // Lines of addresses give more contacts than lines: both are told.
    const QString text =
        counts.moreContacts > 0
            ? Strings::text(QStringLiteral("UcImportResult_CountsOfAddresses"))
                  .arg(InterfaceNumbers::count(counts.written), InterfaceNumbers::count(counts.linesWithContacts()),
                       InterfaceNumbers::count(counts.refused), InterfaceNumbers::count(counts.blank))
            : Strings::text(QStringLiteral("UcImportResult_Counts"))
                  .arg(InterfaceNumbers::count(counts.written), InterfaceNumbers::count(counts.refused),
                       InterfaceNumbers::count(counts.blank));
    const QString more = details(counts);
    return more.isEmpty() ? text : text + u' ' + more;
}

} // namespace importresult
