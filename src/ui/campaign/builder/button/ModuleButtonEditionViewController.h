#pragma once

#include "ButtonPanelModel.h"
#include "ui/campaign/builder/BuilderEditionPanel.h"
#include "ui/campaign/builder/BuilderLinkSettings.h"
#include "ui/screen/popins/EditNamePopinController.h"
#include "ui/widgets/colour/ButtonThemeTableController.h"
#include "ui/widgets/colour/ColorPicker.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QToolButton;
class ThemeListView;
struct BuilderPanelContext;

// The builder's button panel, for a button module and for a button inside a text: the
// label and its styles, font, size, width, border, colours and button themes, and the
// link with its unsubscribe and web-copy settings; for a share button, its label and
// the address it shares. Over its model; every change is live in the document.
class ModuleButtonEditionViewController : public BuilderEditionPanel,
                                          public ColorPickerDelegate,
                                          public ButtonThemeTableControllerDelegate,
                                          public EditNamePopinDelegate
{
    Q_OBJECT

public:
    ModuleButtonEditionViewController(const BuilderPanelContext& context, QWidget* parent = nullptr);

    void editElement(const QString& elementId, bool insideContent, bool theme) override;
    void setSettings(const std::shared_ptr<WizardSettings>& settings) override;
    void closePanel() override;
    void finishPendingEdits(std::function<void()> done) override;

    ButtonPanelModel* model() const { return m_model; }
    QLabel* titleLabel() const { return m_title; }
    QLineEdit* textField() const { return m_text; }
    QToolButton* styleButton(int index) const { return m_styles[index]; }
    QComboBox* fontSelector() const { return m_font; }
    QSpinBox* fontSizeField() const { return m_fontSize; }
    QSpinBox* buttonWidthField() const { return m_width; }
    QSpinBox* borderWidthField() const { return m_border; }
    QComboBox* colorSelector() const { return m_colourKind; }
    ColorPicker* colorPicker() const { return m_picker; }
    ThemeListView* themeTable() const { return m_themeTable; }
    ButtonThemeTableController* themeTableController() const { return m_themes; }
    QPushButton* colorSaveButton() const { return m_save; }
    QComboBox* linkTypeSelector() const { return m_linkType; }
    QLineEdit* linkUrlField() const { return m_address; }
    QCheckBox* linkFollowingButton() const { return m_follow; }
    QPushButton* linkSettingsButton() const { return m_settingsButton; }
    QLabel* linkUserLinkLabel() const { return m_description; }
    QLineEdit* socialTextField() const { return m_socialText; }
    QButtonGroup* socialMatrix() const { return m_socialMatrix; }
    QLineEdit* socialAddressField() const { return m_socialAddress; }
    QPushButton* cancelButton() const { return m_cancel; }

    // Asks the theme's name, then saves it.
    void saveButtonTheme();

    void colorHasBeenSelected(const QColor& color) override;
    void noColorHasBeenSelected() override;
    void didSelectButtonTheme(const ButtonTheme& theme) override;
    void didDeleteButtonTheme(const ButtonTheme& theme) override;
    void choseYes(EditNamePopinController* popin) override;
    void choseNo(EditNamePopinController* popin) override;

protected:
    void hideEvent(QHideEvent* event) override;

private:
    // What the address fields show, written into the document when the model differs.
    void commitFields();
    QWidget* makeMainEditor();
    QWidget* makeSocialEditor();
    // The controls from the model; the colour picker too on opening.
    void refresh(bool picker);
    void openLinkSettings(int kind);

    ButtonPanelModel* m_model;
    BuilderLinkSettings::Context m_linkContext;
    QLabel* m_title = nullptr;
    QStackedWidget* m_editors = nullptr;
    QLineEdit* m_text = nullptr;
    std::array<QToolButton*, 3> m_styles{};
    QComboBox* m_font = nullptr;
    QSpinBox* m_fontSize = nullptr;
    QComboBox* m_fontSizes = nullptr;
    QSpinBox* m_width = nullptr;
    QSpinBox* m_border = nullptr;
    QComboBox* m_colourKind = nullptr;
    ColorPicker* m_picker = nullptr;
    ThemeListView* m_themeTable = nullptr;
    ButtonThemeTableController* m_themes = nullptr;
    QPushButton* m_save = nullptr;
    QComboBox* m_linkType = nullptr;
    QLineEdit* m_address = nullptr;
    QCheckBox* m_follow = nullptr;
    QPushButton* m_settingsButton = nullptr;
    QLabel* m_description = nullptr;
    QLineEdit* m_socialText = nullptr;
    QButtonGroup* m_socialMatrix = nullptr;
    QLineEdit* m_socialAddress = nullptr;
    QPushButton* m_cancel = nullptr;
};
