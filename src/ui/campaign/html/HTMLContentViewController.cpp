/*
 * Hosts the HTML editor page for one send (A or B) of a campaign and swaps pages as the content's
 * editor changes. didNavigate picks the editor from the send's content, gets its page from a
 * per-editor slot and passes it to show, which alone changes the current page. Slots are filled on
 * first use and indexed by the Editor value. Appearance, resize, exit and window events are
 * forwarded to the current page only, and the on-screen flag decides whether a swap also sends
 * appearance calls.
 */
#include "HTMLContentViewController.h"

#include "HtmlEditorPlaceholder.h"
#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignContentEntities.h"
#include "core/Log.h"
#include "core/Strings.h"

#include <QWidget>

HTMLContentViewController::HTMLContentViewController(const std::shared_ptr<StoreManager>& store,
                                                     const std::shared_ptr<CampaignManager>& campaign,
                                                     Screen* campaignsViewController, bool isSendA)
    : SplittedCampaignRightViewController(store, campaign, campaignsViewController, isSendA)
{
}

HTMLContentViewController::~HTMLContentViewController() = default;

QString HTMLContentViewController::sectionTitle() const
{
    return Strings::text(QStringLiteral("UcCampMain_Menu_Message_Html"));
}

QWidget* HTMLContentViewController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("htmlContentPage"));
    return view;
}

void HTMLContentViewController::didNavigate()
{
    const std::shared_ptr<CampaignManager> campaign = this->campaign();
    if (!campaign)
        return;
    const auto& send = isSendA() ? campaign->sendA() : campaign->sendB();
    const auto& content = isSendA() ? campaign->sendAhtmlContent() : campaign->sendBhtmlContent();
    const std::optional<qint64> editorUsed = content ? content->EditorUsed() : std::nullopt;
    // The null test on the send comes first, so the wizard lookup never dereferences a missing
    // send.
    const std::optional<Editor> editor =
        HtmlEditorRegistry::editorFor(editorUsed, send && campaign->htmlWizardExist(*send));
    // With no matching editor, the current page is left in place. The log prints 0 both for a
    // stored 0 and for an absent value.
    if (!editor) {
        QV_LOG_WARN("HTMLContentViewController : unknown EditorUsed %1, the page shown stays", editorUsed.value_or(0));
        return;
    }
    switch (*editor) {
    case Editor::Builder:
        // The 1 counts only when the builder page is created here; an existing page keeps the kind
        // it already has.
        return show(Editor::Builder, blocksmith(1));
    case Editor::CodeEditor:
        return show(Editor::CodeEditor, basicEditor());
    default:
        return show(*editor, editorPage(*editor));
    }
}

std::shared_ptr<HTMLPartViewController> HTMLContentViewController::makePage(Editor editor)
{
    const HtmlEditorRegistry::Factory& factory = HtmlEditorRegistry::factory(editor);
    std::shared_ptr<HTMLPartViewController> page;
    if (factory)
        page = factory(store(), campaign(), campaignsViewController(), isSendA());
    // Reached when no factory is registered and also when a factory returns null, so callers get a
    // placeholder rather than a null page.
    if (!page) {
        QV_LOG_INFO("HTMLContentViewController : no page registered for editor %1", int(editor));
        page =
            std::make_shared<HtmlEditorPlaceholder>(editor, store(), campaign(), campaignsViewController(), isSendA());
    }
    page->setHtmlContentViewController(this);
    return page;
}

std::shared_ptr<HTMLPartViewController> HTMLContentViewController::editorPage(Editor editor)
{
    auto& page = m_pages[static_cast<std::size_t>(editor)];
    if (!page)
        page = makePage(editor);
    return page;
}

std::shared_ptr<HTMLPartViewController> HTMLContentViewController::blocksmith(int htmlKind)
{
    auto& page = m_pages[static_cast<std::size_t>(Editor::Builder)];
    if (!page) {
        page = makePage(Editor::Builder);
        page->setHtmlKind(htmlKind);
    }
    return page;
}

// Unlike the other editors, the code editor is reused only while it is the current page. Going
// from it to the builder and back replaces the page in the slot with a new one.
std::shared_ptr<HTMLPartViewController> HTMLContentViewController::basicEditor()
{
    auto& page = m_pages[static_cast<std::size_t>(Editor::CodeEditor)];
    if (page && page == m_current)
        return page;
    page = makePage(Editor::CodeEditor);
    return page;
}

void HTMLContentViewController::navigateToBlocksmith(int htmlKind)
{
    // An existing page must be given the new kind here, because blocksmith applies its argument
    // only to a page it has just created.
    if (const auto& existing = m_pages[static_cast<std::size_t>(Editor::Builder)])
        existing->setHtmlKind(htmlKind);
    show(Editor::Builder, blocksmith(htmlKind));
}

// Accepts only a page already held in a slot, since the slot index gives the Editor value to show;
// any other page is ignored.
void HTMLContentViewController::pushViewController(const std::shared_ptr<HTMLPartViewController>& page)
{
    if (!page)
        return;
    for (std::size_t i = 0; i < m_pages.size(); ++i) {
        if (m_pages[i] == page)
            return show(static_cast<Editor>(i), page);
    }
}

void HTMLContentViewController::show(Editor editor, const std::shared_ptr<HTMLPartViewController>& page)
{
    if (!page)
        return;
    // Set before the same-page test, so showing the current page again still refreshes its side
    // and delegate.
    page->setIsSendA(isSendA());
    page->setDelegate(delegate());
    m_currentKind = editor;
    if (page == m_current)
        return;
    const std::shared_ptr<HTMLPartViewController> old = m_current;
    QWidget* pageView = page->view();
    // Off screen, a swap sends no appearance calls. If didNavigate runs before this page appears,
    // the new page is only put in place, and viewWillAppear later notifies it once.
    if (old && m_onScreen)
        old->viewWillDisappear();
    if (old && old->isViewLoaded())
        old->view()->hide();
    m_current = page;
    if (!pageView)
        return;
    pageView->setParent(view());
    // didResize reaches only the current page, so a page coming back may have an outdated size.
    pageView->setGeometry(view()->rect());
    if (m_onScreen)
        page->viewWillAppear();
    pageView->show();
    if (m_onScreen)
        page->viewDidAppear();
}

void HTMLContentViewController::exitForItem(const CampaignWizardMenuItem* item, const Callback& accepted)
{
    if (m_current)
        return m_current->exitForItem(item, accepted);
    // With no page to object, the exit is accepted at once.
    if (accepted)
        accepted();
}

void HTMLContentViewController::viewWillAppear()
{
    SplittedCampaignRightViewController::viewWillAppear();
    // Raised before the page is notified, so a swap made from inside its viewWillAppear already
    // counts as on screen.
    m_onScreen = true;
    if (m_current) {
        if (m_current->isViewLoaded())
            m_current->view()->setGeometry(view()->rect());
        m_current->viewWillAppear();
    }
}

void HTMLContentViewController::viewDidAppear()
{
    if (m_current)
        m_current->viewDidAppear();
}

void HTMLContentViewController::viewWillDisappear()
{
    SplittedCampaignRightViewController::viewWillDisappear();
    m_onScreen = false;
    if (m_current)
        m_current->viewWillDisappear();
}

void HTMLContentViewController::disappearThen(Callback done)
{
    SplittedCampaignRightViewController::viewWillDisappear();
    m_onScreen = false;
    // The current page takes over the callback and decides when it runs; without a page it runs
    // immediately.
    if (m_current)
        return m_current->disappearThen(std::move(done));
    if (done)
        done();
}

void HTMLContentViewController::forceViewWillDisappear()
{
    SplittedCampaignRightViewController::viewWillDisappear();
    if (m_current)
        m_current->viewWillDisappear();
}

void HTMLContentViewController::didResize()
{
    if (!m_current)
        return;
    if (m_current->isViewLoaded() && isViewLoaded())
        m_current->view()->setGeometry(view()->rect());
    m_current->didResize();
}

void HTMLContentViewController::windowWillMiniaturize()
{
    if (m_current)
        m_current->windowWillMiniaturize();
}

void HTMLContentViewController::windowDidDeminiaturize()
{
    if (m_current)
        m_current->windowDidDeminiaturize();
}
