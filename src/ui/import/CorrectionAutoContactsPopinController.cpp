/*
 * Shows the proposed address corrections in a grid with tick boxes and applies the ticked ones.
 * loadView() builds the grid, its model and the buttons; setUpAfterLoad() then looks up the
 * domains and fills the model. The model holds the state: ticks lead to updateButtons(), header
 * clicks reorder it, and actionApply() passes its content to CorrectionAutoContacts::apply(). The
 * delegate hears of the corrected sources only after the popin has closed.
 */
#include "CorrectionAutoContactsPopinController.h"

#include "CorrectionAutoContactsTableModel.h"
#include "PopinButtonFit.h"
#include "core/Strings.h"
#include "graphics/ColorSystem.h"
#include "lists/CheckListManager.h"
#include "ui/kit/Button.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/screen/NotificationViews.h"
#include "ui/screen/popins/PopinButtonStrip.h"
#include "ui/screen/popins/PopinButtons.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPalette>
#include <QTableView>

namespace {

constexpr int kStripHeight = 60;
constexpr int kGridTop = 20;
constexpr int kSelectionWidth = 34;
// The buttons' cells draw their titles inset: room for that on top of the title.
constexpr int kButtonPadding = 30;

} // namespace

// Without a look-up from the caller, domains are looked up in the shared CheckListManager.
CorrectionAutoContactsPopinController::CorrectionAutoContactsPopinController(
    CorrectionSources contacts, CorrectionAutoContacts::DomainLookup lookup)
    : PopinContentController(Strings::text(QStringLiteral("UcCampRecipientsCorrection_Title")))
    , m_contacts(std::move(contacts))
    , m_lookup(lookup ? std::move(lookup)
                      : [](const QString& domain) { return CheckListManager::instance().domain(domain); })
{
}

CorrectionAutoContactsPopinController::~CorrectionAutoContactsPopinController() = default;

QWidget* CorrectionAutoContactsPopinController::loadView()
{
    m_view = new QWidget;
    m_view->setObjectName(QStringLiteral("CorrectionAutoContactsPopin"));
    m_view->setAutoFillBackground(true);
    QPalette palette = m_view->palette();
    palette.setColor(QPalette::Window, Qt::white);
    m_view->setPalette(palette);
    m_view->resize(ViewWidth, ViewHeight);

    // Leaves 16 points between the grid and the button strip.
    const int gridHeight = ViewHeight - kStripHeight - kGridTop - 16;
    m_model = new CorrectionAutoContactsTableModel(m_view);
    m_tableView = new QTableView(m_view);
    m_tableView->setObjectName(QStringLiteral("correctionAutoGrid"));
    m_tableView->setModel(m_model);
    m_tableView->setGeometry(20, kGridTop, ViewWidth - 40, gridHeight);
    m_tableView->verticalHeader()->hide();
    m_tableView->verticalHeader()->setDefaultSectionSize(32);
    m_tableView->setShowGrid(false);
    m_tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A single click only selects; editing a cell takes a double click or the edit key.
    m_tableView->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    m_tableView->setStyleSheet(QStringLiteral("QTableView { border: 1px solid rgb(210,210,210); color: rgb(90,90,90); }"
                                              "QTableView::item { border-right: 1px solid rgb(228,228,228); }"));
    QHeaderView* header = m_tableView->horizontalHeader();
    header->setFixedHeight(HeaderHeight);
    header->setSectionsClickable(true);
    // The user cannot drag the columns, so the widths set here hold.
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->resizeSection(CorrectionAutoContactsTableModel::SelectionColumn, kSelectionWidth);
    // Half of what the tick column and the two border points leave. The last column is not given
    // this width but stretches, so it also takes the odd point of an uneven division.
    const int addressWidth = (m_tableView->width() - kSelectionWidth - 2) / 2;
    header->resizeSection(CorrectionAutoContactsTableModel::SourceColumn, addressWidth);
    header->setStretchLastSection(true);
    connect(header, &QHeaderView::sectionClicked, this, [this](int column) { headerClicked(column); });

    // The header's box, square, at its left edge: created unticked while every row
    // starts ticked, so its first click ticks them all.
    m_headerCheckBox = new QCheckBox(header);
    m_headerCheckBox->setObjectName(QStringLiteral("correctionAutoTickAll"));
    m_headerCheckBox->setGeometry(9, 0, HeaderHeight, HeaderHeight);
    m_headerCheckBox->setCursor(Qt::PointingHandCursor);
    // clicked() reports the user's clicks and not a setChecked() from code, and it passes the
    // state after the click.
    connect(m_headerCheckBox, &QCheckBox::clicked, this, [this](bool checked) { gridSelection(checked); });
    // Keeps the count in the apply title and the button's enabled state in step with single ticks.
    connect(m_model, &CorrectionAutoContactsTableModel::selectionChanged, this, [this] { updateButtons(); });

    // Shares the middle of the grid with the progress bar below it; setUpAfterLoad() hides it
    // until the look-ups have shown whether there is anything to propose.
    m_noCorrectionTextField =
        new QLabel(Strings::text(QStringLiteral("UcCampRecipientsCorrection_NoCorrection")), m_view);
    m_noCorrectionTextField->setObjectName(QStringLiteral("correctionAutoNone"));
    m_noCorrectionTextField->setAlignment(Qt::AlignCenter);
    m_noCorrectionTextField->setWordWrap(true);
    m_noCorrectionTextField->setGeometry(40, kGridTop + gridHeight / 2 - 20, ViewWidth - 80, 40);
    m_progress = new NotificationProgressIndicatorView(m_view);
    m_progress->setGeometry(40, kGridTop + gridHeight / 2 + 30, ViewWidth - 80, 8);

    auto* strip = new PopinButtonStrip(m_view);
    strip->setGeometry(0, ViewHeight - kStripHeight, ViewWidth, kStripHeight);
    // The buttons are children of the strip, so their positions count from its top left corner: 15
    // above and below a 30-point button fill its 60 points. The widths are provisional until
    // updateButtons() fits them.
    m_quitButton = PopinButtons::makeDismissButton(strip);
    m_quitButton->setObjectName(QStringLiteral("correctionAutoQuit"));
    m_quitButton->setGeometry(ViewWidth - 230, 15, 100, 30);
    m_applyButton = PopinButtons::makeConfirmButton(strip);
    m_applyButton->setObjectName(QStringLiteral("correctionAutoApply"));
    m_applyButton->setGeometry(ViewWidth - 120, 15, 100, 30);
    connect(m_applyButton, &QAbstractButton::clicked, this, [this] { actionApply(); });
    connect(m_quitButton, &QAbstractButton::clicked, this, [this] { actionQuit(); });
    return m_view;
}

// The look-ups run within this call, so it returns only when the last one is done. The order
// matters: the "none" label and the button titles depend on the rows that the model then holds.
void CorrectionAutoContactsPopinController::setUpAfterLoad()
{
    m_noCorrectionTextField->hide();
    m_progress->setBackgroundColor(ColorSystem::orangeCorpColor());
    m_progress->show();
    m_applyButton->setAttributedTitle(
        FontManager::styledText(Strings::text(QStringLiteral("UcCampRecipientsCorrection_Apply_empty")), 2408));
    m_quitButton->setAttributedTitle(
        FontManager::styledText(Strings::text(QStringLiteral("UcCampRecipientsCorrection_BtnStop")), 2409));
    // One look-up per excluded address: done here, while the popin opens.
    m_model->setTableContent(CorrectionAutoContacts::proposals(
        m_contacts, m_lookup, [this](double progress) { m_progress->setProgress(float(progress)); }));
    // Replaces the empty title set above with the count of the proposals, which start ticked.
    updateButtons();
    m_noCorrectionTextField->setVisible(m_model->rowCount() == 0);
    m_progress->hide();
}

void CorrectionAutoContactsPopinController::headerClicked(int column)
{
    // Descending on the first click on a column, then alternating.
    m_sortAscending = column == m_sortColumn ? !m_sortAscending : false;
    // Stored only after the comparison above, which needs the previous column. Clicking one column
    // twice sorts it descending, then ascending; moving to another starts descending again.
    m_sortColumn = column;
    m_tableView->horizontalHeader()->setSortIndicatorShown(true);
    // This only draws the arrow; the rows are sorted by the model's order() below.
    m_tableView->horizontalHeader()->setSortIndicator(column,
                                                      m_sortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
    m_model->order(column, m_sortAscending);
}

// Handles the header box: sets the rows to its new state, then refreshes the buttons once the
// model holds the new ticks.
void CorrectionAutoContactsPopinController::gridSelection(bool selected)
{
    m_model->setAllSelected(selected);
    updateButtons();
}

void CorrectionAutoContactsPopinController::updateButtons()
{
    // Zero, one and several each have their own text, as the singular and plural wordings differ.
    // With 0 ticked the button is disabled too.
    const int ticked = m_model->selectedCount();
    QString title;
    if (ticked == 0)
        title = Strings::text(QStringLiteral("UcCampRecipientsCorrection_Apply_empty"));
    else if (ticked == 1)
        title = Strings::text(QStringLiteral("UcCampRecipientsCorrection_Apply")).arg(QStringLiteral("1"));
    else
        title = Strings::text(QStringLiteral("UcCampRecipientsCorrection_Apply_plural")).arg(ticked);
    m_applyButton->setEnabled(ticked > 0);
    // The title goes in before the fitting, which depends on its width. Apply keeps its right edge
    // 10 points from the strip's end and grows to the left, so Quit has to be placed again after
    // it, 10 points away.
    m_applyButton->setAttributedTitle(FontManager::styledText(title, 2408));
    const int applyLeft = PopinButtonFit::toRight(m_applyButton, ViewWidth - 10, kButtonPadding);
    PopinButtonFit::toRight(m_quitButton, applyLeft - 10, kButtonPadding);
}

void CorrectionAutoContactsPopinController::actionApply()
{
    // Closing may let go of this popin: it stays until the delegate has been told.
    const std::shared_ptr<PopinContentController> keep = shared_from_this();
    // Checked here too, so that a call that does not come from the button cannot close the popin
    // with nothing ticked.
    if (m_model->selectedCount() == 0)
        return;
    // Done before close(), while the model, a child of the view, is certain to exist. The result
    // can be shorter than the ticked rows, even empty, when edited corrections are not valid
    // addresses.
    const CorrectionSources corrected = CorrectionAutoContacts::apply(m_model->tableContent());
    close();
    // The delegate is held weakly and may be gone by now; the sources are corrected all the same,
    // only nobody is told.
    if (const auto delegate = m_delegate.lock())
        delegate->correctionIsApply(corrected);
}

// Drops ticks and edits: they live in the model, and the sources are changed only by
// actionApply(). The delegate is not called.
void CorrectionAutoContactsPopinController::actionQuit()
{
    close();
}
