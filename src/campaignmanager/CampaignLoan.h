#pragma once

#include <QDateTime>
#include <QString>

#include <memory>

class CampaignIndexer;
class CampaignManager;
class IndexObject;

// One campaign of the account's index, lent to a road under the road's name: the road
// takes the campaign when its work starts and gives it back on every way that work
// ends. A screen holds the loan, never the index entry behind it. As thread-safe as
// the index.
class CampaignLoan
{
public:
    explicit CampaignLoan(std::shared_ptr<IndexObject> entry);

    // The loan of the index's campaign of that identifier; null when the index has none.
    static std::shared_ptr<CampaignLoan> of(const std::shared_ptr<CampaignIndexer>& index, const QString& campaignID);

    QString campaignID() const;
    // When the campaign's first send went out; invalid without a send or a date.
    QDateTime firstSendDate() const;
    // The campaign, loaded and held by the retainer; null when it cannot be.
    std::shared_ptr<CampaignManager> take(const QString& retainer) const;
    // The retainer lets the campaign go (dropped once nobody holds it).
    void giveBack(const QString& retainer) const;
    bool isHeldBy(const QString& retainer) const;

private:
    std::shared_ptr<IndexObject> m_entry;
};
