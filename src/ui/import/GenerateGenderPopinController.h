#pragma once

#include "ui/screen/popins/PopinContentController.h"
#include "ui/screen/popins/WeakDelegate.h"

#include <QList>
#include <QString>

class Button;
class GenerateGenderTextFieldView;
class QComboBox;
class QLabel;
class QLineEdit;

// A column of the grid the genders are generated for, as the popin sees it.
struct GenderColumn
{
    QString ID;
    QString Caption;
    int Type = 0;
    int Kind = 0;
    int Index = 0;
    // Made by the popin: the caller creates it before filling it.
    bool isNew = false;
};

class GenerateGenderPopinControllerDelegate
{
public:
    virtual ~GenerateGenderPopinControllerDelegate() = default;
    // The destination is filled from the source's first names with the value for men,
    // for women, or for a first name whose gender cannot be told.
    virtual void okGenerateGenderSourceColumn(const GenderColumn& source, const GenderColumn& destination,
                                              const QString& genderMValue, const QString& genderMmeValue,
                                              const QString& genderMorMmeValue) = 0;
    virtual void cancelGenerateGender() = 0;
};

// Chooses the first-name column, the destination column (an existing one or a new
// column) and the three values. While the value for men or for women is empty, its box
// turns red, an error line says so (the popin grows 8 points per line, its top edge in
// place) and OK stays disabled; with no column at all, OK never acts.
class GenerateGenderPopinController : public PopinContentController
{
    Q_OBJECT

public:
    static constexpr int ViewWidth = 350;
    static constexpr int HeightWithoutError = 369;
    static constexpr int ErrorLineHeight = 8;

    GenerateGenderPopinController();
    ~GenerateGenderPopinController() override;

    void setDelegate(WeakDelegate<GenerateGenderPopinControllerDelegate> delegate) { m_delegate = std::move(delegate); }
    // Set before the popin is shown.
    void setColumnFields(QList<GenderColumn> columns) { m_columnFields = std::move(columns); }
    const QList<GenderColumn>& columnFields() const { return m_columnFields; }

    // The position of the first column captioned as a first name, or 0.
    static int indexColumnFirstName(const QList<GenderColumn>& columns);

    QComboBox* firstNameScrollButton() const { return m_firstNameScrollButton; }
    QComboBox* genderScrollButton() const { return m_genderScrollButton; }
    QLineEdit* mValue() const { return m_MValue; }
    QLineEdit* mmeValue() const { return m_MmeValue; }
    QLineEdit* morMmeValue() const { return m_MorMmeValue; }
    GenerateGenderTextFieldView* mValueView() const { return m_MValueView; }
    GenerateGenderTextFieldView* mmeValueView() const { return m_MmeValueView; }
    GenerateGenderTextFieldView* morMmeValueView() const { return m_MorMmeValueView; }
    QLabel* alertMessage() const { return m_alertMessage; }
    Button* okButton() const { return m_okButton; }
    Button* cancelButton() const { return m_cancelButton; }

    void controlTextDidChange();
    void actionOk();
    void actionCancel();
    void didClose() override;

protected:
    QWidget* loadView() override;
    void setUpAfterLoad() override;

private:
    void configButtons();
    void layoutForHeight(int height);

    WeakDelegate<GenerateGenderPopinControllerDelegate> m_delegate;
    QList<GenderColumn> m_columnFields;
    QWidget* m_view = nullptr;
    QComboBox* m_firstNameScrollButton = nullptr;
    QComboBox* m_genderScrollButton = nullptr;
    GenerateGenderTextFieldView* m_MValueView = nullptr;
    GenerateGenderTextFieldView* m_MmeValueView = nullptr;
    GenerateGenderTextFieldView* m_MorMmeValueView = nullptr;
    QLineEdit* m_MValue = nullptr;
    QLineEdit* m_MmeValue = nullptr;
    QLineEdit* m_MorMmeValue = nullptr;
    QLabel* m_alertMessage = nullptr;
    QWidget* m_strip = nullptr;
    Button* m_okButton = nullptr;
    Button* m_cancelButton = nullptr;
    // The frame's top edge when the first edit came; -1 before.
    int m_yWindow = -1;
};
