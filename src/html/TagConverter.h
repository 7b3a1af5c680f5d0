#pragma once

#include <QString>

class TagConverter
{
public:
    // The text with every stored tag replaced by its shown form ("((Town))",
    // "<<Date>>", a link's "((caption))"); a stored tag that does not parse disappears.
    static QString convertSquareBracketsTagsToNewTagsWithString(const QString& text);
};
