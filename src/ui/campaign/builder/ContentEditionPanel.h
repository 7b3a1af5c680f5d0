#pragma once

#include "BuilderEditionPanel.h"
#include "ModuleContentEditionViewController.h"

struct BuilderPanelContext;

// The builder screen's edition panel for the text of a module: it holds the content panel
// and is its host. The content panel writes the document itself, so typed text is not
// sent again through nodeChanged; its image and button requests become this panel's
// signals.
class ContentEditionPanel : public BuilderEditionPanel, private ModContentEditViewDelegate
{
    Q_OBJECT

public:
    ContentEditionPanel(const BuilderPanelContext& context, QWidget* parent = nullptr);

    void editElement(const QString& elementId, bool insideContent, bool theme) override;
    void viewWillDisplay() override;
    void setSettings(const std::shared_ptr<WizardSettings>& settings) override;
    void startLoop() override;
    void stopLoop() override;
    void closePanel() override;
    void finishPendingEdits(std::function<void()> done) override;

    ModuleContentEditionViewController* contentPanel() const { return m_content; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void WYSIWYGaskedForImageEditionWithId(const QString& imageId) override;
    void askForButtonEditionFromContent(const QString& spanId, bool withTheme) override;
    void cancelEdition() override;

    ModuleContentEditionViewController* m_content = nullptr;
};
