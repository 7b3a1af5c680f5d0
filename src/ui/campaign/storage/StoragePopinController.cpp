/*
 * Shows a model of a send's images as a table and turns clicks into calls on that model. Signals
 * come back the other way: changed and imageRefused lead to refreshViews, which rebuilds the rows
 * from the model, while imageEdited is passed on to the caller's block. Row widgets remember their
 * row by index, so the table and the model must stay in the same order. Choices of storage kind
 * are saved through saveOnce, reached from closeAction and from didClose and acting on the first
 * call.
 */
#include "StoragePopinController.h"

#include "ui/screen/popins/ChoicePopinController.h"

#include "core/CategoriesTODO.h"
#include "core/Strings.h"
#include "ui/widgets/NamedFileDialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Indexed by storage kind, so the order has to follow the kind values of StoragePopinModel: kind 1
// is shown with the second key. offeredKinds must stay within 0 to 2, as a larger value would read
// past the array.
const char* const kKindKeys[] = {"UcCampStorage_Cloud", "UcCampStorage_Embedded", "UcCampStorage_External"};

QString imageFilter()
{
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns.append(QStringLiteral("*.") + QString::fromLatin1(format));
    return QStringLiteral("Images (%1)").arg(patterns.join(u' '));
}

} // namespace

std::shared_ptr<StoragePopinController> StoragePopinController::make(const std::shared_ptr<CampaignManager>& campaign,
                                                                     const std::shared_ptr<StoreManager>& store,
                                                                     bool isSendA, SaveBlock didSave,
                                                                     ImageEditBlock didImageEdit)
{
    return PopinContentController::create<StoragePopinController>(Strings::text(QStringLiteral("UcCampStorage_Title")),
                                                                  campaign, store, isSendA, std::move(didSave),
                                                                  std::move(didImageEdit));
}

StoragePopinController::StoragePopinController(const QString& title, std::shared_ptr<CampaignManager> campaign,
                                               std::shared_ptr<StoreManager> store, bool isSendA, SaveBlock didSave,
                                               ImageEditBlock didImageEdit)
    : PopinContentController(title)
    , m_model(new StoragePopinModel(std::move(campaign), std::move(store), isSendA, this))
    , m_didSave(std::move(didSave))
    , m_didImageEdit(std::move(didImageEdit))
{
    // The default chooser, used until setFileChooser replaces it. A cancelled single choice comes
    // back as an empty path and is turned into an empty list: a list holding one empty path would
    // pass the isEmpty test in choseEdit and reach replaceImage.
    m_fileChooser = [](bool multiple) {
        if (multiple)
            return NamedFileDialog::chooseExistingFiles(nullptr, QString(), imageFilter(), true);
        const QString path = NamedFileDialog::chooseExistingFile(nullptr, QString(), imageFilter());
        return path.isEmpty() ? QStringList() : QStringList{path};
    };
    connect(m_model, &StoragePopinModel::changed, this, &StoragePopinController::refreshViews);
    // A refused picture is said over the list, which keeps the rows as they were.
    connect(m_model, &StoragePopinModel::imageRefused, this, [this](const QString& reason) {
        m_refusal = reason;
        refreshViews();
    });
    connect(m_model, &StoragePopinModel::imageEdited, this,
            [this](const QString& id, const QString& uri, const QString& previous) {
                if (m_didImageEdit)
                    m_didImageEdit(this, id, uri, previous);
            });
}

StoragePopinController::~StoragePopinController() = default;

QWidget* StoragePopinController::loadView()
{
    auto* root = new QWidget;
    root->setObjectName(QStringLiteral("StoragePopinController"));
    root->setFixedSize(680, 420);
    auto* layout = new QVBoxLayout(root);
    layout->setContentsMargins(16, 12, 16, 12);
    m_warning = new QLabel(root);
    m_warning->setObjectName(QStringLiteral("storageWarning"));
    m_warning->setAlignment(Qt::AlignCenter);
    m_warning->setStyleSheet(
        QStringLiteral("background: rgb(252, 236, 222); color: rgb(190, 80, 10); padding: 6px; border-radius: 3px;"));
    layout->addWidget(m_warning);
    auto* head = new QHBoxLayout;
    auto* title = new QLabel(Strings::text(QStringLiteral("UcCampStorage_Title")), root);
    title->setStyleSheet(QStringLiteral("font-weight: bold;"));
    m_sizeLabel = new QLabel(root);
    m_sizeLabel->setObjectName(QStringLiteral("storageCloudSize"));
    head->addWidget(title);
    head->addWidget(m_sizeLabel, 1);
    layout->addLayout(head);
    m_table = new QTableWidget(0, 4, root);
    m_table->setObjectName(QStringLiteral("storageTable"));
    m_table->setHorizontalHeaderLabels({Strings::text(QStringLiteral("UcCampStorage_File")),
                                        Strings::text(QStringLiteral("UcCampStorage_Size")),
                                        Strings::text(QStringLiteral("UcCampStorage_Storage")), QString()});
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(30);
    m_table->horizontalHeader()->setFixedHeight(28);
    m_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_table->setColumnWidth(1, 90);
    m_table->setColumnWidth(2, 150);
    m_table->setColumnWidth(3, 50);
    m_table->setAlternatingRowColors(true);
    // The sort is done by the model, not by the table: the combo boxes and edit buttons carry a
    // row index into the model's list, which sorting the table alone would put out of step.
    connect(m_table->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        const bool ascending = m_table->horizontalHeader()->sortIndicatorOrder() == Qt::AscendingOrder;
        m_table->horizontalHeader()->setSortIndicator(column, ascending ? Qt::DescendingOrder : Qt::AscendingOrder);
        m_model->sortBy(column, !ascending);
    });
    layout->addWidget(m_table, 1);
    auto* buttons = new QHBoxLayout;
    auto* allCloud = new QPushButton(Strings::text(QStringLiteral("UcCampStorage_AllCloud")), root);
    allCloud->setObjectName(QStringLiteral("storageAllCloud"));
    auto* allBody = new QPushButton(Strings::text(QStringLiteral("UcCampStorage_AllEmbedded")), root);
    allBody->setObjectName(QStringLiteral("storageAllEmbedded"));
    m_closeButt = new QPushButton(Strings::text(QStringLiteral("UcCampTestEmailOutRecipients_Close")), root);
    m_closeButt->setObjectName(QStringLiteral("storageClose"));
    buttons->addWidget(allCloud);
    buttons->addWidget(allBody);
    buttons->addStretch(1);
    buttons->addWidget(m_closeButt);
    layout->addLayout(buttons);
    // Read once, as the view is built, for the two buttons that act on all rows; refreshViews asks
    // again for the widgets of each row.
    const bool editable = m_model->isEditable();
    allCloud->setEnabled(editable);
    allBody->setEnabled(editable);
    connect(allCloud, &QPushButton::clicked, this, [this] { m_model->setAllStorage(StoragePopinModel::Cloud); });
    connect(allBody, &QPushButton::clicked, this, [this] { m_model->setAllStorage(StoragePopinModel::Embedded); });
    connect(m_closeButt, &QPushButton::clicked, this, &StoragePopinController::closeAction);
    return root;
}

void StoragePopinController::setUpAfterLoad()
{
    m_model->load();
}

void StoragePopinController::viewDidAppear()
{
    view();
    m_model->load();
}

void StoragePopinController::refreshViews()
{
    // The model may signal before loadView has run, when the labels and the table are still null.
    if (!isViewLoaded())
        return;
    const QString warning = m_refusal.isEmpty() ? m_model->warningText() : m_refusal;
    m_warning->setText(warning);
    m_warning->setVisible(!warning.isEmpty());
    m_sizeLabel->setText(m_model->sizeText());
    m_sizeLabel->setProperty("overAllowance", m_model->isOverAllowance());
    m_sizeLabel->setStyleSheet(m_model->isOverAllowance() ? QStringLiteral("color: rgb(210, 40, 40);")
                                                          : QStringLiteral("color: rgb(90, 100, 110);"));
    const bool editable = m_model->isEditable();
    const QList<QVariantMap>& rows = m_model->rows();
    m_table->setRowCount(int(rows.size()));
    for (int index = 0; index < rows.size(); ++index) {
        const QVariantMap& row = rows[index];
        const qint64 size = row.value(QStringLiteral("size")).toLongLong();
        // An absent size reads as 0, so a row without one and a file of zero bytes look the same:
        // cancel icon and "-" for the size.
        const bool present = size > 0;
        auto* name = new QTableWidgetItem(StoragePopinModel::shownName(row));
        // A long name is cut in its cell: the whole of it under the pointer.
        name->setToolTip(name->text());
        name->setIcon(
            m_table->style()->standardIcon(present ? QStyle::SP_DialogApplyButton : QStyle::SP_DialogCancelButton));
        m_table->setItem(index, 0, name);
        m_table->setItem(index, 1,
                         new QTableWidgetItem(present ? CategoriesTODO::verboseOctet(size) : QStringLiteral("-")));
        // New widgets at each refresh, replacing those of the last one, so the index each lambda
        // captures matches the row it now stands on.
        auto* kinds = new QComboBox(m_table);
        kinds->setObjectName(QStringLiteral("storageKind%1").arg(index));
        // The kind travels as item data, because the list offered may differ from row to row and a
        // position is not a kind: with kinds 0 and 2 offered, position 1 stands for kind 2.
        for (const int kind : StoragePopinModel::offeredKinds(row))
            kinds->addItem(Strings::text(QLatin1String(kKindKeys[kind])), kind);
        // findData gives -1 when the row's own kind is not offered; the first entry is then shown,
        // and the model is not told.
        kinds->setCurrentIndex(
            std::max(0, kinds->findData(int(row.value(QStringLiteral("StorageType")).toLongLong()))));
        kinds->setEnabled(editable);
        // activated fires on a person's choice and not on setCurrentIndex, so filling the box does
        // not write to the model.
        connect(kinds, &QComboBox::activated, this,
                [this, index, kinds](int choice) { m_model->setStorage(index, kinds->itemData(choice).toInt()); });
        m_table->setCellWidget(index, 2, kinds);
        auto* edit = new QPushButton(QStringLiteral("✎"), m_table);
        edit->setObjectName(QStringLiteral("storageEdit%1").arg(index));
        edit->setEnabled(editable);
        connect(edit, &QPushButton::clicked, this, [this, index] { choseEdit(index); });
        m_table->setCellWidget(index, 3, edit);
    }
}

// One file replaces the image of the row clicked; several are handed to relink and the row plays
// no part. Several can be picked once at least two images are missing, so with one missing the
// chooser is asked for a single file.
void StoragePopinController::choseEdit(int row)
{
    if (!m_model->isEditable() || !m_fileChooser)
        return;
    const bool multiple = m_model->missingCount() > 1;
    const QStringList paths = m_fileChooser(multiple);
    if (paths.isEmpty())
        return;
    // Cleared after the cancel test, so a cancelled choice leaves the last refusal on show, and
    // before the model is called, so a new refusal raised during the call is not wiped.
    m_refusal.clear();
    if (paths.size() == 1) {
        m_model->replaceImage(row, paths.first());
        return;
    }
    m_model->relink(paths);
}

void StoragePopinController::saveOnce()
{
    if (m_closed)
        return;
    // Set before the save and the block, so a nested call, such as didClose run while the block
    // closes the popin, finds the work done.
    m_closed = true;
    // Told over the window: the popin is closed by the time the write is refused.
    m_model->save([] {
        // Nothing of the controller is captured, since this may run after it is gone; the three
        // handlers share one closing lambda, which accepts a null popin.
        const auto closing = [](ChoicePopinController* popin) {
            if (popin)
                popin->close();
        };
        ChoicePopinController::displayWithTitle(Strings::text(QStringLiteral("UcCampStorage_Title")),
                                                Strings::text(QStringLiteral("UcCampStorage_ChoicesNotStored")),
                                                Strings::text(QStringLiteral("UcContent_MPClose")), QString(),
                                                QVariant(), closing, closing, closing);
    });
    // Called as soon as the save has been asked for, so it is no sign that the write succeeded.
    if (m_didSave)
        m_didSave(this);
}

// Saves before closing, so m_didSave receives the controller ahead of the call to close; a later
// call from didClose then does nothing.
void StoragePopinController::closeAction()
{
    saveOnce();
    close();
}

void StoragePopinController::didClose()
{
    saveOnce();
}
