#pragma once

#include "MessageHeaderPanel.h"
#include "ui/campaign/CampaignRightViewController.h"
#include "ui/kit/Button.h"
#include "ui/kit/StyledLabel.h"

#include <QPointer>

class CampaignRecipientEntity;

// The header preview at the foot of the message header page: the sender, subject and
// recipient of the message as a mail client's list, reading pane and mobile list show
// them, with merge tags replaced by the values of one of the campaign's recipients
// (chosen with previous and next) and, for a sender or subject split, version A or B.
// It keeps only the index of the chosen recipient in the campaign's collection and
// shows every value as plain text.
class MessageHeaderPreviewViewController : public CampaignRightViewController
{
    Q_OBJECT

public:
    MessageHeaderPreviewViewController(const std::shared_ptr<StoreManager>& store,
                                       const std::shared_ptr<CampaignManager>& campaign,
                                       Screen* campaignsViewController, bool isSendA);

    void viewDidAppear() override;

    void setSubjectA(const QString& text) { m_subjectA = text; }
    void setSubjectB(const QString& text) { m_subjectB = text; }
    void setMailExpA(const QString& text) { m_mailExpA = text; }
    void setMailExpB(const QString& text) { m_mailExpB = text; }
    void setNomExpA(const QString& text) { m_nomExpA = text; }
    void setNomExpB(const QString& text) { m_nomExpB = text; }
    void setNomDest(const QString& text) { m_nomDest = text; }
    void setSendSettingObject(const std::shared_ptr<CampaignSendSettingEntity>& settings)
    {
        m_sendSettingObject = settings;
    }
    void setDelegate2(MessageHeaderPanelDelegate* delegate) { m_delegate2 = delegate; }

    // Redraws every preview text.
    void updateFields();
    // The first recipient of the campaign's list, or the text saying there is none.
    void showRecipients();
    // The message list's columns and the reading pane fitted to the page's width: the
    // date column keeps its title and a whole date, the subject takes what is left.
    void layoutColumns(int width);
    // Collapses or expands the panel, then asks the page for a layout.
    void actionShow();
    Q_INVOKABLE void actionChangeGroup();
    Q_INVOKABLE void actionPreviousRecipient();
    Q_INVOKABLE void actionNextRecipient();
    // The text with its merge tags replaced for the chosen recipient.
    QString personalizeString(const QString& text) const;

    int indexCurrentRecipient() const { return m_indexCurrentRecipient; }
    // Version B shown (the version buttons are shown for sender and subject splits).
    bool showsVersionB() const;
    void selectVersion(bool versionB);
    int heightView() const { return m_heightView; }

    StyledLabel* showSelectedRecipient() const { return m_showSelectedRecipient; }
    StyledLabel* fromHeader() const { return m_fromHeader; }
    StyledLabel* subjectHeader() const { return m_subjectHeader; }
    StyledLabel* dateHeader() const { return m_dateHeader; }
    StyledLabel* subjectComputer() const { return m_subjectComputer; }
    StyledLabel* fromComputer() const { return m_fromComputer; }
    StyledLabel* destinataireComputer() const { return m_destinataireComputer; }
    StyledLabel* fromMobile() const { return m_fromMobile; }
    StyledLabel* subjectMobile() const { return m_subjectMobile; }
    Button* previousRecipientButton() const { return m_previousRecipientButton; }
    Button* nextRecipientButton() const { return m_nextRecipientButton; }
    Button* groupA() const { return m_groupA; }
    Button* groupB() const { return m_groupB; }

protected:
    QWidget* loadView() override;

private:
    // The chosen recipient's record, or null (also when the collection no longer holds
    // the index).
    std::shared_ptr<CampaignRecipientEntity> currentRecipient() const;
    void actionChangeRecipient();
    QString recipientAddressOf(const CampaignRecipientEntity& recipient) const;

    int m_indexCurrentRecipient = -1;
    int m_heightView = 0;
    QString m_subjectA;
    QString m_subjectB;
    QString m_mailExpA;
    QString m_mailExpB;
    QString m_nomExpA;
    QString m_nomExpB;
    QString m_mailDest;
    QString m_nomDest;
    std::shared_ptr<CampaignSendSettingEntity> m_sendSettingObject;
    MessageHeaderPanelDelegate* m_delegate2 = nullptr;

    QPointer<StyledLabel> m_titleView;
    QPointer<QWidget> m_matrixGroup;
    QPointer<Button> m_groupA;
    QPointer<Button> m_groupB;
    QPointer<StyledLabel> m_findRecipientTitle;
    QPointer<Button> m_previousRecipientButton;
    QPointer<Button> m_nextRecipientButton;
    QPointer<StyledLabel> m_showSelectedRecipient;
    QPointer<StyledLabel> m_fromTitle;
    QPointer<StyledLabel> m_subjectTitle;
    QPointer<StyledLabel> m_dateTitle;
    QPointer<QWidget> m_listHeader;
    QPointer<StyledLabel> m_fromHeader;
    QPointer<StyledLabel> m_subjectHeader;
    QPointer<StyledLabel> m_dateHeader;
    QPointer<StyledLabel> m_subjectComputer;
    QPointer<StyledLabel> m_fromComputer;
    QPointer<StyledLabel> m_recipientComputerText;
    QPointer<StyledLabel> m_destinataireComputer;
    QPointer<StyledLabel> m_fromMobile;
    QPointer<StyledLabel> m_subjectMobile;
    QPointer<StyledLabel> m_dateMobile;
    QPointer<StyledLabel> m_hourMobile;
};
