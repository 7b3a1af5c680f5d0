// The send history's text for one send, by its kind and service state.
#include "RoutingProgressSend.h"

#include "core/Functions.h"
#include "core/Strings.h"

namespace {

QString text(const QString& key)
{
    return Strings::text(key);
}

// Turns a progress fraction into whole percent by cutting off the decimals: 0.999 gives "99", so
// "100" appears only once the fraction reaches 1.0. A send without progress reads as "0".
QString percentText(const std::optional<double>& progress)
{
    return progress ? QString::number(static_cast<qint64>(*progress * 100.0)) : QStringLiteral("0");
}

// Reason codes start at 1, so code 1 picks keys[0] and code 11 the last entry. The order of the
// array is the mapping itself: inserting or moving an entry changes the text of the codes after
// it.
QString reasonText(const std::optional<qint64>& reason)
{
    static const char* const keys[] = {
        "UcCampManage_REJECTED_UNSUBSCRIBE_LINK", "UcCampManage_REJECTED_SUSPICIOUS_EMAILS",
        "UcCampManage_REJECTED_BAD_THEME",        "UcCampManage_REJECTED_BAD_CONTENT",
        "UcCampManage_ABORTED_BY_USER",           "UcCampManage_REJECTED_GENERIC",
        "UcCampManage_REJECTED_TEXTUAL_CONTENT",  "UcCampManage_REJECTED_TOO_MUCH_BOUNCES",
        "UcCampManage_REJECTED_PHISHING",         "UcCampManage_REJECTED_JAVASCRIPT",
        "UcCampManage_REJECTED_IMAGES_ERROR",
    };
    // This range check must come before the lookup; a missing, zero, negative or too large code
    // gives an empty text.
    if (!reason || *reason < 1 || *reason > qint64(std::size(keys)))
        return QString();
    return text(QString::fromLatin1(keys[*reason - 1]));
}

// Test (kind 0) and preview (kind 2) sends: the same keys, "Test" or "Preview" inside.
QString testOrPreviewDescription(const RoutingProgressSend& send, const QString& which)
{
    // Fills %1 in the key before the lookup, so "UcCampManage_%1_InProgressMoreThanZero" becomes
    // "UcCampManage_Test_InProgressMoreThanZero". Any placeholder inside the text found stays free
    // for the arg() calls below.
    const auto key = [&which](const char* pattern) { return text(QString::fromLatin1(pattern).arg(which)); };
    switch (send.state()) {
    case RoutingProgressSend::Unknown:
        return key("UcCampManage_%1_SendStateServerUnknownHelpTitle");
    case RoutingProgressSend::Received:
    case RoutingProgressSend::Reserved:
        return key("UcCampManage_%1_SendStateServerReceivedHelpTitle");
    case RoutingProgressSend::InModeration:
        // This key has no Test or Preview part, so it goes to text() directly.
        return text(QStringLiteral("UcCampManage_SendStateServerModerationHelpTitle"));
    case RoutingProgressSend::Queue:
    case RoutingProgressSend::Routing:
    case RoutingProgressSend::Scheduled:
        // A valid scheduled date chooses the dated text, and the date shown is the one sentDate()
        // gives; without it the same three states show the percentage.
        if (send.scheduledSendDate.isValid())
            return key("UcCampManage_%1_SendStateServerScheduled").arg(Functions::fancyDateWithDate(send.sentDate()));
        return key("UcCampManage_%1_InProgressMoreThanZero").arg(percentText(send.progress));
    case RoutingProgressSend::Finish:
        return key("UcCampManage_%1_SendStateClosedHelpTitle");
    case RoutingProgressSend::UserAborted:
    case RoutingProgressSend::SystemAborted:
        return key("UcCampManage_%1_SendStateServerAbortedHelpTitle");
    // A refusal by moderation also ends here: the reason is shown for campaign sends only.
    default:
        return QString();
    }
}

QString campaignSendDescription(const RoutingProgressSend& send)
{
    switch (send.state()) {
    case RoutingProgressSend::Unknown:
        return text(QStringLiteral("UcCampManage_SendStateUnknownHelpTitle"));
    case RoutingProgressSend::Received:
    case RoutingProgressSend::Reserved:
        return text(QStringLiteral("UcCampManage_Preview_SendStateServerReceivedHelpTitle"));
    case RoutingProgressSend::InModeration:
        return text(QStringLiteral("UcCampManage_SendStateServerModerationHelpTitle"));
    case RoutingProgressSend::RefusedByModeration:
        // The one state whose text hangs on a second value; it is empty when the reason is missing
        // or out of range.
        return reasonText(send.reason);
    case RoutingProgressSend::Finish:
        return text(QStringLiteral("UcCampManage_SendStateClosedHelpTitle"));
    case RoutingProgressSend::UserAborted:
    case RoutingProgressSend::SystemAborted:
        return text(QStringLiteral("UcCampManage_SendStateServerAbortedHelpTitle"));
    case RoutingProgressSend::Queue:
    case RoutingProgressSend::Routing:
    case RoutingProgressSend::Scheduled:
        if (!send.scheduledSendDate.isValid())
            return text(QStringLiteral("UcCampManage_Preview_InProgressMoreThanZero")).arg(percentText(send.progress));
        {
            const QString date = Functions::fancyDateWithDate(send.sentDate());
            // The two-argument arg() replaces both placeholders in one pass, so a percent sign
            // inside the first date can't be taken for a placeholder.
            return text(QStringLiteral("UcCampManage_WaitingEmissionDateTooltip")).arg(date, date);
        }
    default:
        return QString();
    }
}

} // namespace

QString RoutingProgressSend::description() const
{
    // A send whose kind isn't known yields an empty text, as does a kind outside 0 to 4.
    if (!kind)
        return QString();
    switch (*kind) {
    case 0:
        return testOrPreviewDescription(*this, QStringLiteral("Test"));
    case 2:
        return testOrPreviewDescription(*this, QStringLiteral("Preview"));
    case 1:
    case 3:
    case 4:
        return campaignSendDescription(*this);
    default:
        return QString();
    }
}
