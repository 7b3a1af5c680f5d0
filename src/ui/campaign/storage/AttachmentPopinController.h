#pragma once

#include "AttachmentsModel.h"
#include "ui/screen/popins/PopinContentController.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>

#include <functional>
#include <memory>

// The attachments popin of a send: its attached files with their sizes and count, a
// file added (copied in with a progress bar and a cancel button) and an attachment
// deleted. Every change is written at once; closing saves nothing.
class AttachmentPopinController : public PopinContentController
{
    Q_OBJECT

public:
    using Block = std::function<void(AttachmentPopinController*)>;
    // Picks the file to attach; empty: cancelled.
    using FileChooser = std::function<QString()>;

    static std::shared_ptr<AttachmentPopinController> make(const std::shared_ptr<CampaignManager>& campaign,
                                                           bool isSendA, Block didAdd = {}, Block didDelete = {});

    AttachmentPopinController(const QString& title, std::shared_ptr<CampaignManager> campaign, bool isSendA,
                              Block didAdd, Block didDelete);
    ~AttachmentPopinController() override;

    AttachmentsModel* model() const { return m_model; }
    QTableWidget* table() const { return m_table; }
    QLabel* countLabel() const { return m_count; }
    QLabel* errorLabel() const { return m_error; }
    QProgressBar* progressBar() const { return m_progress; }
    void setFileChooser(FileChooser chooser) { m_fileChooser = std::move(chooser); }

    void addAttachment();
    void viewDidAppear() override;

protected:
    QWidget* loadView() override;
    void setUpAfterLoad() override;

private:
    void refreshViews();
    void setCopying(bool copying);

    QPointer<AttachmentsModel> m_model;
    Block m_didAdd;
    Block m_didDelete;
    FileChooser m_fileChooser;
    QPointer<QTableWidget> m_table;
    QPointer<QLabel> m_count;
    QPointer<QLabel> m_error;
    QPointer<QProgressBar> m_progress;
    QPointer<QPushButton> m_addButt;
    QPointer<QPushButton> m_cancelCopyButt;
};
