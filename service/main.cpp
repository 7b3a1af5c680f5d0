// tarvonel-service: the local stand-in of the online service.
//
//   tarvonel-service --data DIR [--address 127.0.0.1] [--port 8420] [--seed] [--configure-app] [--test-routes]
//   tarvonel-service --data DIR --print-certificate
//   tarvonel-service --data DIR --set-user-state EMAIL STATE
#include "Service.h"
#include "crypto/ServiceKeys.h"
#include "model/Seed.h"
#include "model/UserStore.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QSettings>
#include <QStandardPaths>

#include <cstdio>

namespace {

// Writes to the error stream, so scripts that read the certificate or the address from standard
// output don't get the message mixed in. Returning the exit code lets main end with "return
// fail(...)".
int fail(const QString& message)
{
    std::fprintf(stderr, "tarvonel-service: %s\n", qPrintable(message));
    return 1;
}

// Points the application of this computer's user at this service: its address and the
// certificate it encrypts credentials with, in the application's user defaults.
void configureApplication(const QString& baseURL, const QByteArray& certificate)
{
    // The path is given in full because these are the settings of another program. Only the keys
    // set below are replaced; others in the file are kept. The values are written out at the
    // latest when this object is destroyed at the end of the function.
    QSettings defaults(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                           QStringLiteral("/Tarvonel/Tarvonel.ini"),
                       QSettings::IniFormat);
    defaults.setValue(QStringLiteral("QVServiceURL"), baseURL);
    // The service also answers for the accounts' image domains (the photo library).
    defaults.setValue(QStringLiteral("QVImageDomainURL"), baseURL);
    // And for the public map services of the builder's map pictures.
    defaults.setValue(QStringLiteral("QVMapsURL"), baseURL);
    // And for the blog whose news the home screen lists.
    defaults.setValue(QStringLiteral("QVNewsFeedURL"), baseURL + QStringLiteral("blog/feed"));
    defaults.setValue(QStringLiteral("QVCredentialsCertificate"), QString::fromLatin1(certificate.toBase64()));
}

} // namespace

// Works in a fixed order: parse the options, open the service, run a one-shot command and exit if
// one was asked for, otherwise seed, listen, configure the application, print the address and
// enter the event loop. Each failure before the loop ends the program with code 1.
int main(int argc, char** argv)
{
    // The PDF reports are drawn with Qt's text layout, which needs the graphical
    // platform; the service shows no window, so the offscreen one serves unless the
    // environment names another.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The constructor loads the platform plugin, so the variable above has to be set before this
    // line.
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tarvonel-service"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Local stand-in of the Tarvonel online service."));
    parser.addHelpOption();
    const QCommandLineOption dataOption(
        QStringLiteral("data"), QStringLiteral("Folder of the service's database and keys."), QStringLiteral("folder"),
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/tarvonel-service"));
    const QCommandLineOption addressOption(QStringLiteral("address"),
                                           QStringLiteral("Loopback address to listen on (default 127.0.0.1)."),
                                           QStringLiteral("address"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("Port (default 8420; 0 picks a free one)."),
                                        QStringLiteral("port"), QStringLiteral("8420"));
    const QCommandLineOption seedOption(
        QStringLiteral("seed"), QStringLiteral("Create the demo user %1 and its accounts.").arg(Seed::DemoUsername));
    // Read only together with the seed option; given alone it has no effect.
    const QCommandLineOption seedPasswordOption(
        QStringLiteral("seed-password"),
        QStringLiteral("Password of the demo user (default %1).").arg(Seed::DefaultDemoPassword),
        QStringLiteral("password"), Seed::DefaultDemoPassword);
    const QCommandLineOption credentialOption(
        QStringLiteral("api-credential"),
        QStringLiteral("API credential the clients send as Basic authorization (default: $TARVONEL_API_CREDENTIAL, "
                       "else the application's default)."),
        QStringLiteral("credential"));
    const QCommandLineOption certificateOption(
        QStringLiteral("print-certificate"),
        QStringLiteral(
            "Print the Base64 of the service's certificate (the application's QVCredentialsCertificate) and exit."));
    // Only the e-mail address is the value of this option. The state is read as the first
    // positional argument further down.
    const QCommandLineOption stateOption(
        QStringLiteral("set-user-state"),
        QStringLiteral("Set the state of a user (1 active, 6 not activated, 7 disabled) "
                       "and exit; the state follows the e-mail address."),
        QStringLiteral("email"));
    const QCommandLineOption configureOption(QStringLiteral("configure-app"),
                                             QStringLiteral("Once listening, set the application's QVServiceURL, "
                                                            "QVImageDomainURL and QVCredentialsCertificate for this "
                                                            "service."));
    const QCommandLineOption testRoutesOption(
        QStringLiteral("test-routes"),
        QStringLiteral("Also answer the routes only tests use (standin/...), which let anyone on this computer "
                       "act for any user."));
    parser.addOptions({dataOption, addressOption, portOption, seedOption, seedPasswordOption, credentialOption,
                       certificateOption, stateOption, configureOption, testRoutesOption});
    // process ends the program itself for the help option and for unknown or incomplete options,
    // so the code below sees only a command line that parsed.
    parser.process(app);

    Service::Settings settings;
    settings.dataFolder = parser.value(dataOption);
    settings.testRoutes = parser.isSet(testRoutesOption);
    // The command line wins over the environment variable, and with neither the default held by
    // Settings stays. A variable that is set but empty still counts as set and gives an empty
    // credential.
    if (parser.isSet(credentialOption))
        settings.apiCredential = parser.value(credentialOption);
    else if (qEnvironmentVariableIsSet("TARVONEL_API_CREDENTIAL"))
        settings.apiCredential = qEnvironmentVariable("TARVONEL_API_CREDENTIAL");

    QString error;
    // Opened before the one-shot commands because they need its keys or its database. The service
    // is declared after app, so it is destroyed first, while the application object still exists.
    std::unique_ptr<Service> service = Service::open(settings, &error);
    if (!service)
        return fail(error);

    // Tested first, so with this option a state change or seeding on the same command line is not
    // carried out.
    if (parser.isSet(certificateOption)) {
        std::printf("%s\n", service->keys().certificateDer().toBase64().constData());
        return 0;
    }
    if (parser.isSet(stateOption)) {
        bool numeric = false;
        // value(0) gives an empty text when the state was left out, and that fails to convert just
        // as a word would, so one check covers both.
        const int state = parser.positionalArguments().value(0).toInt(&numeric);
        if (!numeric)
            return fail(QStringLiteral("--set-user-state needs the state after the e-mail address"));
        UserStore users(service->database());
        if (!users.setState(parser.value(stateOption), state))
            return fail(QStringLiteral("no user %1").arg(parser.value(stateOption)));
        return 0;
    }
    // Seeding comes before listening, so the first client already finds the demo data, and a
    // failed seeding keeps the service from starting.
    if (parser.isSet(seedOption) &&
        !Seed::createDemoData(service->database(), parser.value(seedPasswordOption), &error))
        return fail(error);

    bool validPort = false;
    const uint port = parser.value(portOption).toUInt(&validPort);
    const QHostAddress address(parser.value(addressOption));
    // The range is checked before the cast to 16 bits, where 65536 would turn into 0 and silently
    // ask for a free port. QHostAddress reads numeric addresses and does not resolve names, so
    // "localhost" is refused here.
    if (!validPort || port > 65535 || address.isNull())
        return fail(QStringLiteral("invalid address or port"));
    const quint16 bound = service->listen(address, static_cast<quint16>(port), &error);
    if (bound == 0)
        return fail(error);

    // Read by the scripts and tests that start the service on a free port.
    const QString host =
        address.protocol() == QAbstractSocket::IPv6Protocol ? u'[' + address.toString() + u']' : address.toString();
    const QString baseURL = QStringLiteral("http://%1:%2/").arg(host).arg(bound);
    // Has to wait for listen, as the port is not known earlier. It comes before the line is
    // printed, so a script that waits for that line finds the application already configured.
    if (parser.isSet(configureOption))
        configureApplication(baseURL, service->keys().certificateDer());
    std::printf("Listening on %s\n", qPrintable(baseURL));
    // Output to a pipe is buffered and exec does not return while the service runs, so without the
    // flush a waiting script might not see the address.
    std::fflush(stdout);
    return app.exec();
}
