#pragma once

#include "ui/campaign/CampaignRightViewController.h"

#include <QPointer>

class HTMLContentViewController;

// The base of every page the message's HTML page shows inside itself: the builder, the
// structures gallery and its preview, the quick HTML editor and the code editor.
class HTMLPartViewController : public SplittedCampaignRightViewController
{
    Q_OBJECT
public:
    using SplittedCampaignRightViewController::SplittedCampaignRightViewController;

    // The HTML page showing this page; pages that navigate through it (the structure
    // pages) hand over to the builder through it.
    HTMLContentViewController* htmlContentViewController() const;
    void setHtmlContentViewController(HTMLContentViewController* page);

    // The builder's origin of its document (0 a new empty one, 1 an existing builder
    // document, 2 a structure just deployed); other pages ignore it.
    virtual void setHtmlKind(int kind) { (void)kind; }

private:
    QPointer<SplittedCampaignRightViewController> m_htmlContentViewController;
};
