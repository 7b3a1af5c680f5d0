#pragma once

#include "graphics/WizardTheme.h"

#include <QObject>

#include <array>
#include <functional>

class ThemeColourDocument;

// The work of the builder's colour theme panel, without widgets: the theme list, the
// theme style, the colour kind being edited, and every change written at once into the
// design settings' colours and the document. Colours chosen by hand are personalised:
// the settings flag the kind and the document marks its elements, so that a later theme
// or style change can keep or erase them; when the document holds any, the panel asks
// (askErase) and waits for the answer. Each change the user makes is one step that
// undo takes back, in the settings and in the document alike.
class ColourThemePanelModel : public QObject
{
    Q_OBJECT

public:
    // Why the erase question was asked.
    enum EraseQuestion
    {
        ForStyle = 0,
        ForTheme = 1
    };
    enum EraseAnswer
    {
        Cancel,
        DoNotErase,
        Erase
    };

    explicit ColourThemePanelModel(QObject* parent = nullptr);

    // Neither is owned; both must outlive the model's use of them.
    void setSettings(WizardThemeColours* settings) { m_settings = settings; }
    // A new document: the steps of the previous one cannot be undone in it.
    void setDocument(ThemeColourDocument* document);
    void setThemes(const QList<WizardTheme>& themes) { m_themes = themes; }

    const QList<WizardTheme>& themes() const { return m_themes; }
    int selectedThemeIndex() const { return m_selectedThemeIndex; }
    int currentElementIndex() const { return m_currentElementIndex; }
    // The state of the three style buttons (pending while a style question is open).
    const std::array<bool, 3>& styleButtonStates() const { return m_styleButtons; }
    // The style whose buttons are disabled.
    int disabledStyle() const { return m_disabledStyle; }
    // The colour of a kind as the element selector shows it: for a personalised kind,
    // its six-digit text (none unless it reads), else the stored colour.
    QColor selectorColour(int kind) const;

    // Reads the style, the selected theme and the colours from the settings.
    void refreshValues();

    // A click on a theme row: applied at once on a document without personalised
    // colours, otherwise asked first. Answers whether the row becomes selected now.
    bool shouldSelectRow(int row);
    // A style button (1 to 3) pressed.
    void styleChanged(int style);
    // The answer to the open question.
    void answer(EraseQuestion question, EraseAnswer answer);

    // The element selector chose a kind: it becomes personalised with its present colour.
    void selectedElement(int kind);
    // The colour picker's choices for the current kind.
    void colorHasBeenSelected(const QColor& colour);
    void noColorHasBeenSelected();

    void chooseThemeAtIndex(int row, bool erase, qint64 kind);

    // Takes back the last change (a theme, a style, a colour): the settings' colours,
    // style and theme as they were, and the document's colours and markers. False when
    // there is nothing to undo.
    bool undo();
    bool canUndo() const { return !m_undo.isEmpty(); }
    // A change of the document made elsewhere (a module dropped or duplicated) takes its
    // turn among the changes undo takes back: `takeBack` undoes it whole.
    void recordDocumentChange(std::function<void()> takeBack);
    // Forgets the steps (the document was loaded again).
    void clearUndo();

signals:
    void askErase(ColourThemePanelModel::EraseQuestion question);
    // The colour the picker is to show (the current kind's).
    void pickerColourChanged(const QColor& colour);
    // Anything the panel shows changed: rows, style buttons, selector.
    void changed();
    // The settings' colours, style or theme were changed by the user or by undo.
    void settingsEdited();
    void undoAvailable(bool available);

private:
    struct UndoStep
    {
        WizardThemeColours colours;
        int selectedThemeIndex = -1;
        // Set for a change made elsewhere: the colours above are not this step's.
        std::function<void()> takeBack;
    };
    // One user action: the state before it is kept once the action changes something.
    class Step
    {
    public:
        explicit Step(ColourThemePanelModel& model);
        ~Step();

    private:
        ColourThemePanelModel& m_model;
    };
    // The action under way changes something now.
    void touch();

    void selectTheme(WizardTheme& theme, bool erase);
    void applyThemeToDocument(bool erase);
    void paintKind(const QColor& colour, int kind, bool erase);
    WizardTheme* themeWithId(qint64 id);
    void applyPendingStyle(bool erase, qint64 kind, bool keepMarkers);

    WizardThemeColours* m_settings = nullptr;
    ThemeColourDocument* m_document = nullptr;
    QList<WizardTheme> m_themes;
    int m_selectedThemeIndex = -1;
    int m_currentElementIndex = 0;
    int m_pendingThemeRow = -1;
    std::array<bool, 3> m_styleButtons{true, false, false};
    int m_disabledStyle = 1;
    QList<UndoStep> m_undo;
    int m_stepDepth = 0;
    bool m_stepTouched = false;
    UndoStep m_stepStart;
};
