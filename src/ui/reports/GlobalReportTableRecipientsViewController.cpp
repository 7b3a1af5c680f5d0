/*
 * Shows the recipients grid under a counting title and a column menu, and swaps the title or the
 * whole grid for a spinner while work is under way. refresh() installs new rows and showFiltered()
 * narrows them by position; both end in showTitle(), which also stops the title spinner begun by
 * filteringStarted(). m_columns holds the chosen statistics columns and is kept in step with the
 * menu and the grid by selectColumns(). The rows themselves live in m_table, and the accessors
 * read them from there.
 */
#include "GlobalReportTableRecipientsViewController.h"

#include "ReportHeaderButtons.h"
#include "ReportRecipientTableView.h"
#include "ReportRecipientsColumns.h"
#include "core/NumberString.h"
#include "core/Strings.h"
#include "ui/kit/SpinnerView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString grouped(qint64 count)
{
    return NumberString::stringWithThousandAndDecimalFormat(double(count));
}

// "<key>_empty" for none (when asked), "<key>" with "1" for one, "<key>_plural" with the
// grouped count beyond.
QString counted(const QString& key, qint64 count, bool withEmpty)
{
    // With withEmpty false a count of 0 falls through to the plural form and reads "0". A count of
    // 1 has its own text, and 2 or more goes to the plural form with grouped digits.
    if (count == 0 && withEmpty)
        return Strings::text(key + QStringLiteral("_empty"));
    if (count == 1)
        return Strings::text(key).arg(QStringLiteral("1"));
    return Strings::text(key + QStringLiteral("_plural")).arg(grouped(count));
}

// The statistics columns shown at first: sends to bounces.
QSet<int> firstColumns()
{
    // These are keys and not grid columns: keys 0 to 6 stand for grid columns 1 to 7.
    return {0, 1, 2, 3, 4, 5, 6};
}

} // namespace

GlobalReportTableRecipientsViewController::GlobalReportTableRecipientsViewController(QWidget* parent)
    : QWidget(parent)
    , m_columns(firstColumns())
{
    setObjectName(QStringLiteral("GlobalReportTableRecipientsViewController"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);

    auto* bar = new QHBoxLayout;
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("globalRecipientsTitle"));
    m_title->setStyleSheet(QStringLiteral("color: rgb(60, 60, 60); font-size: 14px; font-weight: bold;"));
    bar->addWidget(m_title);
    m_spinnerTitle = new SpinnerView(this);
    m_spinnerTitle->setObjectName(QStringLiteral("globalRecipientsTitleSpinner"));
    m_spinnerTitle->setFixedSize(18, 18);
    m_spinnerTitle->hide();
    bar->addWidget(m_spinnerTitle);
    bar->addStretch(1);
    QStringList entries;
    const QStringList identifiers = ReportRecipientsColumns::allIdentifiers();
    // Starts at 1 because grid column 0 has no key and so cannot be switched off. The first entry
    // is key 0 for column 1, which keeps the menu's order equal to the key order.
    for (int column = 1; column < identifiers.size(); ++column)
        entries << ReportRecipientsColumns::headerTitle(identifiers.at(column));
    m_columnsButton = ReportHeaderButtons::choiceButton(QStringLiteral("globalRecipientsColumnsMenu"),
                                                        Strings::text(QStringLiteral("UcStatAllRecipients_GridSelect")),
                                                        entries, m_columns, this);
    // The whole set of checked entries is read again on each choice, so the action that was
    // triggered does not matter.
    connect(m_columnsButton->menu(), &QMenu::triggered, this,
            [this] { selectColumns(ReportHeaderButtons::checkedKeys(m_columnsButton)); });
    bar->addWidget(m_columnsButton);
    layout->addLayout(bar);

    m_table = new ReportRecipientTableView(identifiers, this);
    m_table->setObjectName(QStringLiteral("globalRecipientsGrid"));
    m_footer = new ReportRecipientsFooterTableView(this);
    m_footer->setObjectName(QStringLiteral("globalRecipientsFooter"));
    m_table->setFooterTableView(m_footer);
    m_spinnerTable = new SpinnerView(this);
    m_spinnerTable->setObjectName(QStringLiteral("globalRecipientsGridSpinner"));
    m_spinnerTable->setFixedSize(32, 32);
    m_spinnerTable->hide();
    layout->addWidget(m_table, 1);
    // The spinner has the same stretch as the grid. viewLoading() shows one and hides the other,
    // so the footer keeps its place below.
    layout->addWidget(m_spinnerTable, 1, Qt::AlignCenter);
    layout->addWidget(m_footer);
    // Applies the first columns to the grid, since the menu was built from the same set but has
    // triggered nothing yet.
    m_table->selectColumIndexes(m_columns);
    showTitle(titleText(0, 0, false));
}

GlobalReportTableRecipientsViewController::~GlobalReportTableRecipientsViewController() = default;

// Unfiltered, `shown` is ignored. With 3 of 10 rows kept, the result is the filter text for 3, a
// space, then the general text for 10.
QString GlobalReportTableRecipientsViewController::titleText(qint64 shown, qint64 total, bool filtered)
{
    const QString all = QStringLiteral("UcStatAllRecipients_IncludeRecipients");
    if (!filtered)
        return counted(all, total, true);
    // The total reads "0 recipients" here, never the empty form.
    return counted(QStringLiteral("UcStatAllRecipients_IncludeRecipientsFilter"), shown, true) + QLatin1Char(' ') +
           counted(all, total, false);
}

// Takes over the rows and drops any earlier narrowing. The title comes last because its count is
// read from the grid, and the same number serves as shown and total.
void GlobalReportTableRecipientsViewController::refresh(Rows rows)
{
    m_table->setNewTableContent(std::move(rows), true);
    m_table->reloadData();
    showTitle(titleText(m_table->countContentTableView(), m_table->countContentTableView(), false));
}

bool GlobalReportTableRecipientsViewController::showFiltered(const std::shared_ptr<const Rows>& rows, Indexes kept,
                                                             bool filtered)
{
    // The rows pointer tells which load the positions belong to. Positions from an older load
    // could point at other addresses or past the end, so a refusal leaves the title alone.
    if (!m_table->showSelection(rows, std::move(kept)))
        return false;
    showTitle(titleText(qint64(m_table->tableContent().size()), m_table->countContentTableView(), filtered));
    return true;
}

void GlobalReportTableRecipientsViewController::filteringStarted()
{
    m_title->hide();
    m_spinnerTitle->show();
    m_spinnerTitle->startAnimation();
}

bool GlobalReportTableRecipientsViewController::isTitleSpinning() const
{
    return m_spinnerTitle->isAnimating();
}

// The single way to set a count: it also ends the spinner, so a new text cannot stay hidden behind
// it.
void GlobalReportTableRecipientsViewController::showTitle(const QString& text)
{
    m_title->setText(text);
    m_spinnerTitle->stopAnimation();
    m_spinnerTitle->hide();
    m_title->show();
}

std::shared_ptr<const GlobalReportTableRecipientsViewController::Rows> GlobalReportTableRecipientsViewController::
    allContent() const
{
    return m_table->allContent();
}

const std::vector<int>& GlobalReportTableRecipientsViewController::content() const
{
    return m_table->tableContent();
}

QList<int> GlobalReportTableRecipientsViewController::selectedHeaders() const
{
    // A QSet has no defined order, so the keys are sorted to give the export a stable column
    // order.
    QList<int> keys = m_columns.values();
    std::sort(keys.begin(), keys.end());
    return keys;
}

void GlobalReportTableRecipientsViewController::selectColumns(const QSet<int>& keys)
{
    // Each choice is applied here, on the GUI thread, in the order they were made.
    QSet<int> valid;
    // Keys outside 0 to 12 are dropped: 13 would stand for grid column 14, beyond the last
    // statistics column.
    for (const int key : keys) {
        if (key >= 0 && key < kColumnKeys)
            valid.insert(key);
    }
    m_columns = valid;
    // The menu is set again from the accepted keys, so that it matches the grid also when the
    // choice came from code and not from a click.
    ReportHeaderButtons::checkKeys(m_columnsButton, valid);
    m_table->selectColumIndexes(valid);
}

void GlobalReportTableRecipientsViewController::viewLoading(bool loading)
{
    m_columnsButton->setEnabled(!loading);
    m_table->setVisible(!loading);
    m_spinnerTable->setVisible(loading);
    if (loading) {
        m_spinnerTable->startAnimation();
        // The count belongs to the rows being replaced, so the title spins together with the grid.
        filteringStarted();
        return;
    }
    // Brings back the title with the text it had. The caller follows with refresh() when there are
    // new rows, and that sets the new count.
    m_spinnerTable->stopAnimation();
    m_spinnerTitle->stopAnimation();
    m_spinnerTitle->hide();
    m_title->show();
}

void GlobalReportTableRecipientsViewController::viewWillAppear()
{
    m_table->viewWillAppear();
}

void GlobalReportTableRecipientsViewController::didResize()
{
    m_table->didResize();
}
