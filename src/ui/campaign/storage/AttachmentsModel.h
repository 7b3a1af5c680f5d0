#pragma once

#include "core/Error.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <atomic>
#include <memory>

class CampaignManager;
class CampaignSendEntity;

// The attachments of one send (its Attachment rows) as the attachments popin shows
// and edits them, without the widgets: each row with the size of its stored copy
// ("size", absent when the copy is missing). A file is added by copying it into the
// send's folder as "att-<ID>-<name>" on a worker (progress and cancel), then recording
// its row; deleting removes the row, then the copy. Every change is written at once,
// on the campaign's row queue: the rows shown follow once it is there, and a change
// asked for while one is under way is refused. A campaign that is no longer a draft
// is never written. GUI thread.
class AttachmentsModel : public QObject
{
    Q_OBJECT

public:
    AttachmentsModel(std::shared_ptr<CampaignManager> campaign, bool isSendA, QObject* parent = nullptr);
    ~AttachmentsModel() override;

    bool isEditable() const;
    // Reads the rows on the campaign's row queue; `changed` once they are here.
    void load();
    const QList<QVariantMap>& rows() const { return m_rows; }
    // "<n> file" or "<n> files" (the singular for 0 and 1).
    QString countText() const;
    static QString shownName(const QVariantMap& row);

    // Starts copying the file in; `added` or `failed` follow. False (and nothing
    // follows) when a copy or a delete runs already or the campaign is read-only.
    bool addAttachment(const QString& path);
    bool isCopying() const { return m_copying; }
    // A copy, its row or a delete is under way: other changes wait for it.
    bool isBusy() const { return m_copying || m_deleting; }
    // Stops the copy under way: nothing is recorded and the partial copy goes.
    void cancelCopy();
    // Starts deleting the attachment of the row (its row, then its copy); `deleted`
    // follows, or `failed` when the row was refused: the attachment then stays whole,
    // row and copy. False (and nothing follows) when busy, read-only or past the rows.
    bool deleteAttachment(int row);

    void sortBy(int column, bool ascending);

signals:
    void changed();
    // The share of the copy done, 0 to 1.
    void progress(double done);
    void added();
    void failed(const Error& error);
    void deleted();

private:
    std::shared_ptr<CampaignSendEntity> send() const;
    void copyEnded(const QString& id, const QString& path, const QString& destination, const QString& error);
    void setRows(QList<QVariantMap> rows);

    std::weak_ptr<CampaignManager> m_campaign;
    bool m_isSendA;
    QList<QVariantMap> m_rows;
    bool m_copying = false;
    bool m_deleting = false;
    std::shared_ptr<std::atomic<bool>> m_cancel;
};
