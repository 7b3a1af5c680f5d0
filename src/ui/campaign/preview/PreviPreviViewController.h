#pragma once

#include "PVWCollectionView.h"
#include "PVWItem.h"
#include "PreviewsModel.h"
#include "ui/campaign/CampaignRightViewController.h"
#include "ui/kit/HelpButtonView.h"

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>

#include <memory>

class HelpView;
class PopinContentController;
class PreviewsDiaporamaViewController;

// The campaign's previews page: how web mails and mail programs show the message. Two
// galleries of tiles (web mails, mail programs), a check box that lets the clients that
// show messages without images take part, its help bubble, a disclaimer and the run
// button, live once the service knows the campaign's test. A finished tile opens the
// slideshow in the campaign screen; failures of the service show the service-error
// popin, whose yes tries the failed step again. The work is the model's.
class PreviPreviViewController : public CampaignRightViewController, public HelpButtonViewDelegate
{
    Q_OBJECT

public:
    PreviPreviViewController(const std::shared_ptr<StoreManager>& store,
                             const std::shared_ptr<CampaignManager>& campaign, Screen* campaignsViewController,
                             bool isSendA = true);
    ~PreviPreviViewController() override;

    QString sectionTitle() const override { return QString(); }
    void viewDidAppear() override;
    void didResize() override;

    PreviewsModel& model() { return *m_model; }
    PVWCollectionView* webmailsGallery() const { return m_collWebmails; }
    PVWCollectionView* appsGallery() const { return m_collApps; }
    QCheckBox* noImageChecker() const { return m_noImageChecker; }
    QLabel* disclaimer() const { return m_disclaimer; }
    QPushButton* runButton() const { return m_runVersionButton; }
    QScrollArea* mainScrollView() const { return m_mainScrollView; }
    HelpView* helpView() const;
    // The popin shown last (service error, waiting, message choice).
    std::shared_ptr<PopinContentController> popin() const { return m_popin.lock(); }
    // The slideshow while it is open.
    std::shared_ptr<PreviewsDiaporamaViewController> slideshow() const { return m_slideshow.lock(); }

    // Opens the slideshow on a finished tile.
    void showItem(const PVWItemPtr& item);

    // HelpButtonViewDelegate.
    void actionHelpFormat(HelpButtonView* sender) override;
    void openActionHelpFormat(HelpButtonView* sender) override;
    void closeActionHelpFormat(HelpButtonView* sender) override;

public slots:
    void launchPrevi();
    void changedNoImage();

protected:
    QWidget* loadView() override;

private:
    void refreshUI();
    void refreshTile(PVWItem* item);
    void refreshDisclaimer();
    void layoutPage();
    void showServiceError(PreviewsModel::Failure failure);
    void showRunRefused();
    void showMessageChoice(const QString& thumbnailA, const QString& thumbnailB);
    void showPopin(const std::shared_ptr<PopinContentController>& popin);
    void captureRetrieved(const PVWItemPtr& item);

    std::unique_ptr<PreviewsModel> m_model;
    std::weak_ptr<PopinContentController> m_popin;
    std::weak_ptr<PreviewsDiaporamaViewController> m_slideshow;
    // Held here only when no campaign screen holds it (a page shown on its own).
    std::shared_ptr<PreviewsDiaporamaViewController> m_keptSlideshow;
    QPointer<QScrollArea> m_mainScrollView;
    QPointer<QWidget> m_capturesContentView;
    QPointer<QLabel> m_webmailsTitle;
    QPointer<QLabel> m_appsTitle;
    QPointer<PVWCollectionView> m_collWebmails;
    QPointer<PVWCollectionView> m_collApps;
    QPointer<QCheckBox> m_noImageChecker;
    QPointer<CustomHelpButtonView> m_noImageHelp;
    QPointer<QLabel> m_disclaimer;
    QPointer<QPushButton> m_runVersionButton;
    QPointer<HelpView> m_helpView;
};
