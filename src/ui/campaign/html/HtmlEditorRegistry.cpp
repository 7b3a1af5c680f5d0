/*
 * Keeps one factory slot per editor in a single shared array and maps a send's EditorUsed to an
 * editor. Asking for an empty slot loads the web views module, which may fill it.
 */
#include "HtmlEditorRegistry.h"

#include "ui/screen/WebViewsModule.h"

#include <array>

namespace {

// Built on first call, so registering does not depend on the order in which static objects start.
std::array<HtmlEditorRegistry::Factory, HtmlEditorRegistry::kEditorCount>& factories()
{
    static std::array<HtmlEditorRegistry::Factory, HtmlEditorRegistry::kEditorCount> registered;
    return registered;
}

} // namespace

void HtmlEditorRegistry::registerEditor(Editor editor, Factory factory)
{
    factories()[static_cast<std::size_t>(editor)] = std::move(factory);
}

const HtmlEditorRegistry::Factory& HtmlEditorRegistry::factory(Editor editor)
{
    // Every editor of the message's HTML is a web view: the first asked for loads them.
    const Factory& registered = factories()[static_cast<std::size_t>(editor)];
    // The slot is held by reference: a factory registered during the load is seen by the return
    // below, where a copy would still be empty.
    if (!registered)
        WebViewsModule::load();
    return registered;
}

std::optional<HtmlEditorRegistry::Editor> HtmlEditorRegistry::editorFor(std::optional<qint64> editorUsed,
                                                                        bool hasBuilderDocument)
{
    switch (editorUsed.value_or(0)) {
    case 0:
        return hasBuilderDocument ? Editor::Builder : Editor::Structures;
    case 1:
        return Editor::QuickHtml;
    case 2:
        return Editor::CodeEditor;
    default:
        return std::nullopt;
    }
}
