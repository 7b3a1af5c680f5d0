#include "ListsListCounts.h"

#include "core/NumberString.h"
#include "core/Strings.h"

namespace ListsListCounts {

namespace {

// The text of the key, its placeholder (when it has one) filled with the count grouped
// by thousands in the interface's way.
QString filled(const QString& key, qsizetype count)
{
    const QString text = Strings::text(key);
    return text.contains(QLatin1String("%1"))
               ? text.arg(NumberString::stringWithThousandAndDecimalFormat(double(count)))
               : text;
}

QString keyed(const char* key, qsizetype count)
{
    return filled(QString::fromLatin1(key), count);
}

// The one of three keys that fits the count: base + "_empty", base, base + "_plural".
QString counted(const QString& base, qsizetype count, const QString& plural = QStringLiteral("_plural"))
{
    if (count == 0)
        return filled(base + QStringLiteral("_empty"), count);
    return filled(count == 1 ? base : base + plural, count);
}

QString joined(const QString& filtered, const QString& total)
{
    return filtered + QLatin1Char(' ') + total;
}

// The switch buttons stand side by side with the toolbars: a filtered count takes two
// lines there, so that both fit the window's width.
QString stacked(const QString& filtered, const QString& total)
{
    return filtered + QLatin1Char('\n') + total;
}

QString includeFiltered(qsizetype shown)
{
    return counted(QStringLiteral("UcListContacts_IncludeContactsFilter"), shown);
}

QString includeTotal(qsizetype held)
{
    return held == 1 ? keyed("UcListContacts_IncludeContacts", 1)
                     : keyed("UcListContacts_IncludeContacts_plural", held);
}

} // namespace

QString panelTitle(bool criteria, qsizetype shown, qsizetype held)
{
    if (!criteria)
        return counted(QStringLiteral("UcListContacts_IncludeContacts"), shown);
    if (held == 0)
        return keyed("UcListContacts_IncludeContacts_empty", 0);
    return joined(includeFiltered(shown), includeTotal(held));
}

QString includeButtonTitle(bool criteria, qsizetype shown, qsizetype held)
{
    if (!criteria)
        return counted(QStringLiteral("UcListContacts_ContactNumber"), shown, QStringLiteral("_S"));
    return stacked(includeFiltered(shown), includeTotal(held));
}

QString excludeButtonTitle(bool criteria, qsizetype shown, qsizetype held)
{
    if (!criteria)
        return counted(QStringLiteral("UcListContacts_ExcludeContacts"), shown);
    const QString filtered = counted(QStringLiteral("UcListContacts_ExcludeContactsFilter"), shown);
    const QString total =
        held == 1 ? keyed("UcListContacts_ExcludeContacts", 1) : keyed("UcListContacts_ExcludeContacts_plural", held);
    return stacked(filtered, total);
}

QString selectionTitle(bool includeGrid, qsizetype selected)
{
    if (selected == 0)
        return keyed("UcListContacts_SelectedContacts_empty", 0);
    if (includeGrid)
        return selected == 1 ? keyed("UcListContacts_SelectedContacts", 1)
                             : keyed("UcListContacts_SelectedContacts_plural", selected);
    return selected == 1 ? keyed("UcListContacts_ExcludeSelectedContacts", 1)
                         : keyed("UcListContacts_ExcludeSelectedContacts_plural", selected);
}

} // namespace ListsListCounts
