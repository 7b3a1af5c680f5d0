#pragma once

#include "MessageHeaderPanel.h"
#include "ui/campaign/CampaignRightViewController.h"
#include "ui/kit/Button.h"
#include "ui/kit/StyledLabel.h"
#include "ui/widgets/QVTokenFieldView.h"

#include <QPointer>

class MessageHeaderPreviewViewController;

// The sender and recipient panel of the message header page: From address and name
// (and a second pair on message A's page of a campaign split-tested on the sender), and
// the To address and name of each recipient's copy. With a sending domain the From
// addresses are edited as local parts and stored completed with "@" and the domain; a
// merge tag is never completed. Only a user's change of a draft is written.
class MessageHeaderRecipientsFieldsViewController : public SplittedCampaignRightViewController,
                                                    public MessageHeaderFieldPanel,
                                                    public QVTokenFieldViewDelegate
{
    Q_OBJECT

public:
    MessageHeaderRecipientsFieldsViewController(const std::shared_ptr<StoreManager>& store,
                                                const std::shared_ptr<CampaignManager>& campaign,
                                                Screen* campaignsViewController, bool isSendA);

    void setApercuViewController(MessageHeaderPreviewViewController* preview) { m_apercuViewController = preview; }
    void viewDidAppear() override;
    void viewWillDisappear() override;

    // Re-reads the sending domain after the user changed it.
    void updateDomains();
    void updateTextField();
    // Shows or hides the recipient part by the check button, then asks for a layout.
    Q_INVOKABLE void actionDisplayRecipientsAddressPersonalization();

    QVTokenFieldView* getTokenFieldViewWithFocus() const override;
    bool testIsValidViewController() const override;
    bool isSelectedDomain() const { return m_isSelectedDomain; }
    // Whether the panel edits the second sender (a sender split).
    bool hasSenderB() const;

    StyledLabel* titleSenderRecipient() const { return m_titleSenderRecipient; }
    QWidget* senderAView() const { return m_senderAView; }
    QWidget* senderBView() const { return m_senderBView; }
    QWidget* separatorView() const { return m_separatorView; }
    QWidget* recipientDisplayButtonView() const { return m_recipientDisplayButtonView; }
    QWidget* recipientFieldsView() const { return m_recipientFieldsView; }
    Button* recipientFieldsDisplayButton() const { return m_recipientFieldsDisplayButton; }
    QVTokenFieldView* addressSenderA() const { return m_addressSenderA; }
    QVTokenFieldView* nameSenderA() const { return m_nameSenderA; }
    QVTokenFieldView* addressSenderB() const { return m_addressSenderB; }
    QVTokenFieldView* nameSenderB() const { return m_nameSenderB; }
    QVTokenFieldView* recipientAddress() const { return m_recipientAddress; }
    QVTokenFieldView* nameRecipient() const { return m_nameRecipient; }
    StyledLabel* subtitleAddressSenderA() const { return m_subtitleAddressSenderA; }
    StyledLabel* subtitleNameSenderA() const { return m_subtitleNameSenderA; }
    StyledLabel* subtitleNameSenderB() const { return m_subtitleNameSenderB; }
    StyledLabel* subtitleNameRecipient() const { return m_subtitleNameRecipient; }
    StyledLabel* domainAddressSenderA() const { return m_domainAddressSenderA; }
    StyledLabel* domainAddressSenderB() const { return m_domainAddressSenderB; }
    // Whether the recipient part is to be shown (the layout pass hides every group first).
    bool recipientPartShown() const { return m_recipientPartShown; }

    // QVTokenFieldViewDelegate
    void textDidChange(QVTokenFieldView* view) override;
    void textHasFocus(QVTokenFieldView* view, bool focus) override;

protected:
    QWidget* loadView() override;

private:
    QVTokenFieldView* addField(QWidget* parent, bool isAddress, const QRect& frame);
    // The controls of one sender's line, made by addSenderLine.
    struct SenderLine
    {
        QPointer<StyledLabel>& addressTitle;
        QPointer<QVTokenFieldView>& address;
        QPointer<StyledLabel>& domain;
        QPointer<StyledLabel>& nameTitle;
        QPointer<QVTokenFieldView>& name;
    };
    // A sender's address (with its domain suffix) and name, their labels `top` points
    // from the group's top.
    void addSenderLine(QWidget* group, int top, const QString& addressKey, SenderLine line);
    void applySendingDomainMode();
    void updatePreview();

    MessageHeaderPreviewViewController* m_apercuViewController = nullptr;
    bool m_isSelectedDomain = false;
    bool m_recipientPartShown = false;
    QPointer<StyledLabel> m_titleSenderRecipient;
    QPointer<QWidget> m_senderAView;
    QPointer<QWidget> m_senderBView;
    QPointer<QWidget> m_separatorView;
    QPointer<QWidget> m_recipientDisplayButtonView;
    QPointer<QWidget> m_recipientFieldsView;
    QPointer<Button> m_recipientFieldsDisplayButton;
    QPointer<StyledLabel> m_subtitleAddressSenderA;
    QPointer<StyledLabel> m_subtitleNameSenderA;
    QPointer<StyledLabel> m_subtitleAddressSenderB;
    QPointer<StyledLabel> m_subtitleNameSenderB;
    QPointer<StyledLabel> m_recipientAddressTitle;
    QPointer<StyledLabel> m_subtitleNameRecipient;
    QPointer<StyledLabel> m_domainAddressSenderA;
    QPointer<StyledLabel> m_domainAddressSenderB;
    QPointer<QVTokenFieldView> m_addressSenderA;
    QPointer<QVTokenFieldView> m_nameSenderA;
    QPointer<QVTokenFieldView> m_addressSenderB;
    QPointer<QVTokenFieldView> m_nameSenderB;
    QPointer<QVTokenFieldView> m_recipientAddress;
    QPointer<QVTokenFieldView> m_nameRecipient;
};
