/*
 * Runs the filter panel over a report's recipients: a header that opens it, a bar of saved-filter
 * controls and a scrolling list of criterion editors. An edit goes to the model through
 * criteriaChanged; the model takes a snapshot of the rows and criteria, and the kept indexes go on
 * to the delegate. Loading, saving and deleting a filter are answered later by callback, and
 * m_storeRequest tells such an answer whether the rows on screen have been replaced since. After a
 * change to the list updateView must run, as it sets the numbering, the heights and the controls.
 */
#include "CampaignReportFilterRecipientsViewController.h"

#include "core/Functions.h"
#include "core/Strings.h"
#include "statistics/ActivityGlobalEntities.h"
#include "ui/kit/FontManager.h"
#include "ui/screen/popins/ChoicePopinController.h"
#include "ui/screen/popins/PopinManager.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

using Editor = ReportFilterCriterionRecipientsViewController;

AttributedString barTitle(const QString& text)
{
    return FontManager::styledText(text, 2301);
}

QPushButton* barButton(const QString& title, const char* name, QWidget* parent)
{
    auto* button = new QPushButton(title, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedHeight(26);
    button->setStyleSheet(QStringLiteral("QPushButton { color: rgb(70, 70, 70); background: transparent; border: none; "
                                         "padding: 0 8px; } QPushButton:disabled { color: rgb(170, 170, 170); }"));
    return button;
}

QWidget* separator(QWidget* parent)
{
    auto* line = new QWidget(parent);
    line->setFixedSize(1, 22);
    line->setStyleSheet(QStringLiteral("background: rgb(200, 200, 200);"));
    return line;
}

} // namespace

ReportRecipientsFilterButton::ReportRecipientsFilterButton(QWidget* parent)
    : QPushButton(parent)
{
    // The checked state stands for the panel being open; paintEvent turns the arrows by it.
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
}

void ReportRecipientsFilterButton::setCountCriterion(int count)
{
    m_count = count;
    update();
}

void ReportRecipientsFilterButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int w = width();
    const int h = height();
    // The tab is as wide as its title plus 60 pixels for the arrows and the disc, centred: a 100
    // pixel title in a 400 pixel header gives half 80, left 120 and right 280.
    const int half = (QFontMetrics(font()).horizontalAdvance(text()) + 60) / 2;
    const double left = w / 2.0 - half;
    const double right = w / 2.0 + half;
    const double base = h - 10;
    // A tab raised around the title over a line across the panel.
    QPainterPath tab;
    tab.moveTo(0, base);
    tab.lineTo(left - 8, base);
    tab.cubicTo(left - 4, base - 1, left - 4, 1, left, 0);
    tab.lineTo(right, 0);
    tab.cubicTo(right + 4, 1, right + 4, base - 1, right + 8, base);
    tab.lineTo(w, base);
    // The fill needs a closed shape down to the bottom edge, but the outline is drawn from the
    // open path, so no line runs along the sides and bottom.
    QPainterPath filled = tab;
    filled.lineTo(w, h);
    filled.lineTo(0, h);
    filled.closeSubpath();
    painter.fillPath(filled, Qt::white);
    painter.setPen(QPen(QColor(185, 185, 185), 1));
    painter.drawPath(tab);

    painter.setPen(QColor(90, 90, 90));
    const QRectF titleRect(left, 0, right - left, base);
    painter.drawText(titleRect, Qt::AlignCenter, text());
    // Open: the arrows point up.
    const QString arrow = isChecked() ? QStringLiteral("▴") : QStringLiteral("▾");
    painter.drawText(QRectF(left + 7, 0, 12, base), Qt::AlignCenter, arrow);
    // With no criterion there is an arrow on each side of the title; from one on, the count disc
    // takes the place of the right one.
    if (m_count < 1) {
        painter.drawText(QRectF(right - 18, 0, 12, base), Qt::AlignCenter, arrow);
        return;
    }
    const QRectF disc(right - 22, (base - 16) / 2, 16, 16);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(72, 160, 220));
    painter.drawEllipse(disc);
    painter.setPen(Qt::white);
    QFont small = font();
    // Three digits or more get a smaller font to suit the 16 pixel disc: 99 is drawn at 8 points,
    // 100 at 6.5.
    small.setPointSizeF(m_count > 99 ? 6.5 : 8);
    painter.setFont(small);
    painter.drawText(disc, Qt::AlignCenter, QString::number(m_count));
}

// The delegate may be null and is tested at each use. It is also called from here: updateView
// reports through updateCriterion before the caller has the finished object, so the delegate must
// not rely on its own pointer to the panel yet.
CampaignReportFilterRecipientsViewController::CampaignReportFilterRecipientsViewController(
    std::shared_ptr<ReportFilterStore> store, CampaignReportFilterRecipientsViewControllerDelegate* delegate,
    QWidget* parent)
    : QWidget(parent)
    , m_model(new ReportRecipientsFilterModel(std::move(store), this))
    , m_delegate(delegate)
{
    setObjectName(QStringLiteral("CampaignReportFilterRecipientsViewController"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(226, 226, 226));
    setPalette(palette);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_header = new ReportRecipientsFilterButton(this);
    m_header->setObjectName(QStringLiteral("reportFilterHeader"));
    m_header->setText(Strings::text(QStringLiteral("UcStatAllRecipients_FilterHeader")));
    m_header->setFixedHeight(kHeaderHeight);
    connect(m_header, &QPushButton::clicked, this, &CampaignReportFilterRecipientsViewController::actionOpenFilterMenu);
    layout->addWidget(m_header);

    m_controlsView = new QWidget(this);
    m_controlsView->setObjectName(QStringLiteral("reportFilterControls"));
    m_controlsView->setFixedHeight(kControlsHeight);
    m_controlsView->setStyleSheet(QStringLiteral("#reportFilterControls { background: white; }"));
    auto* bar = new QHBoxLayout(m_controlsView);
    bar->setContentsMargins(10, 0, 10, 0);
    bar->setSpacing(10);
    m_addCriterionButton = barButton(Strings::text(QStringLiteral("UcStatAllRecipients_AddCriterion")),
                                     "reportFilterAddCriterion", m_controlsView);
    connect(m_addCriterionButton, &QPushButton::clicked, this,
            &CampaignReportFilterRecipientsViewController::actionAddCriterion);
    bar->addWidget(m_addCriterionButton);
    m_error = new QLabel(m_controlsView);
    m_error->setObjectName(QStringLiteral("reportFilterError"));
    m_error->setStyleSheet(QStringLiteral("color: rgb(200, 40, 40);"));
    // A long message takes two lines rather than running under the bar's buttons.
    m_error->setWordWrap(true);
    m_error->hide();
    // Shown, the message takes the room left; hidden, the spacer does.
    bar->addWidget(m_error, 1);
    bar->addStretch();
    m_filterMenu = new ScrollButton(m_controlsView);
    m_filterMenu->setObjectName(QStringLiteral("reportFilterSavedMenu"));
    m_clearButton = barButton(Strings::text(QStringLiteral("UcStatAllRecipients_ClearFilter")), "reportFilterClear",
                              m_controlsView);
    m_reloadButton =
        barButton(Strings::text(QStringLiteral("UcStatAllRecipients_Refresh")), "reportFilterReload", m_controlsView);
    m_saveMenu = new ScrollButton(m_controlsView);
    m_saveMenu->setObjectName(QStringLiteral("reportFilterSaveMenu"));
    m_deleteButton =
        barButton(Strings::text(QStringLiteral("UcStatAllRecipients_Delete")), "reportFilterDelete", m_controlsView);
    for (ScrollButton* menu : {m_filterMenu, m_saveMenu}) {
        menu->setDelegate(this);
        menu->setCloseAfterSelection(true);
        menu->setFrame(QRectF(0, 0, 150, 26));
    }
    // The bar's layout would squeeze the menus below their titles.
    m_filterMenu->setMinimumWidth(170);
    m_saveMenu->setMinimumWidth(100);
    m_filterMenu->setDynamicTitle(true);
    m_saveMenu->setAttributedTitle(barTitle(Strings::text(QStringLiteral("UcStatAllRecipients_Save"))));
    // The keys matter: selectedItem takes 0 as saving the chosen filter and 1 as saving under a
    // new name.
    m_saveMenu->setMenuTitles(
        KeyedValues<AttributedString>{{0, barTitle(Strings::text(QStringLiteral("UcStatAllRecipients_SaveFilter")))},
                                      {1, barTitle(Strings::text(QStringLiteral("UcStatAllRecipients_SaveFilterAs")))}},
        QVariantList{0, 1});
    bar->addWidget(m_filterMenu);
    bar->addWidget(m_clearButton);
    bar->addWidget(separator(m_controlsView));
    bar->addWidget(m_reloadButton);
    bar->addWidget(separator(m_controlsView));
    bar->addWidget(m_saveMenu);
    bar->addWidget(separator(m_controlsView));
    bar->addWidget(m_deleteButton);
    connect(m_clearButton, &QPushButton::clicked, this,
            &CampaignReportFilterRecipientsViewController::actionDeleteFilter);
    connect(m_reloadButton, &QPushButton::clicked, this,
            &CampaignReportFilterRecipientsViewController::actionCancelModification);
    connect(m_deleteButton, &QPushButton::clicked, this,
            &CampaignReportFilterRecipientsViewController::actionDeleteAll);
    layout->addWidget(m_controlsView);

    m_addCriterionView = new QWidget(this);
    m_addCriterionView->setObjectName(QStringLiteral("reportFilterAddBar"));
    m_addCriterionView->setFixedHeight(kAddBarHeight);
    auto* addBar = new QHBoxLayout(m_addCriterionView);
    addBar->setContentsMargins(10, 0, 10, 0);
    m_smallAddButton =
        barButton(QStringLiteral("+ ") + Strings::text(QStringLiteral("UcStatAllRecipients_AddCriterion")),
                  "reportFilterAddRow", m_addCriterionView);
    connect(m_smallAddButton, &QPushButton::clicked, this,
            &CampaignReportFilterRecipientsViewController::actionAddCriterion);
    addBar->addWidget(m_smallAddButton);
    addBar->addStretch(1);
    layout->addWidget(m_addCriterionView);

    m_scrollView = new QScrollArea(this);
    m_scrollView->setObjectName(QStringLiteral("reportFilterList"));
    m_scrollView->setFrameShape(QFrame::NoFrame);
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollView->setWidgetResizable(true);
    // Made without a parent because setWidget hands it to the scroll area, which then owns it.
    m_contentView = new QWidget;
    m_contentView->setObjectName(QStringLiteral("reportFilterRows"));
    auto* rows = new QVBoxLayout(m_contentView);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    // This stretch stays the last item of the layout; appendEditor counts on it when it works out
    // where to insert.
    rows->addStretch(1);
    m_scrollView->setWidget(m_contentView);
    layout->addWidget(m_scrollView);
    layout->addStretch(1);

    // The first function gathers what is to be filtered, the second passes the result on. The rows
    // come back with the kept indexes, so the delegate can read the indexes against the list they
    // belong to.
    m_model->setRefresh([this] { return snapshot(); },
                        [this](const std::shared_ptr<const ReportRecipientsFilterModel::Rows>& rows,
                               ReportRecipientsFilterModel::Indexes kept) {
                            if (m_delegate)
                                m_delegate->refreshDataWithCriterions(rows, std::move(kept));
                        });
    connect(m_model, &ReportRecipientsFilterModel::storeFailed, this,
            &CampaignReportFilterRecipientsViewController::showError);
    connect(m_model, &ReportRecipientsFilterModel::filtersChanged, this,
            &CampaignReportFilterRecipientsViewController::updateFilterSelection);
    connect(m_model, &ReportRecipientsFilterModel::busyChanged, this,
            &CampaignReportFilterRecipientsViewController::updateStoreControls);
    // The saved filters come from the store off the GUI thread; the menu fills then.
    m_model->loadFilters();
    updateFilterSelection();
    updateView();
    setFilterMenuOpen(false);
}

CampaignReportFilterRecipientsViewController::~CampaignReportFilterRecipientsViewController() = default;

int CampaignReportFilterRecipientsViewController::panelHeight() const
{
    // Closed, the panel is its header alone, whatever the criteria. Open, a list that is not empty
    // adds the add bar and a row for each criterion up to kVisibleRows; beyond that the height
    // stays and the list scrolls.
    if (!m_open)
        return kHeaderHeight;
    int height = kHeaderHeight + kControlsHeight;
    if (!m_criterions.isEmpty())
        height += kAddBarHeight + kRowHeight * std::min<int>(int(m_criterions.size()), kVisibleRows);
    return height;
}

void CampaignReportFilterRecipientsViewController::setFilterMenuOpen(bool open)
{
    // Does not call openingFilterMenu: the callers that need the delegate to know do so
    // themselves. updateView reads m_open, so the flag is set first.
    m_open = open;
    m_header->setChecked(open);
    m_controlsView->setVisible(open);
    updateView();
}

void CampaignReportFilterRecipientsViewController::actionOpenFilterMenu()
{
    setFilterMenuOpen(!m_open);
    if (m_delegate)
        m_delegate->openingFilterMenu(m_open);
}

void CampaignReportFilterRecipientsViewController::viewLoading(bool loading)
{
    // Set before the controls are touched, since updateStoreControls reads it. A busyChanged
    // during the load then cannot enable the store's controls.
    m_loading = loading;
    for (QWidget* control :
         std::initializer_list<QWidget*>{m_header, m_addCriterionButton, m_smallAddButton, m_filterMenu, m_clearButton,
                                         m_reloadButton, m_saveMenu, m_deleteButton})
        control->setEnabled(!loading);
    // The loop above has enabled everything; these calls turn off again what has no filter or
    // criterion to work on.
    if (!loading) {
        updateFilterSelection();
        updateView();
    }
}

ReportFilterCriterionRecipientsViewController* CampaignReportFilterRecipientsViewController::appendEditor(
    const std::shared_ptr<ActivityGlobalFilterStatCriterionEntity>& criterion)
{
    // Asked for anew with each row and kept, because snapshot takes the category names from the
    // last choices.
    m_lastChoices = m_delegate ? m_delegate->filterChoices() : ReportFilterChoices();
    auto* editor = new Editor(m_lastChoices, m_contentView);
    editor->setDelegate(this);
    editor->setFixedHeight(kRowHeight);
    // A row for an existing criterion gets it before setUp runs; with a null one the editor keeps
    // its own start values.
    if (criterion)
        editor->setFilterStatCriterionEntity(criterion);
    editor->setUp();
    // Before the stretch that keeps the rows at the top.
    auto* rows = static_cast<QVBoxLayout*>(m_contentView->layout());
    // The stretch is counted too: with two editors the count is 3, so the new one goes in at 2,
    // after them. m_criterions thus keeps the order on screen.
    rows->insertWidget(rows->count() - 1, editor);
    m_criterions.append(editor);
    return editor;
}

void CampaignReportFilterRecipientsViewController::actionAddCriterion()
{
    appendEditor(nullptr);
    updateView();
    // Adding alone filters nothing: the new criterion applies with its next change.
}

void CampaignReportFilterRecipientsViewController::removeAllCriterions()
{
    // Hidden at once so they leave the layout, deleted later because one of them may be on the
    // call stack. The model is not told: callers decide when to filter again.
    for (Editor* editor : std::as_const(m_criterions)) {
        editor->hide();
        editor->deleteLater();
    }
    m_criterions.clear();
}

void CampaignReportFilterRecipientsViewController::removeCriterion(Editor* editor)
{
    // An editor already taken out of the list is ignored, so it is not deleted twice.
    if (!m_criterions.removeOne(editor))
        return;
    editor->hide();
    editor->deleteLater();
    newValueInCriterion();
    updateView();
}

void CampaignReportFilterRecipientsViewController::newValueInCriterion()
{
    m_model->criteriaChanged();
}

// Collects the rows in screen order, each saved by its editor and stamped with the ID of the
// filter chosen now. Both saving and filtering start from this list, so they see the same values.
CampaignReportFilterRecipientsViewController::Criteria CampaignReportFilterRecipientsViewController::allCriterions()
{
    const QString filterID = m_model->currentFilter() ? m_model->currentFilter()->ID().toString() : QStringLiteral("");
    Criteria criteria;
    for (Editor* editor : std::as_const(m_criterions)) {
        auto row = editor->saveCriterion();
        row->setFilterStat_ID(filterID);
        criteria.append(row);
    }
    return criteria;
}

// Called by the model when it is to filter. It reads widgets, so it belongs on the GUI thread; the
// criteria leave it converted by fromRow, not as entities. Without a delegate the rows are null.
ReportRecipientsFilterModel::Job CampaignReportFilterRecipientsViewController::snapshot()
{
    ReportRecipientsFilterModel::Job job;
    job.rows = m_delegate ? m_delegate->rowsToFilter() : nullptr;
    const QHash<qint64, QString> categories = m_lastChoices.categoryNames();
    for (const auto& row : allCriterions())
        job.criteria.append(ReportRecipientsCriterion::fromRow(*row, categories));
    // Lets the reload button come back after showLoadedFilter turned it off, as the criteria may
    // now differ from the saved ones.
    updateStoreControls();
    return job;
}

void CampaignReportFilterRecipientsViewController::updateView()
{
    const bool hasCriteria = !m_criterions.isEmpty();
    m_header->setCountCriterion(int(m_criterions.size()));
    // Only one add button shows at a time in the open panel: the one in the bar while the list is
    // empty, the one above the rows afterwards.
    m_addCriterionButton->setVisible(!hasCriteria);
    m_addCriterionView->setVisible(m_open && hasCriteria);
    m_scrollView->setVisible(m_open && hasCriteria);
    const int rows = int(m_criterions.size());
    // The list is cut at kVisibleRows while its content keeps the height of all the rows; the
    // difference is what scrolls.
    m_scrollView->setFixedHeight(kRowHeight * std::min(rows, kVisibleRows));
    m_contentView->setMinimumHeight(kRowHeight * rows);
    for (int i = 0; i < rows; ++i) {
        Editor* editor = m_criterions.at(i);
        // Renumbered on each call, so that after removing the middle of rows 0, 1 and 2 the last
        // one becomes 1.
        editor->setIndex(i);
        editor->show();
    }
    updateStoreControls();
    // The new height is set before updateCriterion, so the delegate can lay itself out by it.
    setFixedHeight(panelHeight());
    if (m_delegate)
        m_delegate->updateCriterion();
}

void CampaignReportFilterRecipientsViewController::updateFilterSelection()
{
    const auto& filters = m_model->filters();
    KeyedValues<AttributedString> titles;
    QVariantList keys;
    for (const auto& filter : filters) {
        const QString id = filter->ID().toString();
        keys.append(id);
        titles.insert(id, barTitle(filter->DisplayName()));
    }
    m_filterMenu->setMenuTitles(titles, keys);
    // The menu is set from the model's filter, not from the last click. A choice whose load is
    // pending, failed or refused thus falls back to the filter really in use.
    const auto current = m_model->currentFilter();
    if (current) {
        m_filterMenu->selectItemWithKey(current->ID().toString());
        m_filterMenu->setAttributedTitle(barTitle(current->DisplayName()));
    } else {
        m_filterMenu->unselectAll();
        m_filterMenu->setAttributedTitle(barTitle(Strings::text(QStringLiteral("UcStatAllRecipients_SelectFilter"))));
    }
    updateStoreControls();
}

void CampaignReportFilterRecipientsViewController::updateStoreControls()
{
    // A saved filter on its way to or from the store: its controls wait for the answer.
    const bool busy = m_model->isBusy();
    const bool enabled = !m_loading && !busy;
    const bool hasCriteria = !m_criterions.isEmpty();
    const bool chosen = bool(m_model->currentFilter());
    // Each control needs something to act on: the menu a saved filter, clear and reload a chosen
    // one, save a criterion, delete either. With a chosen filter whose rows were all removed, save
    // is off and delete still on.
    m_filterMenu->setEnabled(enabled && !m_model->filters().isEmpty());
    m_clearButton->setEnabled(enabled && chosen);
    m_saveMenu->setEnabled(enabled && hasCriteria);
    m_deleteButton->setEnabled(enabled && (hasCriteria || chosen));
    m_reloadButton->setEnabled(enabled && chosen);
    if (busy)
        m_controlsView->setCursor(Qt::BusyCursor);
    else
        m_controlsView->unsetCursor();
}

void CampaignReportFilterRecipientsViewController::refuseWhileBusy()
{
    showError(Strings::text(QStringLiteral("UcListContacts_FilterBusy")));
}

void CampaignReportFilterRecipientsViewController::loadFilter(const QString& filterID)
{
    const auto filter = m_model->filterWithID(filterID);
    if (!filter)
        return;
    // A later choice, criteria handed over or a clearing supersede this read.
    const quint64 request = ++m_storeRequest;
    const QPointer<CampaignReportFilterRecipientsViewController> self(this);
    const bool asked =
        m_model->readCriteriaOfFilter(filterID, [self, filter, request](std::optional<Criteria> criteria) {
            if (!self)
                return;
            // No criteria means there is nothing to show from the read. Then, or when a later
            // request has raised m_storeRequest, the rows stay and only the menu is set back:
            // answer 3 is dropped once the count is 4.
            if (criteria && request == self->m_storeRequest)
                self->showLoadedFilter(filter, *criteria);
            else
                self->updateFilterSelection();
        });
    if (!asked)
        refuseWhileBusy();
    // The menu shows the filter chosen until the new one's criteria are there.
    updateFilterSelection();
}

void CampaignReportFilterRecipientsViewController::showLoadedFilter(const ReportRecipientsFilterModel::Filter& filter,
                                                                    const Criteria& criteria)
{
    m_error->hide();
    // The filter is made current before the editors are added, and filtering starts last, so the
    // snapshot finds the new rows under the new filter's ID.
    m_model->setCurrentFilter(filter);
    removeAllCriterions();
    for (const auto& criterion : criteria)
        appendEditor(criterion);
    updateFilterSelection();
    // This enables the reload button, since a filter is chosen, so turning it off has to follow.
    updateView();
    // Just loaded: nothing to reload until the next filtering.
    m_reloadButton->setEnabled(false);
    newValueInCriterion();
}

void CampaignReportFilterRecipientsViewController::selectedItem(ScrollButton* button)
{
    if (button == m_filterMenu) {
        const QVariant key = m_filterMenu->selectedKey();
        if (key.isValid())
            loadFilter(key.toString());
        return;
    }
    if (button == m_saveMenu) {
        // The save menu works as a list of commands: the key is read first, then the selection and
        // title are put back, so no entry stays marked as chosen.
        const int key = m_saveMenu->selectedKey().toInt();
        m_saveMenu->unselectAll();
        m_saveMenu->setAttributedTitle(barTitle(Strings::text(QStringLiteral("UcStatAllRecipients_Save"))));
        // Only a chosen filter can be overwritten without asking for a name. With none chosen, key
        // 0 asks for one as key 1 does, but with asNew false.
        if (key == 0 && m_model->currentFilter())
            saveFilterWithName(QString(), false);
        else
            askForName(key == 1);
    }
}

void CampaignReportFilterRecipientsViewController::askForName(bool asNew)
{
    if (m_criterions.isEmpty())
        return;
    // Kept for choseYes, which the name popin calls later and which gets nothing but the popin.
    m_nameAsNew = asNew;
    const auto current = m_model->currentFilter();
    const QString proposed =
        asNew && current ? current->DisplayName()
                         : QStringLiteral("%1 %2").arg(Strings::text(QStringLiteral("StatFilter_Default_Name")),
                                                       Functions::fancyDateWithDateWithTimeZone(
                                                           QDateTime::currentDateTime(), QTimeZone::systemTimeZone()));
    auto popin = PopinContentController::create<EditNamePopinController>(
        Strings::text(QStringLiteral("UcStatAllRecipientsCreateFilter_Title")), proposed);
    popin->setCaption(Strings::text(QStringLiteral("UcStatAllRecipientsCreateFilter_LblNameNewFiltering")));
    popin->setYes(Strings::text(QStringLiteral("UcStatAllRecipientsCreateFilter_BtnOk")));
    popin->setNo(Strings::text(QStringLiteral("UcStatAllRecipientsCreateFilter_BtnCancel")));
    QStringList forbidden = m_model->filterNames();
    if (!asNew)
        forbidden.prepend(QString());
    popin->setForbiddenNames(forbidden);
    popin->setTag(0);
    popin->setEditNameDelegate(this);
    m_namePopin = popin;
    PopinManager::instance().display(popin);
}

void CampaignReportFilterRecipientsViewController::choseYes(EditNamePopinController* popin)
{
    const QString name = popin->trimmedValue();
    if (name.isEmpty())
        return;
    saveFilterWithName(name, m_nameAsNew);
}

void CampaignReportFilterRecipientsViewController::choseNo(EditNamePopinController*)
{
}

void CampaignReportFilterRecipientsViewController::saveFilterWithName(const QString& name, bool asNew)
{
    if (m_criterions.isEmpty())
        return;
    const QPointer<CampaignReportFilterRecipientsViewController> self(this);
    // Read, not raised: starting a save does not replace the rows, so it must not cancel a load on
    // its way. It only notes which rows it was started from.
    const quint64 request = m_storeRequest;
    const bool asked =
        m_model->saveFilter(name, allCriterions(), asNew, [self, asNew, request](bool saved, const Criteria& written) {
            if (!self)
                return;
            // After a save as new, the rows are swapped for the written copies only if their
            // number still matches. Two rows saved and a third added before the answer gives 2
            // against 3, and the editors stay.
            if (saved) {
                self->m_error->hide();
                // The rows now edit the new filter's copies, unless others took their place.
                if (asNew && request == self->m_storeRequest && written.size() == self->m_criterions.size()) {
                    self->removeAllCriterions();
                    for (const auto& criterion : written)
                        self->appendEditor(criterion);
                }
            }
            self->updateFilterSelection();
            self->updateView();
        });
    if (!asked)
        refuseWhileBusy();
    updateFilterSelection();
    updateView();
}

void CampaignReportFilterRecipientsViewController::actionDeleteAll()
{
    const auto current = m_model->currentFilter();
    const QString caption =
        current ? Strings::text(QStringLiteral("UcListContacts_RemoveFilterMessage")).arg(current->DisplayName())
                : Strings::text(QStringLiteral("UcListContacts_RemoveFilterMessageEmpty"));
    QPointer<CampaignReportFilterRecipientsViewController> self(this);
    ChoicePopinController::displayWithTitle(Strings::text(QStringLiteral("UcListContacts_RemoveFilterTitle")), caption,
                                            Strings::text(QStringLiteral("UcListContacts_RemoveFilterOkButton")),
                                            Strings::text(QStringLiteral("UcListContacts_RemoveFilterCancelButton")),
                                            QVariant(),
                                            [self](ChoicePopinController*) {
                                                if (self)
                                                    self->confirmDeleteAll();
                                            },
                                            {}, {});
}

void CampaignReportFilterRecipientsViewController::confirmDeleteAll()
{
    // Looked up when the answer comes, as the choice may have changed while the popin was open.
    // With no filter there is nothing in the store to delete and the rows are cleared at once.
    if (!m_model->currentFilter()) {
        ++m_storeRequest;
        clearCriteria();
        return;
    }
    // A filter the store could not delete stays chosen with its criteria shown.
    const quint64 request = ++m_storeRequest;
    const QPointer<CampaignReportFilterRecipientsViewController> self(this);
    const bool asked = m_model->removeCurrentFilter([self, request](bool removed) {
        if (!self)
            return;
        // If new rows came in while the store was deleting, they are left alone and only the menu
        // is brought up to date.
        if (removed && request == self->m_storeRequest) {
            self->m_error->hide();
            self->clearCriteria();
        } else {
            self->updateFilterSelection();
        }
    });
    if (!asked)
        refuseWhileBusy();
    updateFilterSelection();
}

void CampaignReportFilterRecipientsViewController::clearCriteria()
{
    // The rows go first, since the controls and the height are worked out from what is left, and
    // filtering comes last.
    removeAllCriterions();
    updateFilterSelection();
    updateView();
    newValueInCriterion();
}

void CampaignReportFilterRecipientsViewController::actionCancelModification()
{
    const auto current = m_model->currentFilter();
    if (!current)
        return;
    // Only the ID is kept over the confirmation; loadFilter looks the filter up again. The saved
    // criteria then replace the unsaved changes.
    const QString filterID = current->ID().toString();
    QPointer<CampaignReportFilterRecipientsViewController> self(this);
    ChoicePopinController::displayWithTitle(
        Strings::text(QStringLiteral("UcListContacts_Refresh")),
        Strings::text(QStringLiteral("UcListContacts_ReloadFilterMessage")).arg(current->DisplayName()),
        Strings::text(QStringLiteral("UcListContacts_ReloadFilterOkButton")),
        Strings::text(QStringLiteral("UcListContacts_ReloadFilterCancelButton")), QVariant(),
        [self, filterID](ChoicePopinController*) {
            if (self)
                self->loadFilter(filterID);
        },
        {}, {});
}

// Lets go of the chosen filter and empties the list; no deletion is asked of the store here.
// Raising the request number stops a load under way from filling the rows again.
void CampaignReportFilterRecipientsViewController::actionDeleteFilter()
{
    ++m_storeRequest;
    m_model->setCurrentFilter(nullptr);
    removeAllCriterions();
    updateFilterSelection();
    updateView();
    newValueInCriterion();
}

// Opens the panel if need be and tells the delegate, as a click on the header would, then replaces
// the rows with the criteria given. Filtering is asked for once all are in place, not row by row.
void CampaignReportFilterRecipientsViewController::useCritrerions(const Criteria& criteria)
{
    if (!m_open) {
        setFilterMenuOpen(true);
        if (m_delegate)
            m_delegate->openingFilterMenu(true);
    }
    // A filter still being read would otherwise overwrite these rows when its answer comes.
    ++m_storeRequest;
    removeAllCriterions();
    for (const auto& criterion : criteria)
        appendEditor(criterion);
    m_filterMenu->unselectAll();
    m_filterMenu->setAttributedTitle(barTitle(Strings::text(QStringLiteral("UcStatAllRecipients_SelectFilter"))));
    updateView();
    m_model->criteriaChanged();
}

void CampaignReportFilterRecipientsViewController::showError(const QString& message)
{
    // The message stays up until a load, save or deletion succeeds, which hides it.
    m_error->setText(message);
    m_error->show();
}
