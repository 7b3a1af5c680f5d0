#pragma once

#include <functional>
#include <memory>
#include <optional>

class CampaignManager;
class HTMLPartViewController;
class Screen;
class StoreManager;

// The pages the message's HTML page can show, by editor: each area that builds one
// registers its factory here once at start-up, the web views as their module loads
// (asking for an editor nobody registered loads it). The HTML page shows a plain notice
// in the place of a page nobody registered. GUI thread only.
class HtmlEditorRegistry
{
public:
    enum class Editor
    {
        Builder,
        Structures,
        StructurePreview,
        QuickHtml,
        CodeEditor
    };
    static constexpr int kEditorCount = 5;

    using Factory = std::function<std::shared_ptr<HTMLPartViewController>(
        const std::shared_ptr<StoreManager>& store, const std::shared_ptr<CampaignManager>& campaign,
        Screen* campaignsViewController, bool isSendA)>;

    // Replaces any factory of the editor; an empty factory removes it.
    static void registerEditor(Editor editor, Factory factory);
    static const Factory& factory(Editor editor);

    // The editor that shows a send's HTML content by its EditorUsed (a missing value
    // counts as 0): 0 the builder when the send has a builder document, else the
    // structures gallery where one is started; 1 the quick HTML editor; 2 the code
    // editor; none for any other value.
    static std::optional<Editor> editorFor(std::optional<qint64> editorUsed, bool hasBuilderDocument);
};
