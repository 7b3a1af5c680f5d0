#pragma once

#include <QString>

#include <optional>

// The text files the HTML operations read by name and type (style sheets, markup
// skeletons, default settings), built into the program from resources/html.
namespace HtmlResources {

// The UTF-8 text of the resource "<name>.<type>"; nothing when there is no such resource.
std::optional<QString> text(const QString& name, const QString& type);

} // namespace HtmlResources
