#pragma once

#include "MessTextModel.h"
#include "TextEditorTextView.h"
#include "html/FieldMergeTag.h"
#include "ui/campaign/CampaignRightViewController.h"
#include "ui/campaign/header/MessageHeaderSymbols.h"
#include "ui/widgets/ScrollButton.h"

#include <QPointer>

#include <memory>
#include <optional>

class Button;
class ChoicePopinController;
class LinkMergeTag;
class PopinContentController;
class QLabel;
class Toolbar;
class ToolbarItemView;

// The campaign page of a send's text version: the text with its link tokens and fields,
// filled from the HTML version when empty, offered a refresh when the HTML version no
// longer gives it, menus of fields, links and symbols, a header explaining the two
// versions, and, when the user moves on past the message pages, a check that the text
// holds an unsubscribe link. Saved shortly after each change and whenever the page is
// left; a campaign that is not a draft is shown read-only and nothing is written.
class MessTextViewController : public SplittedCampaignRightViewController,
                               public ScrollButtonDelegate,
                               public MessageHeaderSymbolsButtonViewControllerDelegate
{
    Q_OBJECT

public:
    MessTextViewController(const std::shared_ptr<StoreManager>& store, const std::shared_ptr<CampaignManager>& campaign,
                           Screen* campaignsViewController, bool isSendA = true);
    ~MessTextViewController() override;

    QString sectionTitle() const override;
    QString title() const override { return sectionTitle(); }
    void viewDidAppear() override;
    void viewWillDisappear() override;
    void forceViewWillDisappear() override;
    void didResize() override;
    bool canGoToItem(const CampaignWizardMenuItem* item) const override;
    void exitForItem(const CampaignWizardMenuItem* item, const Callback& accepted) override;

    MessTextModel* model() const { return m_model; }
    TextEditorTextView* textView() const { return m_textView; }
    Button* copyButton() const { return m_copyButt; }
    Button* deleteButton() const { return m_deleteButt; }
    ScrollButton* personalizationButton() const { return m_personalizationButton; }
    ScrollButton* linksButton() const { return m_linksButton; }
    QWidget* header() const { return m_header; }
    QWidget* disabledView() const { return m_disabledView; }
    QLabel* requiredLabel() const { return m_requiredLabel; }
    QLabel* messageLabel() const { return m_messageLabel; }
    // The popin shown last (a question, the alert or a link's settings), while open.
    std::shared_ptr<PopinContentController> openPopin() const { return m_popin.lock(); }

    // ScrollButtonDelegate
    void selectedItem(ScrollButton* button) override;
    // MessageHeaderSymbolsButtonViewControllerDelegate
    void updateTokenViewFocus() override {}
    void selectedSymbolItem(const QString& symbol) override;

public slots:
    // Fills the text from the HTML version, asking first when there is text.
    void importFromHTML();
    void displayFinaleString();
    void closeHeader();

protected:
    QWidget* loadView() override;

private:
    QWidget* makeView();
    void reloadTokens();
    void configLinkTypes();
    void setHeaderText();
    void layoutPage();
    void copyFromHTML();
    void contentDidChange();
    void didSettings(const LinkMergeTag& tag, bool forced);
    // A link of that kind of the links menu, at the selection.
    void insertLinkOfKind(int kind);
    // The alert's "add a link": the unsubscribe link on a line of its own at the end of
    // the text, where a footer stands, then its settings when they are still to choose.
    void addUnsubscribeLink();
    void showLinkSettings(MessTextModel::Followup followup, const QString& url);
    // The move to the page of that menu flag (none: no page), after the unsubscribe
    // alert when the text needs one.
    void checkUnsubscribeThen(std::optional<quint32> destinationFlag, const Callback& accepted);
    // Fills the page with what `open` read.
    void showOpened(const MessTextModel::Opened& opened);
    void askRefresh();
    void showPopin(const std::shared_ptr<PopinContentController>& popin);
    void ask(const QString& titleKey, const QString& messageKey, std::function<void()> yes);
    void showMessage(const QString& message);

    QPointer<MessTextModel> m_model;
    QPointer<Toolbar> m_toolbar;
    QPointer<Button> m_copyButt;
    QPointer<Button> m_deleteButt;
    QPointer<ScrollButton> m_personalizationButton;
    QPointer<ScrollButton> m_linksButton;
    QPointer<ToolbarItemView> m_symbolsSlot;
    std::unique_ptr<MessageHeaderSymbolsButtonViewController> m_symbols;
    QPointer<QLabel> m_innerTitle;
    QPointer<QLabel> m_requiredLabel;
    QPointer<QWidget> m_header;
    QPointer<QLabel> m_headerText;
    QPointer<QWidget> m_surrounder;
    QPointer<TextEditorTextView> m_textView;
    QPointer<QWidget> m_disabledView;
    QPointer<QLabel> m_messageLabel;
    QList<FieldMergeTag> m_fields;
    bool m_headerClosed = false;
    // Loading the text is no edit to save.
    bool m_loading = false;
    std::weak_ptr<PopinContentController> m_popin;
};
