#pragma once

#include "ColourThemePanelModel.h"
#include "ui/widgets/colour/ColorPicker.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>

class BuilderWebView;
class LiveThemeColourDocument;
class QComboBox;
class QPushButton;
class ThemeListView;
struct BuilderPanelContext;

// The builder's colour theme panel: the theme style buttons, the colour kind selector
// with the kinds' swatches, the colour picker and the theme list, over its model. Made
// for a builder screen, it works on the document of the screen's web view and on its
// design settings, with the program's themes: each document load reads the settings
// again, and each change the user makes (or undoes) is written back into them.
class ModuleColorView : public QWidget, public ColorPickerDelegate
{
    Q_OBJECT

public:
    using Answer = std::function<void(ColourThemePanelModel::EraseAnswer)>;
    // Opens the keep-or-erase question and calls back with the answer.
    using ErasePopinOpener = std::function<void(ColourThemePanelModel::EraseQuestion, Answer)>;

    // A panel whose model the caller fills (settings, document, themes).
    explicit ModuleColorView(QWidget* parent = nullptr);
    // The panel of a builder screen.
    ModuleColorView(const BuilderPanelContext& context, QWidget* parent);

    ColourThemePanelModel* model() const { return m_model; }
    // By default the question opens over the main window.
    void setErasePopinOpener(ErasePopinOpener opener) { m_opener = std::move(opener); }

    ColorPicker* colorPicker() const { return m_picker; }
    ThemeListView* themeList() const { return m_themeList; }
    QPushButton* styleButton(int style) const { return m_styleButtons[style - 1]; }
    QComboBox* elementSelector() const { return m_elementSelector; }
    QPushButton* undoButton() const { return m_undoButton; }
    // The live document of a builder screen's panel; none otherwise.
    LiveThemeColourDocument* liveDocument() const { return m_live; }

    void colorHasBeenSelected(const QColor& color) override;
    void noColorHasBeenSelected() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    // The settings and the markers read again from the screen's view.
    void reload(bool newDocument);

    ColourThemePanelModel* m_model;
    std::array<QPushButton*, 3> m_styleButtons{};
    QComboBox* m_elementSelector;
    ColorPicker* m_picker;
    ThemeListView* m_themeList;
    QPushButton* m_undoButton;
    ErasePopinOpener m_opener;
    // A builder screen's panel: its view, the live document and the colours edited.
    QPointer<BuilderWebView> m_view;
    LiveThemeColourDocument* m_live = nullptr;
    WizardThemeColours m_colours;
};
