#pragma once

#include <QString>

#include <any>
#include <functional>
#include <memory>

class Notification;
class PopinContentController;
class QWidget;
class Screen;

// What a screen may ask of the main window: move between screens, open a section or
// another screen by its destination, show a popin over the window, and use the task
// area. The shell's window controller implements it once; screens get it in their
// constructor and never look for the window themselves. Main thread only.
class Navigator
{
public:
    using ScreenPtr = std::shared_ptr<Screen>;

    // Screens and panels that one screen opens from another. The application
    // registers an opener for each destination that exists; a control whose
    // destination has none is hidden (canOpen), never left dead.
    enum class Destination
    {
        NewCampaign, // the new-campaign choice
        NewList, // a new contact list
        NewBlacklist, // a new blacklist
        NewTemplate, // a new template
        OpenCampaign, // argument: the campaign's index entry (IndexObject)
        GeneralSettings, // the settings panel
        DomainSettings, // argument: `true` from a campaign's page, or a bought domain to renew (QString)
        DomainChoice, // argument: a callback answering the chosen domain
        BuyCredits, // the credits shop
        RebuildStatistics, // argument: the campaign (RebuildStatisticsRequest)
        PhotoLibrary, // argument: what to do with the chosen photo (PhotoLibraryChoice)
        CropImage, // argument: the image and what to do with the crop (CropImageRequest)
        ImportMapping, // argument: the imported columns, the fields and the answers (ImportMappingRequest)
        PasteContacts, // argument: the answers of the paste popin (PasteContactsRequest)
        CampaignReport, // argument: the campaign's identifier (QString)
        SplitDecision, // argument: the campaign's identifier (QString)
        BuyDomainCredits, // domain credits bought with the card on file
        CloudOffer, // a window of the paid cloud offer; argument: which (CloudOfferWindow)
        NotEnoughCredits, // the popin of a send the credits cannot pay, with its way to buy them
        DestinationCount
    };
    using Opener = std::function<void(const std::any& argument)>;

    // The campaign whose statistics are rebuilt (RebuildStatistics' argument).
    struct RebuildStatisticsRequest
    {
        QString campaignID;
        QString campaignName;
    };

    // The windows of the paid cloud offer (CloudOffer's argument).
    enum class CloudOfferWindow
    {
        Discover, // a first subscription
        AddUsers, // users added to the current subscription
        Renew // the subscription renewed
    };

    // The sections of the breadcrumb's section menu.
    enum Section
    {
        Lists = 0,
        Templates = 1,
        Campaigns = 2,
        Reports = 3,
        Blacklists = 4,
        Extensions = 5
    };

    virtual ~Navigator() = default;

    // Shows the screen above the one on top.
    virtual void push(const ScreenPtr& screen, bool withBreadcrumb = true) = 0;
    // Shows the screen in place of the one on top.
    virtual void replaceTop(const ScreenPtr& screen, bool withBreadcrumb = true) = 0;
    // Goes back one screen, once the screen on top agreed to be left.
    virtual void pop() = 0;
    // Goes back to the home screen, once the screen on top agreed to be left.
    virtual void backToHome() = 0;
    virtual ScreenPtr currentScreen() const = 0;
    // The breadcrumb shows the screens' titles again.
    virtual void refreshBreadcrumb() = 0;
    // The crumbs show their screens' titles again (a name being typed).
    virtual void refreshBreadcrumbTitles() = 0;

    // The section's screens right above home; false when the section has none.
    virtual bool openSection(int section) = 0;
    virtual bool hasSection(int section) const = 0;

    virtual bool canOpen(Destination destination) const = 0;
    // Opens the destination; logged and ignored when it has no opener.
    virtual void open(Destination destination, const std::any& argument = {}) = 0;

    // Shows the popin over the main window.
    virtual void showPopin(const std::shared_ptr<PopinContentController>& popin) = 0;
    // The main window's content, for overlays (a busy mask while a screen loads).
    virtual QWidget* windowContent() const = 0;

    // The task area: a notice stays listed until removed.
    virtual void addTask(const std::shared_ptr<Notification>& task) = 0;
    virtual void removeTask(const std::shared_ptr<Notification>& task) = 0;
};
