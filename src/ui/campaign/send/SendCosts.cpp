/*
 * Computes what a send and a test cost in credits, and the checks and captions that go with them.
 * `compute` turns the campaign's figures into costs per message and totals; those totals are what
 * `creditsSuffice` compares with the balance, and the costs per message are what `testCost`
 * multiplies. Nothing is kept between calls.
 */
#include "SendCosts.h"

#include "account/Login.h"
#include "campaignmanager/CampaignManager.h"
#include "core/InterfaceNumbers.h"
#include "core/Strings.h"

#include <algorithm>

namespace SendCosts {

namespace {

bool longEnough(const std::optional<QString>& value, int length)
{
    return value && value->size() >= length;
}

} // namespace

Figures compute(const Inputs& inputs)
{
    Figures figures;
    figures.costByEmail = CampaignManager::creditsForContentSize(inputs.sizeA);
    figures.totalCost = inputs.count * figures.costByEmail;
    // Example: 1000 recipients with 50 added, at 2 credits each, give a total of 2000 but a cost
    // of 100 when the campaign was sent before.
    figures.costForSend = inputs.state != 0 ? inputs.addedRecipients * figures.costByEmail : figures.totalCost;
    if (inputs.splitKind == 0)
        return figures;

    // An absent or negative percentage counts as 0, before the conversion to unsigned could turn
    // it into a huge number.
    const quint64 percent = quint64(std::max<qint64>(0, inputs.splitPercent.value_or(0)));
    // The percentage covers both groups together, hence 200: 1000 recipients at 20 give two groups
    // of 100 and 800 remaining. The division rounds down, and what it drops goes to the remaining
    // ones.
    figures.group = inputs.count * percent / 200;
    // The comparison keeps the unsigned subtraction from wrapping when the percentage is above
    // 100.
    figures.remaining = inputs.count >= 2 * figures.group ? inputs.count - 2 * figures.group : 0;
    figures.costByEmail2 = figures.costByEmail;
    if (inputs.splitKind == 3 && inputs.sizeB != inputs.sizeA) {
        figures.sizesDiffer = true;
        figures.costByEmail2 = CampaignManager::creditsForContentSize(inputs.sizeB);
        if (figures.costByEmail2 != figures.costByEmail) {
            figures.costsDiffer = true;
            // Both groups are paid whichever message wins; the two totals differ by the message
            // the rest receives. With costs 1 and 2, groups of 100 and 800 remaining: 300 + 800 =
            // 1100, or 300 + 1600 = 1900.
            const quint64 both = (figures.costByEmail + figures.costByEmail2) * figures.group;
            figures.costForSend = both + figures.costByEmail * figures.remaining;
            figures.costForSend2 = both + figures.costByEmail2 * figures.remaining;
        }
    }
    return figures;
}

QString creditsText(quint64 count)
{
    const QString word = Strings::text(count >= 2 ? QStringLiteral("UcBreadcrumb_Credits_plural")
                                                  : QStringLiteral("UcBreadcrumb_Credits"));
    return QStringLiteral("%1 %2").arg(InterfaceNumbers::count(qint64(count)), word);
}

bool accountContactComplete(const Login& login)
{
    return longEnough(login.firstname, 1) && longEnough(login.lastname, 1) && longEnough(login.phone, 6) &&
           login.address1.has_value() && longEnough(login.zipCode, 1) && longEnough(login.city, 1);
}

bool creditsSuffice(qint64 credits, quint64 costForSend, quint64 costForSend2)
{
    // Tested before the conversion, since -1 as an unsigned number would cover any cost. A second
    // cost of 0 passes by itself.
    if (credits < 0)
        return false;
    const quint64 balance = quint64(credits);
    return balance >= costForSend && balance >= costForSend2;
}

quint64 testCost(quint64 addresses, quint64 costByEmail, quint64 costByEmail2)
{
    return addresses * (costByEmail + costByEmail2);
}

QString unknownTagsCaption(const QStringList& tags)
{
    const QString key = tags.size() == 1 ? QStringLiteral("VmCampSend_PersonalizationWarningMessage")
                                         : QStringLiteral("VmCampSend_PersonalizationWarningMessage_plural");
    return Strings::text(key).arg(tags.join(QStringLiteral(", ")));
}

qint64 secondsBeforeSend(const std::optional<QDateTime>& requested, const QDateTime& now)
{
    if (!requested || !requested->isValid())
        return 0;
    const qint64 seconds = now.secsTo(*requested);
    // 59 seconds late gives 0, while 60 seconds late stays -60.
    return seconds > -60 && seconds < 0 ? 0 : seconds;
}

} // namespace SendCosts
