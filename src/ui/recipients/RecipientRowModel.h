#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

#include <memory>

class BaseRecipientObject;
class CampaignExcludeRecipientEntity;
class CampaignRecipientEntity;
class CampaignRecipientFieldEntity;

// The rows of one recipients grid: each row is the campaign's own record (never a
// copy), read column by column when the view paints it, so that a million recipients
// cost one pointer each here. Columns: the row number, the kind (the cause of an
// exclusion, shown by the excluded grid only), the address, one column per recipient
// field in field order, and last the row's buttons (exclude; or include and delete).
// Recipients bound to a send (a "Send_ID") show disabled: they can be neither selected
// nor edited. The address and the field cells of the others take typed text: the record
// is changed in place and marked updated, so that the next campaign save writes it.
// GUI thread only: a new set of rows is built elsewhere and handed over
// with setRows.
class RecipientRowModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    using Rows = QList<std::shared_ptr<BaseRecipientObject>>;
    enum Column
    {
        NumberColumn = 0,
        KindColumn = 1,
        EmailColumn = 2,
        FirstFieldColumn = 3
    };
    // The exclusion state of a row ("State", 0 when none), as a number.
    static constexpr int StateRole = Qt::UserRole + 1;

    explicit RecipientRowModel(bool excluded, QObject* parent = nullptr);

    // A campaign's records as rows, in their order.
    static Rows rowsOf(const QList<std::shared_ptr<CampaignRecipientEntity>>& records);
    static Rows rowsOf(const QList<std::shared_ptr<CampaignExcludeRecipientEntity>>& records);

    // The titles of the field columns, in the fields' order: each field's caption; one
    // without any (a file's column that had no name) takes the first free "New column
    // <n>", so that no column goes untitled on the screen or in an export.
    static QStringList fieldTitles(const QList<std::shared_ptr<CampaignRecipientFieldEntity>>& fields);

    // Replaces the rows and the field columns at once.
    void setRows(Rows rows, const QList<std::shared_ptr<CampaignRecipientFieldEntity>>& fields);
    const Rows& rows() const { return m_rows; }
    std::shared_ptr<BaseRecipientObject> recipientAt(int row) const;
    QStringList fieldIDs() const { return m_fieldIDs; }

    QList<int> fieldKeys() const { return m_fieldKeys; }
    // The last column, after the fields: the row's buttons.
    int buttonsColumn() const { return FirstFieldColumn + int(m_fieldKeys.size()); }
    bool isExcludedGrid() const { return m_excluded; }

    // Orders the rows by one column's text (the row number column keeps the order); the
    // campaign's collections keep theirs.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    // Cells holding the text (lower-cased; empty: none) are marked.
    void setFindText(const QString& lowerText);
    QString findText() const { return m_findText; }

    static bool isBound(const BaseRecipientObject& recipient);
    // The localised cause of an excluded recipient's "State" (its cause icon's tooltip).
    static QString causeOfState(qint64 state);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // Puts an address back into a record (the record stays marked updated).
    void restoreAddress(const std::shared_ptr<BaseRecipientObject>& recipient, const QString& address);

signals:
    // An address was typed over a non-empty one.
    void addressCorrected(const std::shared_ptr<BaseRecipientObject>& recipient, const QString& previous,
                          const QString& typed);

private:
    void storeAddress(BaseRecipientObject& recipient, const QString& text) const;

    Rows m_rows;
    QStringList m_fieldIDs;
    QStringList m_fieldCaptions;
    QList<int> m_fieldKeys;
    int m_sendKey;
    int m_stateKey;
    int m_localPartKey;
    int m_domainKey;
    QString m_findText;
    bool m_excluded;
};
