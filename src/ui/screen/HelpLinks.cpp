#include "HelpLinks.h"

#include "core/Strings.h"
#include "ui/kit/LinkOpening.h"
#include "ui/screen/popins/ChoicePopinController.h"

namespace HelpLinks {

QString notOpenedText(const QUrl& url)
{
    // A mail's address is its path; its subject and body stay out of the text.
    if (url.scheme() == u"mailto")
        return Strings::text(QStringLiteral("HelpLinks_MailNotOpened")).arg(url.path());
    return Strings::text(QStringLiteral("HelpLinks_PageNotOpened")).arg(url.toDisplayString());
}

bool open(const QUrl& url)
{
    if (LinkOpening::open(url))
        return true;
    ChoicePopinController::displayWithTitle(Strings::text(QStringLiteral("HelpLinks_NotOpenedTitle")),
                                            notOpenedText(url), Strings::text(QStringLiteral("UcGeneral_OK")),
                                            QString(), QVariant(), {}, {}, {});
    return false;
}

} // namespace HelpLinks
