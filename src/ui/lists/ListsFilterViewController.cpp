/*
 * Runs a list's targeting panel: a header that folds it, a bar with the filter and save menus, and
 * a scrolling column of criterion rows. m_criterions holds the rows in screen order and is what
 * saving and recounting read; the model holds the saved filters, the current one and the recount
 * delay. A change in a row goes to newValueInCriterion, waits in the model, then comes back
 * through allCriterions and on to the delegate. Code that adds or drops rows must then refresh the
 * count and call updateView, which renumbers and resizes. Reads and writes of filters end in
 * callbacks that may arrive after the panel is gone, so they hold a QPointer.
 */
#include "ListsFilterViewController.h"

#include "ListsFilterModel.h"

#include "core/DateManager.h"
#include "core/FreshIdentifier.h"
#include "core/Functions.h"
#include "core/Log.h"
#include "core/StorageFailure.h"
#include "core/Strings.h"
#include "lists/ContactFilter.h"
#include "lists/ListEntities.h"
#include "session/AccountContext.h"
#include "ui/kit/FontManager.h"
#include "ui/screen/popins/ChoicePopinController.h"
#include "ui/screen/popins/PopinManager.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QPushButton>
#include <QScrollArea>
#include <QTimeZone>

#include <algorithm>

namespace {

using Row = ListsFilterCriterionContactsViewController;
constexpr int kRowHeight = Row::kRowHeight;
// Rows beyond this number scroll. At 40 pixels a row, three rows make the area 120 high; six rows
// make it 160, over a content widget of 240.
constexpr int kVisibleRows = 4;

AttributedString filterMenuTitle(const QString& key)
{
    return FontManager::styledText(Strings::text(key), 2301);
}

QPushButton* makeButton(const QString& titleKey, QWidget* parent)
{
    auto* button = new QPushButton(Strings::text(titleKey), parent);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// A plain QWidget paints its palette's window colour only with autoFillBackground on, which is how
// the line becomes visible.
QWidget* makeSeparator(QWidget* parent)
{
    auto* separator = new QWidget(parent);
    separator->setAutoFillBackground(true);
    QPalette palette = separator->palette();
    palette.setColor(QPalette::Window, QColor(210, 210, 210));
    separator->setPalette(palette);
    separator->resize(1, 22);
    return separator;
}

// The bare width of the text in the button's own font; callers add the padding they want.
int titleWidth(const QPushButton* button)
{
    return QFontMetrics(button->font()).horizontalAdvance(button->text());
}

} // namespace

// The model's initializer reads m_context, so m_context has to be declared before m_model in the
// class. The model's callbacks hold the delegate pointer given here, which therefore has to stay
// valid as long as the model can call it; a null delegate gives an empty list ID and no refresh.
ListsFilterViewController::ListsFilterViewController(std::shared_ptr<const AccountContext> context,
                                                     ListsFilterViewControllerDelegate* delegate, QWidget* parent)
    : QWidget(parent)
    , m_context(context ? std::move(context) : std::make_shared<const AccountContext>())
    , m_model(new ListsFilterModel(
          m_context->accountID, m_context->accountDisplayName,
          [delegate] { return delegate ? delegate->listID() : QString(); }, this))
    , m_delegate(delegate)
{
    setObjectName(QStringLiteral("ListsFilterViewController"));
    setAutoFillBackground(true);
    QPalette panelPalette = palette();
    panelPalette.setColor(QPalette::Window, QColor(250, 250, 250));
    setPalette(panelPalette);
    resize(900, kHeaderHeight);
    m_model->setRecount([this] { return allCriterions(); },
                        [delegate](const ListsFilterModel::Criteria& criteria) {
                            if (delegate)
                                delegate->refreshDataWithCriterions(criteria);
                        });
    // The filter menu is filled from here: the model reads the filters in the background and
    // signals when its list has changed.
    connect(m_model, &ListsFilterModel::filtersChanged, this, [this] { updateFilterSelection(); });

    m_filterMenuButton = makeButton(QStringLiteral("UcListContacts_FilterHeaderEmpty"), this);
    // The checked state of the header is the panel's folding state: checked means unfolded, and
    // panelHeight and the visibility code read it from the button.
    m_filterMenuButton->setCheckable(true);
    m_filterMenuButton->setChecked(true);
    m_filterMenuButton->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding-left: 12px; }"));

    // The bar's buttons are children of this widget, so folding the panel hides them together
    // without changing their own hidden flags.
    m_controlsView = new QWidget(this);
    m_addCriterionButton = makeButton(QStringLiteral("UcListContacts_AddCriterion"), m_controlsView);
    m_filterScrollButton = new ScrollButton(m_controlsView);
    m_deleteFilterButton = makeButton(QStringLiteral("UcListContacts_ClearFilter"), m_controlsView);
    for (QWidget*& separator : m_separators)
        separator = makeSeparator(m_controlsView);
    m_cancelButton = makeButton(QStringLiteral("UcListContacts_ReloadFilter"), m_controlsView);
    m_saveScrollButton = new ScrollButton(m_controlsView);
    m_deleteButton = makeButton(QStringLiteral("UcListContacts_RemoveFilter"), m_controlsView);
    for (ScrollButton* menu : {m_filterScrollButton, m_saveScrollButton}) {
        menu->setCloseAfterSelection(true);
        menu->setFrame(QRectF(0, 0, 160, 26));
    }
    m_filterScrollButton->setDynamicTitle(true);

    m_addCriterionView = new QWidget(this);
    m_smallAddButton = makeButton(QStringLiteral("UcListContacts_AddCriterionSmall"), m_addCriterionView);
    m_scrollView = new QScrollArea(this);
    m_scrollView->setFrameShape(QFrame::NoFrame);
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Created without a parent because setWidget hands it to the scroll area. It is not resizable
    // by that area, so it keeps the full height of the rows given by updateView, and that excess
    // height is what scrolls.
    m_contentScrollView = new QWidget;
    m_scrollView->setWidget(m_contentScrollView);
    m_scrollView->setWidgetResizable(false);
    m_addCriterionView->hide();
    m_scrollView->hide();

    // Names a person's steps reach them by.
    m_filterMenuButton->setObjectName(QStringLiteral("listFilterHeader"));
    m_addCriterionButton->setObjectName(QStringLiteral("listFilterAddCriterion"));
    m_saveScrollButton->setObjectName(QStringLiteral("listFilterSaveMenu"));
    m_filterScrollButton->setObjectName(QStringLiteral("listFilterChoiceMenu"));

    connect(m_filterMenuButton, &QPushButton::clicked, this, [this] { actionOpenFilterMenu(); });
    connect(m_addCriterionButton, &QPushButton::clicked, this, [this] { actionAddCriterion(); });
    connect(m_smallAddButton, &QPushButton::clicked, this, [this] { actionAddCriterion(); });
    connect(m_deleteFilterButton, &QPushButton::clicked, this, [this] { actionDeleteFilter(); });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { actionCancelModification(); });
    connect(m_deleteButton, &QPushButton::clicked, this, [this] { actionDeleteAll(); });
}

// Results of reads and writes still under way find the model gone through their QPointer and are
// dropped, so no callback reaches a half-destroyed panel.
ListsFilterViewController::~ListsFilterViewController()
{
    delete m_model; // before the rows its recount reads
}

// The menus get their titles first because updateControls places the other controls by the width
// of the save menu; updateView then sets the panel's height and tells the delegate.
void ListsFilterViewController::setUpAfterLoad()
{
    initControls();
    updateControls();
    updateView();
}

void ListsFilterViewController::initControls()
{
    KeyedValues<AttributedString> saveTitles;
    // The keys are what selectedItem tests: 0 saves into the current filter, 1 saves under a new
    // name.
    saveTitles.insert(0, filterMenuTitle(QStringLiteral("UcListContacts_SaveFilter")));
    saveTitles.insert(1, filterMenuTitle(QStringLiteral("UcListContacts_SaveFilterAs")));
    m_saveScrollButton->setMenuTitles(saveTitles, QVariantList{0, 1});
    m_saveScrollButton->setAttributedTitle(filterMenuTitle(QStringLiteral("UcListContacts_SaveFilterMenu")));

    // The read ends later, so the loop below sees the filters the model already held, which is
    // none on a first set-up. updateFilterSelection rebuilds the menu when the new list arrives.
    m_model->loadFilters();
    KeyedValues<AttributedString> titles;
    QVariantList keys;
    for (const auto& filter : m_model->filters()) {
        keys.append(filter->ID().toString());
        titles.insert(filter->ID().toString(), FontManager::styledText(filter->DisplayName(), 2301));
    }
    m_filterScrollButton->setMenuTitles(titles, keys);
    m_filterScrollButton->setAttributedTitle(filterMenuTitle(QStringLiteral("UcListContacts_SelectFilter")));
    m_filterScrollButton->setDelegate(this);
    m_saveScrollButton->setDelegate(this);

    m_deleteButton->setEnabled(false);
    m_saveScrollButton->setEnabled(false);
    // loadFilters has just reset the current filter, so there is nothing to go back to and the
    // button starts disabled.
    m_cancelButton->setEnabled(bool(m_model->currentFilter()));
    m_deleteFilterButton->setEnabled(false);
    m_filterScrollButton->setEnabled(!m_model->filters().isEmpty());
}

std::shared_ptr<ListFilterEntity> ListsFilterViewController::currentFilter() const
{
    return m_model->currentFilter();
}

const QList<std::shared_ptr<ListFilterEntity>>& ListsFilterViewController::filters() const
{
    return m_model->filters();
}

// A hidden add button is the sign that the criteria area is in use. With the panel unfolded and
// two rows, the height is the header, the controls, the criteria bar and 80 pixels of rows. The
// scroll view must have its new height before this is called.
double ListsFilterViewController::panelHeight() const
{
    if (!m_filterMenuButton->isChecked())
        return kHeaderHeight;
    double height = kHeaderHeight + kControlsHeight;
    if (m_addCriterionButton->isHidden())
        height += kCriteriaBarHeight + m_scrollView->height();
    return height;
}

// Widths follow the panel, but the heights of the scroll view and its content are kept as they
// are, since they depend on the number of rows and belong to updateView.
void ListsFilterViewController::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_filterMenuButton->setGeometry(0, 0, width(), kHeaderHeight);
    m_controlsView->setGeometry(0, kHeaderHeight, width(), kControlsHeight);
    m_addCriterionView->setGeometry(0, kHeaderHeight + kControlsHeight, width(), kCriteriaBarHeight);
    m_scrollView->setGeometry(0, kHeaderHeight + kControlsHeight + kCriteriaBarHeight, width(), m_scrollView->height());
    m_contentScrollView->resize(m_scrollView->viewport()->width(), m_contentScrollView->height());
    for (Row* row : std::as_const(m_criterions))
        row->resize(m_contentScrollView->width(), kRowHeight);
    updateControls();
}

// Positions depend on title widths and on the bar's width, so this has to run again after either
// changes; resizeEvent does so for the width.
void ListsFilterViewController::updateControls()
{
    // From right to left, starting at the remove button.
    const int top = (kControlsHeight - 26) / 2;
    m_deleteButton->setGeometry(m_controlsView->width() - 10 - (titleWidth(m_deleteButton) + 20), top,
                                titleWidth(m_deleteButton) + 20, 26);
    int right = m_deleteButton->x() - 10;
    // Each call puts a widget at the left of the previous one and moves the edge 10 pixels
    // further, so the order of the calls is the order on screen. In a bar 900 wide with a remove
    // button of 100, that button starts at 790 and the edge is 780; the one-pixel separator lands
    // at 779, and a save menu 160 wide then starts at 609.
    auto placeLeft = [&](QWidget* widget, int width) {
        const bool separator =
            std::find(std::begin(m_separators), std::end(m_separators), widget) != std::end(m_separators);
        const int height = separator ? 22 : 26;
        widget->setGeometry(right - width, (kControlsHeight - height) / 2, width, height);
        right = widget->x() - 10;
    };
    placeLeft(m_separators[0], 1);
    placeLeft(m_saveScrollButton, m_saveScrollButton->width());
    placeLeft(m_separators[1], 1);
    placeLeft(m_cancelButton, titleWidth(m_cancelButton) + 30);
    placeLeft(m_separators[2], 1);
    placeLeft(m_deleteFilterButton, titleWidth(m_deleteFilterButton) + 20);
    m_filterScrollButton->move(m_deleteFilterButton->x() - 6 - m_filterScrollButton->width(), top);
    m_addCriterionButton->setGeometry(10, top, titleWidth(m_addCriterionButton) + 40, 26);
    m_smallAddButton->setGeometry(10, 2, titleWidth(m_smallAddButton) + 24, kCriteriaBarHeight - 4);
}

// The number shows in the header, so it can be read with the panel folded: three criteria add
// "(3)" after the title, none switch to the title for an empty filter without a number.
void ListsFilterViewController::setCountCriterion(int count)
{
    m_countCriterion = count;
    const QString title = count > 0 ? Strings::text(QStringLiteral("UcListContacts_FilterHeader"))
                                    : Strings::text(QStringLiteral("UcListContacts_FilterHeaderEmpty"));
    m_filterMenuButton->setText(count > 0 ? QStringLiteral("%1 (%2)").arg(title).arg(count) : title);
}

// Swaps the large add button for the bar with the small one and the scroll view. updateView makes
// the reverse change when no row is left.
void ListsFilterViewController::showCriteriaArea()
{
    if (!m_addCriterionButton->isHidden() || m_addCriterionView->isHidden()) {
        m_addCriterionButton->hide();
        m_addCriterionView->show();
        m_scrollView->show();
        m_saveScrollButton->setEnabled(true);
        m_deleteButton->setEnabled(true);
    }
}

// Keyed by the field's ID as text, the form in which a criterion's Target names its field, so a
// target can be looked up directly. Without a delegate the map is empty.
ListsFilterCriterionContactsViewController::FieldMap ListsFilterViewController::fieldMap() const
{
    Row::FieldMap map;
    if (m_delegate) {
        for (const auto& field : m_delegate->contactFields())
            map.insert(field->ID().toString(), field);
    }
    return map;
}

// The criterion and the field map must be in place before setUpAfterLoad, which builds the row's
// controls from them. A null criterion is passed for a row the person adds. The count and the
// layout are left to the caller, so several rows can be appended before one updateView.
Row* ListsFilterViewController::appendRow(std::shared_ptr<ListFilterCriterionEntity> criterion)
{
    auto* row = new Row(m_context->clock, m_contentScrollView);
    row->setDelegate(this);
    row->setFilterCriterionEntity(std::move(criterion));
    Row::FieldMap fields = row->contactFields();
    const Row::FieldMap listFields = fieldMap();
    // The list's fields are laid over those the row already has: on an equal key the list's entry
    // wins, and the row's other entries stay.
    for (auto it = listFields.begin(); it != listFields.end(); ++it)
        fields.insert(it.key(), it.value());
    row->setContactFields(fields);
    row->setUpAfterLoad();
    // A child created under a parent already on screen stays hidden until it is shown explicitly.
    row->show();
    m_criterions.append(row);
    return row;
}

void ListsFilterViewController::actionAddCriterion()
{
    showCriteriaArea();
    appendRow(nullptr);
    setCountCriterion(int(m_criterions.size()));
    updateView();
}

// Brings the panel in line with m_criterions and has to follow any change to it. Without rows it
// returns to the empty state, with the large add button back and saving and removing disabled.
void ListsFilterViewController::updateView()
{
    const int count = int(m_criterions.size());
    if (count > 0) {
        m_scrollView->resize(width(), std::min(count, kVisibleRows) * kRowHeight);
        m_contentScrollView->resize(m_scrollView->viewport()->width() > 0 ? width() : width(), count * kRowHeight);
        for (int i = 0; i < count; ++i) {
            Row* row = m_criterions.at(i);
            row->setGeometry(0, kRowHeight * i, m_contentScrollView->width(), kRowHeight);
            // Positions are given out again from 0 on each pass. When the first row is removed,
            // the second gets index 0 and so loses its AND and OR buttons.
            row->setIndex(i);
        }
    } else {
        setCountCriterion(0);
        m_addCriterionButton->show();
        m_addCriterionView->hide();
        m_scrollView->hide();
        m_scrollView->resize(width(), 0);
        m_saveScrollButton->setEnabled(false);
        m_deleteButton->setEnabled(false);
    }
    m_controlsView->setVisible(m_filterMenuButton->isChecked());
    // Comes last of the layout steps because panelHeight reads the scroll view's height and the
    // add button's hidden state, both settled above.
    resize(width(), int(panelHeight()));
    if (m_delegate)
        m_delegate->updateCriterion();
}

// The delegate is taken away first so that a row awaiting deletion can no longer report to the
// panel. The row is hidden at once because deleteLater acts only when control is back in the event
// loop. The callers set the count and the view afterwards.
void ListsFilterViewController::removeAllCriterions()
{
    for (Row* row : std::as_const(m_criterions)) {
        row->setDelegate(nullptr);
        row->hide();
        row->deleteLater();
    }
    m_criterions.clear();
}

void ListsFilterViewController::tellFilterNotice(const QString& caption)
{
    m_filterNoticePopin = PopinContentController::create<ChoicePopinController>(
        Strings::text(QStringLiteral("UcListContacts_FilterNoticeTitle")), caption,
        Strings::text(QStringLiteral("UcGeneral_OK")), QString(), -1, ChoicePopinController::Delegate(), QVariant(),
        false);
    m_filterNoticePopin->setObjectName(QStringLiteral("listFilterNotice"));
    PopinManager::instance().display(m_filterNoticePopin);
}

// The chosen filter becomes current at once, while the rows on screen stay until its criteria have
// been read and showLoadedFilter replaces them.
void ListsFilterViewController::loadFilter(const QString& filterID)
{
    const QPointer<ListsFilterViewController> self(this);
    const bool asked = m_model->selectFilter(filterID, [self](const ListsFilterModel::Criteria& saved) {
        if (self)
            self->showLoadedFilter(saved);
    });
    if (!asked) {
        // The menu shows the filter still current, not the one refused.
        updateFilterSelection();
        tellFilterNotice(Strings::text(QStringLiteral("UcListContacts_FilterBusy")));
        return;
    }
    m_cancelButton->setEnabled(bool(m_model->currentFilter()));
}

// Replaces the rows by the saved criteria. Each row takes over the loaded criterion object itself,
// so what is edited on screen goes into that object.
void ListsFilterViewController::showLoadedFilter(const ListsFilterModel::Criteria& saved)
{
    m_deleteButton->setEnabled(true);
    m_cancelButton->setEnabled(bool(m_model->currentFilter()));
    m_deleteFilterButton->setEnabled(true);
    removeAllCriterions();
    showCriteriaArea();
    const Row::FieldMap fields = fieldMap();
    bool leftOut = false;
    // With five saved criteria, one of them on a field since removed, four rows appear, the header
    // shows 4 and the notice is given once after the loop. The e-mail target is tested apart
    // because it is not one of the list's fields.
    for (const auto& criterion : saved) {
        // A criterion on a field the list no longer has is left out, and the person told:
        // the rows shown are no longer the filter a send would read.
        if (ContactFilter::isEmailTarget(criterion->Target()) || fields.contains(criterion->Target()))
            appendRow(criterion);
        else
            leftOut = true;
    }
    if (leftOut)
        ChoicePopinController::displayWithTitle(Strings::text(QStringLiteral("UcListContacts_FilterUnknownFieldTitle")),
                                                Strings::text(QStringLiteral("UcListContacts_FilterUnknownField")),
                                                Strings::text(QStringLiteral("UcGeneral_OK")), QString(), QVariant(),
                                                {}, {}, {});
    setCountCriterion(int(m_criterions.size()));
    // The rows have changed without the person touching them, so the recount is asked for here.
    newValueInCriterion();
    updateView();
    updateControls();
    m_deleteFilterButton->setEnabled(true);
    m_saveScrollButton->setEnabled(true);
}

// Both menus report here and are told apart by pointer. In the filter menu the key is a filter's
// ID; in the save menu it is 0 or 1.
void ListsFilterViewController::selectedItem(ScrollButton* button)
{
    if (button == m_filterScrollButton) {
        loadFilter(button->selectedKey().toString());
        return;
    }
    if (button != m_saveScrollButton)
        return;
    // Read before unselectAll, which drops the selection. The save menu offers commands rather
    // than a lasting choice, so its selection and title are put back after each use.
    const int key = button->selectedKey().toInt();
    button->unselectAll();
    button->setAttributedTitle(filterMenuTitle(QStringLiteral("UcListContacts_SaveFilterMenu")));
    // Saving straight away needs a current filter to write into. Key 0 without one goes on to the
    // name question, just as key 1 does.
    if (key == 0 && m_model->currentFilter()) {
        saveFilterWithName(QString());
    } else {
        if (key == 1)
            m_model->clearCurrentFilter();
        askForName();
    }
    m_cancelButton->setEnabled(bool(m_model->currentFilter()));
}

// Only opens the question; creating and saving the filter wait for choseYes. The proposed name
// ends with the present date in the account's time zone, and the names already listed are passed
// as forbidden.
void ListsFilterViewController::askForName()
{
    const QString proposed = QStringLiteral("%1 %2").arg(
        Strings::text(QStringLiteral("ListFilter_Default_Name")),
        Functions::fancyDateWithDateWithTimeZone(QDateTime::currentDateTime(),
                                                 m_context->clock ? m_context->clock->userTimeZone() : QTimeZone()));
    auto popin = PopinContentController::create<EditNamePopinController>(
        Strings::text(QStringLiteral("UcListContactsCreateFilter_Title")), proposed);
    popin->setCaption(Strings::text(QStringLiteral("UcListContactsCreateFilter_LblNameNewFiltering")));
    popin->setYes(Strings::text(QStringLiteral("UcListContactsCreateFilter_BtnOk")));
    popin->setNo(Strings::text(QStringLiteral("UcListContactsCreateFilter_BtnCancel")));
    popin->setForbiddenNames(m_model->filterNames());
    popin->setTag(0);
    popin->setEditNameDelegate(this);
    m_namePopin = popin;
    PopinManager::instance().display(popin);
}

void ListsFilterViewController::choseYes(EditNamePopinController* popin)
{
    const QString name = popin->trimmedValue();
    // Tested before createNewFilterWithName, because that replaces the current filter and gives
    // the rows new IDs. A save refused after it would leave the panel on a filter that was not
    // written.
    if (m_model->isBusy())
        return tellFilterNotice(Strings::text(QStringLiteral("UcListContacts_FilterBusy")));
    createNewFilterWithName(name);
    saveFilterWithName(name);
    updateFilterSelection();
    updateControls();
}

void ListsFilterViewController::choseNo(EditNamePopinController*)
{
}

// Without rows no new filter is started, and saveFilterWithName stops on the same condition.
void ListsFilterViewController::createNewFilterWithName(const QString& name)
{
    if (m_criterions.isEmpty())
        return;
    m_model->startNewFilter(name);
    // Copies: the criteria rows of the filter they were loaded from stay as they were.
    for (Row* row : std::as_const(m_criterions))
        row->saveCriterion()->setID(freshRowIdentifier());
}

// The model receives the rows' own criterion objects and writes the stored IDs back into them, so
// saving again from the same rows refers to the same stored criteria.
void ListsFilterViewController::saveFilterWithName(const QString& name)
{
    if (m_criterions.isEmpty())
        return;
    ListsFilterModel::Criteria criteria;
    for (Row* row : std::as_const(m_criterions))
        criteria.append(row->saveCriterion());
    const QPointer<ListsFilterViewController> self(this);
    const bool asked = m_model->saveFilter(name, criteria, [self, name](bool saved, const QString& file) {
        if (!self)
            return;
        // Run on success and failure alike: a new filter whose write failed is no longer current,
        // and the menu has to show that.
        self->updateFilterSelection();
        self->updateControls();
        if (saved) {
            self->m_cancelButton->setEnabled(true);
            return;
        }
        // The criteria stay in the panel, to be saved again.
        self->m_saveFailedPopin = PopinContentController::create<ChoicePopinController>(
            Strings::text(QStringLiteral("UcListContacts_SaveFilter")),
            StorageFailure::failureText(QStringLiteral("UcListContacts_FilterSaveFailed"), {name}, file),
            Strings::text(QStringLiteral("UcGeneral_OK")), QString(), -1, ChoicePopinController::Delegate(), QVariant(),
            false);
        self->m_saveFailedPopin->setObjectName(QStringLiteral("listFilterSaveFailed"));
        PopinManager::instance().display(self->m_saveFailedPopin);
    });
    // Nothing was started and the callback will not come, so the refusal is reported here.
    if (!asked)
        tellFilterNotice(Strings::text(QStringLiteral("UcListContacts_FilterBusy")));
}

// Rebuilds the filter menu from the model, then selects the current filter or shows the neutral
// title. It runs when the saved filters change, after a save and after a refused selection, and
// can be repeated at will because it derives everything from the model.
void ListsFilterViewController::updateFilterSelection()
{
    const std::shared_ptr<ListFilterEntity> current = m_model->currentFilter();
    if (!m_model->filters().isEmpty()) {
        m_filterScrollButton->setEnabled(true);
        KeyedValues<AttributedString> titles;
        QVariantList keys;
        for (const auto& filter : m_model->filters()) {
            keys.append(filter->ID().toString());
            titles.insert(filter->ID().toString(), FontManager::styledText(filter->DisplayName(), 2301));
        }
        m_filterScrollButton->setMenuTitles(titles, keys);
        if (current)
            m_filterScrollButton->selectItemWithKey(current->ID().toString());
        else
            m_filterScrollButton->setAttributedTitle(filterMenuTitle(QStringLiteral("UcListContacts_SelectFilter")));
    } else {
        m_filterScrollButton->setMenuTitles({}, QVariantList{});
        m_filterScrollButton->setAttributedTitle(filterMenuTitle(QStringLiteral("UcListContacts_SelectFilter")));
        m_filterScrollButton->setEnabled(false);
    }
    m_deleteFilterButton->setEnabled(bool(current));
}

// setChecked does not emit clicked, so the action the click would trigger is called directly.
void ListsFilterViewController::setFilterMenuOpen(bool open)
{
    m_filterMenuButton->setChecked(open);
    actionOpenFilterMenu();
}

// A click has already toggled the checkable button by the time this runs, so the state read here
// is the new one.
void ListsFilterViewController::actionOpenFilterMenu()
{
    const bool unfolded = m_filterMenuButton->isChecked();
    m_controlsView->setVisible(unfolded);
    // Folding hides the bar that holds the add button, but isHidden reports the button's own flag,
    // not its parent's. It thus still tells whether the criteria area was in use, and unfolding
    // brings that area back.
    m_addCriterionView->setVisible(unfolded && m_addCriterionButton->isHidden());
    m_scrollView->setVisible(unfolded && m_addCriterionButton->isHidden());
    resize(width(), int(panelHeight()));
    if (m_delegate)
        m_delegate->openingFilterMenu(unfolded);
}

// Takes the filter off the panel: selection, current filter and rows go, while the stored filter
// stays in the database and in the menu. The recount asked for at the end then runs without
// criteria.
void ListsFilterViewController::actionDeleteFilter()
{
    m_filterScrollButton->unselectAll();
    m_filterScrollButton->setAttributedTitle(filterMenuTitle(QStringLiteral("UcListContacts_SelectFilter")));
    m_model->clearCurrentFilter();
    removeAllCriterions();
    setCountCriterion(0);
    updateView();
    m_cancelButton->setEnabled(false);
    m_deleteFilterButton->setEnabled(false);
    newValueInCriterion();
}

// Reads the selected filter again from the database, and the saved criteria replace the edited
// rows. With no filter selected nothing happens.
void ListsFilterViewController::actionCancelModification()
{
    const QVariant key = m_filterScrollButton->selectedKey();
    if (key.isValid())
        loadFilter(key.toString());
}

// Changes nothing before the person agrees. The question names the current filter if there is one;
// otherwise only the rows on screen are at stake. The QPointer covers a panel closed while the
// question is still open.
void ListsFilterViewController::actionDeleteAll()
{
    const std::shared_ptr<ListFilterEntity> current = m_model->currentFilter();
    const QString caption =
        current ? Strings::text(QStringLiteral("UcListContacts_RemoveFilterMessage")).arg(current->DisplayName())
                : Strings::text(QStringLiteral("UcListContacts_RemoveFilterMessageEmpty"));
    QPointer<ListsFilterViewController> self(this);
    ChoicePopinController::displayWithTitle(Strings::text(QStringLiteral("UcListContacts_RemoveFilterTitle")), caption,
                                            Strings::text(QStringLiteral("UcListContacts_RemoveFilterOkButton")),
                                            Strings::text(QStringLiteral("UcListContacts_RemoveFilterCancelButton")),
                                            QVariant(),
                                            [self](ChoicePopinController*) {
                                                if (self)
                                                    self->confirmRemoval();
                                            },
                                            {}, {});
}

void ListsFilterViewController::confirmRemoval()
{
    // Tested again on confirmation, since a save or a read may have begun while the question was
    // open, and ahead of the clearing below, so a refusal leaves the rows in place.
    if (m_model->isBusy())
        return tellFilterNotice(Strings::text(QStringLiteral("UcListContacts_FilterBusy")));
    removeAllCriterions();
    setCountCriterion(0);
    updateView();
    // With no current filter the work ends with clearing the rows, and the database is not
    // touched.
    if (const auto current = m_model->currentFilter()) {
        const QPointer<ListsFilterViewController> self(this);
        // Copied now because the model lets go of the current filter as soon as the removal is
        // asked for, and the failure message still needs the name.
        const QString name = current->DisplayName();
        // The filter selection follows the saved filters.
        const bool asked = m_model->removeCurrentFilter([self, name](bool removed, const QString& file) {
            if (self && !removed)
                self->tellFilterNotice(
                    StorageFailure::failureText(QStringLiteral("UcListContacts_FilterRemoveFailed"), {name}, file));
        });
        if (!asked)
            tellFilterNotice(Strings::text(QStringLiteral("UcListContacts_FilterBusy")));
        m_cancelButton->setEnabled(false);
    }
    newValueInCriterion();
}

// Each row is offered the list's new fields, and those whose own field is gone are dropped. When
// no row is dropped, neither the layout nor the recount is started from here.
void ListsFilterViewController::updateContactFields()
{
    const Row::FieldMap fields = fieldMap();
    bool removed = false;
    // The loop runs over a copy of the list because rows are taken out of m_criterions inside it.
    for (Row* row : QList<Row*>(m_criterions)) {
        if (!row->couldRefreshCriterionsWithContactFields(fields)) {
            m_criterions.removeAll(row);
            row->setDelegate(nullptr);
            row->hide();
            row->deleteLater();
            removed = true;
        }
    }
    if (removed) {
        setCountCriterion(int(m_criterions.size()));
        updateView();
        newValueInCriterion();
    }
}

// The row calls this from its own action, so it must outlive the call: deleteLater lets that
// action return before the row is destroyed. updateView then closes the gap and renumbers the
// rest.
void ListsFilterViewController::removeCriterion(Row* row)
{
    m_criterions.removeAll(row);
    row->setDelegate(nullptr);
    row->hide();
    row->deleteLater();
    setCountCriterion(int(m_criterions.size()));
    updateView();
    newValueInCriterion();
}

// Starts the model's delay again; the counting itself happens later, so this is cheap enough for a
// burst of changes.
void ListsFilterViewController::newValueInCriterion()
{
    m_model->criteriaChanged();
}

// Called by the model when the delay has run out. Saving each row moves the state of its controls
// into its criterion, and the list returned holds those same objects in screen order. Without a
// current filter they carry an empty filter ID.
QList<std::shared_ptr<ListFilterCriterionEntity>> ListsFilterViewController::allCriterions()
{
    QV_LOG_VERBOSE("Start refresh criterion");
    QElapsedTimer timer;
    timer.start();
    QList<std::shared_ptr<ListFilterCriterionEntity>> criteria;
    const std::shared_ptr<ListFilterEntity> current = m_model->currentFilter();
    const QString filterID = current ? current->ID().toString() : QString();
    for (Row* row : std::as_const(m_criterions)) {
        auto criterion = row->saveCriterion();
        criterion->setFilter_ID(filterID);
        criteria.append(criterion);
    }
    QV_LOG_VERBOSE("Criterion save in %1s for refresh", double(timer.nsecsElapsed()) / 1e9);
    return criteria;
}

// Without a delegate a boolean field is offered no texts.
QStringList ListsFilterViewController::boolValuesForContactFieldID(const QString& fieldID)
{
    return m_delegate ? m_delegate->boolValuesForContactFieldID(fieldID) : QStringList();
}

// The row is passed along so that the chosen date can go straight to it; the panel takes no part
// in the answer.
void ListsFilterViewController::openCalendarAtButton(QPushButton* button, Row* row)
{
    if (m_delegate)
        m_delegate->openCalendarAtButton(button, row);
}

void ListsFilterViewController::closeCalendar()
{
    if (m_delegate)
        m_delegate->closeCalendar();
}
