/*
 * Shows a campaign's attachments in a table and lets the user add, remove and sort them, while a
 * model does the storage work. Clicks go to the model, and its signals come back to drive the
 * view: `changed` rebuilds the table, `progress` moves the bar, and `added` or `failed` ends the
 * copying state. The model can signal before the view is built, so the handlers check for missing
 * widgets or an unloaded view. The owner hears of additions and removals through two optional
 * callbacks.
 */
#include "AttachmentPopinController.h"

#include "core/CategoriesTODO.h"
#include "core/FailureReason.h"
#include "core/Log.h"
#include "core/Strings.h"
#include "ui/widgets/NamedFileDialog.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

std::shared_ptr<AttachmentPopinController> AttachmentPopinController::make(
    const std::shared_ptr<CampaignManager>& campaign, bool isSendA, Block didAdd, Block didDelete)
{
    return PopinContentController::create<AttachmentPopinController>(
        Strings::text(QStringLiteral("UcCampAttachment_Title")), campaign, isSendA, std::move(didAdd),
        std::move(didDelete));
}

// The model is a QObject child of this controller, so it is destroyed with it and needs no delete
// here.
AttachmentPopinController::AttachmentPopinController(const QString& title, std::shared_ptr<CampaignManager> campaign,
                                                     bool isSendA, Block didAdd, Block didDelete)
    : PopinContentController(title)
    , m_model(new AttachmentsModel(std::move(campaign), isSendA, this))
    , m_didAdd(std::move(didAdd))
    , m_didDelete(std::move(didDelete))
{
    // Held as a replaceable function, so the path can come from something other than the dialog;
    // addAttachment only needs a string back, empty for none.
    m_fileChooser = [] { return NamedFileDialog::chooseExistingFile(nullptr, QString(), QString()); };
    connect(m_model, &AttachmentsModel::changed, this, &AttachmentPopinController::refreshViews);
    connect(m_model, &AttachmentsModel::progress, this, [this](double done) {
        // The fraction becomes a whole percent, cut rather than rounded: 0.756 shows as 75.
        if (m_progress)
            m_progress->setValue(int(done * 100));
    });
    // The copy controls are reset before the callback runs, so the owner finds the popin already
    // out of its copying state.
    connect(m_model, &AttachmentsModel::added, this, [this] {
        setCopying(false);
        if (m_didAdd)
            m_didAdd(this);
    });
    connect(m_model, &AttachmentsModel::failed, this, [this](const Error& error) {
        setCopying(false);
        if (m_error)
            m_error->setText(FailureReason::text(error));
    });
    connect(m_model, &AttachmentsModel::deleted, this, [this] {
        if (m_didDelete)
            m_didDelete(this);
    });
}

AttachmentPopinController::~AttachmentPopinController() = default;

QWidget* AttachmentPopinController::loadView()
{
    auto* root = new QWidget;
    root->setObjectName(QStringLiteral("AttachmentPopinController"));
    root->setFixedSize(600, 380);
    auto* layout = new QVBoxLayout(root);
    layout->setContentsMargins(16, 12, 16, 12);
    m_count = new QLabel(root);
    m_count->setObjectName(QStringLiteral("attachmentsCount"));
    m_count->setStyleSheet(QStringLiteral("font-weight: bold;"));
    layout->addWidget(m_count);
    m_table = new QTableWidget(0, 3, root);
    m_table->setObjectName(QStringLiteral("attachmentsTable"));
    m_table->setHorizontalHeaderLabels({Strings::text(QStringLiteral("UcCampAttachment_File")),
                                        Strings::text(QStringLiteral("UcCampAttachment_Size")), QString()});
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(40);
    m_table->horizontalHeader()->setFixedHeight(28);
    // The name column takes what the fixed ones leave: 600 less two margins of 16 is 568, and less
    // 100 and 50 gives about 418, before the frame and any scroll bar.
    m_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_table->setColumnWidth(1, 100);
    m_table->setColumnWidth(2, 50);
    m_table->setAlternatingRowColors(true);
    // Sorting is done by the model, not the table, so that row numbers keep matching the model's.
    // Each click flips the order, even on another column: from ascending, the indicator turns
    // descending and sortBy gets false.
    connect(m_table->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        const bool ascending = m_table->horizontalHeader()->sortIndicatorOrder() == Qt::AscendingOrder;
        m_table->horizontalHeader()->setSortIndicator(column, ascending ? Qt::DescendingOrder : Qt::AscendingOrder);
        m_model->sortBy(column, !ascending);
    });
    layout->addWidget(m_table, 1);
    m_error = new QLabel(root);
    m_error->setObjectName(QStringLiteral("attachmentsError"));
    m_error->setStyleSheet(QStringLiteral("color: rgb(200, 40, 40);"));
    m_error->setWordWrap(true);
    layout->addWidget(m_error);
    auto* buttons = new QHBoxLayout;
    m_addButt = new QPushButton(Strings::text(QStringLiteral("UcCampAttachment_Add")), root);
    m_addButt->setObjectName(QStringLiteral("attachmentsAdd"));
    m_progress = new QProgressBar(root);
    m_progress->setObjectName(QStringLiteral("attachmentsProgress"));
    m_progress->setRange(0, 100);
    m_progress->hide();
    m_cancelCopyButt = new QPushButton(Strings::text(QStringLiteral("UcCampImportWebSource_Cancel")), root);
    m_cancelCopyButt->setObjectName(QStringLiteral("attachmentsCancelCopy"));
    m_cancelCopyButt->hide();
    auto* close = new QPushButton(Strings::text(QStringLiteral("UcCampTestEmailOutRecipients_Close")), root);
    close->setObjectName(QStringLiteral("attachmentsClose"));
    buttons->addWidget(m_addButt);
    buttons->addWidget(m_progress, 1);
    buttons->addWidget(m_cancelCopyButt);
    // Keeps the close button at the right edge while the progress bar is hidden; when the bar
    // shows, the two share the spare width.
    buttons->addStretch(1);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    m_addButt->setEnabled(m_model->isEditable());
    connect(m_addButt, &QPushButton::clicked, this, &AttachmentPopinController::addAttachment);
    connect(m_cancelCopyButt, &QPushButton::clicked, m_model, &AttachmentsModel::cancelCopy);
    connect(close, &QPushButton::clicked, this, [this] {
        // A running copy is cancelled before the popin closes.
        m_model->cancelCopy();
        // `this->` is required: the local button named `close` hides the method.
        this->close();
    });
    return root;
}

void AttachmentPopinController::setUpAfterLoad()
{
    m_model->load();
}

void AttachmentPopinController::viewDidAppear()
{
    view();
    m_model->load();
}

void AttachmentPopinController::addAttachment()
{
    // The view must exist first, because m_error is used below without a check.
    view();
    // An unset chooser gives an empty path, which is handled like a cancelled dialog.
    const QString path = m_fileChooser ? m_fileChooser() : QString();
    if (path.isEmpty()) {
        QV_LOG_DEBUG("Add attachment canceled");
        return;
    }
    m_error->clear();
    // The copy controls appear only if the model accepts the file; they go away again on `added`
    // or `failed`.
    if (m_model->addAttachment(path))
        setCopying(true);
}

// Switches between the idle and copying states. The bar restarts at 0 either way, and the add
// button comes back only if the model is still editable.
void AttachmentPopinController::setCopying(bool copying)
{
    if (!m_progress)
        return;
    m_progress->setValue(0);
    m_progress->setVisible(copying);
    m_cancelCopyButt->setVisible(copying);
    m_addButt->setEnabled(!copying && m_model->isEditable());
}

void AttachmentPopinController::refreshViews()
{
    if (!isViewLoaded())
        return;
    m_count->setText(m_model->countText());
    const QList<QVariantMap>& rows = m_model->rows();
    const bool editable = m_model->isEditable();
    QFileIconProvider icons;
    // Rows beyond the new count are dropped here; the loop replaces every cell of those that
    // remain, and the table deletes the old items.
    m_table->setRowCount(int(rows.size()));
    for (int index = 0; index < rows.size(); ++index) {
        const QVariantMap& row = rows[index];
        auto* name = new QTableWidgetItem(AttachmentsModel::shownName(row));
        name->setIcon(icons.icon(QFileInfo(row.value(QStringLiteral("URI")).toString())));
        m_table->setItem(index, 0, name);
        // A row without a size reads as 0.
        m_table->setItem(
            index, 1,
            new QTableWidgetItem(CategoriesTODO::verboseOctet(row.value(QStringLiteral("size")).toLongLong())));
        auto* remove = new QPushButton(QStringLiteral("✕"), m_table);
        remove->setObjectName(QStringLiteral("attachmentsDelete%1").arg(index));
        remove->setToolTip(Strings::text(QStringLiteral("UcCampAttachment_RemoveAttachment")));
        remove->setEnabled(editable);
        // The index is captured by value and stays right because each refresh makes new buttons.
        // With three rows, once row 0 is gone and the table refreshed, the former row 1 has a
        // button holding 0.
        connect(remove, &QPushButton::clicked, this, [this, index] {
            // A refused row is told by `failed` once the queue has answered.
            m_error->clear();
            if (!m_model->deleteAttachment(index))
                m_error->setText(Strings::text(QStringLiteral("UcCampAttachment_DeleteFailed")));
        });
        m_table->setCellWidget(index, 2, remove);
    }
}
