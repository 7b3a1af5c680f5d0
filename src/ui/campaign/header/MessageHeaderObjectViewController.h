#pragma once

#include "MessageHeaderPanel.h"
#include "ui/campaign/CampaignRightViewController.h"
#include "ui/kit/StyledLabel.h"
#include "ui/widgets/QVTokenFieldView.h"

#include <QPointer>

class MessageHeaderPreviewViewController;

// The subject panel of the message header page: the subject of the page's message and,
// on message A's page of a campaign split-tested on the subject, the subject of message
// B as well. Typing stores the subject in the send settings (a draft only) and feeds the
// preview; leaving message A's page copies subject A into the campaign metadata.
class MessageHeaderObjectViewController : public CampaignRightViewController,
                                          public MessageHeaderFieldPanel,
                                          public QVTokenFieldViewDelegate
{
    Q_OBJECT

public:
    MessageHeaderObjectViewController(const std::shared_ptr<StoreManager>& store,
                                      const std::shared_ptr<CampaignManager>& campaign, Screen* campaignsViewController,
                                      bool isSendA);

    void setApercuViewController(MessageHeaderPreviewViewController* preview) { m_apercuViewController = preview; }
    void setTokenList(const QStringList& tokens) override;

    void viewDidAppear() override;
    void viewWillDisappear() override;

    QVTokenFieldView* tokenFieldViewA() const { return m_tokenFieldViewA; }
    QVTokenFieldView* tokenFieldViewB() const { return m_tokenFieldViewB; }
    StyledLabel* titleA() const { return m_titleA; }
    StyledLabel* titleB() const { return m_titleB; }
    QWidget* horizontalSeparator() const { return m_horizontalSeparator; }

    QVTokenFieldView* getTokenFieldViewWithFocus() const override;
    bool testIsValidViewController() const override;
    void setFocus();
    void setFocusAtEndOfTextField();
    bool isEmpty() const;
    void updateTextField();
    // Whether the panel edits two subjects (message A's page of a subject split).
    bool hasTwoSubjects() const;

    // QVTokenFieldViewDelegate
    void textDidChange(QVTokenFieldView* view) override;
    void textHasFocus(QVTokenFieldView* view, bool focus) override;

protected:
    QWidget* loadView() override;

private:
    QVTokenFieldView* configObject(QWidget* parent, bool isFieldA);

    // Owned by the page, as this panel is.
    MessageHeaderPreviewViewController* m_apercuViewController = nullptr;
    QPointer<StyledLabel> m_titleObject;
    QPointer<StyledLabel> m_titleA;
    QPointer<StyledLabel> m_titleB;
    QPointer<QVTokenFieldView> m_tokenFieldViewA;
    QPointer<QVTokenFieldView> m_tokenFieldViewB;
    QPointer<QWidget> m_horizontalSeparator;
};
