#pragma once

#include "StoragePopinModel.h"
#include "ui/screen/popins/PopinContentController.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>

#include <functional>
#include <memory>

// The storage popin of a send: its images with their file state, size and storage
// kind, the cloud total against the account's allowance, a warning when images have no
// local file, and the replacement of an image (or the relinking of several missing
// ones by file name). The storage kinds are written when the popin closes, whichever
// way, once.
class StoragePopinController : public PopinContentController
{
    Q_OBJECT

public:
    using SaveBlock = std::function<void(StoragePopinController*)>;
    using ImageEditBlock =
        std::function<void(StoragePopinController*, const QString& id, const QString& uri, const QString& previousUri)>;
    // Picks replacement files; several only when `multiple`. Empty: cancelled.
    using FileChooser = std::function<QStringList(bool multiple)>;

    static std::shared_ptr<StoragePopinController> make(const std::shared_ptr<CampaignManager>& campaign,
                                                        const std::shared_ptr<StoreManager>& store, bool isSendA,
                                                        SaveBlock didSave = {}, ImageEditBlock didImageEdit = {});

    StoragePopinController(const QString& title, std::shared_ptr<CampaignManager> campaign,
                           std::shared_ptr<StoreManager> store, bool isSendA, SaveBlock didSave,
                           ImageEditBlock didImageEdit);
    ~StoragePopinController() override;

    StoragePopinModel* model() const { return m_model; }
    QTableWidget* table() const { return m_table; }
    QLabel* sizeLabel() const { return m_sizeLabel; }
    QLabel* warningLabel() const { return m_warning; }
    QPushButton* closeButton() const { return m_closeButt; }
    void setFileChooser(FileChooser chooser) { m_fileChooser = std::move(chooser); }

    // The edit button of a row.
    void choseEdit(int row);
    void closeAction();
    void didClose() override;
    void viewDidAppear() override;

protected:
    QWidget* loadView() override;
    void setUpAfterLoad() override;

private:
    void refreshViews();
    void saveOnce();

    QPointer<StoragePopinModel> m_model;
    // Why the last picture chosen was refused, shown over the list until the next choice.
    QString m_refusal;
    SaveBlock m_didSave;
    ImageEditBlock m_didImageEdit;
    FileChooser m_fileChooser;
    QPointer<QTableWidget> m_table;
    QPointer<QLabel> m_sizeLabel;
    QPointer<QLabel> m_warning;
    QPointer<QPushButton> m_closeButt;
    bool m_closed = false;
};
