#include "MessageHeaderRecipientsFieldsViewController.h"

#include "MessageHeaderFields.h"
#include "MessageHeaderPreviewViewController.h"
#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignSendEntities.h"
#include "core/Strings.h"
#include "ui/kit/ChoiceButtonCells.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/Separators.h"
#include "ui/widgets/MergeTagText.h"

using namespace MessageHeaderFields;

namespace {

constexpr int FieldHeight = 32;

} // namespace

MessageHeaderRecipientsFieldsViewController::MessageHeaderRecipientsFieldsViewController(
    const std::shared_ptr<StoreManager>& store, const std::shared_ptr<CampaignManager>& campaign,
    Screen* campaignsViewController, bool isSendA)
    : SplittedCampaignRightViewController(store, campaign, campaignsViewController, isSendA)
{
    setSendSettingObject(sendSettings(campaign.get(), isSendA));
}

QVTokenFieldView* MessageHeaderRecipientsFieldsViewController::addField(QWidget* parent, bool isAddress,
                                                                        const QRect& frame)
{
    const QStringList captions = recipientFieldCaptions(campaign().get());
    QStringList tags = MergeTagText::systemTokenList();
    tags << emailTag();
    QStringList sections{QStringLiteral("MergeTagsTextBox_ContextMenu_InsertFieldHeader")};
    if (!isAddress)
        sections.prepend(QStringLiteral("MergeTagsTextBox_ContextMenu_InsertSymbolHeader"));
    QVTokenFieldView* field = tokenField(parent, sections, tags, captions);
    if (!isAddress) {
        field->controller()->setNoRequiredAlertBorder(true);
        field->controller()->setProgressBar(false);
        field->controller()->tokenField()->setPlaceholderText(
            Strings::text(QStringLiteral("UcCampHeader_FromAliasWaterMark")));
    }
    field->setGeometry(frame);
    field->setDelegate(this);
    return field;
}

void MessageHeaderRecipientsFieldsViewController::addSenderLine(QWidget* group, int top, const QString& addressKey,
                                                                SenderLine line)
{
    line.addressTitle = label(group, addressKey, 253);
    line.addressTitle->setGeometry(20, top, 400, 18);
    line.address = addField(group, true, QRect(20, top + 18, 434, FieldHeight));
    line.domain = new StyledLabel(group);
    line.domain->setGeometry(458, top + 18, 80, FieldHeight);
    line.nameTitle = label(group, QStringLiteral("UcCampHeader_FromName"), 253);
    line.nameTitle->setGeometry(512, top, 400, 18);
    line.name = addField(group, false, QRect(514, top + 18, 475, FieldHeight));
}

QWidget* MessageHeaderRecipientsFieldsViewController::loadView()
{
    auto* view = new QWidget;
    view->resize(1020, 260);
    setSendSettingObject(sendSettings(campaign().get(), isSendA()));
    Filling filling(*this);

    m_senderAView = new QWidget(view);
    m_senderAView->setGeometry(0, 0, 1020, 100);
    m_titleSenderRecipient = label(m_senderAView, QStringLiteral("UcCampHeader_FromRecipientHeaders"), 40, true);
    m_titleSenderRecipient->setGeometry(20, 8, 600, 24);
    addSenderLine(
        m_senderAView, 40, QStringLiteral("UcCampHeader_FromAddressGroupA"),
        {m_subtitleAddressSenderA, m_addressSenderA, m_domainAddressSenderA, m_subtitleNameSenderA, m_nameSenderA});
    m_addressSenderA->controller()->tokenField()->setObjectName(QStringLiteral("messageSenderAddressText"));

    m_senderBView = new QWidget(view);
    m_senderBView->setGeometry(0, 100, 1020, 64);
    addSenderLine(
        m_senderBView, 6, QStringLiteral("UcCampHeader_FromAddressGroupB"),
        {m_subtitleAddressSenderB, m_addressSenderB, m_domainAddressSenderB, m_subtitleNameSenderB, m_nameSenderB});

    m_recipientDisplayButtonView = new QWidget(view);
    m_recipientDisplayButtonView->setGeometry(0, 164, 1020, 34);
    m_recipientFieldsDisplayButton = new Button(m_recipientDisplayButtonView);
    m_recipientFieldsDisplayButton->setCell(std::make_unique<CheckBoxButtonCell>());
    m_recipientFieldsDisplayButton->setButtonType(Button::ButtonType::PushOnPushOff);
    m_recipientFieldsDisplayButton->setAttributedTitle(
        FontManager::styledText(Strings::text(QStringLiteral("UcCampHeader_CustomName")), 253));
    m_recipientFieldsDisplayButton->setGeometry(
        18, 6, int(m_recipientFieldsDisplayButton->attributedTitle().size().width()) + 40, 22);
    m_recipientFieldsDisplayButton->setState(false);
    m_recipientFieldsDisplayButton->setTarget(this, "actionDisplayRecipientsAddressPersonalization");

    m_recipientFieldsView = new QWidget(view);
    m_recipientFieldsView->setGeometry(0, 198, 1020, 64);
    m_recipientAddressTitle = label(m_recipientFieldsView, QStringLiteral("UcCampHeader_EmailTo"), 253);
    m_recipientAddressTitle->setGeometry(20, 6, 400, 18);
    m_recipientAddress = addField(m_recipientFieldsView, true, QRect(20, 24, 475, FieldHeight));
    m_recipientAddress->setEditable(false);
    m_recipientAddress->setStringValue(emailTag());
    m_subtitleNameRecipient = label(m_recipientFieldsView, QStringLiteral("UcCampHeader_AliasTo"), 253);
    m_subtitleNameRecipient->setGeometry(512, 6, 400, 18);
    m_nameRecipient = addField(m_recipientFieldsView, false, QRect(514, 24, 475, FieldHeight));
    m_nameRecipient->controller()->tokenField()->setPlaceholderText(
        Strings::text(QStringLiteral("UcCampHeader_ReplyToAliasWaterMark")));
    m_recipientFieldsView->hide();

    m_separatorView = new HorizontalSeparator(view);
    m_separatorView->setGeometry(0, 262, 1020, 1);
    updateTextField();
    return view;
}

bool MessageHeaderRecipientsFieldsViewController::hasSenderB() const
{
    return isSendA() && splitKind(sendSettingObject().get()) == SplitSender;
}

void MessageHeaderRecipientsFieldsViewController::updateTextField()
{
    const auto campaign = this->campaign();
    const QString domain = sendingDomain(campaign.get());
    const auto settings = sendSettingObject();
    const auto settingsB = campaign ? campaign->sendConfigurationB() : nullptr;
    Filling filling(*this);
    m_addressSenderA->setStringValue(localPartForDisplay(settings ? settings->EmailFrom() : QString(), domain));
    m_nameSenderA->setStringValue(settings ? settings->AliasFrom() : QString());
    m_addressSenderB->setStringValue(localPartForDisplay(settingsB ? settingsB->EmailFrom() : QString(), domain));
    m_nameSenderB->setStringValue(settingsB ? settingsB->AliasFrom() : QString());
    m_recipientAddress->setStringValue(emailTag());
    m_nameRecipient->setStringValue(settings ? settings->AliasTo() : QString());
}

void MessageHeaderRecipientsFieldsViewController::viewDidAppear()
{
    view();
    const QStringList captions = recipientFieldCaptions(campaign().get());
    for (QVTokenFieldView* field : {m_addressSenderA.data(), m_nameSenderA.data(), m_addressSenderB.data(),
                                    m_nameSenderB.data(), m_recipientAddress.data(), m_nameRecipient.data()}) {
        field->setListTokens(tokenList(), captions);
        field->setDelegate(this);
    }
    updateTextField();
    for (QVTokenFieldView* field : {m_addressSenderA.data(), m_nameSenderA.data(), m_addressSenderB.data(),
                                    m_nameSenderB.data(), m_recipientAddress.data(), m_nameRecipient.data()})
        field->controller()->tokenField()->setUnselectedBorder();

    const bool senderB = hasSenderB();
    setLabelText(m_subtitleAddressSenderA,
                 Strings::text(senderB ? QStringLiteral("UcCampHeader_FromAddressGroupA")
                                       : QStringLiteral("UcCampHeader_FromAddress")),
                 253);
    m_senderBView->setVisible(senderB);
    m_recipientFieldsDisplayButton->setState(false);
    m_recipientPartShown = false;
    m_recipientFieldsView->hide();
    applySendingDomainMode();
}

void MessageHeaderRecipientsFieldsViewController::updateDomains()
{
    updateTextField();
    applySendingDomainMode();
}

void MessageHeaderRecipientsFieldsViewController::applySendingDomainMode()
{
    const QString domain = sendingDomain(campaign().get());
    m_isSelectedDomain = !domain.isEmpty();
    const QString message =
        Strings::text(m_isSelectedDomain ? QStringLiteral("UcSettingsCampaign_SettingsReplyAddressInvalid")
                                         : QStringLiteral("Campaign_EmailReplyTo_Mandatory"));
    const QString placeholder = Strings::text(m_isSelectedDomain ? QStringLiteral("UcCampHeader_FromLocalpartWaterMark")
                                                                 : QStringLiteral("UcCampHeader_FromAddressWaterMark"));
    for (StyledLabel* suffix : {m_domainAddressSenderA.data(), m_domainAddressSenderB.data()}) {
        if (m_isSelectedDomain) {
            setLabelText(suffix, QStringLiteral("@%1").arg(domain), 240);
            suffix->resize(int(suffix->attributedStringValue().size().width()) + 12, suffix->height());
        }
    }
    m_domainAddressSenderA->setVisible(m_isSelectedDomain);
    m_domainAddressSenderB->setVisible(m_isSelectedDomain && hasSenderB());
    for (QVTokenFieldView* address : {m_addressSenderA.data(), m_addressSenderB.data()}) {
        QVTokenField* field = address->controller()->tokenField();
        field->setEmailFormat(!m_isSelectedDomain);
        field->setEmailLocalPartFormat(m_isSelectedDomain);
        address->controller()->setMessage(1, message);
        address->controller()->setMessage(
            2, Strings::text(m_isSelectedDomain ? QStringLiteral("UcSettingsCampaign_SettingsReplyAddressInvalid")
                                                : QStringLiteral("Campaign_EmailAddress_Invalid")));
        field->setPlaceholderText(placeholder);
        address->startWithCampaign(recipientFieldCaptions(campaign().get()));
    }
    updateValidity();
}

void MessageHeaderRecipientsFieldsViewController::actionDisplayRecipientsAddressPersonalization()
{
    m_recipientPartShown = m_recipientFieldsDisplayButton->state();
    m_recipientFieldsView->setVisible(m_recipientPartShown);
    if (delegate2())
        delegate2()->viewResizing(view());
}

void MessageHeaderRecipientsFieldsViewController::textDidChange(QVTokenFieldView* view)
{
    const auto campaign = this->campaign();
    const bool byUser = !isFilling();
    // Only a user's change of a draft is written; shown values are already stored.
    const bool write = byUser && isDraft(campaign.get());
    const QString domain = sendingDomain(campaign.get());
    const QString text = view->stringValue();
    if (view == m_addressSenderA) {
        const QString value = completedAddress(text, domain);
        if (m_apercuViewController)
            m_apercuViewController->setMailExpA(value);
        if (write && sendSettingObject())
            sendSettingObject()->setEmailFrom(value);
        updateValidity();
        if (delegate2())
            delegate2()->recipientsEmailDidChanged(text, byUser);
    } else if (view == m_addressSenderB) {
        const QString value = completedAddress(text, domain);
        if (m_apercuViewController)
            m_apercuViewController->setMailExpB(value);
        if (write && campaign->sendConfigurationB())
            campaign->sendConfigurationB()->setEmailFrom(value);
        updateValidity();
    } else if (view == m_nameSenderA) {
        if (m_apercuViewController)
            m_apercuViewController->setNomExpA(text);
        if (delegate2())
            delegate2()->recipientsAliasDidChanged(text, byUser);
    } else if (view == m_nameSenderB) {
        if (m_apercuViewController)
            m_apercuViewController->setNomExpB(text);
    } else if (view == m_nameRecipient) {
        if (m_apercuViewController)
            m_apercuViewController->setNomDest(text);
    }
    updatePreview();
}

void MessageHeaderRecipientsFieldsViewController::updatePreview()
{
    if (m_apercuViewController)
        m_apercuViewController->updateFields();
}

void MessageHeaderRecipientsFieldsViewController::textHasFocus(QVTokenFieldView* view, bool focus)
{
    if (!delegate2())
        return;
    if (view == m_addressSenderA || view == m_addressSenderB || view == m_recipientAddress)
        delegate2()->fieldWithSymbolsHasFocused(focus);
    else
        delegate2()->nameFieldWithSymbolsHasFocused(focus);
}

QVTokenFieldView* MessageHeaderRecipientsFieldsViewController::getTokenFieldViewWithFocus() const
{
    for (QVTokenFieldView* field : {m_addressSenderA.data(), m_nameSenderA.data(), m_addressSenderB.data(),
                                    m_nameSenderB.data(), m_recipientAddress.data(), m_nameRecipient.data()}) {
        if (field && field->controller()->inFocus())
            return field;
    }
    return nullptr;
}

bool MessageHeaderRecipientsFieldsViewController::testIsValidViewController() const
{
    if (!m_addressSenderA)
        return false;
    // The same completion as on saving: a merge tag is never completed.
    const QString domain = sendingDomain(campaign().get());
    if (!isAcceptedAddress(completedAddress(m_addressSenderA->stringValue(), domain)))
        return false;
    return !hasSenderB() || isAcceptedAddress(completedAddress(m_addressSenderB->stringValue(), domain));
}

void MessageHeaderRecipientsFieldsViewController::viewWillDisappear()
{
    SplittedCampaignRightViewController::viewWillDisappear();
    const auto campaign = this->campaign();
    const auto settings = sendSettingObject();
    if (!isViewLoaded() || !isDraft(campaign.get()) || !settings)
        return;
    const QString domain = sendingDomain(campaign.get());
    settings->setEmailFrom(completedAddress(m_addressSenderA->stringValue(), domain));
    settings->setAliasFrom(m_nameSenderA->stringValue());
    if (hasSenderB() && campaign->sendConfigurationB()) {
        campaign->sendConfigurationB()->setEmailFrom(completedAddress(m_addressSenderB->stringValue(), domain));
        campaign->sendConfigurationB()->setAliasFrom(m_nameSenderB->stringValue());
    }
    settings->setEmailTo(m_recipientAddress->stringValue());
    settings->setAliasTo(m_nameRecipient->stringValue());
}
