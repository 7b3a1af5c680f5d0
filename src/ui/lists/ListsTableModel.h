#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QTimeZone>

#include <functional>
#include <memory>
#include <optional>

class ListMetadata;
struct ApiAccess;

// The rows of the table of lists: one ListMetadata per list of the account, read from
// the lists' metadata files on a worker at each load (hundreds of lists, or a slow disk,
// would hold the window); the rows shown stay until the answer. A list waiting in the save queue is shown
// locked: no count, "-" as last modification, its actions off. The counts are the lists'
// rows': where a metadata file lags, it is corrected in the background and the row shown
// again. Main thread only.
class ListsTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column
    {
        NameColumn = 0,
        CreationDateColumn,
        ContactsColumn,
        LastModificationColumn,
        ActionsColumn,
        ColumnCount
    };
    enum Role
    {
        LockedRole = Qt::UserRole + 1
    };

    ListsTableModel(QString accountID, QTimeZone zone, QObject* parent = nullptr);

    // Every list, sorted by name (plain, case-sensitive comparison).
    void load();
    // The lists whose name contains the text (case-insensitive), in the order their
    // folders are read; every list for an empty text.
    void loadWithSearch(const QString& text);
    // Whether a load's answer is awaited; whether any answer came (before it, no row
    // tells that the account has no list).
    bool isReading() const { return m_reading; }
    bool hasRead() const { return m_hasRead; }
    // The sort of a column's header (the actions column has none).
    void orderColumn(int column, bool ascending);

    // A list made elsewhere, appended without sorting.
    void addList(const std::shared_ptr<ListMetadata>& list);
    // Renames the list and saves its metadata at once; false when the save failed.
    bool renameList(int row, const QString& name);
    // Removes the row and deletes the list (into the recycle bin).
    bool deleteList(int row);
    // The row of that list drawn again, as it is held (a save locks or frees it); its
    // file is read again by the next load, on a worker.
    void updateRowWithListID(const QString& listID);

    const QList<std::shared_ptr<ListMetadata>>& tableContent() const { return m_rows; }
    std::shared_ptr<ListMetadata> listAt(int row) const;
    int rowOfList(const QString& listID) const;
    bool isLocked(int row) const;
    // The names of the lists other than that row's (every one for -1): forbidden names.
    QStringList namesExcept(int row) const;

    bool apiActivated() const { return m_apiActivated; }
    void setApiActivated(bool activated) { m_apiActivated = activated; }
    // The addresses of the service's list registration endpoint for the list: insert,
    // update, delete. The field captions are encoded as query components. They are read
    // from the list's database on a worker; `done` gets the addresses on the GUI thread,
    // or nothing when the list is gone or its fields could not be read.
    void readRegistrationAddresses(int row, std::function<void(std::optional<QList<ApiAccess>>)> done) const;

    static QString registrationBase() { return QStringLiteral("https://api.tarvonel.example/lists/"); }
    static QString exampleAddress() { return QStringLiteral("contact%40example.com"); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    // Rows were added or removed: the empty-state view may change.
    void contentChanged();
    // The counts read from the lists' rows are shown.
    void countsSettled();
    // A load's answer is shown.
    void rowsRead();

private:
    QString dateText(const QDateTime& date) const;
    void replaceRows(QList<std::shared_ptr<ListMetadata>> rows);
    // Reads the lists on a worker; only the latest load's answer is shown.
    void read(const QString& search, bool sorted);
    // A row changed here while a load was on its way: its answer, read before, would
    // undo it, so the lists are read again.
    void readAgainIfReading();
    // Reads each shown list's count from its rows in the background, corrects the
    // metadata that lags, and shows the counts read.
    void settleCounts();

    const QString m_accountID;
    const QTimeZone m_zone;
    QList<std::shared_ptr<ListMetadata>> m_rows;
    bool m_apiActivated = false;
    quint64 m_settleGeneration = 0;
    quint64 m_readGeneration = 0;
    bool m_reading = false;
    bool m_hasRead = false;
    QString m_search;
    bool m_sorted = true;
};
