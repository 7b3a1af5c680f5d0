/*
 * Runs the three actions on a report's recipients: writing them to a CSV file, making a list of
 * them and making a campaign of them. An action starts with a busy test, asks the user through a
 * popin or the save dialog, takes its data from the source, then hands the slow part to a
 * background task and tells the outcome by signal. Three flags feed one busy state, so an action
 * asked for while another works is dropped. The popin shown last is remembered so that the end of
 * a creation can close it. The workers that make a list or campaign hold copies and reach this
 * object only back on the main thread.
 */
#include "ReportRecipientsActions.h"

#include "ReportExportDialogs.h"
#include "ReportExportTask.h"
#include "campaignmanager/CampaignEntries.h"
#include "campaignmanager/NewItemsFromAddresses.h"
#include "core/Dispatch.h"
#include "core/Log.h"
#include "core/Strings.h"
#include "lists/ListManager.h"
#include "lists/ListMetadata.h"
#include "session/AccountContext.h"
#include "ui/screen/Navigator.h"
#include "ui/screen/Notification.h"
#include "ui/screen/popins/ChoicePopinController.h"

#include <QPointer>

namespace {

QString text(const char* key)
{
    return Strings::text(QString::fromLatin1(key));
}

} // namespace

// The source is kept as a reference, not owned, so it must outlive this object.
ReportRecipientsActions::ReportRecipientsActions(const ReportRecipientsActionsSource& source, NavigatorReader navigator,
                                                 std::shared_ptr<const AccountContext> context, QObject* parent)
    : QObject(parent)
    , m_source(source)
    , m_navigator(std::move(navigator))
    , m_context(std::move(context))
{
}

ReportRecipientsActions::~ReportRecipientsActions() = default;

bool ReportRecipientsActions::canCreateList() const
{
    // The reader may be an empty std::function, and calling one throws, so it is tested before the
    // call; the navigator it returns may be null as well.
    Navigator* navigator = m_navigator ? m_navigator() : nullptr;
    return m_context && navigator && navigator->canOpen(Navigator::Destination::NewList);
}

bool ReportRecipientsActions::canCreateCampaign() const
{
    Navigator* navigator = m_navigator ? m_navigator() : nullptr;
    // A campaign needs the indexer besides the context, since createCampaign builds its index from
    // it.
    return m_context && m_context->campaignIndexer && navigator &&
           navigator->canOpen(Navigator::Destination::OpenCampaign);
}

void ReportRecipientsActions::showPopin(const std::shared_ptr<PopinContentController>& popin)
{
    // Held weakly: a popin already gone locks to null later. It is stored before showing, and
    // createListNamed and createCampaign take it as the popin to close when they end.
    m_lastPopin = popin;
    if (Navigator* navigator = m_navigator ? m_navigator() : nullptr)
        navigator->showPopin(popin);
}

QWidget* ReportRecipientsActions::dialogParent() const
{
    Navigator* navigator = m_navigator ? m_navigator() : nullptr;
    return navigator ? navigator->windowContent() : nullptr;
}

void ReportRecipientsActions::tell(const QString& messageKey)
{
    showPopin(PopinContentController::create<ChoicePopinController>(
        text("UcStatCampaign_TabRecipients"), Strings::text(messageKey), text("UcGeneral_OK"), QString(), -1,
        ChoicePopinController::Delegate(), QVariant(), false));
}

void ReportRecipientsActions::setCreating(bool creating)
{
    // The signal carries isBusy() and not the argument, because another flag may still hold the
    // controls when this one clears.
    m_creating = creating;
    emit busyChanged(isBusy());
}

// --- Export --------------------------------------------------------------------------------

void ReportRecipientsActions::ActionExport()
{
    if (isBusy())
        return;
    // Without kinds to offer there is nothing to ask, and Count stands in as the kind.
    if (!m_source.offersExportKinds()) {
        chooseExportPath(ReportRecipientsExport::Count);
        return;
    }
    QHash<QString, QString> titles;
    QStringList keys;
    const QStringList captions = ReportRecipientsExport::kindCaptionKeys();
    // A choice's key is its position as text, "0" for the first caption, and choiceOk turns it
    // back into the kind number. The titles are looked up by the same key.
    for (int kind = 0; kind < captions.size(); ++kind) {
        keys << QString::number(kind);
        titles.insert(keys.last(), Strings::text(captions.at(kind)));
    }
    auto popin = PopinContentController::create<ScrollButtonChoicePopinController>(
        text("UcStatSelectExportKind_Title"), text("UcStatSelectExportKind_MessageSelectionKind"),
        text("UcStatSelectExportKind_BtnOk"), text("UcStatSelectExportKind_BtnCancel"), titles, keys);
    // The answer comes back through choiceOk on this object; cancelling changes nothing, as no
    // flag is set yet.
    popin->setDelegate(this);
    showPopin(popin);
}

void ReportRecipientsActions::choiceOk(ScrollButtonChoicePopinController* popin)
{
    bool known = false;
    // A null popin gives -1, and a key that is not a number leaves known false; both end in the
    // log below without opening the dialog.
    const int kind = popin ? popin->selectedKey().toInt(&known) : -1;
    if (!known || kind < 0 || kind >= ReportRecipientsExport::KindCount) {
        QV_LOG_ERROR("UNKNOWN SELECTION KEY FOR EXPORT RECIPIENTS");
        return;
    }
    chooseExportPath(kind);
}

void ReportRecipientsActions::chooseExportPath(int kind)
{
    // The dialog's answer may come after this object has ended, so the callback goes through a
    // guarded pointer. An empty path starts no export.
    const QPointer<ReportRecipientsActions> self(this);
    ReportExportDialogs::choosePath(dialogParent(), m_source.exportFileName(), [self, kind](const QString& path) {
        if (self && !path.isEmpty())
            self->exportToPath(kind, path);
    });
}

void ReportRecipientsActions::exportToPath(int kind, const QString& path)
{
    // Tested again although ActionExport did: another action may have begun while the kind popin
    // or the dialog was open.
    if (isBusy())
        return;
    m_exporting = true;
    emit busyChanged(true);
    // The grid as shown now: a filtering meanwhile does not change the file.
    const ReportRecipientsExport::Snapshot snapshot = m_source.exportSnapshot();
    // The writing step captures snapshot, kind and path by value and reads nothing of this object.
    // The number of shown rows is given as the total for the progress.
    m_exportTask = ReportExportTask::start(
        m_navigator ? m_navigator() : nullptr, qsizetype(snapshot.shown.size()), path,
        [snapshot, kind, path](const ReportCsvFile::Progress& progress) {
            return ReportRecipientsExport::exportDataToFileName(snapshot, kind, path, progress);
        },
        this,
        [this](bool written) {
            // The flag and the last kind are set before the signals, so a receiver that asks
            // isBusy() or lastExportKind() gets the finished state.
            m_exporting = false;
            m_lastExportKind = written ? 1 : 3;
            emit busyChanged(isBusy());
            emit exportEnded(written);
        });
}

// --- New list -------------------------------------------------------------------------------

void ReportRecipientsActions::ActionCreateList()
{
    if (isBusy() || !m_context)
        return;
    // The names taken are in every list's metadata file: read on a worker, the controls
    // waiting until the name popin shows.
    m_readingNames = true;
    emit busyChanged(true);
    // Copied here because the worker must not read through this object; self is only passed along
    // there and tested on the main thread.
    const QString accountID = m_context->accountID;
    const QPointer<ReportRecipientsActions> self(this);
    runInBackground([self, accountID] {
        QStringList names;
        for (const auto& list : ListManager::getAllListMetadataForAccountID(accountID)) {
            if (list)
                names << list->DisplayName();
        }
        runOnMainThreadAsync([self, names] {
            if (!self)
                return;
            // Cleared before the popin shows: createListNamed refuses while busy, so a flag left
            // set would make the chosen name do nothing.
            self->m_readingNames = false;
            emit self->busyChanged(self->isBusy());
            self->askListName(names);
        });
    });
}

void ReportRecipientsActions::askListName(const QStringList& takenNames)
{
    auto popin = PopinContentController::create<EditNamePopinController>(text("UcListCreateList_Title"));
    popin->setCaption(text("UcListCreateList_LblNameNewFiltering"));
    popin->setYes(text("UcListCreateList_BtnOk"));
    popin->setNo(text("UcListCreateList_BtnCancel"));
    popin->setTag(0);
    popin->setProgress(true);
    // The popin gets the names read by the worker, so that a name already taken can be refused
    // while it is typed.
    popin->setForbiddenNames(takenNames);
    popin->setEditNameDelegate(this);
    showPopin(popin);
}

void ReportRecipientsActions::choseYes(EditNamePopinController* popin)
{
    const QString name = popin ? popin->trimmedValue() : QString();
    // A null popin and an empty name both end here, with no list made.
    if (name.isEmpty())
        return;
    createListNamed(name);
}

void ReportRecipientsActions::createListNamed(const QString& name)
{
    if (isBusy() || !m_context)
        return;
    setCreating(true);
    // Read on the GUI thread before the worker starts, so the list holds the rows shown at this
    // moment.
    const QStringList addresses = m_source.shownAddresses();
    const QString accountID = m_context->accountID;
    const QPointer<ReportRecipientsActions> self(this);
    const std::weak_ptr<PopinContentController> popin = m_lastPopin;
    runInBackground([self, popin, addresses, accountID, name] {
        Error error;
        const std::shared_ptr<ListMetadata> list =
            NewItemsFromAddresses::createList(accountID, name, addresses, &error);
        // A null list becomes an empty identifier, which is what the main thread tests as failure
        // and what listCreated carries then.
        const QString listID = list ? list->getID() : QString();
        runOnMainThreadAsync([self, popin, listID] {
            // The name popin is closed even when this object has ended, and before tell, which
            // shows a popin of its own and replaces m_lastPopin.
            if (const auto shown = popin.lock())
                shown->close();
            if (!self)
                return;
            self->setCreating(false);
            if (listID.isEmpty()) {
                self->tell(QStringLiteral("UcStatAllRecipients_CreateListFailed"));
                emit self->listCreated(listID);
                return;
            }
            // Told before the list opens: opening it leaves the report, which may end
            // this object with it.
            Navigator* navigator = self->m_navigator ? self->m_navigator() : nullptr;
            // From here on only the local navigator and listID are used, since a receiver of the
            // signal may end this object.
            emit self->listCreated(listID);
            if (navigator)
                navigator->open(Navigator::Destination::NewList, listID);
        });
    });
}

// --- New campaign ---------------------------------------------------------------------------

void ReportRecipientsActions::ActionCreateCampaign()
{
    if (isBusy())
        return;
    const QPointer<ReportRecipientsActions> self(this);
    // Here the confirmation comes through a callback instead of a delegate, and only the callback
    // leads to createCampaign.
    auto popin = PopinContentController::create<ChoicePopinController>(
        text("UcStatAllRecipients_CreateCampaign_Confirmation_Title"),
        text("UcStatAllRecipients_CreateCampaign_Confirmation_Message"),
        text("UcStatAllRecipients_CreateCampaign_Confirmation_Yes"),
        text("UcStatAllRecipients_CreateCampaign_Confirmation_No"), -1, ChoicePopinController::Delegate(), QVariant(),
        true, [self](ChoicePopinController*) {
            if (self)
                self->createCampaign();
        });
    showPopin(popin);
}

void ReportRecipientsActions::createCampaign()
{
    if (isBusy() || !m_context || !m_context->campaignIndexer)
        return;
    setCreating(true);
    const QStringList addresses = m_source.shownAddresses();
    // The index is made on the calling thread and captured by value, so the worker does not go
    // through m_context.
    const auto index = CampaignEntries::asIndex(m_context->campaignIndexer);
    const QPointer<ReportRecipientsActions> self(this);
    const std::weak_ptr<PopinContentController> popin = m_lastPopin;
    runInBackground([self, popin, addresses, index] {
        Error error;
        const auto entry = NewItemsFromAddresses::createCampaign(index, addresses, &error);
        runOnMainThreadAsync([self, popin, entry] {
            if (const auto shown = popin.lock())
                shown->close();
            if (!self)
                return;
            // Busy ends before the outcome is told, so a receiver of campaignCreated finds the
            // controls free.
            self->setCreating(false);
            if (!entry) {
                self->tell(QStringLiteral("UcStatAllRecipients_CreateCampaignFailed"));
                emit self->campaignCreated(QString());
                return;
            }
            // Told before the campaign opens: opening it leaves the report, which may end
            // this object with it.
            Navigator* navigator = self->m_navigator ? self->m_navigator() : nullptr;
            // The signal carries the identifier while the navigator is given the entry itself, so
            // no lookup by identifier is needed to open it.
            emit self->campaignCreated(CampaignEntries::uidOf(entry));
            if (navigator)
                navigator->open(Navigator::Destination::OpenCampaign, entry);
        });
    });
}
