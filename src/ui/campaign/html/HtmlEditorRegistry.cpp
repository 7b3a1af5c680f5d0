#include "HtmlEditorRegistry.h"

#include <array>

namespace {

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
    return factories()[static_cast<std::size_t>(editor)];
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
