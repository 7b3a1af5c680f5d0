// The result view's export of the shown grid's recipients.
#include "RecipientsExport.h"
#include "RecipientsResultView.h"
#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignMetadata.h"
#include "core/Dispatch.h"
#include "core/Log.h"
#include "core/Strings.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QItemSelectionModel>
#include <QTableView>
#include <QUrl>

void RecipientsResultView::setExportHooks(ExportHooks hooks)
{
    if (!hooks.chooseFile)
        hooks.chooseFile = [this](const QString& suggested) {
            return QFileDialog::getSaveFileName(this, Strings::text(QStringLiteral("UcCampRecipients_Export")),
                                                suggested + QStringLiteral(".csv"),
                                                Strings::text(QStringLiteral("UcCampRecipients_ExportFilter")));
        };
    if (!hooks.openFile)
        hooks.openFile = [](const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    m_exportHooks = std::move(hooks);
}

void RecipientsResultView::exportMenuChosen(int key)
{
    QTableView* grid = shownGrid();
    RecipientRowModel* model = shownModel();
    switch (key) {
    case ExportSelected: {
        // In the order the rows were selected.
        RecipientRowModel::Rows rows;
        for (const QModelIndex& index : grid->selectionModel()->selectedRows(RecipientRowModel::EmailColumn))
            if (auto recipient = model->recipientAt(index.row()))
                rows.append(recipient);
        if (!rows.isEmpty())
            exportRows(rows);
        return;
    }
    case ExportAll:
        exportRows(model->rows());
        return;
    default:
        QV_LOG_ERROR("UNKWON KEY SELECTION FOR EXPORT SCROLL BUTTON IN CREATE CAMPAIGN RECIPIENTS GRID");
        return;
    }
}

void RecipientsResultView::exportRows(const RecipientRowModel::Rows& rows)
{
    const auto campaign = m_campaign.lock();
    if (!campaign)
        return;
    const QString name = campaign->metadata() ? campaign->metadata()->DisplayName() : QString();
    const QString path = m_exportHooks.chooseFile(name);
    if (path.isEmpty())
        return;
    const std::weak_ptr<bool> alive = m_alive;
    runInBackground(
        [this, alive, rows, fields = campaign->recipientFields(), path, name, notices = m_exportHooks.notices] {
            const bool ok = recipientsexport::write(rows, fields, path, name, notices);
            runOnMainThreadAsync([this, alive, ok, path] {
                if (alive.expired())
                    return;
                // A file that could not be written is not opened.
                if (ok && m_exportHooks.openFile)
                    m_exportHooks.openFile(path);
                emit exportFinished(ok, path);
            });
        });
}
