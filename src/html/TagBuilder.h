#pragma once

#include "Taggable.h"

// Turns one tag text into a tag object; nothing (a null pointer) when the text is not
// a tag.
class TagBuilder
{
public:
    // A stored tag "[[" + JSON + "]]", also in attribute form. The JSON object names
    // its kind with "Field", "System" or "Link" (taken in that order), or, only when
    // none of these is present, with "field", "system" or "link".
    static TaggablePtr buildFromString(const QString& text);
    // A stored tag, a shown field tag "((caption))" (caption and ID both the caption)
    // or a shown system tag "<<caption>>".
    static TaggablePtr buildFromSimpleString(const QString& text);
};
