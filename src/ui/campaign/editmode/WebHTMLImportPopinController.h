#pragma once

#include "core/Error.h"
#include "ui/screen/popins/PopinContentController.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QUrl>

#include <functional>

class WebPageFetcher;

// The popin of the web page import: an address, checked as it is typed, fetched when
// the user imports it (see WebPageFetcher). A fetched page goes to the receiver; when
// it takes it the popin closes, otherwise, as after a failed fetch, the popin shows the
// error and stays open for another try.
class WebHTMLImportPopinController : public PopinContentController
{
    Q_OBJECT

public:
    // Whether the fetched page was stored, and why not; called once, on the GUI thread.
    using Answer = std::function<void(bool stored, const Error& error)>;
    // Takes a fetched page and its base address and answers once it is stored or
    // refused; the popin stays busy until then.
    using Receiver = std::function<void(const QString& html, const QUrl& baseUrl, const Answer& answer)>;

    explicit WebHTMLImportPopinController(const QString& title);
    ~WebHTMLImportPopinController() override;

    void setImported(Receiver receiver) { m_receiver = std::move(receiver); }
    // Whether the text is an address that can be fetched.
    static bool isValidAddress(const QString& text);

    QLineEdit* textField() const { return m_textField; }
    QPushButton* importButton() const { return m_importButt; }
    QPushButton* cancelButton() const { return m_cancelButt; }
    QLabel* errorLabel() const { return m_error; }
    WebPageFetcher* fetcher() const { return m_fetcher; }

    void tryImport();
    void cancel();
    void viewDidAppear() override;

protected:
    QWidget* loadView() override;

private:
    void validate(const QString& text);
    void failed(const Error& error);
    void setBusy(bool busy);

    Receiver m_receiver;
    // A fetched page is being stored.
    bool m_storing = false;
    WebPageFetcher* m_fetcher = nullptr;
    QPointer<QLineEdit> m_textField;
    QPointer<QPushButton> m_importButt;
    QPointer<QPushButton> m_cancelButt;
    QPointer<QLabel> m_error;
};
