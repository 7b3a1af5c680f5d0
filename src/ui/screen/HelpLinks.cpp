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

namespace {

void tellNotOpened(const QUrl& url)
{
    ChoicePopinController::displayWithTitle(Strings::text(QStringLiteral("HelpLinks_NotOpenedTitle")),
                                            notOpenedText(url), Strings::text(QStringLiteral("UcGeneral_OK")),
                                            QString(), QVariant(), {}, {}, {});
}

} // namespace

bool open(const QUrl& url)
{
    // The desktop may only say later that no program took the address.
    if (LinkOpening::open(url, [url] { tellNotOpened(url); }))
        return true;
    tellNotOpened(url);
    return false;
}

} // namespace HelpLinks
