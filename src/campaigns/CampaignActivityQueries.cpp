// The rows of listed sends that the activity import maps to its own identifiers.
#include "CampaignRepository.h"

// The inner join on SendSetting drops every link of a send whose MonitorEvents is 0 or that has no
// setting row, so Tracked is never 0 in what the block receives. The kinds of the send and the
// content need their aliases because l.* already brings the link's own Kind.
void CampaignRepository::enumerateLinksForActivityWithSendIDs(const QStringList& sendIDs,
                                                              const DictionaryBlock& usingBlock)
{
    enumerateInBatches(QStringLiteral("SELECT l.*, s.Kind as SendKind, SendSetting.MonitorEvents as Tracked, c.Kind as "
                                      "ContentKind FROM Send s INNER JOIN Content c ON s.ID = c.SEND_ID INNER JOIN "
                                      "Link l ON c.ID = l.CONTENT_ID INNER JOIN SendSetting ON "
                                      "SendSetting.ID=s.SendSetting_ID AND SendSetting.MonitorEvents != 0 WHERE "
                                      "c.Send_ID IN (%1)"),
                       sendIDs, usingBlock);
}

// Names its five columns instead of taking them all, so the block finds no other recipient field
// in the dictionary. The return value is the one enumerateInBatches gives.
qint64 CampaignRepository::enumerateRecipientsWithSendIDs(const QStringList& sendIDs,
                                                          const DictionaryBlock& usingDictionaryBlock)
{
    return enumerateInBatches(
        QStringLiteral("SELECT ID, LocalPart, Domain, ListOrigin, Send_ID FROM Recipient WHERE Send_ID IN (%1)"),
        sendIDs, usingDictionaryBlock);
}

// Takes every column, so the dictionary's keys follow the table.
void CampaignRepository::enumerateTestRecipientsWithSendIDs(const QStringList& sendIDs,
                                                            const DictionaryBlock& usingDictionaryBlock)
{
    enumerateInBatches(QStringLiteral("SELECT * FROM TestRecipient WHERE Send_ID IN (%1)"), sendIDs,
                       usingDictionaryBlock);
}
