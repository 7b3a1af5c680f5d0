// The result view's export of the shown grid's recipients.
#include "RecipientsExport.h"
#include "RecipientsResultView.h"
#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignMetadata.h"
#include "core/Dispatch.h"
#include "core/Log.h"
#include "core/Strings.h"
#include "ui/widgets/NamedFileDialog.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QItemSelectionModel>
#include <QStandardPaths>
#include <QTableView>
#include <QUrl>

// Fills in the hooks the caller left empty: a save dialog to choose the file and the desktop's
// default program to open it. This has to run before an export, since exportRows() calls
// chooseFile without testing it.
void RecipientsResultView::setExportHooks(ExportHooks hooks)
{
    if (!hooks.chooseFile)
        hooks.chooseFile = [this](const QString& suggested, std::function<void(const QString&)> chosen) {
            auto* dialog = new QFileDialog(this, Strings::text(QStringLiteral("UcCampRecipients_Export")));
            dialog->setAcceptMode(QFileDialog::AcceptSave);
            dialog->setFileMode(QFileDialog::AnyFile);
            dialog->setNameFilter(Strings::text(QStringLiteral("UcCampRecipients_ExportFilter")));
            // The dialog adds this suffix to a typed name that has none. The suggested name
            // already carries it: a campaign shown as Spring is offered as Spring.csv.
            dialog->setDefaultSuffix(QStringLiteral("csv"));
            dialog->setDirectory(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
            dialog->selectFile(suggested + QStringLiteral(".csv"));
            NamedFileDialog::open(dialog, QStringLiteral("recipientsExportFileDialog"), std::move(chosen));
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
        // selectedRows() gives one index for each row selected across all its columns, so a row is
        // not listed twice. An index without a recipient is skipped, and if nothing is left no
        // dialog opens.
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

// Asks for a file, writes it on a worker and reports back on the GUI thread. The rows are fixed at
// the call, but the fields are read only once a path is chosen. An empty path, or a campaign gone
// by then, ends the export without exportFinished.
void RecipientsResultView::exportRows(const RecipientRowModel::Rows& rows)
{
    const auto campaign = m_campaign.lock();
    if (!campaign)
        return;
    const QString name = campaign->metadata() ? campaign->metadata()->DisplayName() : QString();
    // The rows as they are now: rows that leave the grid while the dialog is open are
    // still written.
    const std::weak_ptr<bool> alive = m_alive;
    m_exportHooks.chooseFile(name, [this, alive, rows, name](const QString& path) {
        const auto campaign = m_campaign.lock();
        if (alive.expired() || path.isEmpty() || !campaign)
            return;
        // All that write() needs is copied into the lambda, so the worker reads no member of the
        // view. It only passes the view's pointer on to the GUI thread step, which tests alive
        // first.
        runInBackground([this, alive, rows, fields = campaign->recipientFields(), path, name, notices = m_notices] {
            const bool ok = recipientsexport::write(rows, fields, path, name, notices);
            runOnMainThreadAsync([this, alive, ok, path] {
                if (alive.expired())
                    return;
                // A file that could not be written is not opened.
                if (ok && m_exportHooks.openFile)
                    m_exportHooks.openFile(path);
                // Sent after a failed write too, with ok false.
                emit exportFinished(ok, path);
            });
        });
    });
}
