/*
 * Runs one row of the contacts filter: a field, an operator and up to two operands, joined to the
 * other rows by and/or. The owner hands over the fields and a criterion, then setUpAfterLoad fills
 * the controls from them. The chosen field's type decides the operator menu and which operand
 * controls updateControls shows. User changes are reported to the delegate, and saveCriterion
 * writes the controls back into the same criterion object. The menus depend on each other in the
 * order field, operator, operand, so they are rebuilt in that order.
 */
#include "ListsFilterCriterionContactsViewController.h"

#include "core/DateFormatter.h"
#include "core/DateManager.h"
#include "core/Log.h"
#include "core/Strings.h"
#include "lists/ContactFilter.h"
#include "lists/ListEntities.h"
#include "ui/kit/FontManager.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace {

constexpr int kSpacing = 10;
constexpr int kControlHeight = 24;

// The operator menus of each field type (-1: the e-mail target); the keys are the
// operator numbers of the filter engine.
QStringList operatorTitleKeys(qint64 type)
{
    switch (type) {
    case -1:
    case 0:
        return {QStringLiteral("FilterStringAction_Equal"), QStringLiteral("FilterStringAction_Different"),
                QStringLiteral("FilterStringAction_Begin"), QStringLiteral("FilterStringAction_Contain"),
                QStringLiteral("FilterStringAction_Finish")};
    // An operator's number is its place in the list plus one, so the order here is part of the
    // saved format: the seventh entry, between, has number 7, which updateControls tests for.
    case 1:
        return {QStringLiteral("FilterIntAction_Equal"),    QStringLiteral("FilterIntAction_Different"),
                QStringLiteral("FilterIntAction_Superior"), QStringLiteral("FilterIntAction_SuperiorEqual"),
                QStringLiteral("FilterIntAction_Inferior"), QStringLiteral("FilterIntAction_InferiorEqual"),
                QStringLiteral("FilterIntAction_Between")};
    case 2:
        return {QStringLiteral("FilterDateAction_Equal"),    QStringLiteral("FilterDateAction_Different"),
                QStringLiteral("FilterDateAction_Superior"), QStringLiteral("FilterDateAction_SuperiorEqual"),
                QStringLiteral("FilterDateAction_Inferior"), QStringLiteral("FilterDateAction_InferiorEqual"),
                QStringLiteral("FilterDateAction_Between")};
    case 3:
        return {QStringLiteral("FilterBoolAction_Equal"), QStringLiteral("FilterBoolAction_Different")};
    default:
        return {};
    }
}

AttributedString menuTitle(const QString& text)
{
    return FontManager::styledText(text, 230);
}

QPushButton* makeButton(const QString& title, QWidget* parent, bool checkable)
{
    auto* button = new QPushButton(title, parent);
    button->setCheckable(checkable);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

int textWidth(const QWidget* widget, const QString& text)
{
    return QFontMetrics(widget->font()).horizontalAdvance(text);
}

} // namespace

// A null clock is replaced by a default one, so the date code uses m_clock unchecked. The row also
// starts with an empty criterion, which lets setIndex and saveCriterion work before one is handed
// over.
ListsFilterCriterionContactsViewController::ListsFilterCriterionContactsViewController(
    std::shared_ptr<const DateManager> clock, QWidget* parent)
    : QWidget(parent)
    , m_clock(clock ? std::move(clock) : std::make_shared<const DateManager>())
    , m_criterionEntity(std::make_shared<ListFilterCriterionEntity>())
{
    setObjectName(QStringLiteral("ListsFilterCriterionContactsViewController"));
    // Qt holds back the resize event of a widget not yet shown, so resizeEvent does not reach
    // updateControls before the controls below exist.
    resize(800, kRowHeight);
    m_andButton = makeButton(Strings::text(QStringLiteral("UcListContacts_FilterAnd")), this, true);
    m_orButton = makeButton(Strings::text(QStringLiteral("UcListContacts_FilterOr")), this, true);
    m_kindScrollButton = new ScrollButton(this);
    m_primaryOperationScrollButton = new ScrollButton(this);
    m_primaryOperandScrollButton = new ScrollButton(this);
    for (ScrollButton* menu : {m_kindScrollButton, m_primaryOperationScrollButton, m_primaryOperandScrollButton}) {
        menu->setDynamicTitle(true);
        menu->setCloseAfterSelection(true);
        menu->setFrame(QRectF(0, 0, 120, kControlHeight));
    }
    m_andTextField = new QLabel(Strings::text(QStringLiteral("UcListContacts_FilterBetweenAnd")), this);
    m_primaryOperandTextField = new QLineEdit(this);
    m_secondaryOperandTextField = new QLineEdit(this);
    m_primaryOperandTextField->setObjectName(QStringLiteral("listCriterionPrimaryOperand"));
    m_primaryOperandDatePickerButton = makeButton(QString(), this, false);
    m_secondaryOperandDatePickerButton = makeButton(QString(), this, false);
    m_removeButton = makeButton(QStringLiteral("✕"), this, false);
    m_removeButton->setToolTip(Strings::text(QStringLiteral("UcListContacts_FilterRemoveCriterion")));

    connect(m_andButton, &QPushButton::clicked, this, [this] { actionSwitchAndOr(m_andButton); });
    connect(m_orButton, &QPushButton::clicked, this, [this] { actionSwitchAndOr(m_orButton); });
    connect(m_removeButton, &QPushButton::clicked, this, [this] { actionRemove(); });
    connect(m_primaryOperandDatePickerButton, &QPushButton::clicked, this,
            [this] { actionDatePicker(m_primaryOperandDatePickerButton); });
    connect(m_secondaryOperandDatePickerButton, &QPushButton::clicked, this,
            [this] { actionDatePicker(m_secondaryOperandDatePickerButton); });
    // Both text fields report each edit (the panel restarts its recount).
    for (QLineEdit* field : {m_primaryOperandTextField, m_secondaryOperandTextField})
        connect(field, &QLineEdit::textEdited, this, [this] { criterionIsUpdating(); });
}

ListsFilterCriterionContactsViewController::~ListsFilterCriterionContactsViewController() = default;

std::shared_ptr<DateFormatter> ListsFilterCriterionContactsViewController::fullDateFormatter() const
{
    return m_clock->formatterFullLocale();
}

QString ListsFilterCriterionContactsViewController::emailTarget()
{
    return ContactFilter::emailTarget();
}

void ListsFilterCriterionContactsViewController::setFilterCriterionEntity(
    std::shared_ptr<ListFilterCriterionEntity> criterion)
{
    // A null criterion is ignored and the row keeps the one it has.
    if (!criterion)
        return;
    m_criterionEntity = std::move(criterion);
    // Tells the next setUpAfterLoad to take its values from the criterion instead of the defaults.
    m_loadData = true;
}

// Call it after the fields and the criterion are set. Each menu is filled and selected before the
// next one is built, because selectedFieldType reads the field menu's selection and the operators
// follow from that type.
void ListsFilterCriterionContactsViewController::setUpAfterLoad()
{
    for (ScrollButton* menu : {m_kindScrollButton, m_primaryOperationScrollButton, m_primaryOperandScrollButton})
        menu->setDelegate(this);

    refreshKindScrollButton();
    // A filter saved by an earlier build names the e-mail address by its strings key.
    const QString target =
        ContactFilter::isEmailTarget(m_criterionEntity->Target()) ? emailTarget() : m_criterionEntity->Target();
    // A saved field that is no longer in the menu falls back to the first entry.
    if (m_loadData && m_kindScrollButton->couldSelectItemWithKey(target))
        m_kindScrollButton->selectItemWithKey(target);
    else
        m_kindScrollButton->selectFirstKey();

    configPrimaryOperationScrollButton();
    // An empty or non-numeric operation gives 0, which is no operator's number as they start at 1,
    // so the first operator is taken.
    const int operation = m_criterionEntity->PrimaryOperation().toInt();
    if (m_loadData && m_primaryOperationScrollButton->couldSelectItemWithKey(operation))
        m_primaryOperationScrollButton->selectItemWithKey(operation);
    else
        m_primaryOperationScrollButton->selectFirstKey();

    // Filling the value menu already selects its first value; the saved one replaces it only if it
    // is still offered.
    if (selectedFieldType() == 3) {
        configPrimaryOperandScrollButton();
        if (m_loadData && m_primaryOperandScrollButton->couldSelectItemWithKey(m_criterionEntity->PrimaryOperand()))
            m_primaryOperandScrollButton->selectItemWithKey(m_criterionEntity->PrimaryOperand());
    }

    if (m_loadData) {
        // Dates are stored as text and read back with the same formatter that wrote them. Text
        // that is no date leaves the date unset, which shows as a blank button and is saved as an
        // empty operand.
        auto readDate = [this](const QString& text) -> std::optional<QDateTime> {
            const QDateTime date = fullDateFormatter()->dateFromString(text);
            return date.isValid() ? std::optional<QDateTime>(date) : std::nullopt;
        };
        m_firstDate = readDate(m_criterionEntity->PrimaryOperand());
        m_secondDate = readDate(m_criterionEntity->SecondaryOperand());
    } else {
        m_firstDate = m_secondDate = QDateTime::currentDateTime();
    }
    showDate(m_primaryOperandDatePickerButton, m_firstDate);
    showDate(m_secondaryOperandDatePickerButton, m_secondDate);
    m_andTextField->resize(textWidth(m_andTextField, m_andTextField->text()) + 10, kControlHeight);

    // Setting the text from code does not emit textEdited, so filling the row is not reported as
    // an edit. The fields are filled whatever the type, since updateControls shows only those in
    // use.
    m_primaryOperandTextField->setText(m_loadData ? m_criterionEntity->PrimaryOperand() : QString());
    m_secondaryOperandTextField->setText(m_loadData ? m_criterionEntity->SecondaryOperand() : QString());

    // Any operator other than Or shows as And, so exactly one of the two buttons is checked.
    const bool isOr = m_criterionEntity->Operator() == ListFilterCriterionEntity::Or;
    m_orButton->setChecked(isOr);
    m_andButton->setChecked(!isOr);
    m_andButton->resize(textWidth(m_andButton, m_andButton->text()) + 15, kControlHeight);
    m_orButton->resize(textWidth(m_orButton, m_orButton->text()) + 15, kControlHeight);

    // Runs once the buttons and the label have their widths, because it places each control after
    // the width of the one before.
    updateControls();
    // The criterion's values are used once: another call without a new criterion selects the
    // defaults and empties the texts.
    m_loadData = false;
}

void ListsFilterCriterionContactsViewController::refreshKindScrollButton()
{
    KeyedValues<AttributedString> titles;
    QVariantList keys{emailTarget()};
    titles.insert(emailTarget(), menuTitle(emailTarget()));
    // The fields in the list's order (their Index), the e-mail target first.
    QList<std::shared_ptr<ListContactFieldEntity>> fields = m_contactFields.values();
    // Fields with the same Index are ordered by ID, compared as text: "10" comes before "9".
    std::sort(fields.begin(), fields.end(), [](const auto& a, const auto& b) {
        return a->Index() != b->Index() ? a->Index() < b->Index() : a->ID().toString() < b->ID().toString();
    });
    for (const auto& field : fields) {
        const QString id = field->ID().toString();
        keys.append(id);
        titles.insert(id, menuTitle(field->Caption()));
    }
    m_kindScrollButton->setMenuTitles(titles, keys);
    // The rebuilt menu has no selection, so each caller must select a key before it asks for the
    // field type.
    m_kindScrollButton->unselectAll();
}

// Gives nothing when no field is selected, -1 for the e-mail target, -2 for a key that is not
// among the known fields, and otherwise the field's own type.
std::optional<qint64> ListsFilterCriterionContactsViewController::selectedFieldType() const
{
    const QVariant key = m_kindScrollButton->selectedKey();
    if (!key.isValid())
        return std::nullopt;
    if (key.toString() == emailTarget())
        return -1;
    const auto field = m_contactFields.value(key.toString());
    return field ? field->Type() : std::optional<qint64>(-2);
}

void ListsFilterCriterionContactsViewController::configPrimaryOperationScrollButton()
{
    const std::optional<qint64> type = selectedFieldType();
    if (!type) {
        QV_LOG_ERROR("NO KEY FOR FILTER");
        return;
    }
    // Only a real field's type is remembered. After a number field (1), choosing the e-mail target
    // leaves 1 here, so m_currentType is the last field's type and not always that of the current
    // selection.
    if (*type >= 0)
        m_currentType = *type;
    const QStringList titleKeys = operatorTitleKeys(*type);
    // An unknown type is logged and ends with an empty operator menu.
    if (titleKeys.isEmpty())
        QV_LOG_ERROR("configPrimaryOperationScrollButton fail unknwon ID = %1",
                     m_kindScrollButton->selectedKey().toString());
    KeyedValues<AttributedString> titles;
    QVariantList keys;
    for (int i = 0; i < titleKeys.size(); ++i) {
        keys.append(i + 1);
        titles.insert(i + 1, menuTitle(Strings::text(titleKeys.at(i))));
    }
    m_primaryOperationScrollButton->setMenuTitles(titles, keys);
}

// Offers the values the delegate knows for the selected field and selects the first, so a caller
// that wants another value must select it afterwards.
void ListsFilterCriterionContactsViewController::configPrimaryOperandScrollButton()
{
    const QVariant key = m_kindScrollButton->selectedKey();
    if (!key.isValid()) {
        QV_LOG_ERROR("NO KEY FOR FILTER");
        return;
    }
    const QStringList values = m_delegate ? m_delegate->boolValuesForContactFieldID(key.toString()) : QStringList();
    KeyedValues<AttributedString> titles;
    QVariantList keys;
    for (const QString& value : values) {
        // Values are the menu's keys, so a repeated one is listed once, at its first place.
        if (keys.contains(value))
            continue;
        keys.append(value);
        titles.insert(value, menuTitle(value));
    }
    m_primaryOperandScrollButton->setMenuTitles(titles, keys);
    if (keys.isEmpty()) {
        m_primaryOperandScrollButton->unselectAll();
        // Blanks the title, which could otherwise still show a value of the field chosen before.
        m_primaryOperandScrollButton->setAttributedTitle(menuTitle(QString()));
    } else {
        m_primaryOperandScrollButton->selectFirstKey();
    }
}

void ListsFilterCriterionContactsViewController::showDate(QPushButton* button, const std::optional<QDateTime>& date)
{
    button->setText(date ? fullDateFormatter()->stringFromDate(*date) : QString());
    // The width follows the text, so the row must be laid out again after this call; the callers
    // do so with updateControls.
    button->resize(textWidth(button, button->text()) + 30, kControlHeight);
}

// The first row has nothing before it to be joined to, so index 0 hides and/or and the other
// controls move left into their place.
void ListsFilterCriterionContactsViewController::setIndex(int index)
{
    m_criterionEntity->setNumOrder(index);
    m_andButton->setVisible(index != 0);
    m_orButton->setVisible(index != 0);
    updateControls();
}

// Fills and returns the row's own criterion, not a copy, so a holder of the pointer sees later
// saves too. The order number and the and/or operator are not written here: setIndex and
// actionSwitchAndOr store them as they change.
std::shared_ptr<ListFilterCriterionEntity> ListsFilterCriterionContactsViewController::saveCriterion()
{
    ListFilterCriterionEntity& criterion = *m_criterionEntity;
    criterion.setKind(ListFilterCriterionEntity::FieldTest);
    criterion.setTarget(m_kindScrollButton->selectedKey().toString());
    criterion.setPrimaryOperation(QString::number(m_primaryOperationScrollButton->selectedKey().toInt()));
    QString primary = QStringLiteral("");
    QString secondary = QStringLiteral("");
    switch (selectedFieldType().value_or(-2)) {
    case -1:
        primary = m_primaryOperandTextField->text();
        break;
    // Both texts are written whatever the operator, though the second field is shown only for a
    // number with operator 7.
    case 0:
    case 1:
        primary = m_primaryOperandTextField->text();
        secondary = m_secondaryOperandTextField->text();
        break;
    case 2:
        // A date that is not set leaves the operand out until one is chosen.
        primary = m_firstDate ? fullDateFormatter()->stringFromDate(*m_firstDate) : QString();
        secondary = m_secondDate ? fullDateFormatter()->stringFromDate(*m_secondDate) : QString();
        break;
    case 3:
        // No value offered writes no operand: the criterion leaves the contacts whole.
        primary = m_primaryOperandScrollButton->selectedKey().isValid()
                      ? m_primaryOperandScrollButton->selectedKey().toString()
                      : QString();
        break;
    default:
        break;
    }
    criterion.setPrimaryOperand(primary);
    criterion.setSecondaryOperand(secondary);
    return m_criterionEntity;
}

// Takes a new set of fields while keeping the row's choice. False means the selected field is not
// in the new set; the row then keeps its old fields and controls, and the caller decides what
// becomes of it.
bool ListsFilterCriterionContactsViewController::couldRefreshCriterionsWithContactFields(const FieldMap& fields)
{
    const QString key = m_kindScrollButton->selectedKey().toString();
    // The e-mail target does not depend on the fields, so it stays valid with any set; only the
    // menu is rebuilt.
    if (key == emailTarget()) {
        m_contactFields = fields;
        refreshKindScrollButton();
        m_kindScrollButton->selectItemWithKey(key);
        return true;
    }
    const auto field = fields.value(key);
    if (!field)
        return false;
    // The fields are stored first because the menu is built from them, and the key is selected
    // again because the rebuild dropped it.
    m_contactFields = fields;
    refreshKindScrollButton();
    m_kindScrollButton->selectItemWithKey(key);
    // m_currentType still holds the old type here; configPrimaryOperationScrollButton then moves
    // it to the new one, which the branches below read. A field going from text (0) to date (2)
    // gets the date operators and both dates set to now.
    if (field->Type() != m_currentType) {
        // A field whose type changed is handled as a new choice of field.
        configPrimaryOperationScrollButton();
        m_primaryOperationScrollButton->selectFirstKey();
        if (m_currentType == 0 || m_currentType == 1) {
            m_primaryOperandTextField->clear();
            m_secondaryOperandTextField->clear();
        } else if (m_currentType == 2) {
            m_firstDate = m_secondDate = QDateTime::currentDateTime();
            showDate(m_primaryOperandDatePickerButton, m_firstDate);
            showDate(m_secondaryOperandDatePickerButton, m_secondDate);
        } else if (m_currentType == 3) {
            configPrimaryOperandScrollButton();
        }
    }
    updateControls();
    return true;
}

void ListsFilterCriterionContactsViewController::actionSwitchAndOr(QPushButton* pressed)
{
    const bool isOr = pressed == m_orButton;
    // Both buttons are set because a click toggles a checkable button: pressing the checked one
    // would otherwise leave neither checked. setChecked does not emit clicked, so this does not
    // call itself.
    m_orButton->setChecked(isOr);
    m_andButton->setChecked(!isOr);
    m_criterionEntity->setOperator(isOr ? ListFilterCriterionEntity::Or : ListFilterCriterionEntity::And);
    criterionIsUpdating();
}

void ListsFilterCriterionContactsViewController::actionRemove()
{
    if (m_delegate)
        m_delegate->removeCriterion(this);
}

void ListsFilterCriterionContactsViewController::actionDatePicker(QPushButton* button)
{
    // Remembers which of the two dates the calendar is open for; selectedDate reads it when the
    // answer comes.
    m_calendarButton = button;
    if (m_delegate)
        m_delegate->openCalendarAtButton(button, this);
}

// A new field resets the operator and the operands, as those of the former field may not fit its
// type. A new value in the operand menu needs no reset, only the layout and the report at the end.
void ListsFilterCriterionContactsViewController::selectedItem(ScrollButton* button)
{
    if (button == m_kindScrollButton) {
        configPrimaryOperationScrollButton();
        m_primaryOperationScrollButton->selectFirstKey();
        const std::optional<qint64> type = selectedFieldType();
        // The e-mail target (-1) resets no operand, so text already typed stays in the field.
        if (type && *type >= 0) {
            if (*type == 0 || *type == 1) {
                m_primaryOperandTextField->clear();
                m_secondaryOperandTextField->clear();
            } else if (*type == 2) {
                m_firstDate = m_secondDate = QDateTime::currentDateTime();
                showDate(m_primaryOperandDatePickerButton, m_firstDate);
                showDate(m_secondaryOperandDatePickerButton, m_secondDate);
            } else if (*type == 3) {
                configPrimaryOperandScrollButton();
            }
        }
    } else if (button == m_primaryOperationScrollButton) {
        // Rebuilding the value menu selects its first value again.
        if (selectedFieldType() == 3)
            configPrimaryOperandScrollButton();
    }
    updateControls();
    criterionIsUpdating();
}

void ListsFilterCriterionContactsViewController::selectedDate(const QDateTime& date)
{
    // Anything but the second date button counts as the first, also when no calendar was asked for
    // yet.
    const bool first = m_calendarButton != m_secondaryOperandDatePickerButton;
    (first ? m_firstDate : m_secondDate) = date;
    if (m_delegate)
        m_delegate->closeCalendar();
    showDate(first ? m_primaryOperandDatePickerButton : m_secondaryOperandDatePickerButton, date);
    updateControls();
    // The new date reaches the grid at once, as the other controls' changes do.
    criterionIsUpdating();
}

void ListsFilterCriterionContactsViewController::criterionIsUpdating()
{
    if (m_delegate)
        m_delegate->newValueInCriterion();
}

void ListsFilterCriterionContactsViewController::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The vertical centring and the remove button's place depend on the row's size.
    updateControls();
}

// Shows the controls the field type and operator need, hides the other operands, and lays the line
// out from left to right. It reads the menus' selections and the controls' sizes, so it runs after
// those have changed.
void ListsFilterCriterionContactsViewController::updateControls()
{
    const int top = (height() - kControlHeight) / 2;
    int x = kSpacing;
    // isHidden, unlike isVisible, does not depend on the parent being shown, so a row laid out
    // before it appears still leaves room for the buttons.
    if (!m_andButton->isHidden()) {
        m_andButton->move(kSpacing, top);
        // QRect's right edge is left + width - 1: a 40 wide button at 10 ends at 49, and the next
        // one starts at 50.
        m_orButton->move(m_andButton->geometry().right() + 1, top);
        x = m_orButton->geometry().right() + 1 + kSpacing;
    }
    QList<QWidget*> operands;
    const std::optional<qint64> type = selectedFieldType();
    if (!type)
        QV_LOG_ERROR("NO KEY FOR KIND FILTER");
    // Number 7 exists only in the number and date menus; text has five operators and yes/no fields
    // two.
    const bool between = m_primaryOperationScrollButton->selectedKey().toInt() == 7;
    // Without a known type only the field menu and the remove button stay, so another field can be
    // chosen.
    const bool knownType = type && *type >= -1 && *type <= 3;
    if (!knownType && type)
        QV_LOG_ERROR("configPrimaryOperationScrollButton fail unknwon ID = %1",
                     m_kindScrollButton->selectedKey().toString());
    switch (type.value_or(-2)) {
    case -1:
    case 0:
        operands = {m_primaryOperandTextField};
        break;
    case 1:
        operands = {m_primaryOperandTextField};
        if (between)
            operands << m_andTextField << m_secondaryOperandTextField;
        break;
    case 2:
        operands = {m_primaryOperandDatePickerButton};
        if (between)
            operands << m_andTextField << m_secondaryOperandDatePickerButton;
        break;
    case 3:
        operands = {m_primaryOperandScrollButton};
        break;
    default:
        break;
    }
    const QList<QWidget*> all{
        m_primaryOperandTextField,        m_secondaryOperandTextField,        m_andTextField,
        m_primaryOperandDatePickerButton, m_secondaryOperandDatePickerButton, m_primaryOperandScrollButton};
    for (QWidget* control : all)
        control->setVisible(operands.contains(control));
    m_primaryOperationScrollButton->setVisible(knownType);

    QList<QWidget*> line{m_kindScrollButton};
    if (knownType)
        line << m_primaryOperationScrollButton;
    line << operands;
    for (QWidget* control : line) {
        // Text fields get a fixed width; the other controls keep the one they have.
        if (qobject_cast<QLineEdit*>(control))
            control->resize(150, kControlHeight);
        // Centres a control of another height on the line: one 30 high is moved up by 3, one 24
        // high not at all.
        control->move(x, top + (kControlHeight - control->height()) / 2);
        x += control->width() + kSpacing;
    }
    // Held at the right edge, whatever the length of the line.
    m_removeButton->setGeometry(width() - kSpacing - kControlHeight, top, kControlHeight, kControlHeight);
}
