#pragma once

#include "storage/EntityColumns.h"

// Table "Content": one version of a send's message, the HTML one (Kind 1) or the
// text one (Kind 0). EditorUsed: 0 the drag-and-drop builder, 1 the HTML editor, 2
// imported HTML; absent until the user has chosen.
class CampaignContentEntity : public Entity<CampaignContentEntity>
{
public:
    static const EntitySchema& entitySchema();

    QV_COLUMN_INTEGER(Kind)
    QV_COLUMN_BOOL(Updated)
    QV_COLUMN_TEXT(URI)
    QV_COLUMN_BOOL(UpdatedThumbnail)
    QV_COLUMN_BOOL(UpdatedFull)
    QV_COLUMN_DATE(HtmlContentLastUpdate)
    QV_COLUMN_DATE(TextContentHtmlBaseDate)
    QV_COLUMN_OPTIONAL_INTEGER(EditorUsed)
    QV_COLUMN_TEXT(Send_ID)
};

// Table "Link": one link of a content. A null TrackingID marks a link that is not
// tracked; any other value, the empty text included, a tracked one.
class CampaignLinkEntity : public Entity<CampaignLinkEntity>
{
public:
    static const EntitySchema& entitySchema();

    QV_COLUMN_TEXT(DisplayName)
    QV_COLUMN_TEXT(TrackingID)
    QV_COLUMN_INTEGER(Kind)
    QV_COLUMN_TEXT(URL)
    QV_COLUMN_TEXT(GoogleAnalyticsContent)
    QV_COLUMN_TEXT(XPath)
    QV_COLUMN_TEXT(Content_ID)
};

// Table "Object": one image of a send's contents. SourceType: 0 photo library, 1 local
// file, 2 web address. StorageType: 0 cloud image, 1 embedded.
class CampaignObjectEntity : public Entity<CampaignObjectEntity>
{
public:
    static const EntitySchema& entitySchema();

    QV_COLUMN_INTEGER(SourceType)
    QV_COLUMN_INTEGER(StorageType)
    QV_COLUMN_BOOL(Updated)
    QV_COLUMN_BOOL(UpdatedOriginal)
    QV_COLUMN_BOOL(UpdatedModified)
    QV_COLUMN_TEXT(URI)
    QV_COLUMN_TEXT(XPath)
    QV_COLUMN_TEXT(Send_ID)
};

// Table "Attachment": one file attached to a send; URI is the path the user chose.
class CampaignAttachmentEntity : public Entity<CampaignAttachmentEntity>
{
public:
    static const EntitySchema& entitySchema();

    QV_COLUMN_BOOL(Updated)
    QV_COLUMN_TEXT(URI)
    QV_COLUMN_TEXT(Send_ID)
};
