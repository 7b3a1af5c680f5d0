/*
 * Runs the technologies tab: it builds the widgets, has the figures computed in the background,
 * draws them and exports the table. A refresh marks the tab stale; loadingRoad() then waits until
 * the delegate's load is over and calls compute(), which reads the records and derives the figures
 * off the GUI thread before draw() receives them on the main one. The records last read are kept
 * in m_records, so that a change of dimensions recomputes the table alone. m_generation lets only
 * the newest computation draw, and m_exporting allows one export at a time. Widget members are
 * null until loadView() has run, so methods that can be called earlier test them.
 */
#include "ReportTechnologyViewController.h"

#include "DonutChartView.h"
#include "ReportExportDialogs.h"
#include "ReportExportTask.h"
#include "ReportTabParts.h"
#include "ReportTechnologyBarChartViewController.h"
#include "ReportTechnologyDelegate.h"
#include "ReportTechnologyExport.h"
#include "ReportTechnologyTableView.h"
#include "core/Dispatch.h"
#include "core/InterfaceNumbers.h"
#include "core/Strings.h"
#include "graphics/ColorSystem.h"
#include "ui/screen/Navigator.h"
#include "ui/screen/Notification.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using namespace ReportTechnologyFigures;

QLabel* label(const QString& name, const QString& text, const QString& style, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setStyleSheet(style);
    return label;
}

QPushButton* headerButton(const QString& name, const QString& text, QWidget* parent)
{
    return ReportTabParts::button(name, text, parent);
}

// A small swatch of the share's colour beside its figure.
QLabel* marker(const QString& name, const QColor& color, QWidget* parent)
{
    auto* marker = new QLabel(parent);
    marker->setObjectName(name);
    marker->setFixedSize(10, 10);
    // The radius is half the 10-pixel side, which makes the square a disc.
    marker->setStyleSheet(QStringLiteral("background: %1; border-radius: 5px;").arg(color.name()));
    return marker;
}

const QString PercentStyle = QStringLiteral("color: rgb(40, 40, 40); font-size: 20px; font-weight: bold;");
const QString CaptionStyle = QStringLiteral("color: rgb(110, 110, 110); font-size: 12px;");

} // namespace

void ReportTechnologyViewController::setSavePanel(SavePanel panel)
{
    ReportExportDialogs::setSavePanel(std::move(panel));
}

void ReportTechnologyViewController::setFileOpener(FileOpener opener)
{
    ReportExportDialogs::setFileOpener(std::move(opener));
}

ReportTechnologyViewController::ReportTechnologyViewController(ReportTechnologyDelegate& delegate, QObject* parent)
    : ReportViewController(parent)
    , m_delegate(delegate)
{
}

ReportTechnologyViewController::~ReportTechnologyViewController() = default;

// Creates the widgets and leaves the tab in its loading state; no figure is requested here, that
// starts from viewWillAppear() or refreshScreen().
QWidget* ReportTechnologyViewController::loadView()
{
    QWidget* view = ReportTabParts::page(QStringLiteral("reportTechnology"));
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(20, 14, 20, 14);
    layout->setSpacing(12);

    auto* header = new QHBoxLayout;
    header->addWidget(label(QStringLiteral("technologyTitle"),
                            Strings::text(QStringLiteral("UcStatSingleTechnology_Title")),
                            QStringLiteral("color: rgb(50, 50, 50); font-size: 16px; font-weight: bold;"), view));
    m_loading = label(QStringLiteral("technologyLoading"), Strings::text(QStringLiteral("UcStatCampaign_Loading")),
                      CaptionStyle, view);
    header->addSpacing(12);
    header->addWidget(m_loading);
    header->addStretch(1);
    m_export = headerButton(QStringLiteral("technologyExportButton"),
                            Strings::text(QStringLiteral("UcStatSingleTechnology_Export")), view);
    connect(m_export, &QPushButton::clicked, this, &ReportTechnologyViewController::ActionExport);
    header->addWidget(m_export);
    header->addSpacing(10);
    header->addWidget(ReportTabParts::separator(view));
    header->addSpacing(10);
    m_refresh = headerButton(QStringLiteral("technologyRefreshButton"),
                             Strings::text(QStringLiteral("UcStatCampaign_Refresh")), view);
    m_refresh->setCheckable(true);
    m_refresh->setToolTip(Strings::text(QStringLiteral("UcStatCampaign_RefreshNewActivity")));
    connect(m_refresh, &QPushButton::clicked, this, [this] {
        // The button is checkable, so a click has just flipped its state. It is set back, because
        // the checked look tells whether a refresh is available, not whether the button was
        // pressed.
        m_refresh->setChecked(m_couldRefresh);
        m_delegate.actionRefreshDataButton();
    });
    header->addWidget(m_refresh);
    layout->addLayout(header);

    // The two halves: a donut with its two shares, then the bars of the groups.
    const auto half = [this, view](const QString& captionKey, const QString& prefix, DonutChartView*& donut,
                                   QLabel*& firstPercentage, QLabel*& secondPercentage, QLabel*& firstArrow,
                                   QLabel*& secondArrow, const QString& firstKey, const QString& secondKey,
                                   ReportTechnologyBarChartView*& chart) {
        // The reference parameters hand the new widgets back to the members that drawShares()
        // fills later. The prefix builds the object names: "technologyDevices" gives
        // "technologyDevicesDonut", "technologyDevicesBars" and so on.
        auto* panel = new QWidget(view);
        panel->setObjectName(prefix + QStringLiteral("Panel"));
        auto* column = new QVBoxLayout(panel);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(label(prefix + QStringLiteral("Caption"), Strings::text(captionKey),
                                QStringLiteral("color: rgb(60, 60, 60); font-size: 13px; font-weight: bold;"), panel));
        auto* row = new QHBoxLayout;
        donut = new DonutChartView(panel);
        donut->setObjectName(prefix + QStringLiteral("Donut"));
        donut->setFixedSize(150, 150);
        row->addWidget(donut);
        auto* figures = new QGridLayout;
        firstArrow = marker(prefix + QStringLiteral("FirstArrow"), ColorSystem::blueStatColor(), panel);
        secondArrow = marker(prefix + QStringLiteral("SecondArrow"), ColorSystem::lightBlueStatColor(), panel);
        firstPercentage = label(prefix + QStringLiteral("FirstPercentage"), QString(), PercentStyle, panel);
        secondPercentage = label(prefix + QStringLiteral("SecondPercentage"), QString(), PercentStyle, panel);
        figures->addWidget(firstArrow, 0, 0);
        figures->addWidget(label(QString(), Strings::text(firstKey), CaptionStyle, panel), 0, 1);
        figures->addWidget(firstPercentage, 1, 1);
        figures->addWidget(secondArrow, 2, 0);
        figures->addWidget(label(QString(), Strings::text(secondKey), CaptionStyle, panel), 2, 1);
        figures->addWidget(secondPercentage, 3, 1);
        // The empty fifth row takes the spare height and keeps the captions and figures together
        // at the top.
        figures->setRowStretch(4, 1);
        row->addLayout(figures);
        row->addSpacing(16);
        chart = new ReportTechnologyBarChartView(panel);
        chart->setObjectName(prefix + QStringLiteral("Bars"));
        // Room for nine bars at their natural 22 (198 in all); with ten, each shrinks to 200 / 10
        // = 20.
        chart->setFixedHeight(200);
        // Narrow enough that both halves keep their shares' captions whole at the
        // smallest window, in French too.
        chart->setMinimumWidth(200);
        row->addWidget(chart, 1);
        column->addLayout(row);
        return panel;
    };
    auto* halves = new QHBoxLayout;
    halves->setSpacing(30);
    halves->addWidget(half(QStringLiteral("UcStatSingleTechnology_DesktopMobile"), QStringLiteral("technologyDevices"),
                           m_devicesDonut, m_desktopPercentage, m_mobilePercentage, m_desktopArrow, m_mobileArrow,
                           QStringLiteral("OperatingSystemCategoryEnum_DESKTOP"),
                           QStringLiteral("OperatingSystemCategoryEnum_MOBILE"), m_systems),
                      1);
    halves->addWidget(half(QStringLiteral("UcStatSingleTechnology_Messenger"), QStringLiteral("technologyClients"),
                           m_clientsDonut, m_softwarePercentage, m_webmailPercentage, m_softwareArrow, m_webmailArrow,
                           QStringLiteral("BrowserCategoryEnum_EMAILCLIENT"),
                           QStringLiteral("BrowserCategoryEnum_WEBMAIL"), m_clients),
                      1);
    layout->addLayout(halves);

    auto* choosers = new QHBoxLayout;
    choosers->addWidget(label(QStringLiteral("technologyProfiles"),
                              Strings::text(QStringLiteral("UcStatSingleTechnology_Profiles")),
                              QStringLiteral("color: rgb(60, 60, 60); font-size: 13px; font-weight: bold;"), view));
    choosers->addSpacing(10);
    choosers->addWidget(
        label(QString(), Strings::text(QStringLiteral("UcStatSingleTechnology_FirstVariable")), CaptionStyle, view));
    m_firstChooser = new QComboBox(view);
    m_firstChooser->setObjectName(QStringLiteral("technologyFirstVariable"));
    choosers->addWidget(m_firstChooser);
    choosers->addSpacing(20);
    choosers->addWidget(
        label(QString(), Strings::text(QStringLiteral("UcStatSingleTechnology_SecondVariable")), CaptionStyle, view));
    m_secondChooser = new QComboBox(view);
    m_secondChooser->setObjectName(QStringLiteral("technologySecondVariable"));
    choosers->addWidget(m_secondChooser);
    choosers->addStretch(1);
    layout->addLayout(choosers);
    fillChoosers();
    // activated is emitted for a choice made by the user and not for an index set by code, so
    // refilling the choosers does not come back here.
    connect(m_firstChooser, &QComboBox::activated, this, &ReportTechnologyViewController::chooserChanged);
    connect(m_secondChooser, &QComboBox::activated, this, &ReportTechnologyViewController::chooserChanged);

    m_table = new ReportTechnologyTableView(view);
    m_table->setObjectName(QStringLiteral("technologyTable"));
    layout->addWidget(m_table, 1);

    // setCouldRefresh() may have been called before the view existed; the state it kept is applied
    // now.
    m_refresh->setChecked(m_couldRefresh);
    m_refresh->setEnabled(m_couldRefresh);
    // Comes after the table and the export button are created: viewLoading() tests only m_loading
    // before it uses all three.
    viewLoading(true);
    return view;
}

// Leaves out the dimension held by the other chooser, so the two can never be set to the same one
// from the screen. With m_second at 1, the choices are 0, 2 and 3.
QList<int> ReportTechnologyViewController::firstChoices() const
{
    QList<int> choices;
    for (int dimension = 0; dimension < DimensionCount; ++dimension) {
        if (dimension != m_second)
            choices.append(dimension);
    }
    return choices;
}

QList<int> ReportTechnologyViewController::secondChoices() const
{
    QList<int> choices;
    for (int dimension = 0; dimension < DimensionCount; ++dimension) {
        if (dimension != m_first)
            choices.append(dimension);
    }
    return choices;
}

void ReportTechnologyViewController::fillChoosers()
{
    if (!m_firstChooser)
        return;
    // Neither chooser offers the dimension the other shows.
    const auto fill = [](QComboBox* chooser, const QList<int>& choices, int selected) {
        // Clearing and refilling moves the current index several times; the chooser stays silent
        // meanwhile.
        const QSignalBlocker blocker(chooser);
        chooser->clear();
        for (const int dimension : choices)
            chooser->addItem(dimensionTitle(dimension), dimension);
        // The position in the list is not the dimension, since one is left out: with 1 missing,
        // dimension 2 sits at index 1. The dimension is looked up through the item's data instead.
        chooser->setCurrentIndex(chooser->findData(selected));
    };
    fill(m_firstChooser, firstChoices(), m_first);
    fill(m_secondChooser, secondChoices(), m_second);
}

void ReportTechnologyViewController::chooserChanged()
{
    // Reads the dimension stored with each item, not the item's index.
    selectDimensions(m_firstChooser->currentData().toInt(), m_secondChooser->currentData().toInt());
}

void ReportTechnologyViewController::selectDimensions(int first, int second)
{
    // Refuses an unknown dimension or the same one twice, so m_first and m_second change only to a
    // valid pair.
    if (pairKind(first, second) < 0)
        return;
    if (first == m_first && second == m_second)
        return;
    m_first = first;
    m_second = second;
    // Each chooser's list depends on the other's choice, so both are rebuilt after the new pair is
    // stored.
    fillChoosers();
    // The shares do not depend on the chosen dimensions, so only the table is computed again.
    // Without records there is nothing to cross and the choice is just stored.
    if (m_records)
        compute(false);
}

void ReportTechnologyViewController::viewWillAppear()
{
    ReportViewController::viewWillAppear();
    if (!m_delegate.hasTechnologyData()) {
        m_delegate.setNoDataViewController(this);
        return;
    }
    // Does the work that refreshScreen() put off while another tab was shown; an up-to-date tab is
    // displayed as it is.
    if (m_stale)
        loadingRoad();
}

// Loads at once only when this tab is the one shown. Otherwise the stale mark stays until
// viewWillAppear(), and a hidden tab costs no computation.
void ReportTechnologyViewController::refreshScreen()
{
    m_stale = true;
    if (m_delegate.isCurrentViewController(this))
        loadingRoad();
}

void ReportTechnologyViewController::loadingRoad()
{
    // The figures are read once the recipients load has ended; its end redraws the tab.
    if (!isViewLoaded() || m_delegate.isTechnologyLoading()) {
        // m_stale is left set on this path, so the next call tries again. Without a view,
        // viewLoading() does nothing.
        viewLoading(true);
        return;
    }
    // Cleared before the computation starts, so that a refresh arriving while it runs can mark the
    // tab stale again.
    m_stale = false;
    viewLoading(true);
    compute(true);
}

// Starts a background computation: with shares it reads the records again, without them it reuses
// m_records for the table only. Call it on the main thread, where the members it reads and the
// counters it changes are used.
void ReportTechnologyViewController::compute(bool withShares)
{
    const quint64 generation = ++m_generation;
    ++m_computing;
    // The reader is fetched from the delegate here and only called in the background, so the
    // worker does not go through the delegate's interface itself.
    ReportTechnologyDelegate::RecordsReader reader = m_delegate.technologyRecords();
    std::shared_ptr<const Records> records = withShares ? nullptr : m_records;
    // Copied because the background work must not read members that the main thread may change
    // meanwhile.
    const int first = m_first;
    const int second = m_second;
    const QPointer<ReportTechnologyViewController> self(this);
    runInBackground([self, reader = std::move(reader), records, first, second, generation]() mutable {
        // Noted before records is filled in, as the test would give the opposite answer
        // afterwards.
        const bool readAgain = !records;
        if (readAgain)
            records = std::make_shared<const Records>(reader ? reader() : Records());
        // Null when only the table was asked for, which draw() takes as "leave the shares alone".
        // The function is qualified because the local variable of the same name hides it.
        auto shares = readAgain ? std::make_shared<Shares>(ReportTechnologyFigures::shares(*records)) : nullptr;
        auto crossed = std::make_shared<Table>(ReportTechnologyFigures::table(*records, first, second));
        // Back to the main thread, the only place where widgets may be touched. The results travel
        // in shared pointers, so the lists are not copied on the way.
        runOnMainThreadAsync([self, records, shares, crossed, generation] {
            // The tab may have been destroyed while the figures were computed; its members can be
            // used only after this test.
            if (!self)
                return;
            // Counted down before draw(), so a result that draw() drops is still taken off the
            // count.
            --self->m_computing;
            if (shares)
                self->m_records = records;
            self->draw(shares.get(), *crossed, generation);
        });
    });
}

// Shows one result. If two changes of dimension start generations 5 and 6, the result of 5 no
// longer matches m_generation and is ignored, whichever finishes first. A null shares pointer
// means that only the table is new.
void ReportTechnologyViewController::draw(const Shares* shares, const Table& table, quint64 generation)
{
    // A later computation replaces this one.
    if (generation != m_generation)
        return;
    viewLoading(false);
    if (shares) {
        // m_records was set by compute()'s callback just before this call, so it is not null when
        // shares are passed. An empty list gives the place to the no-data tab and returns before
        // the table is filled or drawn() is emitted.
        if (m_records->isEmpty()) {
            m_delegate.setNoDataViewController(this);
            return;
        }
        m_shares = *shares;
        drawShares();
    }
    m_table->setContent(table);
    m_table->show();
    emit drawn();
}

void ReportTechnologyViewController::drawShares()
{
    const auto drawSplit = [](const Split& split, DonutChartView* donut, QLabel* firstPercentage,
                              QLabel* secondPercentage, QLabel* firstArrow, QLabel* secondArrow,
                              ReportTechnologyBarChartView* chart) {
        firstPercentage->setText(InterfaceNumbers::percentOf(split.firstPercent));
        secondPercentage->setText(InterfaceNumbers::percentOf(split.secondPercent));
        donut->setColors({ColorSystem::blueStatColor(), ColorSystem::lightBlueStatColor()});
        // The donut gets the same whole percentages as the labels, so the drawing agrees with the
        // figures beside it.
        donut->setValues({double(split.firstPercent), double(split.secondPercent)});
        donut->show();
        // A share under 10 per cent loses its marker but keeps its figure: with 95 and 5, only the
        // first marker shows.
        firstArrow->setVisible(split.firstPercent >= 10);
        secondArrow->setVisible(split.secondPercent >= 10);
        QList<QPair<QString, double>> bars;
        for (const Bar& bar : split.bars)
            bars.append({bar.name, bar.percent});
        chart->setBars(bars);
    };
    drawSplit(m_shares.devices, m_devicesDonut, m_desktopPercentage, m_mobilePercentage, m_desktopArrow, m_mobileArrow,
              m_systems);
    drawSplit(m_shares.clients, m_clientsDonut, m_softwarePercentage, m_webmailPercentage, m_softwareArrow,
              m_webmailArrow, m_clients);
}

void ReportTechnologyViewController::viewLoading(bool loading)
{
    if (!m_loading)
        return;
    m_loading->setVisible(loading);
    m_table->setVisible(!loading);
    // A load and an export each block the button on their own. If the load ends first, the button
    // stays disabled until endExport().
    m_export->setEnabled(!loading && !m_exporting);
}

// Stores the state even when there is no view yet; loadView() picks it up from m_couldRefresh.
void ReportTechnologyViewController::setCouldRefresh(bool couldRefresh)
{
    m_couldRefresh = couldRefresh;
    if (m_refresh) {
        m_refresh->setChecked(couldRefresh);
        m_refresh->setEnabled(couldRefresh);
    }
}

void ReportTechnologyViewController::didResize()
{
    if (m_table)
        m_table->didResize();
}

void ReportTechnologyViewController::ActionExport()
{
    if (m_exporting)
        return;
    const QString proposed = m_delegate.technologyExportFileName();
    const QPointer<ReportTechnologyViewController> self(this);
    // The chosen path comes through a callback, by which time the tab may be gone, hence the
    // guarded pointer. An empty path starts no export.
    ReportExportDialogs::choosePath(view(), proposed, [self](const QString& path) {
        if (self && !path.isEmpty())
            self->exportToPath(path);
    });
}

void ReportTechnologyViewController::exportToPath(const QString& path)
{
    // Tested again because ActionExport() does not set the flag while the path is being chosen.
    if (m_exporting)
        return;
    m_exporting = true;
    if (m_export)
        m_export->setEnabled(false);
    // The rows as shown now: a reload meanwhile does not change the file.
    const Table table = m_table ? m_table->content() : Table();
    // The writing function captures its own copies of the table and the path and touches no member
    // of the tab. The row count passed here is the same total that contentToSave() reports its
    // progress against.
    m_exportTask = ReportExportTask::start(
        m_delegate.reportNavigator(), table.rows.size(), path,
        [table, path](const ReportCsvFile::Progress& progress) {
            return ReportTechnologyExport::exportDataToFileName(table, path, progress);
        },
        this, [this](bool success) { endExport(success); });
}

void ReportTechnologyViewController::endExport(bool success)
{
    // Cleared whether the export succeeded or not, so that another one can be started.
    m_exporting = false;
    m_lastExportKind = success ? 1 : 3;
    // Stays disabled if a load is running; viewLoading(false) enables it later. isHidden() looks
    // at the label's own state, whereas isVisible() would also be false when the tab is simply not
    // on screen.
    if (m_export)
        m_export->setEnabled(m_loading && m_loading->isHidden());
}
