#pragma once

#include "ColourThemePanelModel.h"
#include "ui/widgets/colour/ColorPicker.h"

#include <QWidget>

#include <array>
#include <functional>

class QComboBox;
class QPushButton;
class ThemeListView;

// The builder's colour theme panel: the theme style buttons, the colour kind selector
// with the kinds' swatches, the colour picker and the theme list, over its model.
class ModuleColorView : public QWidget, public ColorPickerDelegate
{
    Q_OBJECT

public:
    using Answer = std::function<void(ColourThemePanelModel::EraseAnswer)>;
    // Opens the keep-or-erase question and calls back with the answer.
    using ErasePopinOpener = std::function<void(ColourThemePanelModel::EraseQuestion, Answer)>;

    explicit ModuleColorView(QWidget* parent = nullptr);

    ColourThemePanelModel* model() const { return m_model; }
    // By default the question opens over the main window.
    void setErasePopinOpener(ErasePopinOpener opener) { m_opener = std::move(opener); }

    ColorPicker* colorPicker() const { return m_picker; }
    ThemeListView* themeList() const { return m_themeList; }
    QPushButton* styleButton(int style) const { return m_styleButtons[style - 1]; }
    QComboBox* elementSelector() const { return m_elementSelector; }

    void colorHasBeenSelected(const QColor& color) override;
    void noColorHasBeenSelected() override;

private:
    void refresh();

    ColourThemePanelModel* m_model;
    std::array<QPushButton*, 3> m_styleButtons{};
    QComboBox* m_elementSelector;
    ColorPicker* m_picker;
    ThemeListView* m_themeList;
    ErasePopinOpener m_opener;
};
