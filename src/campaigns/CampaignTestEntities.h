#pragma once

#include "storage/EntityColumns.h"

// Table "TestEmail": a tester's address, entered on the test screen.
class CampaignTestEmailEntity : public Entity<CampaignTestEmailEntity>
{
public:
    static const EntitySchema& entitySchema();

    QV_COLUMN_TEXT(Email)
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

    QV_COLUMN_TEXT(Recipient_ID)
    QV_COLUMN_TEXT(LocalPart)
    QV_COLUMN_TEXT(Domain)
    QV_COLUMN_TEXT(Send_ID)
};

// Table "SendPreview": one inbox-preview request for a send. State: 0 while captures
// are pending, 1 once every capture has been handled.
class CampaignSendPreviewEntity : public Entity<CampaignSendPreviewEntity>
{
public:
    static const EntitySchema& entitySchema();

    QV_COLUMN_TEXT(Send_ID)
    QV_COLUMN_TEXT(PreviewEngine_ID)
    QV_COLUMN_DATE(CreationDate)
    QV_COLUMN_OPTIONAL_INTEGER(State)
    QV_COLUMN_DATE(HtmlContentLastUpdate)
};

// Table "Preview": one capture of a preview request in one e-mail client. State:
// absent while pending, 1 captured, -1 failed.
class CampaignPreviewEntity : public Entity<CampaignPreviewEntity>
{
public:
    static const EntitySchema& entitySchema();

    QV_COLUMN_INTEGER(Type)
    QV_COLUMN_TEXT(Picture)
    QV_COLUMN_TEXT(Name)
    QV_COLUMN_OPTIONAL_BOOL(IsNoImage)
    QV_COLUMN_TEXT(SendPreview_ID)
    QV_COLUMN_OPTIONAL_INTEGER(State)
    QV_COLUMN_BOOL(IsWebmail)
};
