#pragma once

#include <QString>
#include <QStringList>

// The schemes a link may start with.
class URLControlsUtils
{
public:
    // "http", "https", "ftp", "mailto", in this order.
    static QStringList acceptedProtocols();
    // True when the text begins with one of the accepted schemes (a plain prefix: no
    // ":" is needed); false for an empty text.
    static bool urlStartsWithAcceptedProtocol(const QString& text);
    // "http://" followed by the text.
    static QString urlWithAddedHttp(const QString& text);
};
