/*
 * Turns a file, a pasted text or a ready list of addresses into rows of the grid an entries screen
 * shows. Each source is wrapped in a Reader, a function that does no work until run() has it
 * called on a worker; finish() then merges the texts on the main thread, reports what was left out
 * and emits importEnded. importFrom() puts the replace-or-complete question before run() when it
 * is needed. m_running spans run() to finish(), admits one import at a time and tells the
 * destructor whether a lock is still held.
 */
#include "BlacklistEntriesImport.h"

#include "BlacklistImportResultText.h"
#include "core/Dispatch.h"
#include "core/Log.h"
#include "core/Strings.h"
#include "import/CopyPasteImport.h"
#include "lists/BlacklistCSVImport.h"
#include "lists/BlacklistManager.h"
#include "ui/lists/ChoiceAddMoreContactPopinController.h"
#include "ui/screen/Navigator.h"
#include "ui/screen/popins/ChoicePopinController.h"

#include <QFileInfo>

BlacklistEntriesImport::BlacklistEntriesImport(Navigator* navigator, TaskNotificationFactory notices, Target target,
                                               QObject* parent)
    : QObject(parent)
    , m_navigator(navigator)
    , m_notices(std::move(notices))
    , m_target(std::move(target))
{
    // Registered so that importEnded can carry an Outcome over a queued connection.
    qRegisterMetaType<BlacklistEntriesImport::Outcome>();
}

// finish() clears m_running when it unlocks, so the lock is released here only if finish() has not
// run. Once the object is gone the worker's QPointer is null and finish() never will.
BlacklistEntriesImport::~BlacklistEntriesImport()
{
    // A screen closed while its import reads lets go of the blacklist.
    if (m_running && m_target.locksList)
        BlacklistManager::unlockBlacklistMetadataID(m_target.lockedListID);
}

BlacklistEntriesImport::Reader BlacklistEntriesImport::fileReader(const QString& path, TaskNotificationFactory notices)
{
    // Path and notices are captured by value: the reader runs later, on another thread, when the
    // caller's arguments are gone.
    return [path, notices = std::move(notices)] {
        ImportedTexts read;
        // Lowered, so "List.CSV" passes as csv; a name without an extension gives an empty suffix
        // and is refused.
        const QString suffix = QFileInfo(path).suffix().toLower();
        if (suffix != QLatin1String("csv") && suffix != QLatin1String("txt")) {
            read.error = QStringLiteral("not a csv or txt file");
            return read;
        }
        // The import object lives inside the call, so each run of the reader starts from a fresh
        // one. The separator is settled before the e-mail column is looked for, and both before
        // the rows are read.
        BlacklistCSVImport import;
        import.setSourceFile(path);
        import.setTaskNotifications(notices);
        import.configSeparator();
        import.findEmailColumn();
        read.ok = import.importEmailsInArray(read.texts, &read.error);
        read.refused = import.refusedLines();
        read.lines = import.lineCounts();
        read.countsLines = true;
        return read;
    };
}

BlacklistEntriesImport::Reader BlacklistEntriesImport::pastedTextReader(const QString& text,
                                                                        TaskNotificationFactory notices)
{
    return [text, notices = std::move(notices)] {
        ImportedTexts read;
        CopyPasteImport import;
        import.setTaskNotifications(notices);
        import.setContentString(text);
        import.configSeparator();
        import.importEmailsInArray(read.texts);
        read.refused = import.refusedLines();
        read.lines = import.lineCounts();
        read.countsLines = true;
        // Pasted text has no failure path here: a text that yields no address still reaches the
        // merge, with an empty list.
        read.ok = true;
        return read;
    };
}

BlacklistEntriesImport::Reader BlacklistEntriesImport::listReader(const QStringList& texts)
{
    return [texts] {
        ImportedTexts read;
        // countsLines stays false and the line counts stay at their defaults, so only what the
        // merge skips or finds repeated can lead to a result popin.
        read.ok = true;
        read.texts = texts;
        return read;
    };
}

void BlacklistEntriesImport::showResult(const QString& text, bool read)
{
    // A result popin is read and closed; a notice that long would hang over the screen's
    // tabs until closed. Without a navigator the task area tells it.
    if (m_navigator) {
        auto popin = PopinContentController::create<ChoicePopinController>(
            Strings::text(read ? QStringLiteral("UcBlacklistEntries_ImportResultTitle")
                               : QStringLiteral("UcBlacklistEntries_ImportEntriesFailed")),
            text, QString(), Strings::text(QStringLiteral("UcListContacts_ImportFailedOk")), -1,
            ChoicePopinController::Delegate(), QVariant(), false);
        popin->setObjectName(QStringLiteral("blacklistImportResultPopin"));
        // Held weakly: the member does not keep the popin alive, and resultPopin() gives null once
        // it is destroyed.
        m_resultPopin = popin;
        m_navigator->showPopin(popin);
        return;
    }
    const std::shared_ptr<TaskNotification> notice = newTaskNotification(m_notices);
    notice->setName(text);
    notice->setKind(read ? 1 : 3);
    // What was left out is read to the end: the notice waits for the person.
    notice->setKeptUntilClosed(true);
    notice->didBegin();
    notice->didEndSuccessfully(read);
}

ChoicePopinController* BlacklistEntriesImport::resultPopin() const
{
    return m_resultPopin.lock().get();
}

ChoiceAddMoreContactPopinController* BlacklistEntriesImport::choicePopin() const
{
    return m_popin.lock().get();
}

void BlacklistEntriesImport::importFrom(Reader reader)
{
    BlacklistEntriesGridModel* grid = m_target.grid ? m_target.grid() : nullptr;
    if (!grid || !reader || m_running)
        return;
    // With no rows to lose, or no navigator to ask through, the import completes the grid without
    // a question.
    if (grid->rowCount() == 0 || !m_navigator) {
        run(std::move(reader), false);
        return;
    }
    QV_LOG_VERBOSE("Opening Add more recipients sheet");
    const QPointer<BlacklistEntriesImport> self(this);
    ChoiceAddMoreContactPopinController::Answers answers;
    // Nothing was taken before the choice: a cancel leaves nothing locked.
    answers.cancel = [](ChoiceAddMoreContactPopinController*) {};
    // Both answers hold their own copy of the reader, since either may be the one chosen.
    answers.replace = [self, reader](ChoiceAddMoreContactPopinController*) {
        if (self)
            self->run(reader, true);
    };
    answers.complete = [self, reader](ChoiceAddMoreContactPopinController*) {
        if (self)
            self->run(reader, false);
    };
    auto popin = PopinContentController::create<ChoiceAddMoreContactPopinController>(
        ChoiceAddMoreContactPopinController::Blacklist, answers);
    m_popin = popin;
    m_navigator->showPopin(popin);
}

void BlacklistEntriesImport::run(Reader reader, bool replace)
{
    // Tested again after importFrom(): another import may have started while the popin was open.
    if (!reader || m_running)
        return;
    m_running = true;
    if (m_target.setBusy)
        m_target.setBusy(true);
    if (m_target.locksList)
        BlacklistManager::lockBlacklistMetadataID(m_target.lockedListID);
    // The worker only carries this pointer; it is tested on the main thread, where the object
    // lives, so a screen closed during the read just drops the result.
    const QPointer<BlacklistEntriesImport> self(this);
    runInBackground([self, reader = std::move(reader), replace] {
        const ImportedTexts read = reader();
        runOnMainThreadAsync([self, read, replace] {
            if (self)
                self->finish(read, replace);
        });
    });
}

void BlacklistEntriesImport::finish(const ImportedTexts& read, bool replace)
{
    Outcome outcome;
    outcome.read = read.ok;
    outcome.refused = read.refused;
    outcome.lines = read.lines;
    outcome.error = read.error;
    // Asked for again rather than kept from importFrom(), because the screen may show another grid
    // by the time the read ends.
    BlacklistEntriesGridModel* grid = m_target.grid ? m_target.grid() : nullptr;
    if (read.ok && grid) {
        QV_LOG_VERBOSE("Adding emails...");
        // The source was read whole: only now may a replace empty the grid.
        if (replace) {
            grid->deleteAll();
            outcome.replaced = true;
        }
        outcome.counts = grid->addEmails(read.texts);
        QV_LOG_VERBOSE("Emails added");
    } else {
        QV_LOG_ERROR("Couldn't read the entries to import : %1", read.error);
    }
    // Cleared before the popin and the signal, so a slot of importEnded may start the next import.
    m_running = false;
    if (m_target.locksList)
        BlacklistManager::unlockBlacklistMetadataID(m_target.lockedListID);
    if (m_target.setBusy)
        m_target.setBusy(false);

    // What was left out, or why nothing came, is told to the person; a source taken
    // whole needs no word.
    const bool whole = outcome.counts.skipped == 0 && outcome.counts.repeated == 0 && outcome.refused == 0 &&
                       read.lines.blank == 0 && read.lines.severalAddresses == 0;
    if (!read.ok || !whole) {
        // A failed read tells its cause alone; a good one tells the counts. Ten lines of which one
        // is blank are enough to make the source not whole and bring this text up.
        const QString text =
            read.ok ? blacklistimportresult::text(read.lines, read.countsLines, read.texts.size(), outcome.counts)
                    : Strings::text(QStringLiteral("UcBlacklistEntries_ImportReadFailed")).arg(read.error);
        showResult(text, read.ok);
    }
    emit importEnded(outcome);
}
