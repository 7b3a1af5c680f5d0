#include "HtmlEditorPlaceholder.h"

#include "HTMLContentViewController.h"
#include "core/Strings.h"
#include "ui/campaign/CampaignPlaceholderPage.h"
#include "ui/screen/WebViewsModule.h"

#include <QPushButton>

namespace {

// The gallery and its preview share one title. With no default case, a value outside the enum
// falls through to an empty key.
QString titleKey(HtmlEditorRegistry::Editor editor)
{
    switch (editor) {
    case HtmlEditorRegistry::Editor::Builder:
        return QStringLiteral("UcCampMsg_WizardHtml");
    case HtmlEditorRegistry::Editor::Structures:
    case HtmlEditorRegistry::Editor::StructurePreview:
        return QStringLiteral("UcCampHtml_StructuresTitle");
    case HtmlEditorRegistry::Editor::QuickHtml:
        return QStringLiteral("UcCampHtml_QuickHtmlTitle");
    case HtmlEditorRegistry::Editor::CodeEditor:
        return QStringLiteral("UcCampHtml_CodeEditorTitle");
    }
    return {};
}

} // namespace

HtmlEditorPlaceholder::HtmlEditorPlaceholder(HtmlEditorRegistry::Editor editor,
                                             const std::shared_ptr<StoreManager>& store,
                                             const std::shared_ptr<CampaignManager>& campaign,
                                             Screen* campaignsViewController, bool isSendA)
    : HTMLPartViewController(store, campaign, campaignsViewController, isSendA)
    , m_editor(editor)
{
}

QString HtmlEditorPlaceholder::sectionTitle() const
{
    return Strings::text(titleKey(m_editor));
}

QWidget* HtmlEditorPlaceholder::loadView()
{
    // The editors cannot start here: say why, and offer nothing that needs them.
    const QString reason = WebViewsModule::unavailableReason();
    // Stays null for the other editors and whenever there is a reason to show, so the view is then
    // built without a button.
    QPushButton* start = nullptr;
    if (m_editor == HtmlEditorRegistry::Editor::Structures && reason.isEmpty()) {
        // Until the gallery is available, a builder message starts from an empty document.
        start = new QPushButton(Strings::text(QStringLiteral("UcCampHtml_StartWithEmptyMessage")));
        start->setObjectName(QStringLiteral("htmlStartEmptyMessage"));
        start->setCursor(Qt::PointingHandCursor);
        // The host is looked up at each click rather than captured, since the link to it is weak;
        // without a host the click does nothing. Kind 0 asks the builder for a new empty document.
        connect(start, &QPushButton::clicked, this, [this] {
            if (HTMLContentViewController* page = htmlContentViewController())
                page->navigateToBlocksmith(0);
        });
    }
    QWidget* view = CampaignPlaceholderPage::placeholderView(sectionTitle(), start, reason);
    view->setObjectName(QStringLiteral("htmlEditorPlaceholder"));
    return view;
}
