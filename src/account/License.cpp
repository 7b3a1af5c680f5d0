/*
 * Turns an account record into JSON and back. One table gives each property its JSON key, and one
 * field list pairs each property with its kind and its member. A reading visitor fills the members
 * from an object and a writing one puts them into an object, so both directions go through the
 * same list. The property text is the only link between table and list, and the compiler does not
 * check it: a new member goes into both, spelled the same.
 */
#include "License.h"

#include "Account.h"
#include "Login.h"
#include "RecordJSON.h"

namespace {

// The keys follow no single rule, so they can not be derived from the property names: "ImagesUrl"
// stands beside "TrackingHitURL", "domains" and "limitPeriod" start in lower case, and the login
// record is under "User".
const JSONModel::KeyTable& keys()
{
    // Built at the first call, once even when several threads arrive together, and kept to the end
    // of the program, so the returned reference stays valid.
    static const JSONModel::KeyTable table{
        {QStringLiteral("uid"), QStringLiteral("Id")},
        {QStringLiteral("key"), QStringLiteral("Key")},
        {QStringLiteral("defaultDomain"), QStringLiteral("DefaultDomain")},
        {QStringLiteral("imagesURL"), QStringLiteral("ImagesUrl")},
        {QStringLiteral("webCopyURL"), QStringLiteral("WebCopyUrl")},
        {QStringLiteral("trackingHitURL"), QStringLiteral("TrackingHitURL")},
        {QStringLiteral("trackingOpenURL"), QStringLiteral("TrackingOpenURL")},
        {QStringLiteral("trackingShowUnsubscribeURL"), QStringLiteral("TrackingShowUnsubscribeURL")},
        {QStringLiteral("trackingRealUnsubscribeURL"), QStringLiteral("TrackingRealUnsubscribeURL")},
        {QStringLiteral("trackingSubscribeURL"), QStringLiteral("TrackingSubscribeURL")},
        {QStringLiteral("formsRealUnsubscribeURL"), QStringLiteral("FormsRealUnsubscribeURL")},
        {QStringLiteral("formsShowUnsubscribeURL"), QStringLiteral("FormsShowUnsubscribeURL")},
        {QStringLiteral("formsRealUnsubscribePreviewURL"), QStringLiteral("FormsRealUnsubscribePreviewURL")},
        {QStringLiteral("formsShowUnsubscribePreviewURL"), QStringLiteral("FormsShowUnsubscribePreviewURL")},
        {QStringLiteral("renewSubscriptionURL"), QStringLiteral("RenewSubscriptionURL")},
        {QStringLiteral("changeSubscriptionURL"), QStringLiteral("ChangeSubscriptionURL")},
        {QStringLiteral("hostedSubscriptionFormURL"), QStringLiteral("HostedSubscriptionFormURL")},
        {QStringLiteral("domains"), QStringLiteral("domains")},
        {QStringLiteral("credits"), QStringLiteral("Credits")},
        {QStringLiteral("isAdmin"), QStringLiteral("IsAdmin")},
        {QStringLiteral("state"), QStringLiteral("State")},
        {QStringLiteral("isLimited"), QStringLiteral("IsLimited")},
        {QStringLiteral("limit"), QStringLiteral("limit")},
        {QStringLiteral("canSendCampaigns"), QStringLiteral("CanSendCampaigns")},
        {QStringLiteral("limitPeriod"), QStringLiteral("limitPeriod")},
        {QStringLiteral("yearCreditsUsed"), QStringLiteral("YearCreditsUsed")},
        {QStringLiteral("monthCreditsUsed"), QStringLiteral("MonthCreditsUsed")},
        {QStringLiteral("creationDate"), QStringLiteral("CreationDate")},
        {QStringLiteral("account"), QStringLiteral("Account")},
        {QStringLiteral("login"), QStringLiteral("User")},
        {QStringLiteral("defaultImageDomain"), QStringLiteral("DefaultImageDomain")},
        {QStringLiteral("defaultAPIDomain"), QStringLiteral("DefaultApiDomain")},
        {QStringLiteral("apiListURL"), QStringLiteral("APIListURL")},
        {QStringLiteral("apiBlacklistURL"), QStringLiteral("APIBlacklistURL")},
        {QStringLiteral("defaultTrackingDomain"), QStringLiteral("DefaultTrackingDomain")},
        {QStringLiteral("defaultTestDomain"), QStringLiteral("DefaultTestDomain")},
        {QStringLiteral("defaultTestImageDomain"), QStringLiteral("DefaultTestImageDomain")},
        {QStringLiteral("defaultTestTrackingDomain"), QStringLiteral("DefaultTestTrackingDomain")},
        {QStringLiteral("defaultSslDomain"), QStringLiteral("DefaultSslDomain")},
        {QStringLiteral("defaultTestSslDomain"), QStringLiteral("DefaultTestSslDomain")},
        {QStringLiteral("trackingTechnoURL"), QStringLiteral("TrackingTechnoURL")},
    };
    return table;
}

// Self is deduced, so the same body takes a record to fill or a const one to write out. The order
// of the lines shows in the errors: the reader keeps the first one, so an object lacking both "Id"
// and "Credits" is reported for "Id".
template <typename Visitor, typename Self> void fields(Visitor& v, Self& l)
{
    // Reading fails when "Id" is missing, null or not a text; an empty text passes.
    v.requiredText(QStringLiteral("uid"), l.uid);
    v.text(QStringLiteral("key"), l.key);
    v.text(QStringLiteral("defaultDomain"), l.defaultDomain);
    v.text(QStringLiteral("imagesURL"), l.imagesURL);
    v.text(QStringLiteral("webCopyURL"), l.webCopyURL);
    v.text(QStringLiteral("trackingHitURL"), l.trackingHitURL);
    v.text(QStringLiteral("trackingOpenURL"), l.trackingOpenURL);
    v.text(QStringLiteral("trackingShowUnsubscribeURL"), l.trackingShowUnsubscribeURL);
    v.text(QStringLiteral("trackingRealUnsubscribeURL"), l.trackingRealUnsubscribeURL);
    v.text(QStringLiteral("trackingSubscribeURL"), l.trackingSubscribeURL);
    v.text(QStringLiteral("formsRealUnsubscribeURL"), l.formsRealUnsubscribeURL);
    v.text(QStringLiteral("formsShowUnsubscribeURL"), l.formsShowUnsubscribeURL);
    v.text(QStringLiteral("formsRealUnsubscribePreviewURL"), l.formsRealUnsubscribePreviewURL);
    v.text(QStringLiteral("formsShowUnsubscribePreviewURL"), l.formsShowUnsubscribePreviewURL);
    v.text(QStringLiteral("renewSubscriptionURL"), l.renewSubscriptionURL);
    v.text(QStringLiteral("changeSubscriptionURL"), l.changeSubscriptionURL);
    v.text(QStringLiteral("hostedSubscriptionFormURL"), l.hostedSubscriptionFormURL);
    // Only the array itself is checked. Its entries stay raw JSON, so whoever uses them must test
    // their types.
    v.array(QStringLiteral("domains"), l.domains);
    // Unlike the optional texts above, whole numbers and flags must be there: a missing or null
    // "Credits" fails the record instead of reading as 0.
    v.integer(QStringLiteral("credits"), l.credits);
    // A flag may also come as a number: 0 reads as false, 1 as true.
    v.flag(QStringLiteral("isAdmin"), l.isAdmin);
    v.integer(QStringLiteral("state"), l.state);
    v.flag(QStringLiteral("isLimited"), l.isLimited);
    // May be missing, which stays distinct from a limit of 0.
    v.number(QStringLiteral("limit"), l.limit);
    v.flag(QStringLiteral("canSendCampaigns"), l.canSendCampaigns);
    v.number(QStringLiteral("limitPeriod"), l.limitPeriod);
    v.integer(QStringLiteral("yearCreditsUsed"), l.yearCreditsUsed);
    v.integer(QStringLiteral("monthCreditsUsed"), l.monthCreditsUsed);
    // A missing date leaves the member as it was, invalid in a new record, and an invalid date is
    // not written back.
    v.date(QStringLiteral("creationDate"), l.creationDate);
    // The nested records need their full types here, hence the includes of Account.h and Login.h;
    // the record's own header only declares them.
    v.record(QStringLiteral("account"), l.account);
    v.record(QStringLiteral("login"), l.login);
    v.text(QStringLiteral("defaultImageDomain"), l.defaultImageDomain);
    v.text(QStringLiteral("defaultAPIDomain"), l.defaultAPIDomain);
    v.text(QStringLiteral("apiListURL"), l.apiListURL);
    v.text(QStringLiteral("apiBlacklistURL"), l.apiBlacklistURL);
    v.text(QStringLiteral("defaultTrackingDomain"), l.defaultTrackingDomain);
    v.text(QStringLiteral("defaultTestDomain"), l.defaultTestDomain);
    v.text(QStringLiteral("defaultTestImageDomain"), l.defaultTestImageDomain);
    v.text(QStringLiteral("defaultTestTrackingDomain"), l.defaultTestTrackingDomain);
    v.text(QStringLiteral("defaultSslDomain"), l.defaultSslDomain);
    v.text(QStringLiteral("defaultTestSslDomain"), l.defaultTestSslDomain);
    v.text(QStringLiteral("trackingTechnoURL"), l.trackingTechnoURL);
}

} // namespace

// Has to come after keys() and fields(), which are local to this source file.
RECORD_JSON_WRAPPERS(License)
