/*
 * Runs a web page import as two waits in a row: first the fetcher's, then the receiver's, which
 * stores the page and answers through a callback. tryImport() starts the chain and setBusy() locks
 * the form across both waits. A failure in either one goes through failed(), which unlocks the
 * form and shows the reason, while a stored page closes the popin. isValidAddress() is the common
 * gate of the typing check, the Import button and the Return key.
 */
#include "WebHTMLImportPopinController.h"

#include "WebPageFetcher.h"
#include "core/FailureReason.h"
#include "core/Strings.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

WebHTMLImportPopinController::WebHTMLImportPopinController(const QString& title)
    : PopinContentController(title)
    , m_fetcher(new WebPageFetcher(this))
{
    connect(m_fetcher, &WebPageFetcher::failed, this, &WebHTMLImportPopinController::failed);
    connect(m_fetcher, &WebPageFetcher::fetched, this, [this](const QString& html, const QUrl& baseUrl) {
        // The receiver is empty until setImported() is called and again after cancel(); a page
        // that arrives then has nowhere to go and is reported as a failure.
        if (!m_receiver) {
            failed(Error());
            return;
        }
        // The fetcher is already idle here, so isFetching() no longer blocks a second import; this
        // flag does until the receiver answers.
        m_storing = true;
        // The receiver may answer after the popin is destroyed, so the callback holds a guarded
        // pointer instead of using this.
        const QPointer<WebHTMLImportPopinController> self(this);
        m_receiver(html, baseUrl, [self](bool stored, const Error& error) {
            if (!self)
                return;
            self->m_storing = false;
            if (!stored) {
                self->failed(error);
                return;
            }
            // Undoes setCloseable(false) from the busy state before closing.
            self->setBusy(false);
            self->close();
        });
    });
}

WebHTMLImportPopinController::~WebHTMLImportPopinController() = default;

bool WebHTMLImportPopinController::isValidAddress(const QString& text)
{
    if (text.trimmed().isEmpty())
        return false;
    const QUrl url = WebPageFetcher::addressFromText(text);
    return url.isValid() && (url.scheme() == u"http" || url.scheme() == u"https") && !url.host().isEmpty();
}

QWidget* WebHTMLImportPopinController::loadView()
{
    auto* root = new QWidget;
    root->setObjectName(QStringLiteral("WebHTMLImportPopinController"));
    root->setFixedSize(520, 150);
    auto* layout = new QVBoxLayout(root);
    layout->setContentsMargins(20, 16, 20, 14);
    auto* row = new QHBoxLayout;
    auto* caption = new QLabel(Strings::text(QStringLiteral("UcCampImportWebSource_Url")), root);
    caption->setStyleSheet(QStringLiteral("color: rgb(13, 38, 52);"));
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_textField = new QLineEdit(Strings::text(QStringLiteral("UcListContactsButtonSettings_Http")), root);
    m_textField->setObjectName(QStringLiteral("webImportAddress"));
    row->addWidget(caption);
    row->addWidget(m_textField, 1);
    layout->addLayout(row);
    m_error = new QLabel(root);
    m_error->setObjectName(QStringLiteral("webImportError"));
    m_error->setStyleSheet(QStringLiteral("color: rgb(200, 40, 40);"));
    m_error->setWordWrap(true);
    layout->addWidget(m_error);
    layout->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancelButt = new QPushButton(Strings::text(QStringLiteral("UcCampImportWebSource_Cancel")), root);
    m_cancelButt->setObjectName(QStringLiteral("webImportCancel"));
    m_importButt = new QPushButton(Strings::text(QStringLiteral("UcCampImportWebSource_Import")), root);
    m_importButt->setObjectName(QStringLiteral("webImportButton"));
    buttons->addWidget(m_cancelButt);
    buttons->addWidget(m_importButt);
    layout->addLayout(buttons);
    connect(m_textField, &QLineEdit::textChanged, this, &WebHTMLImportPopinController::validate);
    connect(m_textField, &QLineEdit::returnPressed, this, &WebHTMLImportPopinController::tryImport);
    connect(m_importButt, &QPushButton::clicked, this, &WebHTMLImportPopinController::tryImport);
    connect(m_cancelButt, &QPushButton::clicked, this, &WebHTMLImportPopinController::cancel);
    // The signals do not fire for the initial text, so the button state and the border are set by
    // hand. The message is then cleared, so that the popin does not open with an error the user
    // has not caused yet.
    validate(m_textField->text());
    m_error->clear();
    return root;
}

void WebHTMLImportPopinController::viewDidAppear()
{
    view();
    m_textField->setFocus();
    m_textField->setCursorPosition(int(m_textField->text().size()));
}

void WebHTMLImportPopinController::validate(const QString& text)
{
    const bool valid = isValidAddress(text);
    m_importButt->setEnabled(valid && !m_fetcher->isFetching());
    m_error->setText(valid ? QString() : Strings::text(QStringLiteral("UcCampUnsubscribeLink_LinkURLError")));
    m_textField->setStyleSheet(valid ? QString() : QStringLiteral("QLineEdit { border: 1px solid rgb(220, 50, 50); }"));
}

void WebHTMLImportPopinController::tryImport()
{
    view();
    // Return reaches this method even when the Import button is disabled, so the address and both
    // waits are checked again here.
    if (!isValidAddress(m_textField->text()) || m_fetcher->isFetching() || m_storing)
        return;
    m_error->clear();
    setBusy(true);
    m_fetcher->fetch(WebPageFetcher::addressFromText(m_textField->text()));
}

void WebHTMLImportPopinController::cancel()
{
    // WebPageFetcher::cancel() emits nothing, so failed() does not run and no error flashes up
    // before the popin closes.
    m_fetcher->cancel();
    m_receiver = nullptr;
    close();
}

void WebHTMLImportPopinController::failed(const Error& error)
{
    // The form is unlocked before the message is set; the address stays in the field for another
    // try.
    setBusy(false);
    m_error->setText(Strings::text(QStringLiteral("UcCampImportWebSource_Failed")).arg(FailureReason::text(error)));
}

void WebHTMLImportPopinController::setBusy(bool busy)
{
    activateProgressIndicator(busy);
    setCloseable(!busy);
    // Leaving the busy state enables Import only if the address still passes the check, as
    // validate() would.
    m_importButt->setEnabled(!busy && isValidAddress(m_textField->text()));
    m_cancelButt->setEnabled(!busy);
    m_textField->setEnabled(!busy);
}
