#pragma once

#include "MessEditModeModel.h"
#include "ui/campaign/html/HTMLPartViewController.h"
#include "ui/widgets/ScrollButton.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <functional>
#include <memory>

class PopinContentController;
class TemplatesViewController;
class WebHTMLImportPopinController;

// The creation mode page of a send (the "Create" item of message A or B): where its
// HTML message is started from a local HTML file, a web page, pasted HTML, the
// drag-and-drop builder or the code editor, from a template, or made by a
// custom-creation service. When the send has a message already, every road asks first
// whether it may be replaced (the template gallery asks once a template is chosen).
// Every road ends on the send's HTML page, which shows the editor it chose. A campaign
// that is no longer a draft shows the page disabled.
class MessEditModeViewController : public HTMLPartViewController, public ScrollButtonDelegate
{
    Q_OBJECT

public:
    using FileChooser = std::function<QString()>;
    // The templates menu's entries, by key.
    enum TemplatesMenuKey
    {
        CatalogueTemplates = 0,
        SavedTemplates = 1,
        CustomCreation = 2
    };

    MessEditModeViewController(const std::shared_ptr<StoreManager>& store,
                               const std::shared_ptr<CampaignManager>& campaign, Screen* campaignsViewController,
                               bool isSendA = true);
    ~MessEditModeViewController() override;

    QString sectionTitle() const override { return QString(); }
    QString title() const override;
    void viewDidAppear() override;

    MessEditModeModel* model() const { return m_model; }
    // The chooser of the local file road (an open panel by default); an empty path
    // cancels.
    void setFileChooser(FileChooser chooser) { m_fileChooser = std::move(chooser); }
    // The popin shown last (the question, the web import or an error), while open.
    std::shared_ptr<PopinContentController> openPopin() const { return m_popin.lock(); }
    QPushButton* button(MessEditModeModel::Road road) const;
    ScrollButton* templatesMenu() const { return m_templatesMenu; }
    // The gallery the templates menu opened last, while the campaign screen shows it.
    std::shared_ptr<TemplatesViewController> gallery() const { return m_gallery.lock(); }

    // The roads, as the page's buttons start them (the question first when needed).
    void startRoad(MessEditModeModel::Road road);
    // The custom-creation service, in the browser.
    void openCustomCreation();
    // The template gallery of the send, on the catalogue (mode 1) or the account's own
    // templates (mode 0), shown by the campaign screen in the page's place.
    void openTemplates(int mode);
    // A choice in the templates menu.
    void selectedItem(ScrollButton* button) override;

signals:
    // A road ended and the page left for the HTML page (tests follow it).
    void wentToHtmlPage();

protected:
    QWidget* loadView() override;

private:
    void goOn(MessEditModeModel::Road road);
    void importLocal();
    void importWeb();
    void goToHtmlPage();
    // The continuation of a road: the HTML page once written, else the failure told
    // under the title's key.
    MessEditModeModel::Done roadEnd(const QString& failureTitleKey);
    void showError(const QString& titleKey, const Error& error);
    void showPopin(const std::shared_ptr<PopinContentController>& popin);
    // The templates menu's entries: the account's own templates only when it has some.
    void initModelesButton();

    QPointer<MessEditModeModel> m_model;
    FileChooser m_fileChooser;
    std::weak_ptr<PopinContentController> m_popin;
    QPointer<QWidget> m_content;
    QPointer<QLabel> m_readOnlyNotice;
    QPointer<ScrollButton> m_templatesMenu;
    std::weak_ptr<TemplatesViewController> m_gallery;
    QPushButton* m_buttons[5] = {};
};
