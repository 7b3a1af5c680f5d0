#pragma once

#include "GlobalSettingsModel.h"

#include <QWidget>

#include <array>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;
struct BuilderPanelContext;

// The builder's global settings panel, in the general column: responsive mode,
// centring, the six numeric design values and the font menus, over its model. It reads
// the settings again whenever the document loads and whenever it is shown.
class ModuleEditionView : public QWidget
{
    Q_OBJECT

public:
    ModuleEditionView(const BuilderPanelContext& context, QWidget* parent = nullptr);

    GlobalSettingsModel* model() const { return m_model; }
    QSpinBox* field(GlobalSettingsModel::Field field) const { return m_fields[field]; }
    QCheckBox* responsiveSwitch() const { return m_responsive; }
    QButtonGroup* alignMatrix() const { return m_align; }
    QComboBox* fontTargetSelector() const { return m_fontTarget; }
    QComboBox* fontValueSelector() const { return m_fontValue; }
    QComboBox* sizeTargetSelector() const { return m_sizeTarget; }
    QComboBox* sizeValueSelector() const { return m_sizeValue; }
    QLineEdit* sizeValueField() const { return m_sizeField; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();

    GlobalSettingsModel* m_model;
    std::array<QSpinBox*, GlobalSettingsModel::kFieldCount> m_fields{};
    QCheckBox* m_responsive = nullptr;
    QButtonGroup* m_align = nullptr;
    QComboBox* m_fontTarget = nullptr;
    QComboBox* m_fontValue = nullptr;
    QComboBox* m_sizeTarget = nullptr;
    QComboBox* m_sizeValue = nullptr;
    QLineEdit* m_sizeField = nullptr;
};
