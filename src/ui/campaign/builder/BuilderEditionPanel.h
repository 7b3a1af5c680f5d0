#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class WizardSettings;

// An edition panel of the builder screen's left column (module, image, content, button,
// social networks): it edits one element of the document, found by its identifier. The
// screen shows it for its states and tells it what to edit; the panel reports through
// its signals. Every operation is optional: the defaults do nothing.
class BuilderEditionPanel : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

    // Loads the element to edit. `insideContent` is set for a button or an image of the
    // content block being edited; `theme` is the button's theme flag in that case.
    virtual void editElement(const QString& elementId, bool insideContent, bool theme)
    {
        (void)elementId, (void)insideContent, (void)theme;
    }
    // A module of the panel's kind was just added to the document and wants its default
    // content (the social links of a social module).
    virtual void initializeNewModule(const QString& moduleId) { (void)moduleId; }
    // The panel is about to be shown.
    virtual void viewWillDisplay() {}
    // The design settings of the document, given at each appearance of the screen.
    virtual void setSettings(const std::shared_ptr<WizardSettings>& settings) { (void)settings; }

    // The content panel's changes: once started, each change of its editor is sent with
    // nodeChanged. Stopping sends the text not yet sent (nodeChanged) before it returns,
    // so that nothing typed is lost when the user moves on.
    virtual void startLoop() {}
    virtual void stopLoop() {}
    // Asked to close: a panel with sub-editors closes the open one, else it leaves the
    // edition (editionCancelled). The base leaves at once.
    virtual void closePanel() { emit editionCancelled(); }
    // Writes into the document what the panel still holds (an editor's last keystrokes are
    // read asynchronously), then runs `done`. The base holds nothing: `done` runs at once.
    virtual void finishPendingEdits(std::function<void()> done) { done(); }

signals:
    // The inner markup of the element edited changed.
    void nodeChanged(const QString& elementId, const QString& html);
    // The edition is cancelled or closed.
    void editionCancelled();
    // From the content panel: an image or a button inside its text is to be edited.
    void imageEditionAsked(const QString& elementId);
    void buttonEditionAsked(const QString& elementId, bool theme);
};
