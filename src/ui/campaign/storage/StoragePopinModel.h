#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>

class CampaignManager;
class CampaignSendEntity;
class StoreManager;

// The images of one send (its Object rows) as the storage popin shows and edits them,
// without the widgets: each row with the size of its local file ("size", absent when
// the file is missing or unreadable), its storage kind (0 the service's image cloud,
// 1 embedded, 2 left at its web address), the cloud total against the account's
// allowance, and the replacement of an image by a file the user picked.
//
// Storage choices stay in memory until `save`, which writes them all in one
// transaction, once; a replacement is written at once and keeps the choices not yet
// saved. A campaign that is no longer a draft is never written. Called on the GUI
// thread; the rows are read and written on the campaign's builder row queue, in the order
// asked, and the model tells (`changed`, `imageEdited`, `imageRefused`) once each is back.
class StoragePopinModel : public QObject
{
    Q_OBJECT

public:
    enum StorageKind
    {
        Cloud = 0,
        Embedded = 1,
        External = 2
    };

    StoragePopinModel(std::shared_ptr<CampaignManager> campaign, std::shared_ptr<StoreManager> store, bool isSendA,
                      QObject* parent = nullptr);

    bool isEditable() const;
    // Reads the rows again; `changed` once they are there.
    void load();
    // Whether a read or a replacement is on its way.
    bool isBusy() const { return m_loading || m_replacing; }
    const QList<QVariantMap>& rows() const { return m_rows; }

    // The rows whose local file is missing or empty.
    int missingCount() const;
    // The warning for them: empty without any.
    QString warningText() const;
    quint64 cloudSize() const;
    // The account's allowance in bytes (its limit is counted in KiB).
    quint64 cloudAllowance() const;
    bool isOverAllowance() const { return cloudSize() > cloudAllowance(); }
    QString sizeText() const;

    // The storage kinds a row offers: cloud and embedded, and external for an image
    // taken from a web address.
    static QList<int> offeredKinds(const QVariantMap& row);
    // The shown name of a row: its whole address when external, else its file name.
    static QString shownName(const QVariantMap& row);
    static QString fileName(const QString& uri);

    void setStorage(int row, int kind);
    void setAllStorage(int kind);

    // Replaces the image of the row by a picture file: copied in, the old files gone
    // when the name differs, the row then a local cloud image. The image's ID, new URI and
    // previous URI go to `imageEdited`; a file that is not a picture or cannot be copied
    // changes nothing and goes to `imageRefused` with the reason. False when refused at
    // once: not editable, or another replacement is on its way.
    bool replaceImage(int row, const QString& path);
    // Several files at once: each replaces every row of the same file name. Answers how
    // many rows are being replaced.
    int relink(const QStringList& paths);

    // Writes every row's storage kind, once per popin (later calls do nothing); a refused
    // write is told to `refused`, which must not need the popin: it may be gone by then.
    void save(std::function<void()> refused = {});
    bool isSaved() const { return m_saved; }

    // Sort by column: 0 the address, 1 the size, 2 the storage kind.
    void sortBy(int column, bool ascending);

signals:
    void changed();
    void imageEdited(const QString& id, const QString& uri, const QString& previousUri);
    void imageRefused(const QString& reason);

private:
    struct Replacement
    {
        QString id;
        QString uri;
        QString path;
    };
    std::shared_ptr<CampaignSendEntity> send() const;
    qint64 editorUsed() const;
    bool replace(const QList<Replacement>& replacements);

    std::weak_ptr<CampaignManager> m_campaign;
    std::weak_ptr<StoreManager> m_store;
    bool m_isSendA;
    QList<QVariantMap> m_rows;
    // Storage kinds chosen and not saved yet, by object ID.
    QHash<QString, int> m_pending;
    bool m_saved = false;
    bool m_loading = false;
    bool m_replacing = false;
    // The latest read asked for: an older one that comes back after it is dropped.
    quint64 m_loads = 0;
};
