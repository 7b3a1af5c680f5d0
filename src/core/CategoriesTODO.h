#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

// Values written straight into SQL statement texts, and French byte-size texts.
// Statements that can bind their values should bind them instead.
// Also: the link kind of an address and small address checks (CategoriesTODOWeb.cpp),
// and the rating of the machine (CategoriesTODOSystem.cpp).
class CategoriesTODO
{
public:
    // "%li" of the number; "0" for no value.
    static QString getStringIntegerNullableFormNumber(const QVariant& number);
    // "%li" of the number; a null text for no value.
    static QString getStringIntegerFormNumber(const QVariant& number);
    // "0" or "1"; a null text for no value.
    static QString getStringBooleanNullableFormNumber(const QVariant& number);
    // "0" or "1"; "0" for no value.
    static QString getStringBooleanFormNumber(const QVariant& number);
    // The number as a literal; "NULL" for no value. A value that is not a number is
    // written as a text literal.
    static QString sqlValueFromNumber(const QVariant& number);
    // The text between single quotes, its own quotes doubled; "NULL" for a null text.
    static QString sqlValueFromString(const QString& text);
    // "'yyyy-MM-dd HH:mm:ss +0000'" (UTC); "NULL" for no date.
    static QString sqlValueFromDate(const QDateTime& date);
    // "0 Ko", "%1 Octet" below 1,024 (and for negative counts), then Ko, Mo and Go
    // (1,024-based), with up to two decimals in the current locale.
    static QString verboseOctet(qint64 count);

    // The item-activity kind of a message link, by the first word found in the
    // lower-cased address: facebook, twitter, google, linkedin, viadeo, netvibes,
    // mailto, rss, youtu, flickr, myspace, pinterest; a plain click otherwise.
    enum LinkKind : int
    {
        Click = 3,
        Facebook = 6,
        Twitter = 7,
        GooglePlus = 8,
        LinkedIn = 9,
        Viadeo = 10,
        Netvibes = 11,
        MailTo = 12,
        Rss = 13,
        YouTube = 14,
        Flickr = 15,
        MySpace = 16,
        Pinterest = 17,
    };
    static int linkKindWithURL(const QString& url);
    // True when the whole text is one link as a link detector finds them: an address
    // with a scheme, a host name with a dotted top-level domain, or an e-mail address.
    static bool isValidURL(const QString& text);
    // "http://" + text when the text holds neither "://" nor "mailto:" and is longer
    // than 2 characters; the text otherwise.
    static QString littleURLCheck(const QString& text);

    // True when the disk that holds the program is a solid-state disk; false when it
    // spins or cannot be found.
    static bool isSolidStateDisk();
    // 3 for a solid-state disk, 0 otherwise.
    static qint64 getRateOfDisk();
    // Physical memory / 4,000,000,000 + processors (all, online or not) / 2, each
    // truncated.
    static qint64 getRateOfProcess();
};
