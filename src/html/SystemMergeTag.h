#pragma once

#include "Taggable.h"

#include <QJsonObject>

// A merge tag standing for a fact of the campaign: its display name (a "Campaign"
// object) or its sending date (a "Date" object), each {"Property": …, "Lenght": 0}.
// Stored as [[{"System":{…}}]], shown as "<<" + caption + ">>". The two tags are told
// apart by their captions, the interface texts of "SystemMergeTag_CampaignName" and
// "SystemMergeTag_Date".
class SystemMergeTag : public Taggable
{
public:
    SystemMergeTag() = default;
    // From the "System" object of a stored tag: "Caption", "Length", "Campaign", "Date".
    explicit SystemMergeTag(const QJsonObject& dictionary);

    // "<<" + caption + ">>" of the campaign-name and sending-date tags.
    static QString campaignNameTag();
    static QString mailingDateTag();
    static QString campaignNameCaption();
    static QString mailingDateCaption();

    QString tagString() const override;
    // The stored form with double quotes as "¤"; apostrophes and "&" stay.
    QString htmlTagString() const override;
    QString pTagString() const override;

    std::optional<QString> caption() const override { return m_caption; }
    void setCaption(const std::optional<QString>& caption) override { m_caption = caption; }
    // Never read from nor written to the stored form.
    std::optional<QString> ID() const override { return m_id; }
    void setID(const std::optional<QString>& id) override { m_id = id; }
    std::optional<int> length() const override { return m_length; }
    void setLength(std::optional<int> length) override { m_length = length; }

    std::optional<QJsonObject> campaign() const { return m_campaign; }
    void setCampaign(const std::optional<QJsonObject>& campaign) { m_campaign = campaign; }
    std::optional<QJsonObject> date() const { return m_date; }
    void setDate(const std::optional<QJsonObject>& date) { m_date = date; }

    std::optional<QString> originalUnparsedStr() const { return m_originalUnparsedStr; }
    void setOriginalUnparsedStr(const std::optional<QString>& text) { m_originalUnparsedStr = text; }

private:
    std::optional<QString> m_caption;
    std::optional<int> m_length;
    std::optional<QJsonObject> m_campaign;
    std::optional<QJsonObject> m_date;
    std::optional<QString> m_originalUnparsedStr;
    std::optional<QString> m_id;
};

using SystemMergeTagPtr = std::shared_ptr<SystemMergeTag>;
