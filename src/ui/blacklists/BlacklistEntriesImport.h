#pragma once

#include "BlacklistEntriesGridModel.h"
#include "core/TaskNotification.h"
#include "lists/AddressRowsImport.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class Navigator;
class ChoiceAddMoreContactPopinController;
class ChoicePopinController;

// The addresses of an import as a source gives them; read on a worker.
struct ImportedTexts
{
    bool ok = false;
    QStringList texts;
    // Lines of a file the reader refused (a control character, too long a value).
    qint64 refused = 0;
    // What became of each line of a file or pasted text (none for other sources).
    addressrows::Counts lines;
    bool countsLines = false;
    QString error;
};

// The imports and exports of an entries screen (a blacklist's unsubscribers or
// complaints, the bounce list's bounces): a CSV or text file, pasted text or the rows of
// a database table are read on a worker, then merged into the grid on the main thread
// (BlacklistEntriesGridModel::addEmails). A grid that holds rows first asks whether the
// import replaces or completes them; a replace empties the grid only once the source
// has been read whole, so a failed read changes nothing. The screen is busy from the
// start of the read to the end of the merge; a blacklist is locked (BlacklistManager)
// for the same time. Main thread.
class BlacklistEntriesImport : public QObject
{
    Q_OBJECT

public:
    using Reader = std::function<ImportedTexts()>;

    struct Target
    {
        // The grid the merge goes to: the one shown when it runs.
        std::function<BlacklistEntriesGridModel*()> grid;
        // The screen's busy flag and lock screen.
        std::function<void(bool busy)> setBusy;
        // The blacklist locked while an import runs; none for the bounce list.
        QString lockedListID;
        bool locksList = false;
    };

    // What an import did, for the screen's titles and a notice of the lines left out.
    struct Outcome
    {
        bool read = false;
        bool replaced = false;
        BlacklistEntriesGridModel::MergeCounts counts;
        qint64 refused = 0;
        addressrows::Counts lines;
        QString error;
    };

    BlacklistEntriesImport(Navigator* navigator, TaskNotificationFactory notices, Target target,
                           QObject* parent = nullptr);
    ~BlacklistEntriesImport() override;

    // The readers of each source. A file whose extension is neither "csv" nor "txt"
    // reads as a failure.
    static Reader fileReader(const QString& path, TaskNotificationFactory notices);
    static Reader pastedTextReader(const QString& text, TaskNotificationFactory notices);
    static Reader listReader(const QStringList& texts);

    // Asks replace or complete when the grid has rows, then reads and merges.
    void importFrom(Reader reader);
    // Reads on a worker; on success empties the grid first when `replace`, then merges.
    void run(Reader reader, bool replace);
    bool isRunning() const { return m_running; }
    // The replace-or-complete popin while it is shown.
    ChoiceAddMoreContactPopinController* choicePopin() const;
    // The popin that tells what an import left out, while it is shown.
    ChoicePopinController* resultPopin() const;

signals:
    void importEnded(const BlacklistEntriesImport::Outcome& outcome);

private:
    void finish(const ImportedTexts& read, bool replace);
    void showResult(const QString& text, bool read);

    Navigator* m_navigator;
    TaskNotificationFactory m_notices;
    Target m_target;
    bool m_running = false;
    std::weak_ptr<ChoiceAddMoreContactPopinController> m_popin;
    std::weak_ptr<ChoicePopinController> m_resultPopin;
};
