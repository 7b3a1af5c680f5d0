#include "MessageHeaderReplyFieldsViewController.h"

#include "MessageHeaderFields.h"
#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignSendEntities.h"
#include "core/Strings.h"
#include "session/AccountSettings.h"
#include "session/StoreManager.h"
#include "ui/kit/StyledLabel.h"
#include "ui/widgets/MergeTagText.h"

using namespace MessageHeaderFields;

MessageHeaderReplyFieldsViewController::MessageHeaderReplyFieldsViewController(
    const std::shared_ptr<StoreManager>& store, const std::shared_ptr<CampaignManager>& campaign,
    Screen* campaignsViewController, bool isSendA)
    : SplittedCampaignRightViewController(store, campaign, campaignsViewController, isSendA)
{
    setSendSettingObject(sendSettings(campaign.get(), isSendA));
}

QWidget* MessageHeaderReplyFieldsViewController::loadView()
{
    auto* view = new QWidget;
    view->resize(1020, 100);
    setSendSettingObject(sendSettings(campaign().get(), isSendA()));
    const QStringList captions = recipientFieldCaptions(campaign().get());
    QStringList tags = MergeTagText::systemTokenList();
    tags << emailTag();

    m_replyAddressTitle = label(view, QStringLiteral("UcCampHeader_ReplyToHeaders"), 40, true);
    m_replyAddressTitle->setGeometry(20, 8, 600, 24);
    m_replyAddressFieldTitle = label(view, QStringLiteral("UcCampHeader_ReplyToEmail"), 253);
    m_replyAddressFieldTitle->setGeometry(
        20, 40, int(m_replyAddressFieldTitle->attributedStringValue().size().width()) + 10, 18);

    m_replyAddressField =
        tokenField(view, {QStringLiteral("MergeTagsTextBox_ContextMenu_InsertFieldHeader")}, tags, captions);
    m_replyAddressField->controller()->setMessage(1, Strings::text(QStringLiteral("Campaign_EmailReplyTo_Mandatory")));
    m_replyAddressField->controller()->setMessage(2, Strings::text(QStringLiteral("Campaign_EmailAddress_Invalid")));
    m_replyAddressField->controller()->tokenField()->setObjectName(QStringLiteral("messageReplyAddressText"));
    m_replyAddressField->controller()->tokenField()->setPlaceholderText(
        Strings::text(QStringLiteral("UcCampHeader_ReplyToAddressWaterMark")));
    m_replyAddressField->controller()->tokenField()->setEmailFormat(true);
    m_replyAddressField->startWithCampaign(captions);
    m_replyAddressField->setGeometry(20, 58, 475, 32);
    m_replyAddressField->setDelegate(this);

    m_replyNameFieldTitle = label(view, QStringLiteral("UcCampHeader_ReplyToAlias"), 253);
    m_replyNameFieldTitle->setGeometry(513, 40, 300, 18);
    m_replyNameField = tokenField(view,
                                  {QStringLiteral("MergeTagsTextBox_ContextMenu_InsertSymbolHeader"),
                                   QStringLiteral("MergeTagsTextBox_ContextMenu_InsertFieldHeader")},
                                  tags, captions);
    m_replyNameField->controller()->setNoRequiredAlertBorder(true);
    m_replyNameField->controller()->tokenField()->setPlaceholderText(
        Strings::text(QStringLiteral("UcCampHeader_ReplyToAliasWaterMark")));
    m_replyNameField->startWithCampaign(captions);
    m_replyNameField->setGeometry(515, 58, 475, 32);
    m_replyNameField->setDelegate(this);
    return view;
}

void MessageHeaderReplyFieldsViewController::viewDidAppear()
{
    view();
    m_isCopiedAddress = false;
    m_isCopiedName = false;
    const QStringList captions = recipientFieldCaptions(campaign().get());
    for (QVTokenFieldView* field : {m_replyAddressField.data(), m_replyNameField.data()}) {
        field->setListTokens(tokenList(), captions);
        field->setDelegate(this);
    }
    updateTextField();
    m_replyAddressField->controller()->tokenField()->setUnselectedBorder();
    m_replyNameField->controller()->tokenField()->setUnselectedBorder();
    updateValidity();
}

namespace {

struct ShownReply
{
    QString text;
    // The reply-to follows the sender: it is the sender's, or both are empty.
    bool copied = false;
};

// The message's own reply-to value, else the account's default, else nothing.
ShownReply shownReply(const QString& own, const QString& sender, const QString& accountDefault)
{
    if (!own.isEmpty())
        return {own, own == sender};
    if (!accountDefault.isEmpty())
        return {accountDefault, false};
    return {QString(), sender.isEmpty()};
}

} // namespace

void MessageHeaderReplyFieldsViewController::updateTextField()
{
    const auto settings = sendSettingObject();
    const AccountSettings::ReplyTo defaults = AccountSettings::defaultReplyTo(store());
    const ShownReply address = shownReply(settings ? settings->EmailReplyTo() : QString(),
                                          settings ? settings->EmailFrom() : QString(), defaults.address);
    const ShownReply name = shownReply(settings ? settings->AliasReplyTo() : QString(),
                                       settings ? settings->AliasFrom() : QString(), defaults.name);
    {
        // Shown values, the account's default among them, are not the user's: nothing
        // is written for them.
        Filling filling(*this);
        m_replyAddressField->setStringValue(address.text);
        m_replyNameField->setStringValue(name.text);
    }
    m_isCopiedAddress = address.copied;
    m_isCopiedName = name.copied;
}

void MessageHeaderReplyFieldsViewController::textDidChange(QVTokenFieldView* view)
{
    const auto campaign = this->campaign();
    const bool write = !isFilling() && isDraft(campaign.get());
    const QString text = view->stringValue();
    if (view == m_replyAddressField) {
        if (!isFilling() && text != m_recipientAddress)
            m_isCopiedAddress = false;
        if (write) {
            campaign->metadata()->setEmailReplyTo(text);
            if (sendSettingObject())
                sendSettingObject()->setEmailReplyTo(text);
        }
        updateValidity();
    } else if (view == m_replyNameField) {
        if (!isFilling() && text != m_recipientAlias)
            m_isCopiedName = false;
        if (write) {
            campaign->metadata()->setAliasReplyTo(text);
            if (sendSettingObject())
                sendSettingObject()->setAliasReplyTo(text);
        }
    }
}

void MessageHeaderReplyFieldsViewController::copyIntoField(QVTokenFieldView* field, const QString& text, bool byUser)
{
    if (!field || !m_isCopiedAddress || !m_isCopiedName)
        return;
    if (byUser) {
        field->setStringValue(text);
        return;
    }
    Filling filling(*this);
    field->setStringValue(text);
}

void MessageHeaderReplyFieldsViewController::setReplyAddressString(const QString& address, bool byUser)
{
    m_recipientAddress = address;
    copyIntoField(m_replyAddressField, address, byUser);
}

void MessageHeaderReplyFieldsViewController::setReplyAliasString(const QString& alias, bool byUser)
{
    m_recipientAlias = alias;
    copyIntoField(m_replyNameField, alias, byUser);
}

void MessageHeaderReplyFieldsViewController::textHasFocus(QVTokenFieldView* view, bool focus)
{
    if (!delegate2())
        return;
    if (view == m_replyAddressField)
        delegate2()->fieldWithSymbolsHasFocused(focus);
    else
        delegate2()->nameFieldWithSymbolsHasFocused(focus);
}

QVTokenFieldView* MessageHeaderReplyFieldsViewController::getTokenFieldViewWithFocus() const
{
    if (m_replyAddressField && m_replyAddressField->controller()->inFocus())
        return m_replyAddressField;
    if (m_replyNameField && m_replyNameField->controller()->inFocus())
        return m_replyNameField;
    return nullptr;
}

bool MessageHeaderReplyFieldsViewController::testIsValidViewController() const
{
    return m_replyAddressField && isAcceptedAddress(m_replyAddressField->stringValue());
}

void MessageHeaderReplyFieldsViewController::viewWillDisappear()
{
    SplittedCampaignRightViewController::viewWillDisappear();
    if (!isViewLoaded() || !isDraft(campaign().get()) || !sendSettingObject())
        return;
    sendSettingObject()->setEmailReplyTo(m_replyAddressField->stringValue());
    sendSettingObject()->setAliasReplyTo(m_replyNameField->stringValue());
}
