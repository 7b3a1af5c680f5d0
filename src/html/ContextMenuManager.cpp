#include "ContextMenuManager.h"

#include "FieldMergeTag.h"
#include "SystemMergeTag.h"
#include "TagBuilder.h"
#include "TagTemplate.h"
#include "core/Strings.h"

namespace ContextMenuManager {

QString buildTokenEmail()
{
    return FieldMergeTag::emailTag();
}

FieldMergeTag buildEmailField()
{
    if (const auto field =
            std::dynamic_pointer_cast<FieldMergeTag>(TagBuilder::buildFromSimpleString(buildTokenEmail())))
        return *field;
    FieldMergeTag field;
    field.setCaption(QStringLiteral("Email"));
    field.setID(QStringLiteral("Email"));
    return field;
}

bool isFormattedTag(const QString& text)
{
    return TagTemplate::countTagsInString(text) > 0;
}

QStringList configTokenList()
{
    return {SystemMergeTag::campaignNameTag(), SystemMergeTag::mailingDateTag()};
}

QStringList configTokenListWithMail()
{
    QStringList list = configTokenList();
    list << buildTokenEmail();
    return list;
}

QStringList configTokenListForMail(const QStringList& fieldCaptions)
{
    QStringList list{buildTokenEmail()};
    for (const QString& caption : fieldCaptions)
        list << FieldMergeTag::pTagStringWithCaption(caption);
    return list;
}

QString symbolHeader()
{
    return Strings::text(QStringLiteral("MergeTagsTextBox_ContextMenu_InsertSymbolHeader"));
}

QString fieldHeader()
{
    return Strings::text(QStringLiteral("MergeTagsTextBox_ContextMenu_InsertFieldHeader"));
}

QString systemHeader()
{
    return Strings::text(QStringLiteral("MergeTagsTextBox_ContextMenu_InsertSystemHeader"));
}

QStringList getContextMenuItemForMessHead()
{
    return {symbolHeader(), fieldHeader(), systemHeader()};
}

QStringList getContextMenuItemForMessHeadChampsExp()
{
    return {fieldHeader()};
}

QStringList getContextMenuItemForMessHeadChampsExpName()
{
    return {symbolHeader(), fieldHeader()};
}

QStringList getContextMenuItemForMessHeadChampsReply()
{
    return {fieldHeader()};
}

QStringList getContextMenuItemForMessHeadChampsReplyName()
{
    return {symbolHeader(), fieldHeader()};
}

QStringList getContextMenuItemForCopyCarbone()
{
    return {fieldHeader()};
}

QStringList getContextMenuItemForCopyCarboneName()
{
    return {symbolHeader(), fieldHeader()};
}

QStringList getContextMenuItemForMessHeadCompany()
{
    return {fieldHeader()};
}

QStringList getContextMenuItemForAnalyticsGoogle()
{
    return {systemHeader()};
}

} // namespace ContextMenuManager
