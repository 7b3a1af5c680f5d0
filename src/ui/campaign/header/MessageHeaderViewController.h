#pragma once

#include "MessageHeaderPanel.h"
#include "MessageHeaderSymbols.h"
#include "ui/campaign/CampaignRightViewController.h"
#include "ui/kit/SmallViews.h"
#include "ui/widgets/ScrollButton.h"

#include <QPointer>

#include <functional>
#include <memory>

class Button;
class MessageHeaderAdvancedFieldsViewController;
class MessageHeaderObjectViewController;
class MessageHeaderPreviewViewController;
class MessageHeaderRecipientsFieldsViewController;
class MessageHeaderReplyFieldsViewController;
class QVTokenFieldView;
class Toolbar;
class ToolbarItemView;

// The message header page of the campaign screen: the envelope of one message (A or B)
// of a campaign. It hosts five panels stacked in a scrolling area (subject, sender and
// recipient, reply-to, advanced fields, preview) under a toolbar (merge tags, symbols,
// advanced fields, sending domain, show/hide preview), hands them the send settings
// and the merge tags, combines their validity, routes merge tags and symbols to the
// focused field, keeps the reply-to in step with the sender and lays everything out.
// A campaign that is not a draft shows read-only and writes nothing.
class MessageHeaderViewController : public SplittedCampaignRightViewController,
                                    public MessageHeaderPanelDelegate,
                                    public ScrollButtonDelegate,
                                    public MessageHeaderSymbolsButtonViewControllerDelegate,
                                    public ScrollViewDelegate
{
    Q_OBJECT

public:
    MessageHeaderViewController(const std::shared_ptr<StoreManager>& store,
                                const std::shared_ptr<CampaignManager>& campaign, Screen* campaignsViewController,
                                bool isSendA);
    ~MessageHeaderViewController() override;

    void viewWillAppear() override;
    void viewDidAppear() override;
    void viewWillDisappear() override;
    bool letsTheCampaignBeSavedWhileShown() const override { return true; }
    QString sectionTitle() const override;
    void didResize() override;

    // MessageHeaderPanelDelegate
    void viewResizing(QWidget* panelView) override;
    void updateIsValid() override;
    void objectViewHasFocus(bool focus) override;
    void fieldWithSymbolsHasFocused(bool focus) override;
    void nameFieldWithSymbolsHasFocused(bool focus) override;
    void recipientsEmailDidChanged(const QString& text, bool byUser) override;
    void recipientsAliasDidChanged(const QString& text, bool byUser) override;
    // ScrollButtonDelegate: the merge-tag menu or the advanced-fields menu.
    void selectedItem(ScrollButton* button) override;
    // ScrollViewDelegate
    void scrollWheel() override {}
    // From the symbols button: remember the focused field, then insert the chosen symbol.
    void updateTokenViewFocus() override;
    void selectedSymbolItem(const QString& symbol) override;

    void configTokenList();
    void updatePersonalizationFieldsWithSystemTag(bool systemTags);
    void enableSymbolsButton(bool enabled);
    bool advancedFieldIsEnabled() const;
    void actionShowPreview();
    void settingsButtonClicked();
    // Sizes the panels' controls to the page's width and stacks the panels.
    void layoutPage();

    bool isValidViewController() const { return m_isValidViewController; }
    const std::shared_ptr<CampaignSendSettingEntity>& sendSettingObject() const { return m_sendSettingObject; }
    const QStringList& tokenList() const { return m_tokenList; }
    QVTokenFieldView* tokenViewSymbolFocus() const;

    MessageHeaderObjectViewController* objectFieldsViewController() const { return m_objectFieldsViewController.get(); }
    MessageHeaderRecipientsFieldsViewController* recipientFieldsViewController() const
    {
        return m_recipientFieldsViewController.get();
    }
    MessageHeaderReplyFieldsViewController* replyFieldsViewContoller() const
    {
        return m_replyFieldsViewContoller.get();
    }
    MessageHeaderAdvancedFieldsViewController* advancedFieldsViewController() const
    {
        return m_advancedFieldsViewController.get();
    }
    MessageHeaderPreviewViewController* previewFieldsViewController() const
    {
        return m_previewFieldsViewController.get();
    }
    MessageHeaderSymbolsButtonViewController* symbolsButtonViewController() const
    {
        return m_symbolsButtonViewController.get();
    }
    ScrollButton* advancedFieldsButtonScroll() const { return m_advancedFieldsButtonScroll; }
    ScrollButton* personalizationButtonScroll() const { return m_personalizationButtonScroll; }
    Button* showPreviewButton() const;
    Button* domainsButton() const;
    Toolbar* toolbar() const;
    ScrollView* scrollView() const { return m_scrollView; }
    QWidget* contentScrollView() const { return m_contentScrollView; }

protected:
    QWidget* loadView() override;
    void initView() override;
    // The page's view resized by its holder: the panels follow.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setUpAfterLoad();
    void configAdvancedFieldsScrollButton();
    void configShowPreviewButton();
    void configSymbolsButton();
    void configDomainsButton();
    void applyAdvancedSections();
    QList<MessageHeaderFieldPanel*> fieldPanels() const;
    // The focused field of the panels, in the order given; else the last field that
    // reported the focus on this page.
    QVTokenFieldView* focusedField(const QList<MessageHeaderFieldPanel*>& order) const;
    void rememberFocusedField();
    // A field gained (or lost) the focus: the symbols button and the merge-tag menu follow.
    void fieldFocused(bool focus, bool symbols, bool systemTags);

    // Layout passes, each answering its panel's height.
    float layoutPreviewView(int width);
    float layoutAdvancedView(int width);
    float layoutReplyView(int width);
    float layoutRecipientsView(int width);
    float layoutSubjectView(int width);

    bool m_isValidViewController = false;
    std::shared_ptr<CampaignSendSettingEntity> m_sendSettingObject;
    QPointer<QVTokenFieldView> m_tokenViewSymbolFocus;
    QPointer<QVTokenFieldView> m_lastFocusedField;
    std::unique_ptr<MessageHeaderObjectViewController> m_objectFieldsViewController;
    std::unique_ptr<MessageHeaderRecipientsFieldsViewController> m_recipientFieldsViewController;
    std::unique_ptr<MessageHeaderReplyFieldsViewController> m_replyFieldsViewContoller;
    std::unique_ptr<MessageHeaderAdvancedFieldsViewController> m_advancedFieldsViewController;
    std::unique_ptr<MessageHeaderPreviewViewController> m_previewFieldsViewController;
    std::unique_ptr<MessageHeaderSymbolsButtonViewController> m_symbolsButtonViewController;
    QPointer<ScrollButton> m_advancedFieldsButtonScroll;
    QPointer<ScrollButton> m_personalizationButtonScroll;
    QStringList m_tokenList;
    QPointer<QWidget> m_contentScrollView;
    QPointer<ScrollView> m_scrollView;
    QPointer<Button> m_showPreviewButton;
    QPointer<ToolbarItemView> m_symbolsButtonScrollView;
    QPointer<Button> m_domainsButton;
    QPointer<Toolbar> m_toolbar;
    bool m_previewShown = true;
};
