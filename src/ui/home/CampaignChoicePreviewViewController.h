#pragma once

#include "campaignmanager/CampaignEntries.h"
#include "ui/screen/Screen.h"

#include <QList>
#include <QPointer>

#include <memory>

class QLabel;
class QScrollArea;

// A campaign of the new-campaign choice at full size: its thumbnail, the whole capture
// of its message and its name, paged through the choice's campaigns (first, previous,
// next, last; the ends wrap), and the copy popin of the one shown. It has no crumb of
// its own: back returns to the choice.
class CampaignChoicePreviewViewController : public Screen
{
    Q_OBJECT

public:
    CampaignChoicePreviewViewController(Navigator& navigator, std::shared_ptr<Indexer> index,
                                        QList<std::shared_ptr<IndexObject>> campaigns,
                                        std::shared_ptr<IndexObject> current, QObject* parent = nullptr);

    QString title() const override;
    bool displayBreabcrumItem() const override { return false; }
    void viewDidAppear() override;

    std::shared_ptr<IndexObject> currentCamp() const { return m_current; }
    void loadCamp(const std::shared_ptr<IndexObject>& entry);
    // Whether the campaign shown has a capture of its message.
    bool showsCapture() const;

    void first();
    void previous();
    void next();
    void last();
    void deployCamp();
    void getBack();

protected:
    QWidget* loadView() override;

private:
    void step(qsizetype by);

    std::shared_ptr<Indexer> m_index;
    QList<std::shared_ptr<IndexObject>> m_camps;
    std::shared_ptr<IndexObject> m_current;
    QPointer<QLabel> m_titleLabel;
    QPointer<QLabel> m_noMessLabel;
    QPointer<QLabel> m_smallPreview;
    QPointer<QLabel> m_bigPreview;
    QPointer<QScrollArea> m_scrollView;
};
