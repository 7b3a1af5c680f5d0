/*
 * Shows a stored text by scanning it and swapping tags for their pTagString.
 */
#include "TagConverter.h"

#include "TagTemplate.h"

QString TagConverter::convertSquareBracketsTagsToNewTagsWithString(const QString& text)
{
    return TagTemplate::templateUsingTagBlock(text, [](const TaggablePtr& tag) { return tag->pTagString(); });
}
