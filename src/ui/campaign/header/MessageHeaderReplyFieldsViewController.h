#pragma once

#include "MessageHeaderPanel.h"
#include "ui/campaign/CampaignRightViewController.h"
#include "ui/kit/StyledLabel.h"
#include "ui/widgets/QVTokenFieldView.h"

#include <QPointer>

// The reply-to panel of the message header page: the reply-to address and name of the
// page's message. A message without a reply-to of its own shows the account's default;
// while the reply-to is empty or equal to the sender it follows the sender as the user
// edits it. Only a user's change of a draft is written: showing stored values or the
// account's default writes nothing.
class MessageHeaderReplyFieldsViewController : public SplittedCampaignRightViewController,
                                               public MessageHeaderFieldPanel,
                                               public QVTokenFieldViewDelegate
{
    Q_OBJECT

public:
    MessageHeaderReplyFieldsViewController(const std::shared_ptr<StoreManager>& store,
                                           const std::shared_ptr<CampaignManager>& campaign,
                                           Screen* campaignsViewController, bool isSendA);

    void viewDidAppear() override;
    void viewWillDisappear() override;

    // The first sender's address (completed with the sending domain) or name changed;
    // copied into the field while the reply-to follows the sender.
    void setReplyAddressString(const QString& address, bool byUser);
    void setReplyAliasString(const QString& alias, bool byUser);

    QVTokenFieldView* getTokenFieldViewWithFocus() const override;
    bool testIsValidViewController() const override;
    void updateTextField();

    QVTokenFieldView* replyAddressField() const { return m_replyAddressField; }
    QVTokenFieldView* replyNameField() const { return m_replyNameField; }
    StyledLabel* replyAddressTitle() const { return m_replyAddressTitle; }
    StyledLabel* replyNameFieldTitle() const { return m_replyNameFieldTitle; }
    StyledLabel* replyAddressFieldTitle() const { return m_replyAddressFieldTitle; }
    bool isCopiedAddress() const { return m_isCopiedAddress; }
    bool isCopiedName() const { return m_isCopiedName; }

    // QVTokenFieldViewDelegate
    void textDidChange(QVTokenFieldView* view) override;
    void textHasFocus(QVTokenFieldView* view, bool focus) override;

protected:
    QWidget* loadView() override;

private:
    void copyIntoField(QVTokenFieldView* field, const QString& text, bool byUser);

    QString m_recipientAddress;
    QString m_recipientAlias;
    bool m_isCopiedAddress = false;
    bool m_isCopiedName = false;
    QPointer<QVTokenFieldView> m_replyAddressField;
    QPointer<QVTokenFieldView> m_replyNameField;
    QPointer<StyledLabel> m_replyAddressTitle;
    QPointer<StyledLabel> m_replyNameFieldTitle;
    QPointer<StyledLabel> m_replyAddressFieldTitle;
};
