#pragma once

#include "CampaignColumns.h"

// Table "TestEmail": a tester's address, entered on the test screen.
class CampaignTestEmailEntity : public Entity<CampaignTestEmailEntity>
{
public:
    static const EntitySchema& entitySchema();

    QV_CAMPAIGN_TEXT(Email)
};

// Table "TestRecipient", keyed by Recipient_ID and Send_ID: a tester of a test send,
// whose message is personalised with the values of the Recipient row named.
class CampaignTestRecipientEntity : public Entity<CampaignTestRecipientEntity>
{
public:
    static const EntitySchema& entitySchema();

    // "local@domain" lower-cased when both parts are non-empty, otherwise the
    // non-empty part lower-cased, otherwise the empty text. Nothing is trimmed.
    QString getEmail() const;

    QV_CAMPAIGN_TEXT(Recipient_ID)
    QV_CAMPAIGN_TEXT(LocalPart)
    QV_CAMPAIGN_TEXT(Domain)
    QV_CAMPAIGN_TEXT(Send_ID)
};

// Table "SendPreview": one inbox-preview request for a send. State: 0 while captures
// are pending, 1 once every capture has been handled.
class CampaignSendPreviewEntity : public Entity<CampaignSendPreviewEntity>
{
public:
    static const EntitySchema& entitySchema();

    QV_CAMPAIGN_TEXT(Send_ID)
    QV_CAMPAIGN_TEXT(PreviewEngine_ID)
    QV_CAMPAIGN_DATE(CreationDate)
    QV_CAMPAIGN_OPTIONAL_INTEGER(State)
    QV_CAMPAIGN_DATE(HtmlContentLastUpdate)
};

// Table "Preview": one capture of a preview request in one e-mail client. State:
// absent while pending, 1 captured, -1 failed.
class CampaignPreviewEntity : public Entity<CampaignPreviewEntity>
{
public:
    static const EntitySchema& entitySchema();

    QV_CAMPAIGN_INTEGER(Type)
    QV_CAMPAIGN_TEXT(Picture)
    QV_CAMPAIGN_TEXT(Name)
    QV_CAMPAIGN_OPTIONAL_BOOL(IsNoImage)
    QV_CAMPAIGN_TEXT(SendPreview_ID)
    QV_CAMPAIGN_OPTIONAL_INTEGER(State)
    QV_CAMPAIGN_BOOL(IsWebmail)
};
