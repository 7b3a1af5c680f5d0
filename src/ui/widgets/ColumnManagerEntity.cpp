/*
 * Creates the rows of the column managers and works out names that no other row bears. Both row
 * types share two templates, one for added rows and one for the locked e-mail row. The naming
 * functions only read the list of names they are given, so the caller has to store the result.
 */
#include "ColumnManagerEntity.h"

#include "core/FreshIdentifier.h"
#include "core/Strings.h"

#include <QLocale>

QStringList ColumnManagerEntity::typeCaptionKeys()
{
    return {QStringLiteral("RecipientFieldTypeEnum_TEXT"), QStringLiteral("RecipientFieldTypeEnum_INTEGER"),
            QStringLiteral("RecipientFieldTypeEnum_DATE"), QStringLiteral("RecipientFieldTypeEnum_BOOLEAN")};
}

namespace {

template <typename T> std::shared_ptr<T> newRow()
{
    auto row = std::make_shared<T>();
    row->guid = freshRowIdentifier();
    return row;
}

template <typename T> std::shared_ptr<T> mailRow(const QString& key)
{
    auto row = std::make_shared<T>();
    row->lock = true;
    row->name = Strings::text(key);
    // The shown text doubles as the identifier, so the guid changes whenever that text does.
    row->guid = row->name;
    return row;
}

} // namespace

std::shared_ptr<ColumnManagerListEntity> ColumnManagerListEntity::createEntity()
{
    return newRow<ColumnManagerListEntity>();
}

std::shared_ptr<ColumnManagerListEntity> ColumnManagerListEntity::createMailEntity()
{
    return mailRow<ColumnManagerListEntity>(QStringLiteral("UcListContacts_Mail"));
}

std::shared_ptr<ColumnManagerGridCampaignEntity> ColumnManagerGridCampaignEntity::createEntity()
{
    return newRow<ColumnManagerGridCampaignEntity>();
}

std::shared_ptr<ColumnManagerGridCampaignEntity> ColumnManagerGridCampaignEntity::createMailEntity()
{
    return mailRow<ColumnManagerGridCampaignEntity>(QStringLiteral("UcCampImportMapping_Email"));
}

// With "Size" and "Size_1" taken, "Size" becomes "Size_1", then "Size_2". Reaching ownName ends
// the loop although the list contains it.
QString ColumnManagerNames::uniqueName(QString candidate, const QString& ownName, const QStringList& rowNames)
{
    while (rowNames.contains(candidate) && ownName != candidate) {
        const qsizetype underscore = candidate.lastIndexOf(u'_');
        bool isNumber = false;
        // A tail that is not a number, as in "Size_x", gets "_1" appended. The number is read in
        // the default locale.
        const double number = underscore >= 0 ? QLocale().toDouble(candidate.mid(underscore + 1), &isNumber) : 0.0;
        if (isNumber)
            candidate = candidate.left(underscore + 1) + QString::number(qint64(number) + 1);
        else
            candidate += QStringLiteral("_1");
    }
    return candidate;
}

QString ColumnManagerNames::firstFreeName(const QString& prefixOrFormat, const QStringList& rowNames)
{
    const bool isFormat = prefixOrFormat.contains(QStringLiteral("%1"));
    // Gaps are filled: with "Field1" and "Field3" taken, the result is "Field2".
    for (qint64 n = 1;; ++n) {
        const QString name = isFormat ? prefixOrFormat.arg(n) : prefixOrFormat + QString::number(n);
        if (!rowNames.contains(name))
            return name;
    }
}
