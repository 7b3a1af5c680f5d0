/*
 * Makes a template's working copy on a worker and hands it to a BlocksmithViewController on the
 * main thread. The two entry points each prepare one closure that makes the copy and one that
 * shows the builder, then pass both to openModelingInBackground, which handles the overlay, the
 * thread changes, the failure popin and the Settled report. The worker returns a second closure
 * rather than the data, so that steps touching shared objects can wait for the main thread.
 */
#include "ModelingBuilderOpener.h"

#include "BlocksmithViewController.h"
#include "campaignmanager/Structures.h"
#include "campaigns/templates/ModelingData.h"
#include "campaigns/templates/Template.h"
#include "core/Dispatch.h"
#include "core/FileSystem.h"
#include "core/Log.h"
#include "core/StorageFailure.h"
#include "core/Strings.h"
#include "session/AccountContext.h"
#include "ui/campaign/templates/DownloadedTemplateLinks.h"
#include "ui/campaign/templates/TemplateDownloadFlow.h"
#include "ui/kit/LockScreenView.h"
#include "ui/screen/Navigator.h"
#include "ui/screen/popins/ChoicePopinController.h"

#include <QPointer>
#include <QWidget>

namespace {

// Copies the two identifiers out of the context, so that the worker's closure carries values and
// not the context itself.
TemplateFileManager::Author authorOf(const AccountContext& context)
{
    return {context.accountID, context.loginID, QString()};
}

// The working copy, finished on the main thread from what the worker made, without a
// statement; null when nothing could be made.
using FinishModeling = std::function<std::unique_ptr<ModelingData>()>;
using MakeModeling = std::function<FinishModeling()>;
using ShowBuilder = std::function<void(Navigator&, std::unique_ptr<ModelingData>)>;

// What the worker made as a finishing step that hands it over.
FinishModeling modelingHandedOver(std::unique_ptr<ModelingData> data)
{
    // An empty function stands for failure: openModelingInBackground tests it before calling it.
    if (!data)
        return {};
    // std::function accepts only copyable callables, which a lambda owning a unique_ptr is not;
    // the shared holder makes it copyable.
    auto held = std::make_shared<std::unique_ptr<ModelingData>>(std::move(data));
    // Good for one call, since the data is moved out and a second call would give null. If it is
    // never called, the data dies with the last copy of the closure.
    return [held] { return std::move(*held); };
}

// Runs `make` off the GUI thread behind the window's busy overlay, then `show` with the
// working copy, or the failure popin of `failureKey` with the cause found in `folder`,
// where the working copy is written.
void openModelingInBackground(Navigator& navigator, const QObject* requester, MakeModeling make, ShowBuilder show,
                              const QString& failureKey, const QString& folder, ModelingBuilderOpener::Settled settled)
{
    // Stays null without a window, and becomes null if the window is destroyed with its overlay
    // while the worker runs; the later delete then does nothing.
    QPointer<LockScreenView> overlay;
    if (QWidget* window = navigator.windowContent()) {
        overlay = new LockScreenView(window->rect(), window);
        overlay->setObjectName(QStringLiteral("modelingOpeningOverlay"));
        overlay->show();
        overlay->raise();
    }
    // Held by plain address and used only once the requester is found alive, so the requester must
    // not outlive the navigator.
    Navigator* const target = &navigator;
    // A null requester reads like a destroyed one: the result is dropped and settled gets false.
    const QPointer<const QObject> asker(requester);
    runInBackground([target, asker, overlay, make = std::move(make), show = std::move(show), failureKey, folder,
                     settled = std::move(settled)] {
        FinishModeling finish = make();
        runOnMainThreadAsync(
            [target, asker, overlay, finish = std::move(finish), show, failureKey, folder, settled]() mutable {
                delete overlay.data();
                if (!asker) {
                    // Nobody waits for it any more: what was made closes off the GUI thread.
                    QV_LOG_INFO("The builder was no longer wanted when its template was ready");
                    // The task's body is empty: destroying its capture on the worker is what
                    // closes the copy.
                    if (finish)
                        runInBackground([dropped = std::move(finish)] {});
                    if (settled)
                        settled(false);
                    return;
                }
                // Null comes either from an empty finishing step or from one that failed itself;
                // both lead to the popin.
                std::unique_ptr<ModelingData> data = finish ? finish() : nullptr;
                // Noted before the data is moved into show, after which the pointer would be null.
                const bool opened = bool(data);
                if (opened)
                    show(*target, std::move(data));
                else
                    target->showPopin(PopinContentController::create<ChoicePopinController>(
                        Strings::text(failureKey + QStringLiteral("_Title")),
                        StorageFailure::failureText(failureKey + QStringLiteral("_Text"), {}, folder),
                        Strings::text(QStringLiteral("UcGeneral_OK")), QString(), 1, ChoicePopinController::Delegate(),
                        QVariant(), false));
                if (settled)
                    settled(opened);
            });
    });
}

} // namespace

namespace ModelingBuilderOpener {

void openStructure(Navigator& navigator, const std::shared_ptr<const AccountContext>& context, const Struct* structure,
                   const QObject* requester, Settled settled)
{
    // Settled is called here before the function returns, and no popin is shown, so the caller
    // must be ready for an immediate answer.
    if (!context) {
        if (settled)
            settled(false);
        return;
    }
    // Copied by value because the caller's pointer need only be valid during this call, while the
    // worker reads the structure later.
    const std::optional<Struct> chosen = structure ? std::optional<Struct>(*structure) : std::nullopt;
    const TemplateFileManager::Author author = authorOf(*context);
    // The builder receives 2 for a template made from a structure and 0 for the empty document;
    // openTemplate passes 1.
    const int htmlKind = structure ? 2 : 0;
    openModelingInBackground(
        navigator, requester,
        [chosen, author] {
            return modelingHandedOver(ModelingData::withStructure(
                chosen ? std::optional<JsonWizardProperties>(chosen->wizardProperties) : std::nullopt,
                StructController::structureLoader(chosen), author));
        },
        [context, htmlKind](Navigator& target, std::unique_ptr<ModelingData> data) {
            target.replaceTop(std::make_shared<BlocksmithViewController>(target, context, std::move(data), htmlKind),
                              true);
        },
        QStringLiteral("UcCampModelsHtml_NewTemplateFailed"), FileSystem::tempTemplatesDirectory(context->accountID),
        std::move(settled));
}

void openTemplate(Navigator& navigator, const std::shared_ptr<const AccountContext>& context,
                  const std::shared_ptr<Template>& entry, const QObject* requester, Settled settled)
{
    if (!context || !entry) {
        if (settled)
            settled(false);
        return;
    }
    const TemplateFileManager::Author author = authorOf(*context);
    // The template is the gallery's: the worker reads none of it, only its folders,
    // drawn here.
    const QString workFolder = entry->workFolder();
    MakeModeling make;
    const ShowBuilder show = [context](Navigator& target, std::unique_ptr<ModelingData> data) {
        target.push(std::make_shared<BlocksmithViewController>(target, context, std::move(data), 1), true);
    };
    if (entry->templateKind == Template::Saved) {
        const QString savedFolder = entry->originFolder;
        // The entry is captured here only to be carried to the finishing step; the folders the
        // worker needs travel as separate strings.
        make = [entry, savedFolder, workFolder, author]() -> FinishModeling {
            auto copy = ModelingData::copySavedTemplate(savedFolder, workFolder, author.accountID);
            if (!copy)
                return {};
            // The gallery's template takes its copy on the main thread.
            auto held = std::make_shared<ModelingData::SavedTemplateCopy>(std::move(*copy));
            return [entry, held, author] {
                // The saved folder's database, which the template leaves for its copy's,
                // closes off the GUI thread.
                std::shared_ptr<TemplateRepository> saved = entry->repo;
                // The reference taken above keeps the old database alive through this call, so
                // that it isn't closed here on the main thread.
                auto data = ModelingData::withSavedTemplateCopy(entry, std::move(*held), author);
                if (saved)
                    runInBackground([saved = std::move(saved)] {});
                return data;
            };
        };
    } else {
        const QString temporaryId = entry->temporaryFolderId();
        make = [workFolder, temporaryId, author] {
            // The links are cleaned before the data is made, so the builder opens on the cleaned
            // files.
            cleanDownloadedTemplateLinks(workFolder);
            return modelingHandedOver(ModelingData::withDownloadedTemplate(temporaryId, author));
        };
    }
    openModelingInBackground(navigator, requester, std::move(make), show,
                             QStringLiteral("UcCampModelsHtml_OpeningFailed"),
                             FileSystem::tempTemplatesDirectory(context->accountID), std::move(settled));
}

} // namespace ModelingBuilderOpener
