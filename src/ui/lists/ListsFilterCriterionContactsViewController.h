#pragma once

#include "ui/widgets/ScrollButton.h"

#include <QDateTime>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>

class DateFormatter;
class DateManager;
class ListContactFieldEntity;
class ListFilterCriterionEntity;
class ListsFilterCriterionContactsViewController;
class QLabel;
class QLineEdit;
class QPushButton;

// What a criterion row asks of the targeting panel that holds it.
class ListsFilterCriterionContactsViewControllerDelegate
{
public:
    virtual ~ListsFilterCriterionContactsViewControllerDelegate() = default;
    virtual void removeCriterion(ListsFilterCriterionContactsViewController* row) = 0;
    virtual void newValueInCriterion() = 0;
    // The texts offered for a boolean field: the distinct values the list's contacts hold.
    virtual QStringList boolValuesForContactFieldID(const QString& fieldID) = 0;
    // Shows a calendar at the button; the calendar reports to the row's selectedDate.
    virtual void openCalendarAtButton(QPushButton* button, ListsFilterCriterionContactsViewController* row) = 0;
    virtual void closeCalendar() = 0;
};

// One row of the targeting panel: AND/OR, the tested field, the operator and the operands
// the field type and operator need, written into its ListFilterCriterionEntity by
// saveCriterion. Every change is reported to the delegate, which restarts the recount.
class ListsFilterCriterionContactsViewController : public QWidget, public ScrollButtonDelegate
{
    Q_OBJECT

public:
    using FieldMap = QHash<QString, std::shared_ptr<ListContactFieldEntity>>;
    static constexpr int kRowHeight = 40;

    // Dates are read and shown in the clock's time zone (the system's without one).
    explicit ListsFilterCriterionContactsViewController(std::shared_ptr<const DateManager> clock,
                                                        QWidget* parent = nullptr);
    ~ListsFilterCriterionContactsViewController() override;

    // The key of the e-mail address in the field menu, and the target its criteria store.
    static QString emailTarget();

    // The row edits that criterion; its controls take their values from it when built.
    void setFilterCriterionEntity(std::shared_ptr<ListFilterCriterionEntity> criterion);
    const FieldMap& contactFields() const { return m_contactFields; }
    void setContactFields(const FieldMap& fields) { m_contactFields = fields; }
    // Builds the controls from the field map (and the criterion handed over, if any).
    void setUpAfterLoad();
    // The row's position: written into NumOrder; position 0 hides AND and OR.
    void setIndex(int index);
    // Writes the controls into the criterion and returns it (the same object each time).
    std::shared_ptr<ListFilterCriterionEntity> saveCriterion();
    // Takes the list's new fields; false when the row's field is gone.
    bool couldRefreshCriterionsWithContactFields(const FieldMap& fields);
    void refreshKindScrollButton();

    ListsFilterCriterionContactsViewControllerDelegate* delegate() const { return m_delegate; }
    void setDelegate(ListsFilterCriterionContactsViewControllerDelegate* delegate) { m_delegate = delegate; }

    // Actions.
    void actionSwitchAndOr(QPushButton* pressed);
    void actionRemove();
    void actionDatePicker(QPushButton* button);
    void selectedItem(ScrollButton* button) override;
    // The date chosen in the calendar opened from one of the date buttons.
    void selectedDate(const QDateTime& date);

    // The controls, for the panel's tests and layout.
    QPushButton* andButton() const { return m_andButton; }
    QPushButton* orButton() const { return m_orButton; }
    ScrollButton* kindScrollButton() const { return m_kindScrollButton; }
    ScrollButton* primaryOperationScrollButton() const { return m_primaryOperationScrollButton; }
    ScrollButton* primaryOperandScrollButton() const { return m_primaryOperandScrollButton; }
    QLabel* andTextField() const { return m_andTextField; }
    QLineEdit* primaryOperandTextField() const { return m_primaryOperandTextField; }
    QLineEdit* secondaryOperandTextField() const { return m_secondaryOperandTextField; }
    QPushButton* primaryOperandDatePickerButton() const { return m_primaryOperandDatePickerButton; }
    QPushButton* secondaryOperandDatePickerButton() const { return m_secondaryOperandDatePickerButton; }
    QPushButton* removeButton() const { return m_removeButton; }
    int currentType() const { return m_currentType; }
    std::optional<QDateTime> firstDate() const { return m_firstDate; }
    std::optional<QDateTime> secondDate() const { return m_secondDate; }

    void updateControls();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The Type of the chosen field; -1 for the e-mail target, nullopt when nothing is chosen.
    std::optional<qint64> selectedFieldType() const;
    void configPrimaryOperationScrollButton();
    void configPrimaryOperandScrollButton();
    void showDate(QPushButton* button, const std::optional<QDateTime>& date);
    void criterionIsUpdating();
    // Reads and writes the dates typed in the operands.
    std::shared_ptr<DateFormatter> fullDateFormatter() const;

    std::shared_ptr<const DateManager> m_clock;
    bool m_loadData = false;
    qint64 m_currentType = 0;
    QPushButton* m_andButton = nullptr;
    QPushButton* m_orButton = nullptr;
    ScrollButton* m_kindScrollButton = nullptr;
    ScrollButton* m_primaryOperationScrollButton = nullptr;
    ScrollButton* m_primaryOperandScrollButton = nullptr;
    QLabel* m_andTextField = nullptr;
    QLineEdit* m_primaryOperandTextField = nullptr;
    QLineEdit* m_secondaryOperandTextField = nullptr;
    QPushButton* m_primaryOperandDatePickerButton = nullptr;
    QPushButton* m_secondaryOperandDatePickerButton = nullptr;
    QPushButton* m_removeButton = nullptr;
    QPointer<QPushButton> m_calendarButton;
    std::shared_ptr<ListFilterCriterionEntity> m_criterionEntity;
    std::optional<QDateTime> m_firstDate;
    std::optional<QDateTime> m_secondDate;
    ListsFilterCriterionContactsViewControllerDelegate* m_delegate = nullptr;
    FieldMap m_contactFields;
};
