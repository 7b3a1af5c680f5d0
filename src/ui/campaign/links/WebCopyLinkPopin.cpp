/*
 * Supplies the base popin with the texts and the panel for the web-copy choice; m_choice does the
 * validating and saving.
 */
#include "WebCopyLinkPopin.h"

#include "core/Strings.h"

// m_choice takes the context by move because it is initialised after the base, which still needs
// it whole.
WebCopyLinkPopin::WebCopyLinkPopin(const QString& title, LinkPopinContext context, OkBlock ok)
    : LinkChoicePopin(title, context, std::move(ok))
    , m_choice(std::move(context))
{
}

LinkChoicePopin::Texts WebCopyLinkPopin::texts() const
{
    // Matched to Texts by position.
    return {Strings::text(QStringLiteral("UcCampWebCopyLink_TemplateKind")),
            Strings::text(QStringLiteral("UcCampWebCopyLink_WebsiteKind")),
            Strings::text(QStringLiteral("UcCampWebCopyLink_TemplateKind_Info")),
            Strings::text(QStringLiteral("UcCampWebCopyLink_WebsiteKind_Info")),
            Strings::text(QStringLiteral("UcCampWebCopyLink_LinkURL")),
            Strings::text(QStringLiteral("UcCampWebCopyLink_LinkURLError"))};
}

QWidget* WebCopyLinkPopin::makeServicePanel(QWidget* parent)
{
    // The hosted copy needs no setting of its own.
    return new QWidget(parent);
}
