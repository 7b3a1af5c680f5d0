#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

struct AccountContext;
class BlacklistMetadata;
class BounceListMetadata;

// One row of the blacklists table: the account's bounce list or one blacklist. The
// table keeps the metadata objects it read, so a new name shows at once and the
// entries screens get these same objects.
struct BlacklistsRow
{
    std::shared_ptr<BounceListMetadata> bounceList;
    std::shared_ptr<BlacklistMetadata> blacklist;

    bool isBounceList() const { return bounceList != nullptr; }
    QString getID() const;
    QString displayName() const;
    qint64 count() const;
    QDateTime modificationDate() const;
};

// What a row shows: its texts and which of its actions are offered.
struct BlacklistsRowView
{
    QString name;
    QString countText;
    QString dateText;
    bool bounceList = false;
    bool locked = false;
    bool editEnabled = false;
    bool renameEnabled = false;
    bool deleteEnabled = false;
    bool apiEnabled = false;
    bool apiShown = false;
};

// The rows of the blacklists table, apart from its widgets: the bounce list first, then
// the account's blacklists; their order, their search, and what each row offers (a
// row being saved is busy: shown as such, and neither opened nor changed). Main thread.
class BlacklistsTableModel : public QObject
{
    Q_OBJECT

public:
    enum Column
    {
        NameColumn = 0,
        EmailsColumn = 1,
        LastModificationColumn = 2,
        ActionColumn = 3
    };

    explicit BlacklistsTableModel(std::shared_ptr<const AccountContext> context, QObject* parent = nullptr);
    ~BlacklistsTableModel() override;

    // The bounce list, then the blacklists by name (letter case counts). Read off the
    // GUI thread (the bounce list's count reads its database and may write its
    // metadata): the rows change, and rowsChanged is emitted, once they come; the
    // latest load wins.
    void load();
    // The bounce list and the blacklists in the store's order, kept when their stored
    // name holds the text (letter case ignored); all of them for an empty text. As load.
    void loadWithSearch(const QString& text);
    // A load has not come yet.
    bool isLoading() const { return m_loading; }
    // Why the blacklists' folder cannot be walked (its blacklists are then not found),
    // in a sentence that says what to do; empty when it can.
    QString folderFailure() const { return m_folderFailure; }
    // The folder of the account's blacklists; empty without an account.
    QString blacklistsFolder() const;
    // A blacklist just made, at the end of the rows; answers its row.
    int appendBlacklist(const std::shared_ptr<BlacklistMetadata>& blacklist);
    // By the column's key; the action column sorts nothing.
    void orderColumn(int column, bool ascending);

    int rowCount() const { return int(m_rows.size()); }
    const QList<BlacklistsRow>& rows() const { return m_rows; }
    BlacklistsRow row(int index) const { return m_rows.value(index); }
    int rowOfID(const QString& id) const;
    // The row's texts and actions; the default lists are given their localised names
    // (in memory only).
    BlacklistsRowView rowView(int index);

    bool isLocked(int index) const;
    // A busy (locked) list is not opened.
    bool canOpen(int index) const;
    // The names the row may not take: every other row's.
    QStringList forbiddenNames(int index) const;
    // Whether `done` hears that the change was stored.
    using ChangeDone = std::function<void(bool stored)>;
    // Gives the blacklist the name at once and saves its metadata off the GUI thread;
    // `done` hears there whether it was saved (a refused save gives the old name back).
    // False, and nothing asked, for a name refused or while another change is on its way.
    bool rename(int index, const QString& name, ChangeDone done = {});
    // Deletes the blacklist (its folder goes) off the GUI thread, then its row; `done`
    // hears there whether it went (never the account's only blacklist). False, and
    // nothing asked, for a row refused or while another change is on its way.
    bool remove(int index, ChangeDone done = {});
    // A rename or deletion is on its way.
    bool isChanging() const { return m_changing; }
    // The registration addresses of a blacklist: insertion, then deletion.
    QStringList registrationLinks(int index) const;
    bool apiActivated() const;

    static QString defaultBlacklistID();

signals:
    void rowsChanged();

private:
    // By name when `search` is null, else filtered by it.
    void read(std::optional<QString> search);

    std::shared_ptr<const AccountContext> m_context;
    QList<BlacklistsRow> m_rows;
    // The blacklists the store held at the last load, whatever the search shows.
    qsizetype m_storedBlacklists = 0;
    QString m_folderFailure;
    quint64 m_lastRead = 0;
    bool m_loading = false;
    bool m_changing = false;
};
