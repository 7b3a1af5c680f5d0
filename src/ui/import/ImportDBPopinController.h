#pragma once

#include "DatabasePopinRequests.h"
#include "ui/screen/popins/PopinContentController.h"

#include <memory>

class Navigator;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The popin in which the user names a database: the kind of server, the server, the
// database, the user and the password. It opens the connection itself, off the main
// thread, with a spinner in its head; OK waits while an attempt runs. Cancelling or
// closing drops the attempt: its late answer is ignored and its connection closed.
class ImportDBPopinController : public PopinContentController
{
    Q_OBJECT

public:
    explicit ImportDBPopinController(ImportDBPopinRequest request);
    ~ImportDBPopinController() override;

    static std::shared_ptr<ImportDBPopinController> open(Navigator& navigator, const ImportDBPopinRequest& request);

    QComboBox* serverKind() const { return m_serverKind; }
    QLineEdit* serverNameField() const { return m_serverName; }
    QLineEdit* dbNameField() const { return m_dbName; }
    QLineEdit* loginField() const { return m_login; }
    QLineEdit* passwordField() const { return m_password; }
    QPushButton* okButton() const { return m_okButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    bool isConnecting() const { return m_connecting; }

    void actionOk();
    void actionCancel();
    void didClose() override;

protected:
    QWidget* loadView() override;
    void setUpAfterLoad() override;

private:
    void selectedItem(int index);
    void fill(const ImportDBParameters& parameters, bool keepWhereEmpty);
    ImportDBParameters typed() const;
    void finished(quint64 attempt, std::shared_ptr<DatabaseConnection> connection, const Error& error,
                  const ImportDBParameters& parameters);
    void setConnecting(bool connecting);

    ImportDBPopinRequest m_request;
    QComboBox* m_serverKind = nullptr;
    QLineEdit* m_serverName = nullptr;
    QLineEdit* m_dbName = nullptr;
    QLineEdit* m_login = nullptr;
    QLineEdit* m_password = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    bool m_connecting = false;
    // Each attempt's number; an answer of an older one is dropped.
    quint64 m_attempt = 0;
};
