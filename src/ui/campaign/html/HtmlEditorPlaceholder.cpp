#include "HtmlEditorPlaceholder.h"

#include "HTMLContentViewController.h"
#include "core/Strings.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/StyledLabel.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace {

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
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("htmlEditorPlaceholder"));
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, Qt::white);
    view->setPalette(palette);
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(40, 40, 40, 40);
    auto* title = new StyledLabel(view);
    title->setObjectName(QStringLiteral("placeholderTitle"));
    title->setAttributedStringValue(FontManager::styledText(sectionTitle(), 2301));
    title->setFixedHeight(30);
    auto* notice = new StyledLabel(view);
    notice->setObjectName(QStringLiteral("placeholderNotice"));
    notice->setAttributedStringValue(
        FontManager::styledText(Strings::text(QStringLiteral("UcCampMain_PageNotAvailable")), 225));
    notice->setFixedHeight(24);
    layout->addWidget(title);
    layout->addWidget(notice);
    if (m_editor == HtmlEditorRegistry::Editor::Structures) {
        // Until the gallery is available, a builder message starts from an empty document.
        auto* start = new QPushButton(Strings::text(QStringLiteral("UcCampHtml_StartWithEmptyMessage")), view);
        start->setObjectName(QStringLiteral("htmlStartEmptyMessage"));
        start->setCursor(Qt::PointingHandCursor);
        connect(start, &QPushButton::clicked, this, [this] {
            if (HTMLContentViewController* page = htmlContentViewController())
                page->navigateToBlocksmith(0);
        });
        layout->addWidget(start, 0, Qt::AlignLeft);
    }
    layout->addStretch(1);
    return view;
}
