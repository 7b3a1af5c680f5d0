/*
 * Builds the attributed caption the choice popins show and measures a text's unwrapped width.
 */
#include "ui/screen/popins/ChoicePopinText.h"

#include "ui/kit/FontManager.h"

namespace ChoicePopinText {

AttributedString caption(const QString& text, TextAlignment alignment)
{
    AttributedString caption = FontManager::styledText(text, 253);
    // Starting from the style's own paragraph settings keeps those that are not overwritten below.
    ParagraphStyle paragraph = caption.attributesAt(0).paragraphStyle.value_or(ParagraphStyle{});
    paragraph.lineSpacing = 4;
    paragraph.alignment = alignment;
    caption.setParagraphStyle(paragraph);
    return caption;
}

double drawnWidth(const AttributedString& text)
{
    return text.size().width();
}

} // namespace ChoicePopinText
