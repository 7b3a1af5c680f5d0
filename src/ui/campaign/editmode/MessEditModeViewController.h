#pragma once

#include "MessEditModeModel.h"
#include "ui/campaign/html/HTMLPartViewController.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <functional>
#include <memory>

class PopinContentController;
class WebHTMLImportPopinController;

// The creation mode page of a send (the "Create" item of message A or B): where its
// HTML message is started from a local HTML file, a web page, pasted HTML, the
// drag-and-drop builder or the code editor, or made by a custom-creation service. When
// the send has a message already, every road asks first whether it may be replaced.
// Every road ends on the send's HTML page, which shows the editor it chose. A campaign
// that is no longer a draft shows the page disabled.
class MessEditModeViewController : public HTMLPartViewController
{
    Q_OBJECT

public:
    using FileChooser = std::function<QString()>;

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

    // The roads, as the page's buttons start them (the question first when needed).
    void startRoad(MessEditModeModel::Road road);
    // The custom-creation service, in the browser.
    void openCustomCreation();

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
    void showError(const Error& error);
    void showPopin(const std::shared_ptr<PopinContentController>& popin);

    QPointer<MessEditModeModel> m_model;
    FileChooser m_fileChooser;
    std::weak_ptr<PopinContentController> m_popin;
    QPointer<QWidget> m_content;
    QPointer<QLabel> m_readOnlyNotice;
    QPushButton* m_buttons[5] = {};
};
