/*
 * One constant table holds each network's code, texts and file stems, and the functions here read
 * from it. The full list is built from its rows, and the file name lookups search it by code. The
 * link kind functions use a separate range check, which has to agree with the codes in the table.
 */
#include "SocialNetwork.h"

#include "core/Log.h"

namespace {

// The icon and the stem are separate names and can differ: the mail row has the icon "arobase" but
// the stem "mailto".
struct NetworkRow
{
    const char* name;
    int code;
    const char* placeholder;
    const char* icon;
    const char* stem;
};

// The row order is the order of the returned list, while the codes follow no order, so a row must
// be found by its code and not by its position.
const NetworkRow kNetworks[] = {
    {"Facebook", 6, "http://www.facebook.com/<facebook-account>", "facebook", "facebook"},
    {"Twitter", 7, "https://twitter.com/<twitter-account>", "twitter", "twitter"},
    {"Flickr", 15, "http://www.flickr.com/photos/<flickr-account>", "flickr", "flickr"},
    {"Google", 8, "https://plus.google.com/<google-plus-account>/posts", "google", "google"},
    {"Myspace", 16, "http://www.myspace.com/<myspace-account>", "myspace", "myspace"},
    {"NetVibes", 11, "http://www.netvibes.com/<netvibes-link>", "netvibes", "netvibes"},
    {"Pinterest", 17, "http://www.pinterest.com/<pinterest-account>", "pinterest", "pinterest"},
    {"Youtube", 14, "http://www.youtube.com/user/<youtube-account>", "youtube", "youtube"},
    {"Viadeo", 10, "http://www.viadeo.com/fr/company/<viadeo-account>", "viadeo", "viadeo"},
    {"LinkedIn", 9, "http://www.linkedin.com/company/<linkedin-account>", "linkedin", "linkedin"},
    {"RSS", 13, "<rss>", "rss", "rss"},
    {"MailTo", 12, "mailto:<contact-mail>", "arobase", "mailto"},
};

// The bounds match the lowest and highest code of the table. A row with a code outside them would
// be listed and have a file name, yet its link kind would be 0.
bool isSocialCode(int code)
{
    return code >= 6 && code <= 17;
}

} // namespace

int SocialNetwork::officialKind() const
{
    return isSocialCode(code) ? code : 0;
}

QString SocialNetwork::klvrlinktype() const
{
    return isSocialCode(code) ? QString::number(code) : QString();
}

QList<SocialNetwork> SocialNetwork::allNetworks()
{
    QList<SocialNetwork> networks;
    for (const NetworkRow& row : kNetworks) {
        SocialNetwork network;
        network.code = row.code;
        network.name = QString::fromLatin1(row.name);
        network.placeholder = QString::fromLatin1(row.placeholder);
        // The address starts as the placeholder, so an entry nobody edited still holds the text in
        // angle brackets.
        network.urlValue = network.placeholder;
        network.iconName = QString::fromLatin1(row.icon);
        networks.append(network);
    }
    return networks;
}

QString SocialNetwork::socialNetworkFilename(int code)
{
    for (const NetworkRow& row : kNetworks) {
        if (row.code == code)
            return QString::fromLatin1(row.stem);
    }
    QV_LOG_ERROR("ERROR socialNetworkFilename sn = %1 NOT FOUND", code);
    return QString();
}

// The coloured variant is the plain stem with a suffix: code 6 gives "facebookColor".
QString SocialNetwork::socialNetworkColoredFilename(int code)
{
    return socialNetworkFilename(code) + QStringLiteral("Color");
}

QString SocialNetwork::socialNetworkFilename(int code, bool colored)
{
    return colored ? socialNetworkColoredFilename(code) : socialNetworkFilename(code);
}
