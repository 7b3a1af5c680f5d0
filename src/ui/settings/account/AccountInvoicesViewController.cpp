/*
 * Builds the page's widgets in loadView and then drives them from the model. viewDidAppear fills
 * the year list and asks for the chosen year; a pick in the list and refreshData ask too, through
 * requestInvoicesForYear. Nothing comes back to the asker: the model's rowsChanged and
 * loadingChanged signals lead to showRows and showLoading, which do nothing until loadView has set
 * m_table. Table rows and model rows share their index, and that is how an open button finds its
 * link.
 */
#include "AccountInvoicesViewController.h"

#include "AccountInvoicesModel.h"

#include "core/Strings.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/LinkOpening.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/kit/SpinnerView.h"
#include "ui/kit/StyledLabel.h"
#include "ui/settings/SettingsControls.h"
#include "ui/settings/SettingsIcons.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>

namespace {

constexpr int Margin = 40;
constexpr int TableWidth = 820;
constexpr int TableTop = 110;
// Width of the four text columns. They take 4 * 178 = 712 of the table's 820, and the button
// column gets 820 - 712 - 2 = 106.
constexpr int ColumnWidth = 178;
const char* const ColumnKeys[] = {"UcSettingsAccountInvoices_OrderNumber", "UcSettingsAccountInvoices_Date",
                                  "UcSettingsAccountInvoices_Payment", "UcSettingsAccountInvoices_AmountInclTax"};

QString text(const char* key)
{
    return Strings::text(QLatin1String(key));
}

} // namespace

// m_context copies the pointer before m_model takes it by move. Members are initialized in the
// order the class declares them, so declaring m_model first would leave m_context empty.
AccountInvoicesViewController::AccountInvoicesViewController(Navigator& navigator,
                                                             std::shared_ptr<const AccountContext> context)
    : Screen(navigator)
    , m_context(context)
    , m_model(std::make_unique<AccountInvoicesModel>(std::move(context)))
{
    connect(m_model.get(), &AccountInvoicesModel::rowsChanged, this, [this] { showRows(); });
    connect(m_model.get(), &AccountInvoicesModel::loadingChanged, this, [this](bool loading) { showLoading(loading); });
}

AccountInvoicesViewController::~AccountInvoicesViewController() = default;

QString AccountInvoicesViewController::title() const
{
    return text("UcSettingsAccountMain_Invoices");
}

QWidget* AccountInvoicesViewController::loadView()
{
    QWidget* view = SettingsControls::page(QStringLiteral("AccountInvoicesViewController"));
    SettingsControls::label(view, QStringLiteral("invoicesTitle"), QStringLiteral("UcSettingsAccountInvoices_Title"),
                            340)
        ->setGeometry(Margin, 24, 500, 28);
    m_years = new ScrollButton(view);
    m_years->setObjectName(QStringLiteral("invoicesYears"));
    m_years->setAutoresizing(false);
    m_years->setDynamicTitle(true);
    m_years->setGeometry(Margin + TableWidth - 140, 22, 140, 28);
    m_years->setDelegate(this);
    // The table's own header is hidden, so these labels stand in for it, 28 above the table. The
    // extra 8 matches the left margin of the cells in showRows, which puts title and text on the
    // same edge: 48, 226, 404 and 582.
    for (int column = 0; column < 4; ++column) {
        SettingsControls::label(view, QStringLiteral("invoicesColumn%1").arg(column), QLatin1String(ColumnKeys[column]),
                                243)
            ->setGeometry(Margin + 8 + column * ColumnWidth, TableTop - 28, ColumnWidth, 22);
    }
    m_table = new QTableWidget(0, 5, view);
    m_table->setObjectName(QStringLiteral("invoicesTable"));
    m_table->setGeometry(Margin, TableTop, TableWidth, view->height() - TableTop - 40);
    m_table->horizontalHeader()->hide();
    m_table->verticalHeader()->hide();
    m_table->setShowGrid(false);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setStyleSheet(QStringLiteral("QTableWidget { background: rgb(247,247,247); border: none; }"
                                          "QTableWidget::item { border-top: 1px solid rgb(185,185,185); }"));
    for (int column = 0; column < 4; ++column)
        m_table->setColumnWidth(column, ColumnWidth);
    m_table->setColumnWidth(4, TableWidth - 4 * ColumnWidth - 2);
    m_spinner = new SpinnerView(view);
    m_spinner->setObjectName(QStringLiteral("invoicesProgress"));
    // Centred on the table: 40 + 410 - 12 = 438 for a spinner 24 wide.
    m_spinner->setGeometry(Margin + TableWidth / 2 - 12, TableTop + 40, 24, 24);
    m_spinner->hide();
    m_offline = SettingsControls::wrappedText(view, QStringLiteral("invoicesOffline"),
                                              text("UcSettingsAccountInvoices_Offline"), 230);
    m_offline->setGeometry(Margin, view->height() - 34, TableWidth, 22);
    m_offline->hide();
    return view;
}

void AccountInvoicesViewController::viewDidAppear()
{
    // Comes first because configureYearsList uses m_years without a null test, and loadView is
    // what sets it.
    view();
    configureYearsList();
    refreshData();
}

void AccountInvoicesViewController::refreshData()
{
    // Before the view is built, or with no year chosen, there is nothing to ask again.
    if (m_years && m_years->selectedKey().isValid())
        requestInvoicesForYear(m_years->selectedKey().toInt());
}

void AccountInvoicesViewController::configureYearsList()
{
    KeyedValues<AttributedString> titles;
    QVariantList keys;
    const QList<int> years = m_model->years(QDateTime::currentDateTime());
    for (const int year : years) {
        titles.insert(year, FontManager::styledText(QString::number(year), 240));
        keys.append(year);
    }
    // With the delegate off, filling the menu and choosing a year cannot reach selectedItem. Left
    // on, a showing could ask twice, once from here and once from refreshData. It must be put back
    // afterwards, or the user's picks would go unheard.
    m_years->setDelegate(nullptr);
    m_years->setMenuTitles(titles, keys);
    // Choosing the current year this way asks for nothing: the showing asks.
    if (!years.isEmpty())
        m_years->selectItemWithKey(years.first());
    m_years->setDelegate(this);
}

void AccountInvoicesViewController::selectedItem(ScrollButton* button)
{
    if (button == m_years && button->selectedKey().isValid())
        requestInvoicesForYear(button->selectedKey().toInt());
}

void AccountInvoicesViewController::requestInvoicesForYear(int year)
{
    m_model->requestYear(year);
}

// The offline line is left alone here and follows the rows instead. On the last answer the model
// emits rowsChanged first, so the table is already filled when it shows again. With two requests
// out, the first answer fills it while it stays hidden.
void AccountInvoicesViewController::showLoading(bool loading)
{
    if (!m_table)
        return;
    m_table->setVisible(!loading);
    m_spinner->setVisible(loading);
    if (loading)
        m_spinner->startAnimation();
    else
        m_spinner->stopAnimation();
}

void AccountInvoicesViewController::showRows()
{
    if (!m_table)
        return;
    const QList<AccountInvoicesModel::Row>& rows = m_model->rows();
    // The rows are rebuilt from nothing for every answer. An empty list leaves a table of no rows,
    // and the offline line is still updated below.
    m_table->clearContents();
    m_table->setRowCount(int(rows.size()));
    for (int row = 0; row < rows.size(); ++row) {
        const AccountInvoicesModel::Row& shown = rows.at(row);
        const QString values[] = {shown.uid, shown.date, shown.paymentMeans, shown.amount};
        for (int column = 0; column < 4; ++column) {
            // Created without a parent because setCellWidget hands the label to the table, which
            // then owns and deletes it.
            QLabel* cell = SettingsControls::wrappedText(
                nullptr, QStringLiteral("invoiceCell%1_%2").arg(row).arg(column), values[column], 240);
            cell->setWordWrap(false);
            cell->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            cell->setContentsMargins(8, 0, 0, 0);
            m_table->setCellWidget(row, column, cell);
        }
        auto* open = new PointingHandCursorButton;
        open->setObjectName(QStringLiteral("invoiceOpen%1").arg(row));
        open->setBordered(false);
        open->setImage(SettingsIcons::document(QColor(90, 90, 90)));
        // The button keeps its row number and not the link. This holds because buttons and model
        // rows are replaced together, so the number must go on meaning the same row in both.
        connect(open, &QAbstractButton::clicked, this, [this, row] { openInvoice(row); });
        m_table->setCellWidget(row, 4, open);
        m_table->setRowHeight(row, 30);
    }
    m_offline->setVisible(m_model->isOffline());
}

PointingHandCursorButton* AccountInvoicesViewController::openButton(int row) const
{
    if (!m_table || row < 0 || row >= m_table->rowCount())
        return nullptr;
    // Column 4 holds the button, after the four text columns 0 to 3. The cast gives null if
    // another kind of widget sits there.
    return qobject_cast<PointingHandCursorButton*>(m_table->cellWidget(row, 4));
}

void AccountInvoicesViewController::openInvoice(int row)
{
    // The range is tested against the model's rows and not the table's, since the link is read
    // from the model. A row outside them opens nothing.
    if (row >= 0 && row < m_model->rows().size())
        LinkOpening::openWebPage(m_model->rows().at(row).url);
}
