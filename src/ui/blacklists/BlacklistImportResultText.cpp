/*
 * Builds the sentences shown after an import from two sets of numbers: what became of the source's
 * lines and what the grid took of the addresses. linesText() tells the lines, and text() adds the
 * address totals and then the details of the refused lines. A source without lines gets the
 * address sentence alone.
 */
#include "BlacklistImportResultText.h"

#include "core/Strings.h"
#include "lists/ImportResultText.h"

namespace blacklistimportresult {

namespace {

QString linesText(const addressrows::Counts& lines)
{
    QStringList parts{Strings::text(QStringLiteral("UcBlacklistEntries_ImportLinesWithAddress"))
                          .arg(importresult::number(lines.written))};
    // The parts that have no line are left out: what is told still adds up.
    const auto add = [&parts](const char* key, qint64 count) {
        // A zero part is skipped because it changes no sum. 10 lines with 8 written, 1 header and
        // 1 refused give three parts, and 8 + 1 + 1 is still 10.
        if (count > 0)
            parts.append(Strings::text(QString::fromLatin1(key)).arg(importresult::number(count)));
    };
    add("UcBlacklistEntries_ImportLinesHeader", lines.header);
    add("UcBlacklistEntries_ImportLinesContinued", lines.continued);
    // Told even at zero, unlike the optional parts, so the person can read that no line was
    // refused.
    parts.append(Strings::text(QStringLiteral("UcBlacklistEntries_ImportLinesRefused"))
                     .arg(importresult::number(lines.refused)));
    add("UcBlacklistEntries_ImportLinesBlank", lines.blank);
    // Both values go into one arg() call, so a percent sign in the joined parts is not taken for a
    // placeholder.
    return Strings::text(QStringLiteral("UcBlacklistEntries_ImportLinesRead"))
        .arg(importresult::number(lines.lines), parts.join(QStringLiteral(", ")));
}

} // namespace

QString text(const addressrows::Counts& lines, bool countsLines, qint64 found,
             const BlacklistEntriesGridModel::MergeCounts& merged)
{
    // Revived entries count as imported too. With 10 found, 6 added and 1 revived, 7 are imported
    // and 3 set aside.
    const qint64 imported = qint64(merged.added) + merged.revived;
    // What the grid did not take of the addresses found: those repeated in the source
    // and those it does not hold valid.
    const qint64 setAside = std::max<qint64>(0, found - imported);
    QStringList sentences;
    if (countsLines)
        sentences.append(linesText(lines));
    // The short sentence has no place for a set-aside count, so it serves only when that is zero
    // and no lines were told.
    if (setAside > 0 || countsLines)
        sentences.append(
            Strings::text(QStringLiteral("UcBlacklistEntries_ImportAddresses"))
                .arg(importresult::number(found), importresult::number(imported), importresult::number(setAside)));
    else
        sentences.append(
            Strings::text(QStringLiteral("UcBlacklistEntries_ImportRead")).arg(importresult::number(imported)));
    if (countsLines) {
        const QString details = importresult::details(lines);
        if (!details.isEmpty())
            sentences.append(details);
    }
    return sentences.join(u' ');
}

} // namespace blacklistimportresult
