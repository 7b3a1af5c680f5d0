// The imports, the export, the reset and the field manager of the contacts screen.
#include "ChoiceAddMoreContactPopinController.h"
#include "ListsListViewController.h"
#include "core/Dispatch.h"
#include "core/FailureReason.h"
#include "core/Log.h"
#include "core/StorageFailure.h"
#include "core/Strings.h"
#include "import/AddressBookImport.h"
#include "import/CSVImport.h"
#include "import/ListContactsImport.h"
#include "lists/CSVExport.h"
#include "lists/ImportResultText.h"
#include "lists/ListEntities.h"
#include "lists/ListManager.h"
#include "lists/ListMetadata.h"
#include "lists/ListRepository.h"
#include "ui/import/CopyPasteContactsPopinController.h"
#include "ui/import/ImportPopinRequests.h"
#include "ui/import/MappingColumnFieldsPopinController.h"
#include "ui/screen/popins/ChoicePopinController.h"
#include "ui/widgets/ColumnManagerEntity.h"

#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <QPushButton>

#include <numeric>

namespace {

// The test goes by name alone: suffix() is the part after the last dot, so "Clients.May.CSV"
// yields "csv" and passes, while a name without a dot yields an empty suffix and fails. The
// content is not opened here.
bool isTextFile(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("csv") || suffix == QLatin1String("txt");
}

// Case is ignored here as in isTextFile, so "Team.VCF" passes. openFile has to ask this question
// first, because isTextFile would turn a "vcf" file down.
bool isAddressBookFile(const QString& path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("vcf"), Qt::CaseInsensitive) == 0;
}

} // namespace

// The state is handed to the host and not kept here; showNoContactView reads it back through
// m_isLockScreen. Without a callback the call does nothing, which is why the import steps call it
// without testing.
void ListsListViewController::setLockScreen(bool lock)
{
    if (m_setLockScreen)
        m_setLockScreen(lock);
}

void ListsListViewController::setImportLock(bool lock)
{
    // The flag is stored before the listener is called, so a listener that looks back at the
    // controller finds the new value.
    m_isLock = lock;
    if (m_importLockChanged)
        m_importLockChanged(lock);
}

// An empty path is allowed: it hides the address book entry again unless m_addressBookChooser can
// supply a file.
void ListsListViewController::setAddressBookFile(const QString& path)
{
    m_addressBookFile = path;
    updateImportEntries();
}

// An empty function hides the database entry in both import menus, and importDataBase then returns
// at once.
void ListsListViewController::setDatabaseTableChooser(DatabaseTableChooser chooser)
{
    m_databaseTableChooser = std::move(chooser);
    updateImportEntries();
}

void ListsListViewController::updateImportEntries()
{
    // The import choices exist twice, in the toolbar menu and in the menu of the empty-list panel,
    // and both must show the same entries. Either may not be built yet, hence the null test in the
    // loop.
    for (QMenu* popup : {menu(Menu::Import), m_importContactButton ? m_importContactButton->findChild<QMenu*>()
                                                                   : static_cast<QMenu*>(nullptr)}) {
        if (!popup)
            continue;
        for (QAction* action : popup->actions()) {
            // Actions are matched by the end of their object name, because those of the empty-list
            // panel carry no data(). The dot is part of the match: without it, a key of 2 would
            // also match a name ending in 12.
            if (action->objectName().endsWith(QStringLiteral(".%1").arg(ImportAddressBook)))
                action->setVisible(!m_addressBookFile.isEmpty() || bool(m_addressBookChooser));
            if (action->objectName().endsWith(QStringLiteral(".%1").arg(ImportDataBase)))
                action->setVisible(bool(m_databaseTableChooser));
        }
    }
}

void ListsListViewController::setCampaignCreator(
    std::function<void(const Contacts&, const ListsListTableModel::Fields&)> create)
{
    m_createCampaign = std::move(create);
    // The select menu of the include grid is the one menu that buildToolbar gives the campaign
    // entry, so no other is looked at. selectedItem tests m_createCampaign again before calling
    // it.
    if (QMenu* popup = menu(Menu::SelectInclude)) {
        for (QAction* action : popup->actions()) {
            if (action->data().toInt() == CreateCampaignSelection)
                action->setVisible(bool(m_createCampaign));
        }
    }
}

void ListsListViewController::importFile()
{
    if (!m_importFileChooser)
        return;
    // The chooser may answer after this screen is gone. The QPointer is null by then and the
    // answer is dropped; a captured `this` would dangle. The other choosers and popins below
    // follow the same pattern.
    const QPointer<ListsListViewController> self(this);
    m_importFileChooser(QString(), [self](const QString& path) {
        if (self && !path.isEmpty())
            self->openFile(path);
    });
}

void ListsListViewController::openFile(const QString& path)
{
    // An address book is read as on the recipients page.
    if (isAddressBookFile(path)) {
        importAddressBookFile(path);
        return;
    }
    // Otherwise only comma-separated and text files are read; the person is told why not.
    if (!isTextFile(path)) {
        // Only the file name goes to the log, not its folder. No lock has been taken at this
        // point, so the refusal has none to release, but importFinished(false) still tells
        // listeners that the attempt is over.
        QV_LOG_INFO("Import of a list refused for the file %1", QFileInfo(path).fileName());
        showImportFailure(Strings::text(QStringLiteral("UcListContacts_FileRefused")));
        emit importFinished(false);
        return;
    }
    // The reader is shared because it outlives this call: the popin answers and the background
    // tasks that startImport leads to hold on to it.
    auto reader = std::make_shared<CSVImport>();
    reader->setSourceFile(path);
    reader->setTaskNotifications(m_notices);
    startImport(listimport::readerOf(reader));
}

void ListsListViewController::importCopyPaste()
{
    if (!m_showPopin)
        return;
    const QPointer<ListsListViewController> self(this);
    PasteContactsRequest request;
    request.didOk = [self](const QString& text) {
        if (self)
            self->okPastCopyContacts(text);
    };
    // Cancelling lowers both locks although this method raises neither, so the screen ends up
    // unlocked whatever state it was in when the popin opened.
    request.didCancel = [self] {
        if (!self)
            return;
        self->setImportLock(false);
        self->setLockScreen(false);
    };
    m_showPopin(PopinContentController::create<CopyPasteContactsPopinController>(request));
}

void ListsListViewController::okPastCopyContacts(const QString& text)
{
    // Empty text is treated as nothing to import: the screen is unlocked and neither a reader nor
    // an importFinished signal follows.
    if (text.isEmpty()) {
        setLockScreen(false);
        return;
    }
    auto reader = std::make_shared<CSVImport>();
    reader->setPasteContent(text);
    reader->setTaskNotifications(m_notices);
    startImport(listimport::readerOf(reader));
}

void ListsListViewController::importAddressBook()
{
    // A file already known wins over the chooser. These two sources are the same two that
    // updateImportEntries tests before it shows the entry.
    if (!m_addressBookFile.isEmpty()) {
        importAddressBookFile(m_addressBookFile);
        return;
    }
    if (!m_addressBookChooser)
        return;
    const QPointer<ListsListViewController> self(this);
    m_addressBookChooser(QString(), [self](const QString& path) {
        if (self && !path.isEmpty())
            self->importAddressBookFile(path);
    });
}

// The suffix is not tested here: openFile has done so for its own files, while a path from
// importAddressBook is taken as it is.
void ListsListViewController::importAddressBookFile(const QString& path)
{
    auto reader = std::make_shared<AddressBookImport>();
    reader->setSourceFile(path);
    reader->setTaskNotifications(m_notices);
    startImport(listimport::readerOf(reader));
}

void ListsListViewController::importDataBase()
{
    if (!m_databaseTableChooser)
        return;
    const QPointer<ListsListViewController> self(this);
    // The chooser gets two callbacks, one for a chosen source and one for giving up. The first
    // ignores a null reader; the second lowers both locks, as a cancelled paste does.
    m_databaseTableChooser(
        [self](const std::shared_ptr<listimport::Reader>& reader) {
            if (self && reader)
                self->startImport(reader);
        },
        [self] {
            if (!self)
                return;
            self->setImportLock(false);
            self->setLockScreen(false);
        });
}

// Every source ends up here. A list counts as empty only when it has neither contacts nor fields:
// one with 0 contacts and 2 fields still leads to the question, since its fields could be replaced
// or completed. countContacts() is used rather than the rows shown, so a filter that hides
// everything does not make the list look empty.
void ListsListViewController::startImport(const std::shared_ptr<listimport::Reader>& reader)
{
    if (includeModel()->countContacts() > 0 || !includeModel()->contactFields().isEmpty())
        showPopUpAddContacts(reader);
    else
        runImport(ImportMode::New, reader, {});
}

void ListsListViewController::showPopUpAddContacts(const std::shared_ptr<listimport::Reader>& reader)
{
    // Without a popin host the import stops here, as neither replacing nor completing may be
    // chosen on the person's behalf.
    if (!m_showPopin)
        return;
    const QPointer<ListsListViewController> self(this);
    ChoiceAddMoreContactPopinController::Answers answers;
    // Cancelling releases the screen alone: on this path the import lock is first raised by
    // replaceOnceJudged or runImport, which cancelling does not reach.
    answers.cancel = [self](ChoiceAddMoreContactPopinController*) {
        if (self)
            self->setLockScreen(false);
    };
    answers.replace = [self, reader](ChoiceAddMoreContactPopinController*) {
        if (self)
            self->replaceOnceJudged(reader);
    };
    // Completing needs to know which column feeds which field, so it goes through the mapping
    // popin before runImport. Replacing takes the source as it is and needs no mapping.
    answers.complete = [self, reader](ChoiceAddMoreContactPopinController*) {
        if (self)
            self->showMapping(reader);
    };
    auto popin = PopinContentController::create<ChoiceAddMoreContactPopinController>(
        ChoiceAddMoreContactPopinController::ListContacts, answers);
    popin->setObj(reader);
    m_showPopin(popin);
}

// Offers the source's columns against the include grid's fields and turns the answer into one
// MappedColumn per source column, in column order, for runImport in Complete mode.
void ListsListViewController::showMapping(const std::shared_ptr<listimport::Reader>& reader)
{
    if (!m_showPopin)
        return;
    ImportMappingRequest request;
    request.columns = reader->columns();
    for (const auto& field : includeModel()->contactFields())
        request.fields.append(
            {field->ID().toString(), field->Caption(), field->Type(), field->Kind(), field->Index(), false});
    // The number of columns is copied now because the request is local and gone by the time the
    // answer comes. It fixes the length of the mapping whatever the length of the answer.
    const qsizetype columnCount = request.columns.size();
    const QPointer<ListsListViewController> self(this);
    request.didOk = [self, reader, columnCount](const QList<std::optional<MappingField>>& columnFields) {
        if (!self)
            return;
        // The email choice is recognised by its id, which has to equal this translated text. If
        // the popin used another id for it, the column would be taken for an ordinary field.
        const QString email = Strings::text(QStringLiteral("UcCampImportMapping_Email"));
        QList<listimport::MappedColumn> mapping;
        for (qsizetype column = 0; column < columnCount; ++column) {
            // value() gives an empty optional past the end of the list. With 5 columns and an
            // answer of 3 entries, columns 3 and 4 therefore count as unmapped instead of being
            // read out of bounds.
            const std::optional<MappingField> field = columnFields.value(column);
            listimport::MappedColumn mapped;
            if (field && field->id == email) {
                mapped.kind = listimport::MappedColumn::Kind::Email;
            } else if (field) {
                mapped.kind = listimport::MappedColumn::Kind::Field;
                mapped.id = field->id;
                mapped.caption = field->caption;
                mapped.type = field->type;
                mapped.isNew = field->isNew;
            }
            // An unmapped column is appended too, with its default kind. Skipping it would shift
            // the following entries, and position in the mapping is what ties an entry to its
            // column.
            mapping.append(mapped);
        }
        self->runImport(ImportMode::Complete, reader, mapping);
    };
    request.didCancel = [self] {
        if (!self)
            return;
        self->setImportLock(false);
        self->setLockScreen(false);
    };
    m_showPopin(PopinContentController::create<MappingColumnFieldsPopinController>(request));
}

// Looks at the source before anything is erased. An unusable source is reported and the locks are
// released; one whose counts call for consent leads to a question; any other goes straight to
// runImport with the locks still held.
void ListsListViewController::replaceOnceJudged(const std::shared_ptr<listimport::Reader>& reader)
{
    setImportLock(true);
    setLockScreen(true);
    // The background part touches no member: it works on the reader and on copies. `this` is used
    // again on the main thread, once *alive says the controller still exists. The lock callback is
    // copied so that it can be released even when the controller is gone.
    runInBackground([this, alive = m_alive, reader, lockChanged = m_importLockChanged] {
        Error error;
        const bool importable = reader->checkSource(&error);
        const std::optional<addressrows::Counts> judged = reader->judgedCounts();
        runOnMainThreadAsync([this, alive, reader, importable, error, judged, lockChanged] {
            if (!*alive) {
                if (lockChanged)
                    lockChanged(false);
                return;
            }
            if (!importable) {
                QV_LOG_ERROR("IMPORT CONTACTS IN LIST REFUSED : %1", error.description());
                setImportLock(false);
                setLockScreen(false);
                showImportFailure(FailureReason::text(error));
                // A reader may give no counts, in which case `judged` is empty and the replacement
                // goes ahead without a question.
                emit importFinished(false);
            } else if (judged && listimport::replaceNeedsConsent(*judged)) {
                askReplaceMostlyRefused(reader, *judged);
            } else {
                runImport(ImportMode::Replace, reader, {});
            }
        });
    });
}

// Entered with both locks held. Each way out either hands them on to runImport or lowers them,
// otherwise the list would stay locked after the person declines.
void ListsListViewController::askReplaceMostlyRefused(const std::shared_ptr<listimport::Reader>& reader,
                                                      const addressrows::Counts& judged)
{
    const auto stop = [this] {
        setImportLock(false);
        setLockScreen(false);
    };
    // With no popin to ask in, consent cannot be given, so the list is kept as it is.
    if (!m_showPopin) {
        stop();
        return;
    }
    const QPointer<ListsListViewController> self(this);
    // Both grids are counted because a replacement empties both, as finishImport shows by clearing
    // the two models.
    const qint64 held = includeModel()->countContacts() + excludeModel()->countContacts();
    // The text receives, in order, the refused lines, the total judged, the contacts now held and
    // those that would be written. With 80 refused and 20 lines with contacts, the first two read
    // 80 and 100. A single arg() call fills all the places at once, so an inserted value is not
    // searched for place markers.
    QString caption = Strings::text(QStringLiteral("UcListContacts_ReplaceMostlyRefused"))
                          .arg(importresult::number(judged.refused),
                               importresult::number(judged.refused + judged.linesWithContacts()),
                               importresult::number(held), importresult::number(judged.written));
    const QString details = importresult::details(judged);
    if (!details.isEmpty())
        caption += u' ' + details;
    const ChoicePopinController::Block replace = [self, reader](ChoicePopinController*) {
        if (self)
            self->runImport(ImportMode::Replace, reader, {});
    };
    const ChoicePopinController::Block keep = [self](ChoicePopinController*) {
        if (!self)
            return;
        QV_LOG_INFO("Replacement of the list's contacts given up: most lines of the source would be refused");
        self->setImportLock(false);
        self->setLockScreen(false);
    };
    // The same block is passed for both remaining answers, so that nothing but the first one
    // replaces the contacts.
    auto popin = PopinContentController::create<ChoicePopinController>(
        Strings::text(QStringLiteral("UcListContacts_ReplaceMostlyRefusedTitle")), caption,
        Strings::text(QStringLiteral("UcListContacts_ReplaceAnyway")),
        Strings::text(QStringLiteral("UcListContacts_ReplaceKeepList")), -1, ChoicePopinController::Delegate(),
        QVariant(), false, replace, keep, keep);
    popin->setObjectName(QStringLiteral("listReplaceMostlyRefusedPopin"));
    m_showPopin(popin);
}

// The common end of the three modes: it locks, stores in the background, then returns to the main
// thread for finishImport. `mapping` matters to Complete alone; the other modes are called with an
// empty one.
void ListsListViewController::runImport(ImportMode mode, const std::shared_ptr<listimport::Reader>& reader,
                                        const QList<listimport::MappedColumn>& mapping)
{
    if (!m_repository) {
        emit importFinished(false);
        return;
    }
    setImportLock(true);
    setLockScreen(true);
    // Both ids are copied on the calling thread so that the task need not read m_list, which
    // belongs to the screen. Without a list the id is empty and the count is not settled below.
    const QString listID = m_list ? m_list->getID() : QString();
    const QString accountID = m_list ? m_list->accountID() : QString();
    runInBackground([this, alive = m_alive, repository = m_repository, mode, reader, mapping,
                     lockChanged = m_importLockChanged, stored = m_importStored, listID, accountID] {
        listimport::Outcome outcome;
        switch (mode) {
        case ImportMode::New:
            outcome = listimport::importIntoEmpty(*reader, *repository);
            break;
        case ImportMode::Replace:
            outcome = listimport::replace(*reader, *repository);
            break;
        case ImportMode::Complete:
            outcome = listimport::complete(*reader, *repository, mapping);
            break;
        }
        // The rows are stored now: the list's count says so at once, for the lists table
        // and the campaigns, even if the application ends before the list is left.
        if (outcome.ok && !listID.isEmpty()) {
            // The metadata is looked up again by id instead of using the screen's m_list object
            // from this thread. If the lookup finds nothing, the count is left alone and the
            // import still succeeds.
            if (const auto fresh = ListManager::getListMetadataWithID(listID, accountID))
                ListManager::settleCount(*fresh);
        }
        Fields fields;
        // The fields are read back after the import, so the grids get the columns as the database
        // holds them. After a failure the list stays empty and finishImport does not use it.
        if (outcome.ok)
            fields = repository->allContactFields();
        runOnMainThreadAsync(
            [this, alive, mode, outcome = std::move(outcome), fields = std::move(fields), lockChanged, stored] {
                // The listener is told before *alive is tested, because the rows are in the
                // database whether or not the screen is still open. Its first argument says
                // whether the earlier contacts were replaced.
                if (outcome.ok && stored)
                    stored(mode == ImportMode::Replace, outcome.contacts, fields);
                if (*alive)
                    finishImport(mode, outcome, fields);
                else if (lockChanged)
                    lockChanged(false); // the list was left meanwhile: its save may go on
            });
    });
}

void ListsListViewController::finishImport(ImportMode mode, const listimport::Outcome& outcome, const Fields& fields)
{
    if (outcome.ok) {
        if (mode == ImportMode::Complete) {
            // The whole list of fields is passed, not just the additions: 3 existing fields and 1
            // new one make a list of 4. The other modes pass the full set read back from the
            // database.
            applyFields(includeModel()->contactFields() + outcome.newFields, {}, {});
        } else {
            // A New import skips this step, since startImport chose that mode for a list with no
            // contacts and no fields.
            if (mode == ImportMode::Replace) {
                // The list's database was emptied: what the grids held is gone with it.
                removeExcludeTableView();
                // The old rows go before the new columns and contacts arrive, so that the two sets
                // do not mix in the grids.
                includeModel()->clear();
                excludeModel()->clear();
                m_showExcludeGrid = false;
                openIncludeTableView();
            }
            applyFields(fields, {}, {});
        }
        // The columns are in place before the contacts that fill them. The widths were set in
        // applyFields already, but without these rows, so they are worked out again.
        includeModel()->addContacts(outcome.contacts);
        m_include->updateWidthColumns();
    } else {
        QV_LOG_ERROR("IMPORT CONTACTS IN LIST FAILED : %1", outcome.error.description());
        showImportFailure(FailureReason::text(outcome.error));
    }
    // The locks are lowered before the counts are refreshed, because showNoContactView hides its
    // panel while the screen is locked. The other way round, a failed import into an empty list
    // would leave the grid without that panel.
    setImportLock(false);
    setLockScreen(false);
    updateSwitchTableViewButton();
    // Sent for success and failure alike, once the grids and the locks are settled, so a listener
    // sees the final state.
    emit importFinished(outcome.ok);
    // What was left out is told where the person is, before the analysis is offered.
    if (outcome.ok && outcome.counts.leftSomethingOut())
        showImportResult(outcome.counts);
    else if (outcome.ok)
        showAnalyseEmailsPopin();
}

void ListsListViewController::showImportResult(const addressrows::Counts& counts)
{
    // The result cannot be shown without a popin host, but the analysis that follows is still
    // offered.
    if (!m_showPopin) {
        showAnalyseEmailsPopin();
        return;
    }
    const QPointer<ListsListViewController> self(this);
    // Used for both the second and the last block, so that the analysis follows by either way out
    // of the popin.
    const ChoicePopinController::Block next = [self](ChoicePopinController*) {
        if (self)
            self->showAnalyseEmailsPopin();
    };
    // Something can be left out with no line refused, so the title depends on the refused count: 3
    // refused lines give the first title, 0 refused the second.
    auto popin = PopinContentController::create<ChoicePopinController>(
        Strings::text(counts.refused > 0 ? QStringLiteral("UcListContacts_ImportResultTitle")
                                         : QStringLiteral("UcListContacts_ImportResultLeftOutTitle")),
        importresult::summary(counts), QString(), Strings::text(QStringLiteral("UcListContacts_ImportFailedOk")), -1,
        ChoicePopinController::Delegate(), QVariant(), false, ChoicePopinController::Block(), next, next);
    popin->setObjectName(QStringLiteral("listImportResultPopin"));
    m_showPopin(popin);
}

// Only tells the reason. Releasing the locks and emitting importFinished is left to the callers,
// which differ in what they hold: openFile has no lock, the other two do.
void ListsListViewController::showImportFailure(const QString& reason)
{
    if (!m_showPopin)
        return;
    auto popin = PopinContentController::create<ChoicePopinController>(
        Strings::text(QStringLiteral("UcListContacts_ImportFailedTitle")),
        Strings::text(QStringLiteral("UcListContacts_ImportFailedMessage")).arg(reason), QString(),
        Strings::text(QStringLiteral("UcListContacts_ImportFailedOk")), 0, ChoicePopinController::Delegate(),
        QVariant(), false);
    popin->setObjectName(QStringLiteral("listImportFailedPopin"));
    m_showPopin(popin);
}

// Both models get the same three lists so that the include and exclude grids keep matching
// columns. The signal comes last, when both are up to date.
void ListsListViewController::applyFields(const ListsListTableModel::Fields& added,
                                          const ListsListTableModel::Fields& changed,
                                          const ListsListTableModel::Fields& removed)
{
    includeModel()->updateColumnsWithNewContactField(added, changed, removed);
    excludeModel()->updateColumnsWithNewContactField(added, changed, removed);
    m_include->updateWidthColumns();
    m_exclude->updateWidthColumns();
    emit contactFieldsChanged();
}

void ListsListViewController::actionExportContacts(const Contacts& contacts)
{
    // An empty selection and a missing chooser both end the export without a signal.
    if (contacts.isEmpty() || !m_exportFileChooser)
        return;
    const QString name = m_list ? m_list->DisplayName() : QString();
    const QPointer<ListsListViewController> self(this);
    // The contacts are captured by value: the selection may have changed by the time a path is
    // chosen, and the export keeps to what was asked for.
    m_exportFileChooser(name + QStringLiteral(".csv"), [self, contacts, name](const QString& path) {
        if (!self || path.isEmpty())
            return;
        // The header names the include grid's fields, whichever grid is exported.
        const ListsListTableModel::Fields fields = self->includeModel()->contactFields();
        self->includeModel()->settleRowIndexes(); // the rows are read on another thread
        self->excludeModel()->settleRowIndexes();
        // `self` is carried through the worker but tested on the main thread, where the controller
        // lives. The notices and the opener are copied so that the task does not have to reach for
        // them through the controller.
        runInBackground([self, contacts, fields, path, name, notices = self->m_notices, opener = self->m_fileOpener] {
            const bool written = CSVExport::exportListContacts(contacts, fields, path, name, notices);
            runOnMainThreadAsync([self, written, path, opener] {
                // The written file is opened even when the screen has been left meanwhile; only
                // the signal needs the controller.
                if (written && opener)
                    opener(path);
                if (self)
                    emit self->exportFinished(written);
            });
        });
    });
}

void ListsListViewController::tellReset(const QString& caption)
{
    if (!m_showPopin)
        return;
    auto popin = PopinContentController::create<ChoicePopinController>(
        Strings::text(QStringLiteral("UcListContacts_ResetTitle")), caption,
        Strings::text(QStringLiteral("UcGeneral_OK")), QString(), -1, ChoicePopinController::Delegate(), QVariant(),
        false);
    popin->setObjectName(QStringLiteral("listResetNotice"));
    m_showPopin(popin);
}

void ListsListViewController::cleanTables()
{
    // A second request during a reset is answered with a notice instead of queued. The flag is set
    // and cleared on the main thread, so it needs no lock of its own.
    if (m_resetting)
        return tellReset(Strings::text(QStringLiteral("UcListContacts_ResetBusy")));
    // The fields are noted once, and the same list serves twice: for the deletion in the database
    // and, after success, for the columns that showResetTables removes.
    const ListsListTableModel::Fields fields = includeModel()->contactFields();
    m_resetting = true;
    const QPointer<ListsListViewController> self(this);
    // The database loses its fields and rows on the list's queue, off the GUI thread; the
    // grids follow once it has.
    runInBackground([self, repository = m_repository, fields] {
        bool reset = true;
        if (repository) {
            // The steps stop at the first failure. An empty field list skips the field deletion
            // and counts as done, so a list without extra fields still has its contacts reset.
            // With no repository `reset` stays true and only the grids are emptied, which is also
            // why the failure text can use the repository.
            reset = (fields.isEmpty() || repository->deleteContactFieldBulk(fields)) &&
                    repository->resetContactTable() && repository->resetExcludeContactTable();
        }
        // The cause is looked for here, off the GUI thread: the disk and the folder too.
        const QString failure = reset ? QString()
                                      : StorageFailure::failureText(QStringLiteral("UcListContacts_ResetFailed"), {},
                                                                    repository->databasePath());
        runOnMainThreadAsync([self, fields, reset, failure] {
            if (!self)
                return;
            // Cleared before the result is looked at, so that the person can try again after a
            // failure.
            self->m_resetting = false;
            if (!reset) {
                QV_LOG_ERROR("LIST RESET FAILED");
                self->tellReset(failure);
                return;
            }
            self->showResetTables(fields);
        });
    });
}

// Brings the grids into line with a database already emptied, so it must run after a successful
// reset: cleanTables keeps the grids untouched when the reset fails.
void ListsListViewController::showResetTables(const ListsListTableModel::Fields& fields)
{
    removeExcludeTableView();
    // The contacts shown go at the next save.
    QList<int> rows(includeModel()->tableContent().size());
    // The list starts as zeros, one per shown contact, and becomes 0, 1, 2 and so on: with 3
    // contacts, rows 0 to 2. An empty grid gives an empty list.
    std::iota(rows.begin(), rows.end(), 0);
    includeModel()->deleteRows(rows);
    includeModel()->clear();
    excludeModel()->clear();
    applyFields({}, {}, fields);
    m_showExcludeGrid = false;
    openIncludeTableView();
    // Reads the model counts and m_showExcludeGrid, so it has to follow the clearing and the
    // change of that flag. It also brings up the empty-list panel.
    updateSwitchTableViewButton();
    updateSelectionTitles();
}

void ListsListViewController::actionColumnManager()
{
    if (!m_showPopin)
        return;
    auto popin = PopinContentController::create<ColumnManagerListPopinController>(includeModel()->contactFields());
    // The controller is the popin's delegate; the answer comes back through didOkColumnManager.
    popin->setDelegate(this);
    m_showPopin(popin);
}

namespace {

using Fields = ListsListTableModel::Fields;

// Copies the entities, not just the pointers. Appending the shared pointers themselves would let
// the background writer and the grids work on the same objects from two threads.
Fields copiesOf(const Fields& fields)
{
    Fields copies;
    for (const auto& field : fields)
        copies.append(std::make_shared<ListContactFieldEntity>(*field));
    return copies;
}

// The field manager's answer in the list's database, in one transaction: renamed or
// retyped fields, new ones (their columns with them) and those taken away, all or none,
// so that the database keeps the fields the grids show.
bool writeFieldChanges(ListRepository& repository, const Fields& changed, const Fields& added, const Fields& removed)
{
    Error error;
    // Returning false from the body reports the whole change as failed, whichever of the three
    // steps it was. Empty lists are skipped, so an answer that only adds fields runs the insert
    // alone.
    const bool written = repository.inOneTransaction(
        [&] {
            if (!changed.isEmpty() && !repository.updateContactFieldBulk(changed)) {
                QV_LOG_ERROR("UPDATE CONTACT FIELDS FAILED");
                return false;
            }
            if (!added.isEmpty() && !repository.insertContactFieldBulk(added)) {
                QV_LOG_ERROR("INSERT CONTACT FIELDS FAILED");
                return false;
            }
            if (!removed.isEmpty() && !repository.deleteContactFieldBulk(removed)) {
                QV_LOG_ERROR("DELETE CONTACT FIELDS FAILED");
                return false;
            }
            return true;
        },
        &error);
    // The logs above name the step that failed; this one adds the cause, and also covers a failure
    // outside the three steps.
    if (!written)
        QV_LOG_ERROR("The contact fields were not changed: %1", error);
    return written;
}

} // namespace

// `rows` is the complete set of fields wanted, matched by guid; a field that is missing from it is
// removed. With fields A, B, C and an answer of A renamed, C and a new D: `changed` holds a copy
// of A, `added` holds D, `kept` is A, C, D and `removed` is B.
void ListsListViewController::didOkColumnManager(const QList<std::shared_ptr<ColumnManagerEntity>>& rows)
{
    const Fields before = includeModel()->contactFields();
    // The shown fields change only once the database took the answer: the writes work on copies.
    Fields added;
    Fields changed;
    QList<std::pair<std::shared_ptr<ListContactFieldEntity>, std::shared_ptr<ListContactFieldEntity>>> renamed;
    Fields kept;
    for (const auto& row : rows) {
        std::shared_ptr<ListContactFieldEntity> field = includeModel()->contactFieldForID(row->guid);
        if (field) {
            // Only a field the user renamed or retyped is written again.
            if (field->Caption() != row->name || field->Type() != row->type) {
                auto edited = std::make_shared<ListContactFieldEntity>(*field);
                edited->setCaption(row->name);
                edited->setType(row->type);
                changed.append(edited);
                // The live field is paired with its edited copy, so that the new caption and type
                // can be carried over once the write has succeeded. Until then the grids show the
                // old ones.
                renamed.append({field, edited});
            }
        } else {
            field = std::make_shared<ListContactFieldEntity>();
            field->setID(row->guid);
            field->setCaption(row->name);
            field->setType(row->type);
            field->setKind(0);
            field->setIndex(added.size());
            added.append(field);
        }
        // Existing fields go in as the live entities, not as their edited copies; the search for
        // removed fields below relies on that.
        kept.append(field);
    }
    Fields removed;
    for (const auto& field : before) {
        // Shared pointers compare by address, so this works because contactFieldForID hands out
        // the entities the model itself holds. With a copy in `kept`, a renamed field would also
        // land in `removed`.
        if (!kept.contains(field))
            removed.append(field);
    }
    // Runs on the main thread, at once or after the write. It holds a plain `this`, so the delayed
    // call has to come after the test of `self`.
    const auto apply = [this, kept, removed, renamed] {
        for (const auto& [field, edited] : renamed) {
            field->setCaption(edited->Caption());
            field->setType(edited->Type());
        }
        // `changed` is left empty because the renamed fields were just edited in place, and `kept`
        // carries the existing and new ones together.
        applyFields(kept, {}, removed);
    };
    // With no database to write to, or no difference to store, no task is needed. The fields are
    // still applied, in the order of the answer.
    if (!m_repository || (added.isEmpty() && changed.isEmpty() && removed.isEmpty())) {
        apply();
        return;
    }
    const QPointer<ListsListViewController> self(this);
    // The new fields are the grids' own only once written: the writer may complete them.
    runInBackground([self, repository = m_repository, changed, added, removed = copiesOf(removed), apply] {
        const bool written = writeFieldChanges(*repository, changed, added, removed);
        const QString failure = written ? QString()
                                        : StorageFailure::failureText(QStringLiteral("UcListContacts_FieldsSaveFailed"),
                                                                      {}, repository->databasePath());
        runOnMainThreadAsync([self, written, failure, apply] {
            if (!self)
                return;
            if (written)
                return apply();
            // The grids keep the fields the database holds; the person is told why.
            if (self->m_showPopin)
                self->m_showPopin(PopinContentController::create<ChoicePopinController>(
                    Strings::text(QStringLiteral("UcCampManage_ErrorTitle")), failure,
                    Strings::text(QStringLiteral("UcGeneral_OK")), QString(), -1, ChoicePopinController::Delegate(),
                    QVariant(), false));
            // Sent in place of contactFieldsChanged, which comes from applyFields and so is not
            // emitted when the write fails.
            emit self->contactFieldsRefused();
        });
    });
}
