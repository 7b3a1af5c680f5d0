#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class LinkTester;

// The activity kinds that name link kinds and statistics events. 3 to 20 are link
// kinds; 0 to 2 and 21 to 26 are events of the statistics.
enum class ItemActivityKindEnum : int
{
    OPEN = 0,
    READ = 1,
    MOBILEOPEN = 2,
    CLICK = 3,
    FORWARD = 4,
    PRINT = 5,
    FACEBOOK = 6,
    TWITTER = 7,
    GOOGLEPLUS = 8,
    LINKEDIN = 9,
    VIADEO = 10,
    NETVIBES = 11,
    MAILTO = 12,
    RSS = 13,
    YOUTUBE = 14,
    FLICKR = 15,
    MYSPACE = 16,
    PINTEREST = 17,
    UNSUBSCRIBESHOW = 18,
    UNSUBSCRIBEREAL = 19,
    WEBCOPY = 20,
    BOUNCE = 21,
    ABUSE = 22,
    SUBSCRIBE = 23,
    SENT = 24,
    BLACKLIST = 25,
    TECHNO = 26,
};

// The observer role a links screen plays for its links.
class LinkDelegate
{
public:
    virtual ~LinkDelegate() = default;
};

// How a campaign provides the pages of its web-copy and unsubscribe links: the
// campaign metadata's `WebCopyKind` (0 the service's web copy, 1 the user's own page)
// and `UnsubscriptionKind` (1 and 2 the service's page, 3 the user's own page).
struct LinkTestCampaign
{
    int webCopyKind = 0;
    int unsubscriptionKind = 1;
};

// One link of a send's content as the links screen shows it, with the result of its
// last reachability test. Also the table of activity kinds.
class Link
{
public:
    Link() = default;
    // A copy is a new link with the same fields; a test still running on the original
    // reports to the original only.
    Link(const Link& other);
    Link& operator=(const Link& other);

    // "OPEN" … "TECHNO"; the empty text outside 0 to 26.
    static QString verboseEnumOfKind(int kind);
    // The kind whose name equals the upper-cased text; 0 (OPEN) for none.
    static int enumWithVerbose(const QString& name);
    // The localized caption (strings-table key "ItemActivityKindEnum_" + name); the
    // empty text outside 0 to 26.
    static QString verboseOfType(int kind);
    QString verboseType() const { return verboseOfType(m_type); }

    // Tests whether the link's page answers. Sets `statusCode` and calls exactly one
    // callback: at once when no request is needed, otherwise on the tester's (main)
    // thread when the request ends. Pages the service provides are not requested
    // (200, success); a missing address gives -1 (failure); a placeholder in angle
    // brackets gives 200 but failure; otherwise a 2xx answer gives its status and
    // success, anything else -1 and failure. The request goes through `tester`, or
    // the shared one, which runs only a few at a time, each with a time-out.
    void testLinkInCampaign(const LinkTestCampaign& campaign, std::function<void()> success,
                            std::function<void()> failure, LinkTester* tester = nullptr);

    // "[Link = <url>]".
    QString description() const;

    bool isSelected() const { return m_isSelected; }
    void setIsSelected(bool selected) { m_isSelected = selected; }
    int type() const { return m_type; }
    void setType(int type) { m_type = type; }
    QString url() const { return m_url; }
    void setUrl(const QString& url) { m_url = url; }
    QString guid() const { return m_guid; }
    void setGuid(const QString& guid) { m_guid = guid; }
    std::optional<int> statusCode() const { return m_statusCode; }
    void setStatusCode(std::optional<int> statusCode) { m_statusCode = statusCode; }
    std::weak_ptr<LinkDelegate> delegate() const { return m_delegate; }
    void setDelegate(const std::weak_ptr<LinkDelegate>& delegate) { m_delegate = delegate; }
    QString nameOrCategory() const { return m_nameOrCategory; }
    void setNameOrCategory(const QString& name) { m_nameOrCategory = name; }

private:
    bool m_isSelected = false;
    int m_type = 0;
    QString m_url;
    QString m_guid;
    std::optional<int> m_statusCode;
    std::weak_ptr<LinkDelegate> m_delegate;
    QString m_nameOrCategory;
    // Lets a request that ends after the link is gone leave it alone.
    std::shared_ptr<int> m_lifetime = std::make_shared<int>(0);
};
