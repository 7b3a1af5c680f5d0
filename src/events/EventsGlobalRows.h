#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

// The rows of the global activity database that the events road keeps in memory.
// Dates are UTC; an invalid date stands for NULL.

// CampaignIDs: a campaign's short number.
struct CampaignIDRow
{
    QString campaignID;
    qint64 shortCampaignID = 0;
    QString displayName;

    QVariantMap toRow() const;
    friend bool operator==(const CampaignIDRow&, const CampaignIDRow&) = default;
};

// SendIDs: a send's short number and its campaign's.
struct SendIDRow
{
    QString sendID;
    qint64 shortSendID = 0;
    std::optional<qint64> kind;
    qint64 shortCampaignID = 0;

    QVariantMap toRow() const;
    friend bool operator==(const SendIDRow&, const SendIDRow&) = default;
};

// StatCampaignsTotal: a campaign's totals, one row for its real sends and one for its
// test sends. Users count into a row in place, then save it.
struct StatCampaignsTotal
{
    qint64 shortCampaignID = 0;
    quint64 recipientCount = 0;
    QDateTime sentDate;
    qint64 openCount = 0;
    qint64 openDistinctCount = 0;
    qint64 clickCount = 0;
    qint64 clickDistinctCount = 0;
    qint64 bounceCount = 0;
    qint64 unsubscribeCount = 0;
    qint64 abuseCount = 0;
    bool test = false;

    // "<ShortCampaignID>|<Test>".
    static QString key(qint64 shortCampaignID, bool test);
    QString key() const { return key(shortCampaignID, test); }
    QVariantMap toRow() const;
    static StatCampaignsTotal fromRow(const QVariantMap& row);
};

// SplitStat: the figures of one send of a split test.
struct SplitStat
{
    QString campaignID;
    QString sendID;
    std::optional<qint64> recipientCount;
    qint64 openCount = 0;
    qint64 openDistinctCount = 0;
    qint64 clickCount = 0;
    qint64 clickDistinctCount = 0;
    QDateTime limitDate;

    // "<CampaignID>|<SendID>".
    static QString key(const QString& campaignID, const QString& sendID);
    QString key() const { return key(campaignID, sendID); }
    QVariantMap toRow() const;
    static SplitStat fromRow(const QVariantMap& row);
};
