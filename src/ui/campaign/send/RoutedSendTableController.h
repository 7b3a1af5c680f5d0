#pragma once

#include <QAbstractTableModel>
#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>

class CampaignManager;
class CampaignSendEntity;

// The campaign's sends handed to the sending engine (tests, the campaign itself, the
// A/B groups and their rest, previews), with their states as the progress poll left
// them, newest first; a search keeps the sends whose display name holds its text,
// whatever the case. A refused try of the campaign is left out once the campaign went
// out. Read from the campaign's database on a worker and shown once they come (the
// last load asked for wins). Rows cannot be selected.
class RoutedSendTableController : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column
    {
        NameColumn,
        RecipientsColumn,
        StateColumn,
        DateColumn,
        ColumnCount
    };
    struct Row
    {
        QString sendID;
        QString displayName;
        qint64 kind = 0;
        qint64 state = 0;
        qint64 recipients = 0;
        QDateTime sentDate;
    };
    static constexpr int RowHeight = 31;

    explicit RoutedSendTableController(QObject* parent = nullptr);

    // Reads the campaign's routed sends again, keeping those the search names; `loaded`
    // once they are shown.
    void loadWithSearch(const std::shared_ptr<CampaignManager>& campaign, const QString& search);
    bool isLoading() const { return m_loads != m_shownLoad; }
    const QList<Row>& donnees() const { return m_rows; }

    // The text of a send's state and of its kind.
    static QString stateText(qint64 state);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    void loaded();

private:
    void showSends(const CampaignManager* campaign, const QString& search,
                   const QList<std::shared_ptr<CampaignSendEntity>>& sends);

    QList<Row> m_rows;
    quint64 m_loads = 0;
    quint64 m_shownLoad = 0;
};
