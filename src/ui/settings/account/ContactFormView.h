#pragma once

#include "ContactForm.h"

#include "ui/widgets/ScrollButton.h"

#include <QWidget>

#include <functional>

class QRadioButton;
class StyledLabel;
class TarvonelTextfield;
class QLineEdit;

// The fields of the contact details: gender, names, company, telephone, address,
// postal code, city, country and state, laid out in two columns, over a ContactForm.
// Every edit goes to the form and then to `changed`. A field's error shows once the
// user edited it, or from the start with showAllErrors. Object names: "contact<Field>"
// ("contactFirstname"…), "contactMr", "contactMrs", "contactCountry", "contactState".
class ContactFormView : public QWidget, public ScrollButtonDelegate
{
    Q_OBJECT

public:
    ContactFormView(ContactForm& form, int width, QWidget* parent = nullptr);

    void setChanged(std::function<void()> changed) { m_changed = std::move(changed); }
    void setShowAllErrors(bool show) { m_showAllErrors = show; }
    // Shows the form's values; the fields forget that they were edited.
    void reload();

    TarvonelTextfield* field(ContactForm::Field field) const;
    QLineEdit* address2Field() const { return m_address2; }
    ScrollButton* countryMenu() const { return m_countryMenu; }
    ScrollButton* stateMenu() const { return m_stateMenu; }
    QRadioButton* mrButton() const { return m_mr; }
    QRadioButton* mrsButton() const { return m_mrs; }
    // Whether one of the fields shows an error now.
    bool showsError() const;

    // ScrollButtonDelegate: a country or state chosen.
    void selectedItem(ScrollButton* button) override;

private:
    void fieldEdited(ContactForm::Field field, const QString& text);
    void refreshErrors();
    void fillStateMenu();

    ContactForm& m_form;
    std::function<void()> m_changed;
    bool m_showAllErrors = false;
    bool m_edited[ContactForm::FieldCount] = {};
    TarvonelTextfield* m_fields[ContactForm::FieldCount] = {};
    QLineEdit* m_address2 = nullptr;
    QRadioButton* m_mr = nullptr;
    QRadioButton* m_mrs = nullptr;
    ScrollButton* m_countryMenu = nullptr;
    ScrollButton* m_stateMenu = nullptr;
    StyledLabel* m_stateLabel = nullptr;
};
