/*
 * Runs one template download behind a popin that can be dismissed. `start` shows the popin, makes
 * the flow the template's delegate and launches the download, whose end comes back to
 * `didFinishLoadingTemplate`. From there the flow hands the template on, shows an error, or clears
 * up after a dismissal. Two flags steer this: `m_dismissed`, set by the popin's buttons, and
 * `m_finished`, which lets a single outcome through.
 */
#include "TemplateDownloadFlow.h"

#include "core/FilePath.h"
#include "core/Log.h"
#include "core/Strings.h"
#include "ui/screen/Navigator.h"

#include <utility>

namespace {

QString text(const char* key)
{
    return Strings::text(QString::fromLatin1(key));
}

} // namespace

std::shared_ptr<TemplateDownloadFlow> TemplateDownloadFlow::start(Navigator& navigator,
                                                                  const std::shared_ptr<Template>& entry,
                                                                  bool withProgress, Downloaded downloaded,
                                                                  const Downloader& downloader)
{
    if (!entry)
        return nullptr;
    auto flow = std::make_shared<TemplateDownloadFlow>(navigator, entry, std::move(downloaded));
    flow->m_popin = PopinContentController::create<ChoicePopinController>(
        text("UcCampModelsHtml_Loading_Title"), text("UcCampModelsHtml_Loading").arg(entry->name), QString(),
        text("UcCampModelsHtml_Loading_Dismiss"), 0, ChoicePopinController::Delegate(flow), QVariant(), true);
    navigator.showPopin(flow->m_popin);
    if (withProgress)
        flow->m_popin->activateProgressIndicator(true);
    // Set before the download is launched, so that even one ending at once finds its delegate.
    entry->delegate = flow;
    // A given downloader takes the place of the template's own download and is then the one to
    // bring about the finish call.
    if (downloader)
        downloader(*entry);
    else
        entry->download();
    return flow;
}

TemplateDownloadFlow::TemplateDownloadFlow(Navigator& navigator, std::shared_ptr<Template> entry, Downloaded downloaded)
    : m_navigator(navigator)
    , m_entry(std::move(entry))
    , m_downloaded(std::move(downloaded))
{
}

void TemplateDownloadFlow::didFinishLoadingTemplate(Template& entry, bool success)
{
    // Holds the flow until this method returns, since closing the popin or running the callback
    // may drop the last other reference to it.
    const std::shared_ptr<TemplateDownloadFlow> kept = shared_from_this();
    // One outcome per flow.
    if (std::exchange(m_finished, true))
        return;
    if (m_dismissed) {
        // Nobody waits for it: the downloaded copy is not left in the temporary folder.
        if (success && !FilePath::removeFolderTree(entry.workFolder()))
            QV_LOG_WARN("The dismissed template's folder could not be removed");
        return;
    }
    // The loading popin goes first, so that neither the error popin nor what the callback opens
    // appears above it.
    if (m_popin)
        m_popin->close();
    m_popin.reset();
    if (!success) {
        showTemplateErrorPopin(m_navigator, QStringLiteral("UcCampModelsHtml_LoadingFailed_Title"),
                               QStringLiteral("UcCampModelsHtml_LoadingFailed_Text"),
                               QStringLiteral("UcCampModelsHtml_LoadingFailed_Button"));
        return;
    }
    if (m_downloaded)
        m_downloaded(m_entry);
}

void TemplateDownloadFlow::choseNo(ChoicePopinController* popin)
{
    dismiss(popin);
}

void TemplateDownloadFlow::choseClose(ChoicePopinController* popin)
{
    dismiss(popin);
}

void TemplateDownloadFlow::dismiss(ChoicePopinController* popin)
{
    if (!popin)
        return;
    // Only marks the flow: the download itself is not stopped, and its result is thrown away when
    // it arrives. The flag is set before closing, so a finish call during the close already sees
    // it.
    m_dismissed = true;
    popin->close();
}

void showTemplateErrorPopin(Navigator& navigator, const QString& titleKey, const QString& textKey,
                            const QString& buttonKey)
{
    navigator.showPopin(PopinContentController::create<ChoicePopinController>(
        Strings::text(titleKey), Strings::text(textKey), Strings::text(buttonKey), QString(), 1,
        ChoicePopinController::Delegate(), QVariant(), false));
}
