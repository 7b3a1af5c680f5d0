#pragma once

#include "HTMLPartViewController.h"
#include "HtmlEditorRegistry.h"

// Stands in the HTML page for an editor page that is not available in this build: its
// name and a short notice. In the structures gallery's place, a button starts a builder
// message from an empty document.
class HtmlEditorPlaceholder : public HTMLPartViewController
{
    Q_OBJECT
public:
    HtmlEditorPlaceholder(HtmlEditorRegistry::Editor editor, const std::shared_ptr<StoreManager>& store,
                          const std::shared_ptr<CampaignManager>& campaign, Screen* campaignsViewController,
                          bool isSendA);

    HtmlEditorRegistry::Editor editor() const { return m_editor; }
    QString sectionTitle() const override;

protected:
    QWidget* loadView() override;

private:
    HtmlEditorRegistry::Editor m_editor;
};
