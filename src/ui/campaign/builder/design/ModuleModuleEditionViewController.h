#pragma once

#include "ModuleSettingsModel.h"
#include "ui/campaign/builder/BuilderEditionPanel.h"
#include "ui/widgets/colour/ColorPicker.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class QSpinBox;
struct BuilderPanelContext;

// The builder's module settings panel: the inner spacing, border width and line spacing
// of one module, its background and border colours, and whether it is hidden on mobile
// devices, over its model.
class ModuleModuleEditionViewController : public BuilderEditionPanel, public ColorPickerDelegate
{
    Q_OBJECT

public:
    ModuleModuleEditionViewController(const BuilderPanelContext& context, QWidget* parent = nullptr);

    void editElement(const QString& elementId, bool insideContent, bool theme) override;

    ModuleSettingsModel* model() const { return m_model; }
    QSpinBox* paddingField() const { return m_padding; }
    QSpinBox* borderField() const { return m_border; }
    QSpinBox* lineSpacingField() const { return m_lineSpacing; }
    QCheckBox* mobileVisibilityButton() const { return m_mobile; }
    QComboBox* colorElementSelector() const { return m_selector; }
    ColorPicker* colorPicker() const { return m_picker; }
    QPushButton* cancelButton() const { return m_cancel; }

    void colorHasBeenSelected(const QColor& color) override;
    void noColorHasBeenSelected() override;

private:
    void refresh();

    ModuleSettingsModel* m_model;
    QSpinBox* m_padding = nullptr;
    QSpinBox* m_border = nullptr;
    QSpinBox* m_lineSpacing = nullptr;
    QCheckBox* m_mobile = nullptr;
    QComboBox* m_selector = nullptr;
    ColorPicker* m_picker = nullptr;
    QPushButton* m_cancel = nullptr;
};
