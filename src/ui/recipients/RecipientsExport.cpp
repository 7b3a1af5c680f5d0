/*
 * Writes recipients to a CSV file through `CSVExport::exportUtf8Rows`, which asks for the cells of
 * one row at a time. `header` and `write` both follow the order of `fields`, so titles and values
 * stay in the same columns.
 */
#include "RecipientsExport.h"

#include "RecipientRowModel.h"

#include "campaigns/BaseRecipientObject.h"
#include "campaigns/CampaignRecipientFieldEntity.h"
#include "core/InterfaceNumbers.h"
#include "core/Strings.h"
#include "lists/CSVExport.h"

namespace recipientsexport {

QStringList header(const Fields& fields)
{
    // The grid's titles: a field without a caption is named as the grid names it.
    return QStringList{QStringLiteral("Email")} + RecipientRowModel::fieldTitles(fields);
}

bool write(const Rows& rows, const Fields& fields, const QString& path, const QString& campaignName,
           const TaskNotificationFactory& notices)
{
    // The column keys are looked up once here rather than for each row.
    QList<int> keys;
    keys.reserve(fields.size());
    for (const auto& field : fields)
        keys.append(BaseRecipientObject::columnKey(field->ID().toString()));
    CSVExport::NoticeTexts texts;
    // The three values go in with one `arg` call: chained calls would also replace a "%2" that
    // stands in the campaign's name.
    texts.title = Strings::text(QStringLiteral("UcCampRecipients_ExportRecipientsProgress"))
                      .arg(campaignName, InterfaceNumbers::count(0), InterfaceNumbers::count(rows.size()));
    texts.progress = [campaignName](qsizetype done, qsizetype total) {
        return Strings::text(QStringLiteral("UcCampRecipients_ExportRecipientsProgress"))
            .arg(campaignName, InterfaceNumbers::count(done), InterfaceNumbers::count(total));
    };
    texts.success = Strings::text(QStringLiteral("UcCampRecipients_ExportRecipientsSuccess")).arg(campaignName);
    texts.failure = Strings::text(QStringLiteral("UcCampRecipients_ExportRecipientsFailed")).arg(campaignName);
    // Each row's cells straight from its stored UTF-8 bytes.
    QByteArray email;
    // These buffers are reused from row to row, so the views in `values` hold only until the next
    // `utf8Values` call.
    QList<QByteArrayView> values;
    QList<QByteArray> held;
    return CSVExport::exportUtf8Rows(
        header(fields), rows.size(),
        [&](qsizetype i, CSVExport::LineCells& cells) {
            // Each entry of `rows` must be set, as it is dereferenced unchecked.
            const BaseRecipientObject& recipient = *rows.at(i);
            recipient.emailUtf8(email);
            cells.add(email);
            recipient.utf8Values(keys, values, held);
            for (const QByteArrayView value : std::as_const(values))
                cells.add(value);
        },
        path, texts, notices);
}

} // namespace recipientsexport
