#pragma once

#include "MessLinksTableController.h"
#include "MessageLinksModel.h"
#include "ui/campaign/CampaignRightViewController.h"
#include "ui/kit/Button.h"
#include "ui/shell/chrome/PanelViews.h"
#include "ui/shell/toolbar/Toolbar.h"

#include <QPointer>

class LinkChoicePopin;
class PopinContentController;
class QLabel;

// The campaign page that lists every link of one send's message: the links of the HTML
// content or those of the text content (two switches with their counts), each with its
// kind, tracking, name and address, a test of all links of the shown table and a button
// that makes the selected link an unsubscribe link. Unsubscribe and web-copy links
// that need settings open their popins. Edits are stored on every change of kind,
// settings request, address edit and when the page is left; a campaign that is not a
// draft is shown read-only (only the two switches act) and nothing is written.
class MessLinksViewController : public SplittedCampaignRightViewController
{
    Q_OBJECT
public:
    MessLinksViewController(const std::shared_ptr<StoreManager>& store,
                            const std::shared_ptr<CampaignManager>& campaign, Screen* campaignsViewController,
                            bool isSendA = true);
    ~MessLinksViewController() override;

    QString sectionTitle() const override;
    QString title() const override { return sectionTitle(); }
    void viewDidAppear() override;
    void viewWillDisappear() override;
    void forceViewWillDisappear() override;
    void didResize() override;

    // 1 while the HTML links are shown, 0 for the text links.
    int linkContext() const { return m_linkContext; }
    MessageLinksModel* links() const { return m_links; }
    MessLinksTableController* htmlLinksTableview() const { return m_htmlTable; }
    MessLinksTableController* textLinksTableview() const { return m_textTable; }
    MessLinksTableController* shownTable() const;
    Button* htmlButt() const { return m_htmlButt; }
    Button* textButt() const { return m_textButt; }
    Button* testButt() const { return m_testButt; }
    Button* desaboButt() const { return m_desaboButt; }
    QWidget* emptyImageView() const { return m_emptyView; }
    QLabel* messageLabel() const { return m_messageLabel; }
    // The link popin opened last, while it is open.
    std::shared_ptr<LinkChoicePopin> openPopin() const { return m_popin.lock(); }

    // The count titles of the two switches.
    static QString htmlLinksTitle(int count);
    static QString textLinksTitle(int count);

public slots:
    void changeContext(Button* sender);
    void testButtPressed();
    void desaboButtPressed();
    // The popins' settings were saved: the links are read again.
    void settingsDidChange();

protected:
    QWidget* loadView() override;

private:
    QWidget* makeView();
    // The texts and connections once the widgets exist.
    void setUpAfterLoad();
    void refreshWithCurrentState();
    void makeCounts();
    void kindChosen(MessageLinksModel::Content content, int row, int kind);
    void showSettings(MessageLinksModel::Followup followup, MessageLinksModel::Content content, int row);
    void showPopin(const std::shared_ptr<LinkChoicePopin>& popin);
    void showMessage(const QString& message);
    void updateDesabo();
    void layoutPanel();

    QPointer<MessageLinksModel> m_links;
    int m_linkContext = 1;
    QPointer<Toolbar> m_toolbar;
    QPointer<PanelWhiteHeader> m_panelView;
    QPointer<MessLinksTableController> m_htmlTable;
    QPointer<MessLinksTableController> m_textTable;
    QPointer<Button> m_htmlButt;
    QPointer<Button> m_textButt;
    QPointer<Button> m_testButt;
    QPointer<Button> m_desaboButt;
    // The orange line under the switch of the shown table.
    QPointer<QWidget> m_switchMarker;
    QPointer<QWidget> m_emptyView;
    QPointer<QLabel> m_noLinksMessage;
    QPointer<QLabel> m_messageLabel;
    std::weak_ptr<LinkChoicePopin> m_popin;
};
