#include "WebCopyLinkPopin.h"

#include "core/Error.h"
#include "core/Strings.h"
#include "ui/screen/popins/PopinManager.h"

WebCopyLinkPopin::WebCopyLinkPopin(const QString& title, LinkPopinContext context, OkBlock ok)
    : LinkChoicePopin(title, context, std::move(ok))
    , m_choice(std::move(context))
{
}

std::shared_ptr<WebCopyLinkPopin> WebCopyLinkPopin::displayWithTitle(const QString& title, LinkPopinContext context,
                                                                     OkBlock ok)
{
    auto popin = create<WebCopyLinkPopin>(title, std::move(context), std::move(ok));
    PopinManager::instance().display(popin);
    return popin;
}

LinkChoicePopin::Texts WebCopyLinkPopin::texts() const
{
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

bool WebCopyLinkPopin::save(QString* message)
{
    Error error;
    if (m_choice.save(&error))
        return true;
    *message = Strings::text(QStringLiteral("UcCampLink_SaveError"));
    return false;
}
