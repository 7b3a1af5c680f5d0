#pragma once

#include "campaignmanager/CampaignEntries.h"
#include "core/LivePointer.h"
#include "ui/screen/Screen.h"

#include <QList>

#include <functional>
#include <memory>

struct AccountContext;
class QListWidget;

// How a new campaign starts when the account already has campaigns: empty, or as a
// copy of one of them, with all its parameters (recipients kept) or its content only,
// chosen in the copy popin from the card of the campaign or its preview.
// With no campaign yet, a new campaign starts empty at once.
class CampaignChoiceViewController : public Screen
{
    Q_OBJECT

public:
    // The campaigns it makes open through the navigator (Destination::OpenCampaign).
    CampaignChoiceViewController(Navigator& navigator, std::shared_ptr<Indexer> index, QObject* parent = nullptr);

    // The answer to "New campaign" from the campaigns list, home or the application's
    // menu: the choice screen when the index has campaigns, else none (an empty
    // campaign is being created, then opened).
    static std::shared_ptr<CampaignChoiceViewController> choiceFor(Navigator& navigator,
                                                                   const std::shared_ptr<Indexer>& index);
    // choiceFor with the account's index, the choice pushed on the navigator.
    static void newCampaign(Navigator& navigator, const std::shared_ptr<const AccountContext>& context);

    void viewWillAppear() override;

    QString title() const override;
    const QList<std::shared_ptr<IndexObject>>& campaigns() const { return m_campaigns; }
    // Thumbnail files decoded so far by every choice screen (a file read again after
    // it was written again counts again).
    static int thumbnailsDecoded();

    // The actions of the screen: each makes a campaign in the background, then opens
    // it on the main thread (when the index made none, a message says so).
    void newCamp();
    void didDuplicateCampaign(const std::shared_ptr<IndexObject>& entry, bool full);
    // A card's buttons: the copy popin, or the preview screen paging through the cards.
    void selectCamp(const std::shared_ptr<IndexObject>& entry);
    void previewCamp(const std::shared_ptr<IndexObject>& entry);

    // The copy popin of the entry over the navigator's window; the copy opens once made
    // (also used by the preview screen).
    static void offerCopy(Navigator& navigator, const std::shared_ptr<Indexer>& index,
                          const std::shared_ptr<IndexObject>& entry);

protected:
    QWidget* loadView() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadCampaigns();
    void fillGrid();
    // The thumbnails of the cards in sight that never asked for theirs, decoded in the
    // background; each card asks once.
    void loadVisibleThumbnails();
    // A campaign made in the background, then opened; when none was made, the message of
    // `failureKey` says so over the window.
    void makeInBackground(std::function<std::shared_ptr<IndexObject>()> make, const char* failureKey);
    // One campaign made at a time: a second click while the first is being made makes nothing.
    bool m_making = false;

    std::shared_ptr<Indexer> m_index;
    QList<std::shared_ptr<IndexObject>> m_campaigns; // newest creation first
    // Null from the start of its destruction: its viewport, still filtered, goes after it.
    LivePointer<QListWidget> m_grid;
    QStringList m_thumbnails;
    QList<bool> m_thumbnailAsked;
    // Counts the fillings: a thumbnail decoded for an earlier one is dropped.
    quint64 m_filling = 0;
};
