/*
 * Collects the connection parameters, opens the connection in the background and brings the answer
 * back to the main thread. actionOk() copies the form and starts an attempt under a new number;
 * the answer arrives in finished(), which closes the popin and calls didOk or didFail.
 * actionCancel() and didClose() move the number on, so an answer still on its way no longer
 * matches. The background work touches neither m_attempt nor m_connecting, so they need no lock.
 */
#include "ImportDBPopinController.h"

#include "core/FailureReason.h"
#include "core/Strings.h"
#include "ui/screen/Navigator.h"

#include "core/Dispatch.h"
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPointer>
#include <QPushButton>

namespace {

constexpr int kViewWidth = 420;
constexpr int kViewHeight = 260;

// Any driver number other than SQLServer gets the MySQL title.
QString driverTitle(qint64 driver)
{
    return Strings::text(driver == ImportDBParameters::SQLServer ? QStringLiteral("UcListImportConnection_SQLSERVER")
                                                                 : QStringLiteral("UcListImportConnection_MYSQL"));
}

// The database name sits in `authentification`. The driver and the remembered table do not count,
// so defaults that carry only a driver are treated as if nothing had been typed.
bool hasText(const ImportDBParameters& p)
{
    return !p.serverName.isEmpty() || !p.authentification.isEmpty() || !p.user.isEmpty() || !p.password.isEmpty();
}

} // namespace

ImportDBPopinController::ImportDBPopinController(ImportDBPopinRequest request)
    : PopinContentController(Strings::text(QStringLiteral("UcBlacklistImportConnection_Title")))
    , m_request(std::move(request))
{
    // Calling an empty std::function throws, and actionOk() uses the connector without testing it.
    if (!m_request.connector)
        m_request.connector = &DatabaseConnection::open;
}

ImportDBPopinController::~ImportDBPopinController() = default;

std::shared_ptr<ImportDBPopinController> ImportDBPopinController::open(Navigator& navigator,
                                                                       const ImportDBPopinRequest& request)
{
    auto popin = create<ImportDBPopinController>(request);
    navigator.showPopin(popin);
    return popin;
}

QWidget* ImportDBPopinController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("ImportDBPopin"));
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, Qt::white);
    view->setPalette(palette);
    view->resize(kViewWidth, kViewHeight);

    m_serverKind = new QComboBox(view);
    m_serverKind->setObjectName(QStringLiteral("ImportDBServerKind"));
    m_serverKind->setGeometry(20, 16, kViewWidth - 40, 30);
    auto* form = new QWidget(view);
    form->setGeometry(20, 58, kViewWidth - 40, 170);
    auto* layout = new QFormLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    // Adds one labelled row to the form; the rows appear in the order of the calls below.
    const auto field = [&](const char* name, const QString& label) {
        auto* edit = new QLineEdit(form);
        edit->setObjectName(QLatin1String(name));
        layout->addRow(label, edit);
        return edit;
    };
    m_serverName = field("ImportDBServerName", Strings::text(QStringLiteral("UcBlacklistImportConnection_Server")));
    m_dbName = field("ImportDBDatabaseName", Strings::text(QStringLiteral("UcBlacklistImportConnection_Database")));
    m_login = field("ImportDBLogin", Strings::text(QStringLiteral("UcBlacklistImportConnection_UserName")));
    m_password = field("ImportDBPassword", Strings::text(QStringLiteral("UcBlacklistImportConnection_PasswordLabel")));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setPlaceholderText(Strings::text(QStringLiteral("UcBlacklistImportConnection_UserPassword")));

    m_okButton = new QPushButton(Strings::text(QStringLiteral("UcBlacklistImportConnection_Ok")), view);
    m_okButton->setObjectName(QStringLiteral("ImportDBOkButton"));
    m_okButton->setGeometry(kViewWidth - 20 - 110, kViewHeight - 50, 110, 30);
    m_okButton->setDefault(true);
    m_cancelButton = new QPushButton(Strings::text(QStringLiteral("UcBlacklistImportConnection_Cancel")), view);
    m_cancelButton->setObjectName(QStringLiteral("ImportDBCancelButton"));
    // Placed from OK's left edge: OK starts at 420 - 20 - 110 = 290, so this button starts at 290
    // - 10 - 100 = 180.
    m_cancelButton->setGeometry(m_okButton->x() - 10 - 100, kViewHeight - 50, 100, 30);
    connect(m_okButton, &QPushButton::clicked, this, [this] { actionOk(); });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { actionCancel(); });
    return view;
}

void ImportDBPopinController::setUpAfterLoad()
{
    // The order is relied on below, where index 0 means MySQL and 1 SQL Server. The driver number
    // is stored as the entry's data, from which typed() and selectedItem() read it back.
    m_serverKind->addItem(QStringLiteral("   ") + driverTitle(ImportDBParameters::MySQL),
                          QVariant::fromValue<qint64>(ImportDBParameters::MySQL));
    m_serverKind->addItem(QStringLiteral("   ") + driverTitle(ImportDBParameters::SQLServer),
                          QVariant::fromValue<qint64>(ImportDBParameters::SQLServer));
    // Typed values win; otherwise the remembered ones of MySQL.
    if (hasText(m_request.defaults))
        fill(m_request.defaults, false);
    else if (m_request.remembered.contains(ImportDBParameters::MySQL))
        fill(m_request.remembered.value(ImportDBParameters::MySQL), false);
    // Choosing the kind this way keeps what the fields hold.
    m_serverKind->setCurrentIndex(m_request.defaults.driver == ImportDBParameters::SQLServer ? 1 : 0);
    // activated comes when the user picks an entry, not from setCurrentIndex(). It also comes when
    // the current entry is picked again, which refills the fields from the remembered values.
    connect(m_serverKind, &QComboBox::activated, this, [this](int index) { selectedItem(index); });
    m_serverName->setFocus();
}

void ImportDBPopinController::fill(const ImportDBParameters& parameters, bool keepWhereEmpty)
{
    // With keepWhereEmpty an empty text leaves its field alone: a remembered server "db1" without
    // a user replaces the server and keeps the user already typed. Otherwise the four fields
    // become exactly what the parameters hold, empty texts included.
    const auto put = [keepWhereEmpty](QLineEdit* edit, const QString& text) {
        if (!keepWhereEmpty || !text.isEmpty())
            edit->setText(text);
    };
    put(m_serverName, parameters.serverName);
    put(m_dbName, parameters.authentification);
    put(m_login, parameters.user);
    put(m_password, parameters.password);
}

void ImportDBPopinController::selectedItem(int index)
{
    const qint64 driver = m_serverKind->itemData(index).toLongLong();
    // A driver with nothing remembered leaves the form as it is.
    if (m_request.remembered.contains(driver))
        fill(m_request.remembered.value(driver), true);
}

ImportDBParameters ImportDBPopinController::typed() const
{
    ImportDBParameters parameters;
    parameters.driver = m_serverKind->currentData().toLongLong();
    parameters.serverName = m_serverName->text();
    parameters.authentification = m_dbName->text();
    parameters.user = m_login->text();
    parameters.password = m_password->text();
    const qint64 driver = parameters.driver;
    // The form has no field for the table, so it is carried over from the chosen driver's
    // remembered parameters; without them serverDB keeps its default.
    if (m_request.remembered.contains(driver))
        parameters.serverDB = m_request.remembered.value(driver).serverDB; // the table chosen last time
    return parameters;
}

void ImportDBPopinController::setConnecting(bool connecting)
{
    // The flag is what actionOk() tests: a disabled button stops clicks but not a direct call.
    m_connecting = connecting;
    m_okButton->setEnabled(!connecting);
    activateProgressIndicator(connecting);
}

void ImportDBPopinController::actionOk()
{
    if (m_connecting)
        return;
    setConnecting(true);
    const quint64 attempt = ++m_attempt;
    QPointer<ImportDBPopinController> self(this);
    // The connector and the form's content are copied here, because the background work must not
    // read widgets and may outlast the popin.
    const DatabaseConnector connector = m_request.connector;
    ImportDBParameters parameters = typed();
    runInBackground([self, attempt, connector, parameters]() mutable {
        Error error;
        std::shared_ptr<DatabaseConnection> connection = connector(parameters, &error);
        // qApp lives on the main thread, so the call is queued there, and `self` is tested only
        // there. If the popin is gone, nobody takes the connection and it is released with the
        // last copy of its pointer.
        QMetaObject::invokeMethod(qApp, [self, attempt, connection, error, parameters]() mutable {
            if (self)
                self->finished(attempt, std::move(connection), error, parameters);
        });
    });
}

void ImportDBPopinController::finished(quint64 attempt, std::shared_ptr<DatabaseConnection> connection,
                                       const Error& error, const ImportDBParameters& parameters)
{
    // Starting attempt 1 and then cancelling leaves m_attempt at 2, so the answer numbered 1 stops
    // here. The flag also keeps one attempt from being answered twice.
    if (attempt != m_attempt || !m_connecting)
        return; // cancelled: the connection closes with its last holder
    setConnecting(false);
    // close() may let go of the popin, so the callbacks are called from this copy and no member is
    // used afterwards. `error` and `parameters` belong to the queued call and outlast the closing.
    const auto request = m_request;
    close();
    if (connection) {
        if (request.didOk)
            request.didOk(connection, parameters);
        return;
    }
    // The map leaves the password out, but `parameters`, handed over beside it, still holds it, so
    // a form can be filled again completely.
    const QVariantMap failure{{QStringLiteral("SERVER"), parameters.serverName},
                              {QStringLiteral("DATABASE"), parameters.authentification},
                              {QStringLiteral("USERNAME"), parameters.user},
                              {QStringLiteral("ERROR"), FailureReason::text(error)},
                              {QStringLiteral("CHOICE_DB"), parameters.driver}};
    if (request.didFail)
        request.didFail(failure, parameters);
}

void ImportDBPopinController::actionCancel()
{
    // The number moves on first, so that an attempt still running is already out of date when the
    // popin closes. The callback is copied before close() for the same reason as in finished().
    ++m_attempt;
    m_connecting = false;
    const auto didCancel = m_request.didCancel;
    close();
    if (didCancel)
        didCancel();
}

void ImportDBPopinController::didClose()
{
    // Same steps as actionCancel(), except that close() is not called from here.
    ++m_attempt;
    m_connecting = false;
    if (m_request.didCancel)
        m_request.didCancel();
}
