#pragma once

#include <QString>

#include <functional>
#include <optional>

// The pictures a message names besides its images' sources: CSS url() of style
// attributes and style elements, Outlook's VML sources ("<v:fill src>", "<v:image src>")
// and, in the markup of conditional comments (which Outlook reads as markup), every
// picture reference, image sources and background attributes among them. The import
// resolves them, storing a message takes them in, the send names the stored copies.
namespace PictureReferences {

enum class Kind
{
    ImageSource,
    Background,
    Style,
    Vml
};

struct Reference
{
    QString address;
    Kind kind;
    bool inConditionalComment = false;
};

// The new address of a reference, or nothing to keep it as written.
using Rewrite = std::function<std::optional<QString>(const Reference& reference)>;

// The style text with the url() addresses the function answers for replaced.
QString rewriteCss(const QString& css, const std::function<std::optional<QString>(const QString& address)>& rewrite);

// The markup with the references above, and background attributes, replaced where the
// function answers; the rest of the text stays as written. Outside conditional
// comments images' sources are not asked for: the callers' own readings of the
// document handle those, with the attributes that come with them.
QString rewriteMarkup(const QString& html, const Rewrite& rewrite);
// The same for the text of a conditional comment ("[if mso]>...<![endif]"); the text
// as written for any other comment.
QString rewriteConditionalComment(const QString& comment, const Rewrite& rewrite);

} // namespace PictureReferences
