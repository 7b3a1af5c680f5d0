#pragma once

#include "HTMLPartViewController.h"
#include "HtmlEditorRegistry.h"

#include <array>

// The campaign page behind the "Html" item of message A or B. It has no editor of its
// own: it shows inside itself the editor that made the send's HTML content (by the
// content's EditorUsed), and lets the structure pages and the builder hand over to one
// another. Each editor page is made on first use and kept, but the code editor, made
// anew at each visit. Main thread only.
class HTMLContentViewController : public SplittedCampaignRightViewController
{
    Q_OBJECT
public:
    using Editor = HtmlEditorRegistry::Editor;

    HTMLContentViewController(const std::shared_ptr<StoreManager>& store,
                              const std::shared_ptr<CampaignManager>& campaign, Screen* campaignsViewController,
                              bool isSendA = true);
    ~HTMLContentViewController() override;

    QString sectionTitle() const override;
    QString title() const override { return sectionTitle(); }

    // Chooses the editor by the send's HTML content and shows it; an unknown EditorUsed
    // keeps the page shown before (logged).
    void didNavigate() override;

    std::shared_ptr<HTMLPartViewController> structures() { return editorPage(Editor::Structures); }
    std::shared_ptr<HTMLPartViewController> structure() { return editorPage(Editor::StructurePreview); }
    // The builder, made with the kind on first use (then returned unchanged).
    std::shared_ptr<HTMLPartViewController> blocksmith(int htmlKind);
    std::shared_ptr<HTMLPartViewController> quickHtml() { return editorPage(Editor::QuickHtml); }
    // A new code editor page each time.
    std::shared_ptr<HTMLPartViewController> basicEditor();

    // Shows the builder with the kind (an existing builder takes the kind first).
    void navigateToBlocksmith(int htmlKind);
    // Makes the page the current editor; nothing without a page.
    void pushViewController(const std::shared_ptr<HTMLPartViewController>& page);

    std::shared_ptr<HTMLPartViewController> currentEditor() const { return m_current; }
    // Which editor the current page is, when there is one.
    std::optional<Editor> currentEditorKind() const { return m_currentKind; }

    // The current editor decides (the builder may keep the user); others let go at once.
    void exitForItem(const CampaignWizardMenuItem* item, const Callback& accepted) override;
    void viewWillAppear() override;
    void viewDidAppear() override;
    void viewWillDisappear() override;
    // The current editor keeps what it holds, then `done`.
    void disappearThen(Callback done) override;
    // The current editor writes its content now, the page staying on screen.
    void forceViewWillDisappear() override;
    void didResize() override;
    void windowWillMiniaturize() override;
    void windowDidDeminiaturize() override;

protected:
    QWidget* loadView() override;

private:
    std::shared_ptr<HTMLPartViewController> editorPage(Editor editor);
    std::shared_ptr<HTMLPartViewController> makePage(Editor editor);
    void show(Editor editor, const std::shared_ptr<HTMLPartViewController>& page);

    std::array<std::shared_ptr<HTMLPartViewController>, HtmlEditorRegistry::kEditorCount> m_pages;
    std::shared_ptr<HTMLPartViewController> m_current;
    std::optional<Editor> m_currentKind;
    bool m_onScreen = false;
};
