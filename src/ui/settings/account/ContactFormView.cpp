/*
 * Builds the fields and menus over a ContactForm and keeps the two in step. User input goes into
 * the form first, then the errors or menus that depend on it are refreshed, and the m_changed
 * callback runs last so that its listener reads the new state. In the other direction reload()
 * copies the form's values into the widgets. Errors are computed by the form; the view only
 * decides whether each one is shown yet.
 */
#include "ContactFormView.h"

#include "core/Strings.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/StyledLabel.h"
#include "ui/kit/TarvonelTextfield.h"

#include <QButtonGroup>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>
#include <iterator>

namespace {

// A row holds an 18 pixel label, 2 pixels of space and a 30 pixel field, 50 in all, which leaves 8
// before the next row.
constexpr int RowHeight = 58;
constexpr int LabelHeight = 18;
constexpr int FieldHeight = 30;
constexpr int Gap = 20;

struct FieldPlace
{
    ContactForm::Field field;
    const char* name;
    const char* labelKey;
    int row;
    int column; // 0 left, 1 right, -1 the whole width
};

// The constructor creates one label and one field per entry, and the name becomes the widget's
// object name. Two entries may share a row only if they use columns 0 and 1, as -1 fills the
// width.
const FieldPlace Places[] = {
    {ContactForm::Firstname, "contactFirstname", "UcSettingsAccountCoordinates_FirstName", 0, 0},
    {ContactForm::Lastname, "contactLastname", "UcSettingsAccountCoordinates_LastName", 0, 1},
    {ContactForm::Company, "contactCompany", "UcSettingsAccountCoordinates_Company", 1, 0},
    {ContactForm::Phone, "contactPhone", "UcSettingsAccountCoordinates_Phone", 1, 1},
    {ContactForm::Address1, "contactAddress1", "UcSettingsAccountCoordinates_Address1", 2, -1},
    {ContactForm::Address2, "contactAddress2", "UcSettingsAccountCoordinates_Address2", 3, -1},
    {ContactForm::ZipCode, "contactZipCode", "UcSettingsAccountCoordinates_ZipCode", 4, 0},
    {ContactForm::City, "contactCity", "UcSettingsAccountCoordinates_City", 4, 1},
};

StyledLabel* makeLabel(QWidget* parent, const char* key, const QRect& frame)
{
    auto* label = new StyledLabel(parent);
    label->setAttributedStringValue(FontManager::styledText(Strings::text(QLatin1String(key)), 246));
    label->setGeometry(frame);
    return label;
}

} // namespace

// The form is kept by reference and must outlive the view.
ContactFormView::ContactFormView(ContactForm& form, int width, QWidget* parent)
    : QWidget(parent)
    , m_form(form)
{
    setObjectName(QStringLiteral("contactForm"));
    const int column = (width - Gap) / 2;
    const int top = 36;
    // Offset 0 gives the label's frame, any other the field's. With a width of 420 a column is 200
    // wide and the right one starts at 220. In row 2 the label is at y = 36 + 116 = 152 and its
    // field 20 lower, at 172.
    const auto frameOf = [&](int row, int col, int offset) {
        const int x = col == 1 ? column + Gap : 0;
        return QRect(x, top + row * RowHeight + offset, col < 0 ? width : column, offset ? FieldHeight : LabelHeight);
    };

    makeLabel(this, "UcSettingsAccountCoordinates_Gender", QRect(0, 6, 80, LabelHeight));
    auto* genders = new QButtonGroup(this);
    m_mr = new QRadioButton(Strings::text(QStringLiteral("UcSettingsAccountCoordinates_Mr")), this);
    m_mr->setObjectName(QStringLiteral("contactMr"));
    m_mr->setGeometry(90, 2, 110, 26);
    m_mrs = new QRadioButton(Strings::text(QStringLiteral("UcSettingsAccountCoordinates_Mrs")), this);
    m_mrs->setObjectName(QStringLiteral("contactMrs"));
    m_mrs->setGeometry(210, 2, 110, 26);
    // The button ids are the gender values that the form takes, 0 and 1, so the click handler
    // passes them straight on.
    genders->addButton(m_mr, 0);
    genders->addButton(m_mrs, 1);
    // idClicked follows clicks, not setChecked(), so reload() can set the gender without reporting
    // a change.
    connect(genders, &QButtonGroup::idClicked, this, [this](int id) {
        m_form.setGender(id);
        if (m_changed)
            m_changed();
    });

    for (const FieldPlace& place : Places) {
        makeLabel(this, place.labelKey, frameOf(place.row, place.column, 0));
        QLineEdit* edit = nullptr;
        // m_fields keeps a null entry for this field, which is why the loops over m_fields test
        // for null.
        if (place.field == ContactForm::Address2) {
            // The second address line is never validated: a plain field.
            m_address2 = new QLineEdit(this);
            edit = m_address2;
        } else {
            auto* field = new TarvonelTextfield(this);
            m_fields[place.field] = field;
            edit = field;
        }
        edit->setObjectName(QLatin1String(place.name));
        edit->setGeometry(frameOf(place.row, place.column, LabelHeight + 2));
        const ContactForm::Field which = place.field;
        // textEdited is emitted for the user's typing and not for setText(), so values set by
        // reload() or by a new country neither mark the field as edited nor call m_changed.
        connect(edit, &QLineEdit::textEdited, this, [this, which](const QString& text) { fieldEdited(which, text); });
    }

    const int menusRow = 5;
    makeLabel(this, "UcSettingsAccountCoordinates_Country", frameOf(menusRow, 0, 0));
    m_countryMenu = new ScrollButton(this);
    m_countryMenu->setObjectName(QStringLiteral("contactCountry"));
    m_countryMenu->setDynamicTitle(true);
    m_countryMenu->setDelegate(this);
    m_countryMenu->setGeometry(frameOf(menusRow, 0, LabelHeight + 2));
    KeyedValues<AttributedString> titles;
    QVariantList keys;
    // The country code is the menu key, which selectedItem() reads back, and the separate key list
    // carries the form's order.
    for (const Country& country : m_form.countries()) {
        titles.insert(country.countryKey(), FontManager::styledText(country.countryDisplayName(), 2301));
        keys.append(country.countryKey());
    }
    m_countryMenu->setMenuTitles(titles, keys);

    m_stateLabel = makeLabel(this, "UcSettingsAccountCoordinates_State", frameOf(menusRow, 1, 0));
    m_stateMenu = new ScrollButton(this);
    m_stateMenu->setObjectName(QStringLiteral("contactState"));
    m_stateMenu->setDynamicTitle(true);
    m_stateMenu->setDelegate(this);
    m_stateMenu->setGeometry(frameOf(menusRow, 1, LabelHeight + 2));
    resize(width, top + (menusRow + 1) * RowHeight);
    // Has to come last, since it fills the fields and both menus created above.
    reload();
}

// Null for Address2, which address2Field() returns, and for a value out of range.
TarvonelTextfield* ContactFormView::field(ContactForm::Field field) const
{
    return field >= 0 && field < ContactForm::FieldCount ? m_fields[field] : nullptr;
}

// Call it after the form was loaded or changed from outside, and after setShowAllErrors(), which
// only stores the flag. m_changed is not called from here.
void ContactFormView::reload()
{
    // Cleared before refreshErrors() below, or errors of fields edited earlier would show for the
    // newly loaded values.
    std::fill(std::begin(m_edited), std::end(m_edited), false);
    for (int i = 0; i < ContactForm::FieldCount; ++i) {
        const auto which = ContactForm::Field(i);
        if (QLineEdit* edit = which == ContactForm::Address2 ? m_address2 : m_fields[i])
            edit->setText(m_form.text(which));
    }
    (m_form.gender() == 1 ? m_mrs : m_mr)->setChecked(true);
    if (const std::optional<Country> country = m_form.country())
        m_countryMenu->selectItemWithKey(country->countryKey());
    else
        m_countryMenu->selectItemWithKey(QVariant());
    fillStateMenu();
    refreshErrors();
}

void ContactFormView::fieldEdited(ContactForm::Field field, const QString& text)
{
    m_form.setText(field, text);
    // Set before the refresh so that the first keystroke can already show an error: a lone "0" in
    // an empty telephone is flagged at once.
    m_edited[field] = true;
    refreshErrors();
    if (m_changed)
        m_changed();
}

void ContactFormView::refreshErrors()
{
    for (int i = 0; i < ContactForm::FieldCount; ++i) {
        TarvonelTextfield* field = m_fields[i];
        if (!field)
            continue;
        const QString key = m_form.errorKey(ContactForm::Field(i));
        // An untouched field can be invalid without showing it. A telephone prefilled with "+33 "
        // is too short, but its error waits for an edit unless all errors are asked for.
        const bool shown = !key.isEmpty() && (m_showAllErrors || m_edited[i]);
        field->setErrorMessage(shown ? Strings::text(key) : QString());
        field->setErrorCursorIfShouldWaitForFirstEdition(shown ? std::optional<bool>(true) : std::nullopt);
        field->setIsError(shown);
    }
}

// Reports what is displayed, not whether the details are valid: it can be false while the form's
// isComplete() is false too.
bool ContactFormView::showsError() const
{
    for (TarvonelTextfield* field : m_fields) {
        if (field && field->isError())
            return true;
    }
    return false;
}

// Run after each change of country. The titles are replaced before the selection is set, so the
// selected key belongs to the new list.
void ContactFormView::fillStateMenu()
{
    const bool hasStates = m_form.hasStates();
    KeyedValues<AttributedString> titles;
    QVariantList keys;
    for (const auto& state : m_form.states()) {
        titles.insert(state.first, FontManager::styledText(state.second, 2301));
        keys.append(state.first);
    }
    m_stateMenu->setMenuTitles(titles, keys);
    if (m_form.state())
        m_stateMenu->selectItemWithKey(*m_form.state());
    else
        m_stateMenu->selectItemWithKey(QVariant());
    // A country without states leaves the menu blank and disabled, with its label disabled rather
    // than hidden.
    if (!hasStates)
        m_stateMenu->setAttributedTitle(FontManager::styledText(QString(), 243));
    m_stateMenu->setEnabled(hasStates);
    m_stateLabel->setEnabled(hasStates);
    const qreal alpha = hasStates ? 1.0 : 0.4;
    m_stateMenu->setWindowOpacity(alpha);
    m_stateLabel->setVisible(true);
}

void ContactFormView::selectedItem(ScrollButton* button)
{
    if (button == m_countryMenu) {
        const QString code = button->selectedKey().toString();
        // Picking the current country again changes nothing, so the chosen state stays and
        // m_changed is not called.
        if (m_form.country() && m_form.country()->countryKey() == code)
            return;
        m_form.chooseCountry(code);
        // chooseCountry() may have replaced the telephone prefix and the state, so both are read
        // back from the form before the errors are refreshed.
        m_fields[ContactForm::Phone]->setText(m_form.text(ContactForm::Phone));
        fillStateMenu();
        refreshErrors();
    } else if (button == m_stateMenu) {
        m_form.chooseState(button->selectedKey().toInt());
    }
    if (m_changed)
        m_changed();
}
