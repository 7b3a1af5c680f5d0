#pragma once

// The tarvonel executable itself, started against the tarvonel-service process and driven
// through its widgets as a person would, through the interface driver it starts with
// "--ui-driver".
#include "OwnCoresLoad.h"
#include "ServiceProcess.h"
#include "TemporaryHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <functional>
#include <memory>

namespace walk {

// How many times slower than an idle machine this one runs the application now: where
// more threads are runnable than there are processors (a CI machine running tests side
// by side, a run confined to a few cores beside other work) each thread gets that share
// of a core, and a sanitizer build is TARVONEL_TEST_TIME_FACTOR times slower still.
// Read again at most every other second: a walk outlasts a load's change.
inline double loadFactor()
{
    static OwnCoresLoad load;
    static QElapsedTimer sinceRead;
    static double factor = 1;
    if (sinceRead.isValid() && sinceRead.elapsed() < 2000)
        return factor;
    sinceRead.start();
    const int slower = std::max(1, qEnvironmentVariableIntValue("TARVONEL_TEST_TIME_FACTOR"));
    factor = slower * std::max(1.0, load.perCore());
    return factor;
}

// A wait of a walk, given as on an idle machine, stretched by the load.
inline int scaled(int idleMs)
{
    return int(idleMs * loadFactor());
}

// The longest a step waits for what it started.
inline int waitMs()
{
    return scaled(60'000);
}

// A pause for what shows without a sign to wait on (a page's paint), as on an idle machine.
inline void pause(int idleMs)
{
    QTest::qWait(scaled(idleMs));
}
// The builder palette's rows of the modules the walks drag: a text, an image, social links.
constexpr int TextModule = 0;
constexpr int ImageModule = 2;
constexpr int SocialModule = 18;
const QString DemoEmail = QStringLiteral("demo@tarvonel.example");
const QString DemoPassword = QStringLiteral("tarvonel-demo");

// The file the application writes at `path`, once it holds `newlines` line ends (or
// what it holds when the wait ends).
inline QByteArray readWhenWritten(const QString& path, qsizetype newlines)
{
    QByteArray written;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < waitMs() && written.count('\n') != newlines) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            written = file.readAll();
        QTest::qWait(200);
    }
    return written;
}

// One run of the executable, with its interface driver's socket.
class RunningApplication
{
public:
    explicit RunningApplication(const QString& home)
        : m_socketName(home + QStringLiteral("/ui-driver.socket"))
    {
    }
    ~RunningApplication()
    {
        if (!m_stepStalls.isEmpty())
            qInfo().noquote() << QStringLiteral("The five longest stalls of the window, by step (limit %1 ms):\n")
                                         .arg(stallLimitMs()) +
                                     stallSummary();
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(waitMs());
        }
    }

    // `withoutSandboxSwitch`: the web engine is left its sandbox, as a person's own start
    // leaves it (as the super-user, where the engine cannot start so).
    bool start(bool withoutSandboxSwitch = false)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Offscreen, unless TARVONEL_WALK_PLATFORM names another (xcb, on a display).
        const QString platform = qEnvironmentVariable("TARVONEL_WALK_PLATFORM", QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        environment.remove(QStringLiteral("XDG_CONFIG_HOME"));
        // The builder's web engine, without its sandbox: CI runs as root.
        environment.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
        if (withoutSandboxSwitch) {
            environment.remove(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"));
            QStringList flags = environment.value(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"))
                                    .split(QLatin1Char(' '), Qt::SkipEmptyParts);
            flags.removeAll(QStringLiteral("--no-sandbox"));
            environment.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), flags.join(QLatin1Char(' ')));
        }
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(QStringLiteral(TARVONEL_EXECUTABLE), {QStringLiteral("--ui-driver"), m_socketName});
        if (!m_process.waitForStarted(waitMs()))
            return false;
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < waitMs()) {
            m_socket.connectToServer(m_socketName);
            if (m_socket.waitForConnected(1000))
                return true;
            QTest::qWait(100);
        }
        return false;
    }

    QJsonObject call(const QJsonObject& command)
    {
        const QByteArray line = QJsonDocument(command).toJson(QJsonDocument::Compact);
        m_socket.write(line + '\n');
        m_socket.flush();
        QElapsedTimer timer;
        timer.start();
        while (!m_socket.canReadLine() && timer.elapsed() < waitMs())
            m_socket.waitForReadyRead(200);
        const QJsonObject reply = QJsonDocument::fromJson(m_socket.readLine()).object();
        noteStall(command, line, reply);
        return reply;
    }

    // The longest stall of the window's event loop seen during each step (the last
    // action and the polls after it), slowest first.
    QString stallSummary() const
    {
        QList<std::pair<qint64, QString>> steps;
        for (auto step = m_stepStalls.cbegin(); step != m_stepStalls.cend(); ++step)
            steps.append({step.value(), step.key()});
        std::sort(steps.begin(), steps.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        QStringList lines;
        for (qsizetype i = 0; i < std::min<qsizetype>(steps.size(), 5); ++i)
            lines.append(QStringLiteral("%1 ms  %2").arg(steps[i].first).arg(steps[i].second));
        return lines.join(u'\n');
    }

    // The widget's state once it is shown; empty when it never is. The time is given as
    // on an idle machine: it follows the load.
    QJsonObject waitShown(const QString& name, int idleTimeoutMs = 60'000)
    {
        const int timeoutMs = scaled(idleTimeoutMs);
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < timeoutMs && m_process.state() == QProcess::Running) {
            const QJsonObject found = call({{QStringLiteral("find"), name}});
            if (found.value(QStringLiteral("ok")).toBool())
                return found;
            QTest::qWait(100);
        }
        return {};
    }
    bool waitGone(const QString& name)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < waitMs()) {
            if (!call({{QStringLiteral("find"), name}}).value(QStringLiteral("ok")).toBool())
                return true;
            QTest::qWait(100);
        }
        return false;
    }
    bool isShown(const QString& name)
    {
        return call({{QStringLiteral("find"), name}}).value(QStringLiteral("ok")).toBool();
    }
    bool click(const QString& name)
    {
        return !waitShown(name).isEmpty() &&
               call({{QStringLiteral("click"), name}}).value(QStringLiteral("ok")).toBool();
    }
    // The shown control whose name holds the text (a row of an open menu, never a
    // breadcrumb's crumb, whose caption a section menu repeats), clicked; false when
    // none shows in time.
    bool clickControlWith(const QString& text)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < waitMs()) {
            const QJsonArray controls =
                call({{QStringLiteral("controls"), true}}).value(QStringLiteral("controls")).toArray();
            for (const QJsonValue& control : controls) {
                const QString name = control.toObject().value(QStringLiteral("name")).toString();
                if (name.contains(text) && !name.startsWith(QStringLiteral("crumb.")))
                    return call({{QStringLiteral("clickControl"), name}}).value(QStringLiteral("ok")).toBool();
            }
            QTest::qWait(200);
        }
        return false;
    }
    bool type(const QString& name, const QString& text)
    {
        return !waitShown(name).isEmpty() && call({{QStringLiteral("type"), name}, {QStringLiteral("text"), text}})
                                                 .value(QStringLiteral("ok"))
                                                 .toBool();
    }
    // Clicks until the widget `shown` shows: a click while a screen still opens is not
    // taken. A picture of what showed instead when it never does.
    bool clickUntilShown(const QString& button, const QString& shown)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < waitMs()) {
            click(button);
            if (!waitShown(shown, 3000).isEmpty())
                return true;
        }
        grab(QStringLiteral("walk_failed_") + shown);
        return false;
    }
    // Waits for the widget to be shown and enabled.
    bool waitEnabled(const QString& name)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < waitMs()) {
            if (waitShown(name).value(QStringLiteral("enabled")).toBool())
                return true;
            QTest::qWait(200);
        }
        return false;
    }
    // Clicks the check box until it shows unticked, for as long as a step may wait.
    void untick(const QString& name)
    {
        QElapsedTimer timer;
        timer.start();
        while (waitShown(name).value(QStringLiteral("checked")).toBool() && timer.elapsed() < waitMs()) {
            click(name);
            QTest::qWait(200);
        }
    }
    // Waits until the widget's text holds `text`.
    bool waitText(const QString& name, const QString& text)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < waitMs()) {
            if (waitShown(name).value(QStringLiteral("text")).toString().contains(text))
                return true;
            QTest::qWait(200);
        }
        return false;
    }
    // A click on an action drawn inside a table's row, found by its tool tip (one of
    // `tips`, the texts of the languages the run may show), again until it is taken.
    bool clickRowAction(const QString& table, int row, const QStringList& tips)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < waitMs()) {
            if (!waitShown(table).isEmpty() && call({{QStringLiteral("clickRowAction"), table},
                                                     {QStringLiteral("row"), row},
                                                     {QStringLiteral("tips"), QJsonArray::fromStringList(tips)}})
                                                   .value(QStringLiteral("ok"))
                                                   .toBool())
                return true;
            QTest::qWait(200);
        }
        return false;
    }
    bool key(const QString& sequence)
    {
        return call({{QStringLiteral("key"), sequence}}).value(QStringLiteral("ok")).toBool();
    }
    bool trigger(const QString& item)
    {
        return call({{QStringLiteral("trigger"), item}}).value(QStringLiteral("ok")).toBool();
    }
    // Opens a menu from its button and picks its entry, opening it again if a click was
    // lost.
    bool pick(const QString& button, const QString& item)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < waitMs()) {
            if (click(button) && trigger(item))
                return true;
            QTest::qWait(300);
        }
        return false;
    }
    // A builder module dragged with the mouse from the palette's row onto the page's
    // element, once the page shows it (it may still be loading): a press, small moves
    // and the release, as a person's hand gives them to the window.
    bool dragModule(int row, const QString& selector)
    {
        QElapsedTimer timer;
        timer.start();
        QJsonObject answer;
        do {
            answer = call({{QStringLiteral("mouseDragToPage"), QStringLiteral("builderWebView")},
                           {QStringLiteral("from"), QStringLiteral("modulePaletteGrid")},
                           {QStringLiteral("row"), row},
                           {QStringLiteral("selector"), selector}});
            if (answer.value(QStringLiteral("ok")).toBool())
                return true;
            walk::pause(500);
        } while (answer.value(QStringLiteral("error")).toString().startsWith(QStringLiteral("nothing in the page")) &&
                 timer.elapsed() < waitMs());
        qWarning().noquote() << "drag:" << answer << output().right(6000);
        return false;
    }

    // A click on a web page's element until the panel shows (the page may still lay out
    // the module just dropped).
    bool clickInPageUntilShown(const QString& view, const QString& selector, const QString& panel,
                               const QString& button = {}, bool doubleClick = false)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < waitMs()) {
            QJsonObject command{{QStringLiteral("clickInPage"), view}, {QStringLiteral("selector"), selector}};
            if (!button.isEmpty())
                command.insert(QStringLiteral("button"), button);
            if (doubleClick)
                command.insert(QStringLiteral("double"), true);
            const QJsonObject answer = call(command);
            if (!answer.value(QStringLiteral("ok")).toBool())
                qWarning() << "click:" << answer;
            if (!waitShown(panel, 3000).isEmpty())
                return true;
        }
        grab(QStringLiteral("walk_builder_failed_") + panel);
        // What the application said on the way, to tell why.
        qWarning().noquote() << output().right(6000);
        return false;
    }

    // Back to the builder's palette, the general panel's first one (open unless another is).
    bool backToThePalette()
    {
        if (isShown(QStringLiteral("panelsBackButt")))
            click(QStringLiteral("panelsBackButt"));
        if (waitShown(QStringLiteral("modulePaletteGrid"), 3000).isEmpty())
            click(QStringLiteral("panel1Butt"));
        return !waitShown(QStringLiteral("modulePaletteGrid")).isEmpty();
    }

    // A text module dropped below the message's last module, and its text opened in the
    // content panel's editor.
    bool addTextModuleAndEditIt()
    {
        if (!backToThePalette() || !dragModule(TextModule, QStringLiteral(".module")) ||
            !clickInPageUntilShown(QStringLiteral("builderWebView"), QStringLiteral(".editContenu"),
                                   QStringLiteral("ModuleContentEditionViewController")) ||
            waitShown(QStringLiteral("editorWebview")).isEmpty())
            return false;
        // The editor paints once its page and the text are in.
        walk::pause(2000);
        return true;
    }

    // The front window, or the named widget's window (a dialog under the completer its
    // typed path opened).
    void grab(const QString& name, const QString& widget = QString())
    {
        const QString folder = qEnvironmentVariable("TARVONEL_SCREENS_DIR", QStringLiteral("screens"));
        QDir().mkpath(folder);
        QJsonObject command{{QStringLiteral("grab"), QDir(folder).filePath(name + QStringLiteral(".png"))}};
        if (!widget.isEmpty())
            command.insert(QStringLiteral("widget"), widget);
        call(command);
    }

    bool waitFinished()
    {
        if (!m_process.waitForFinished(waitMs()))
            return false;
        // An application that ends in error shows its last words (a sanitizer's report
        // among them) in the test's output.
        if (m_process.exitStatus() != QProcess::NormalExit || m_process.exitCode() != 0)
            qWarning().noquote() << "The application ended with" << m_process.exitCode() << "\n"
                                 << output().right(20000);
        return true;
    }
    // The program ended at once, as a crash or a power cut ends it: nothing of it runs on.
    bool killAbruptly()
    {
        m_process.kill();
        return m_process.waitForFinished(waitMs());
    }
    int exitCode() const { return m_process.exitCode(); }
    QProcess::ExitStatus exitStatus() const { return m_process.exitStatus(); }
    qint64 processId() const { return m_process.processId(); }
    QByteArray output() { return m_process.readAll(); }

private:
    // A step whose window stood still longer than a person lets pass without noticing
    // fails the walk, with where the window's thread stood. TARVONEL_STALL_LIMIT_MS
    // changes the limit (0: only recorded); TARVONEL_STALL_RECORD names a file that gets a
    // line of JSON for each step's stall a stack was taken for.
    void noteStall(const QJsonObject& command, const QByteArray& line, const QJsonObject& reply)
    {
        static const QStringList polls = {QStringLiteral("find"), QStringLiteral("state"), QStringLiteral("controls"),
                                          QStringLiteral("grab")};
        const bool poll =
            std::any_of(polls.cbegin(), polls.cend(), [&command](const QString& key) { return command.contains(key); });
        if (!poll || m_step.isEmpty())
            m_step = QString::fromUtf8(line.left(160));
        const qint64 stall = reply.value(QStringLiteral("stallMs")).toInteger();
        qint64& longest = m_stepStalls[m_step];
        longest = std::max(longest, stall);
        const QString stack = reply.value(QStringLiteral("stallStack")).toString();
        if (!stack.isEmpty())
            record(stall, stack);
        const qint64 limit = stallLimitMs();
        if (limit <= 0 || stall <= limit || m_stallFailed)
            return;
        m_stallFailed = true;
        const QString message =
            QStringLiteral("The window froze %1 ms (limit %4 ms) during the step %2; its thread stood at:\n%3")
                .arg(stall)
                .arg(m_step, symbolised(stack))
                .arg(limit);
        QTest::qFail(qPrintable(message), __FILE__, __LINE__);
    }

    void record(qint64 stall, const QString& stack) const
    {
        const QString path = qEnvironmentVariable("TARVONEL_STALL_RECORD");
        QFile file(path);
        if (path.isEmpty() || !file.open(QIODevice::Append))
            return;
        const QString test =
            QString::fromLatin1(QTest::currentTestFunction()) +
            (QTest::currentDataTag() ? QStringLiteral(":") + QString::fromUtf8(QTest::currentDataTag()) : QString());
        const QJsonObject entry{{QStringLiteral("program"), QCoreApplication::applicationName()},
                                {QStringLiteral("test"), test},
                                {QStringLiteral("step"), m_step},
                                {QStringLiteral("ms"), stall},
                                {QStringLiteral("limitMs"), stallLimitMs()},
                                {QStringLiteral("loadFactor"), loadFactor()},
                                {QStringLiteral("stack"), stack}};
        file.write(QJsonDocument(entry).toJson(QJsonDocument::Compact) + '\n');
    }

    // A quarter of a second on an idle machine, stretched by the load: a hitch a person
    // sees. The five longest stalls of each walk are printed.
    static qint64 stallLimitMs()
    {
        if (qEnvironmentVariableIsSet("TARVONEL_STALL_LIMIT_MS"))
            return qEnvironmentVariableIntValue("TARVONEL_STALL_LIMIT_MS");
        return scaled(250);
    }

    // The executable's own frames named by addr2line, where it can, each on its line.
    static QString symbolised(const QString& stack)
    {
        if (stack.isEmpty())
            return QStringLiteral("(no stack taken)");
        static const QRegularExpression ownFrame(QStringLiteral("\\(\\+(0x[0-9a-f]+)\\)"));
        QStringList offsets;
        const QStringList frames = stack.split(u'\n');
        for (const QString& frame : frames) {
            if (const QRegularExpressionMatch match = ownFrame.match(frame);
                match.hasMatch() && frame.contains(QStringLiteral("tarvonel")) && !offsets.contains(match.captured(1)))
                offsets.append(match.captured(1));
        }
        if (offsets.isEmpty())
            return stack;
        QProcess addr2line;
        addr2line.start(QStringLiteral("addr2line"),
                        QStringList{QStringLiteral("-C"), QStringLiteral("-f"), QStringLiteral("-p"),
                                    QStringLiteral("-e"), QStringLiteral(TARVONEL_EXECUTABLE)} +
                            offsets);
        if (!addr2line.waitForFinished(30'000))
            return stack;
        // One answer a line, in the order asked (an inlined frame adds lines of its own).
        QMap<QString, QString> names;
        QStringList answers = QString::fromLocal8Bit(addr2line.readAll()).split(u'\n', Qt::SkipEmptyParts);
        for (qsizetype i = 0, asked = 0; i < answers.size() && asked < offsets.size(); ++i) {
            if (answers[i].trimmed().startsWith(QStringLiteral("(inlined by)")) && asked > 0) {
                names[offsets[asked - 1]] += QStringLiteral(" ") + answers[i].trimmed();
                continue;
            }
            names[offsets[asked++]] = answers[i].trimmed();
        }
        QStringList named;
        for (const QString& frame : frames) {
            const QRegularExpressionMatch match = ownFrame.match(frame);
            named.append(match.hasMatch() && names.contains(match.captured(1))
                             ? frame + QStringLiteral("  ") + names[match.captured(1)]
                             : frame);
        }
        return named.join(u'\n');
    }

    QString m_socketName;
    QProcess m_process;
    QLocalSocket m_socket;
    QString m_step;
    QMap<QString, qint64> m_stepStalls;
    bool m_stallFailed = false;
};

} // namespace walk

// What every walk does: a temporary home with the service in it, runs of the executable,
// and the steps a person takes to sign in, reach home, start a campaign and find it again.
class WalkFixture : public QObject
{
protected:
    using RunningApplication = walk::RunningApplication;
    std::unique_ptr<TemporaryHome> m_home;
    std::unique_ptr<QTemporaryDir> m_serviceData;
    std::unique_ptr<ServiceProcess> m_service;

    std::unique_ptr<RunningApplication> launch(bool withoutSandboxSwitch = false)
    {
        auto application = std::make_unique<RunningApplication>(m_home->path());
        if (!application->start(withoutSandboxSwitch))
            return nullptr;
        return application;
    }

    // The sign-in form, the first account of the demo user (or of another user of the
    // demo data, whose password is the same), then home.
    void signIn(RunningApplication& app, bool staySignedIn, const QString& email = walk::DemoEmail)
    {
        const QJsonObject first = app.waitShown(QStringLiteral("signInEmail"), 5000);
        if (first.isEmpty())
            QVERIFY(app.click(QStringLiteral("signInAlreadyMember")));
        QVERIFY(app.type(QStringLiteral("signInEmail"), email));
        QVERIFY(app.type(QStringLiteral("signInPassword"), walk::DemoPassword));
        const QJsonObject stay = app.waitShown(QStringLiteral("signInStaySignedIn"));
        if (stay.value(QStringLiteral("checked")).toBool() != staySignedIn)
            QVERIFY(app.click(QStringLiteral("signInStaySignedIn")));
        QVERIFY(app.click(QStringLiteral("signInButton")));
        waitForHome(app);
    }

    void waitForHome(RunningApplication& app)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < walk::waitMs() && !app.isShown(QStringLiteral("homeAccountName"))) {
            // The demo user has two accounts: the first one is offered.
            if (app.isShown(QStringLiteral("signInOpenAccount")))
                app.click(QStringLiteral("signInOpenAccount"));
            QTest::qWait(200);
        }
        QCOMPARE(app.waitShown(QStringLiteral("homeAccountName")).value(QStringLiteral("text")).toString(),
                 QStringLiteral("Atelier Lumière"));
        // The first sign-in on this computer opens the quick start over home.
        if (!app.waitShown(QStringLiteral("quickStartClose"), 1500).isEmpty()) {
            app.grab(QStringLiteral("walk_00_quick_start"));
            QVERIFY(app.click(QStringLiteral("quickStartClose")));
            QVERIFY(app.waitGone(QStringLiteral("quickStartClose")));
        }
    }

    // A new empty campaign from the menu bar, through the choice screen when the
    // account already has campaigns.
    void newCampaign(RunningApplication& app)
    {
        QVERIFY(app.trigger(QStringLiteral("menu.Menu_NewCampaign")));
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < walk::waitMs() && !app.isShown(QStringLiteral("campaignName"))) {
            if (app.isShown(QStringLiteral("newCampButt")))
                app.click(QStringLiteral("newCampButt"));
            QTest::qWait(200);
        }
        QVERIFY(!app.waitShown(QStringLiteral("campaignName")).isEmpty());
    }

    // From the open campaign's settings page to its message's header page: the
    // recipients page shown, recipients picked (and, with `startMessage`, a subject and
    // a sender given), then the message's button. False when a step did not show.
    // The walk tries it twice: on a loaded machine a campaign that opens while the last
    // one is still recorded can take more than one wait.
    static bool reachMessageHeader(RunningApplication& app, bool startMessage)
    {
        // A click while the campaign still opens behind its overlay is not taken.
        bool recipients = false;
        QElapsedTimer opening;
        opening.start();
        while (!recipients && opening.elapsed() < walk::waitMs()) {
            // A name typed while the page still opened may not have reached the campaign,
            // whose menu then stays off: the name is typed again.
            if (opening.elapsed() > walk::scaled(5000) &&
                !app.waitShown(QStringLiteral("campaignPage.recipients"), 1000)
                     .value(QStringLiteral("enabled"))
                     .toBool()) {
                const QString name =
                    app.waitShown(QStringLiteral("campaignName"), 1000).value(QStringLiteral("text")).toString();
                if (!name.isEmpty())
                    app.type(QStringLiteral("campaignName"), name);
            }
            app.click(QStringLiteral("campaignPage.recipients"));
            recipients = !app.waitShown(QStringLiteral("recipientsSourceTitle"), 5000).isEmpty() ||
                         app.isShown(QStringLiteral("recipientsResultView")) ||
                         app.isShown(QStringLiteral("placeholderTitle"));
        }
        if (!recipients) {
            app.grab(QStringLiteral("walk_failed_recipients_not_reached"));
            return false;
        }
        bool header = false;
        QElapsedTimer timer;
        timer.start();
        while (!header && timer.elapsed() < walk::waitMs()) {
            app.call({{QStringLiteral("recipientsPicked"), 1}});
            if (startMessage)
                app.call({{QStringLiteral("messageStarted"), QStringLiteral("shop@atelier.example")}});
            walk::pause(500);
            app.call({{QStringLiteral("clickControl"), QStringLiteral("campaignPage.messageA")}});
            header = !app.waitShown(QStringLiteral("messageSubject"), 5000).isEmpty();
        }
        if (!header)
            app.grab(QStringLiteral("walk_failed_header_not_reached"));
        return header;
    }

    // From the open campaign's settings page to its message's HTML page, which shows the
    // structures gallery.
    void openStructuresGallery(RunningApplication& app)
    {
        QVERIFY(reachMessageHeader(app, true) || reachMessageHeader(app, true));
        QVERIFY(app.click(QStringLiteral("campaignPage.htmlA")));
        QVERIFY(!app.waitShown(QStringLiteral("newStructButt")).isEmpty());
        // The thumbnails come in as the gallery shows.
        walk::pause(500);
    }

    // From the gallery, the builder on an empty message.
    void startEmptyBuilder(RunningApplication& app)
    {
        QVERIFY(app.click(QStringLiteral("newStructButt")));
        QVERIFY(!app.waitShown(QStringLiteral("builderWebView")).isEmpty());
        QVERIFY(!app.waitShown(QStringLiteral("panel1Butt")).isEmpty());
        // The page paints once its document is in.
        walk::pause(1500);
    }

    // A text-only message chosen on the campaign settings, then its text page, reached
    // through the message's header: a line typed, written at once, its picture; the
    // campaign closed from the File menu.
    void walkTextVersion(RunningApplication& app)
    {
        reachTextOnlyLinksPage(app, QStringLiteral("Walk text only"), QStringLiteral("walk_02e"));
        if (QTest::currentTestFailed())
            return;
        // Closed back to the new-campaign choice, then home.
        QVERIFY(app.trigger(QStringLiteral("menu.Menu_Close")));
        const bool closed = !app.waitShown(QStringLiteral("newCampButt")).isEmpty();
        if (!closed)
            app.grab(QStringLiteral("walk_02e_closed"));
        QVERIFY(closed);
        app.call({{QStringLiteral("home"), true}});
        QVERIFY(!app.waitShown(QStringLiteral("homeAccountName")).isEmpty());
    }

    // One address pasted on the open campaign's recipients page (shown already), the
    // analysis offered after the import put off.
    void pasteRecipient(RunningApplication& app, const QString& address)
    {
        bool pasting = false;
        QElapsedTimer menu;
        menu.start();
        while (!pasting && menu.elapsed() < walk::waitMs()) {
            app.click(QStringLiteral("recipientsImportButton"));
            app.waitShown(QStringLiteral("recipientsImportMenu"), 5000);
            app.trigger(QStringLiteral("recipientsSource.paste"));
            pasting = !app.waitShown(QStringLiteral("PasteContactsText"), 5000).isEmpty();
        }
        QVERIFY(pasting);
        QVERIFY(app.type(QStringLiteral("PasteContactsText"), address));
        QVERIFY(app.click(QStringLiteral("PasteContactsImportButton")));
        QVERIFY(!app.waitShown(QStringLiteral("recipientsIncludedGrid")).isEmpty());
        QVERIFY(!app.waitShown(QStringLiteral("ManagerAnalyseRecipientsPopin")).isEmpty());
        QVERIFY(app.click(QStringLiteral("recipientsAnalyseCancel")));
        QVERIFY(app.waitGone(QStringLiteral("ManagerAnalyseRecipientsPopin")));
    }

    // The open campaign's recipients page, clicked until it shows.
    static bool reachRecipients(RunningApplication& app)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < walk::waitMs()) {
            app.click(QStringLiteral("campaignPage.recipients"));
            if (!app.waitShown(QStringLiteral("recipientsSourceTitle"), 3000).isEmpty() ||
                app.isShown(QStringLiteral("recipientsResultView")) || app.isShown(QStringLiteral("placeholderTitle")))
                return true;
        }
        app.grab(QStringLiteral("walk_failed_recipients"));
        return false;
    }

    // A new campaign of a text-only message, named, on its settings page.
    void startTextOnlyCampaign(RunningApplication& app, const QString& name)
    {
        newCampaign(app);
        QVERIFY(app.type(QStringLiteral("campaignName"), name));
        QVERIFY(app.click(QStringLiteral("messageFormatText")));
    }

    // A new campaign of a text-only message, from its settings through its header and
    // text page to its links page, the pictures named after `pictures`.
    void reachTextOnlyLinksPage(RunningApplication& app, const QString& name, const QString& pictures)
    {
        startTextOnlyCampaign(app, name);
        if (!QTest::currentTestFailed())
            reachTextLinksPage(app, pictures);
    }

    // From the open text-only campaign through its header and text page to its links
    // page, the pictures named after `pictures`.
    void reachTextLinksPage(RunningApplication& app, const QString& pictures)
    {
        QVERIFY(reachMessageHeader(app, true) || reachMessageHeader(app, true));
        bool shown = false;
        QElapsedTimer timer;
        timer.start();
        while (!shown && timer.elapsed() < walk::waitMs()) {
            app.click(QStringLiteral("campaignPage.textA"));
            shown = !app.waitShown(QStringLiteral("textEditorTextView"), 3000).isEmpty();
        }
        QVERIFY(shown);
        QVERIFY(app.type(QStringLiteral("textEditorTextView"), QStringLiteral("Spring is here, ((Email))")));
        QTRY_VERIFY_WITH_TIMEOUT(filesHolding(QStringLiteral("Content.txt"), "Spring is here, ((Email))"),
                                 walk::waitMs());
        app.grab(pictures + QStringLiteral("_text_page"));
        // With a text, the links page opens: the message's links, none yet. Leaving a text
        // without an unsubscribe link asks first; the person says it is not a marketing e-mail.
        shown = false;
        timer.restart();
        while (!shown && timer.elapsed() < walk::waitMs()) {
            app.click(QStringLiteral("campaignPage.linksA"));
            if (!app.waitShown(QStringLiteral("NoUnsubscribeAlert"), 3000).isEmpty()) {
                app.click(QStringLiteral("noUnsubscribeChoice"));
                app.grab(pictures + QStringLiteral("_no_unsubscribe_link"));
                app.click(QStringLiteral("noUnsubscribeMain"));
            }
            shown = !app.waitShown(QStringLiteral("linksTestAll"), 3000).isEmpty();
        }
        if (!shown)
            app.grab(pictures + QStringLiteral("_links_page_not_reached"));
        QVERIFY2(shown, QJsonDocument(app.call({{QStringLiteral("find"), QStringLiteral("campaignPage.linksA")}}))
                            .toJson(QJsonDocument::Compact)
                            .constData());
        app.grab(pictures + QStringLiteral("_links_page"));
    }

    // A third campaign whose message starts on its creation mode page with the code
    // editor: the page, the code editor with its preview, its storage popin; closed from
    // the File menu.
    void walkCodeEditor(RunningApplication& app)
    {
        newCampaign(app);
        QVERIFY(app.type(QStringLiteral("campaignName"), QStringLiteral("Walk code editor")));
        QVERIFY(reachMessageHeader(app, true) || reachMessageHeader(app, true));
        bool shown = false;
        QElapsedTimer timer;
        timer.start();
        while (!shown && timer.elapsed() < walk::waitMs()) {
            app.click(QStringLiteral("campaignPage.creationModeA"));
            shown = !app.waitShown(QStringLiteral("createWithCodeEditor"), 3000).isEmpty();
        }
        QVERIFY(shown);
        app.grab(QStringLiteral("walk_02f_creation_mode"));
        QVERIFY(app.click(QStringLiteral("createWithCodeEditor")));
        QVERIFY(!app.waitShown(QStringLiteral("codeEditorWebView")).isEmpty());
        // The editor page and the preview paint once loaded.
        walk::pause(2000);
        app.grab(QStringLiteral("walk_02f_code_editor"));
        QVERIFY(app.click(QStringLiteral("codeEditorStorage")));
        QVERIFY(!app.waitShown(QStringLiteral("StoragePopinController")).isEmpty());
        app.grab(QStringLiteral("walk_02f_storage_popin"));
        QVERIFY(app.click(QStringLiteral("storageClose")));
        QVERIFY(app.waitGone(QStringLiteral("StoragePopinController")));
        closeCampaignToHome(app);
    }

    // The open campaign closed from the File menu: back to the new-campaign choice or
    // home, as the account's campaigns tell; then home.
    void closeCampaignToHome(RunningApplication& app)
    {
        QVERIFY(app.trigger(QStringLiteral("menu.Menu_Close")));
        QElapsedTimer closing;
        closing.start();
        while (closing.elapsed() < walk::waitMs() && !app.isShown(QStringLiteral("newCampButt")) &&
               !app.isShown(QStringLiteral("homeAccountName")))
            QTest::qWait(200);
        app.call({{QStringLiteral("home"), true}});
        QVERIFY(!app.waitShown(QStringLiteral("homeAccountName")).isEmpty());
    }

    // On the test-and-send page: a tester added, then moved to the campaign (a new tester
    // comes selected).
    static void addTester(RunningApplication& app, const QString& address)
    {
        QVERIFY(app.type(QStringLiteral("testAddContactField"), address));
        QVERIFY(app.waitEnabled(QStringLiteral("testAddContactButton")));
        QVERIFY(app.click(QStringLiteral("testAddContactButton")));
        QVERIFY(app.waitEnabled(QStringLiteral("testLeftToRight")));
        QVERIFY(app.click(QStringLiteral("testLeftToRight")));
        QVERIFY(app.waitEnabled(QStringLiteral("sendTestCampaignButton")));
    }

    // The test's cost asked, then the test sent through the service.
    static void confirmTheTest(RunningApplication& app, const QString& pictures)
    {
        QVERIFY(!app.waitShown(QStringLiteral("ChoicePopinController")).isEmpty());
        app.grab(pictures + QStringLiteral("_test_cost"));
        QVERIFY(app.click(QStringLiteral("popinConfirm")));
        // The result replaces the question: its one button closes it.
        if (!app.waitGone(QStringLiteral("popinDismiss"))) {
            app.grab(pictures + QStringLiteral("_test_failed"));
            QFAIL("the test's question stays");
        }
        QVERIFY(!app.waitShown(QStringLiteral("ChoicePopinController")).isEmpty());
        QVERIFY(!app.waitShown(QStringLiteral("popinConfirm")).isEmpty());
        app.grab(pictures + QStringLiteral("_test_sent"));
        QVERIFY(app.click(QStringLiteral("popinConfirm")));
        QVERIFY(app.waitGone(QStringLiteral("ChoicePopinController")));
    }

    // The campaign's own file of that name (its send's message or text version).
    QByteArray campaignFile(const QString& name) const
    {
        for (const QString& path : filesNamed(name)) {
            QFile file(path);
            if (path.contains(QStringLiteral("/Campaigns/")) && file.open(QIODevice::ReadOnly))
                return file.readAll();
        }
        return {};
    }

    // Whether a file of that name under the temporary home holds the text.
    bool filesHolding(const QString& name, const QByteArray& text) const
    {
        for (const QString& path : filesNamed(name)) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text))
                return true;
        }
        return false;
    }

    // The names of the account's campaigns, as the new-campaign choice lists them.
    QStringList campaignNames(RunningApplication& app)
    {
        if (!app.trigger(QStringLiteral("menu.Menu_NewCampaign")))
            return {};
        const QJsonObject grid = app.waitShown(QStringLiteral("collectionView"));
        QStringList names;
        for (const QJsonValue& item : grid.value(QStringLiteral("items")).toArray())
            names << item.toString();
        return names;
    }

    // A new list from the menu bar: its name asked, the list opened, then back to the
    // lists through the breadcrumb's section menu.
    void newListAndBackToTheLists(RunningApplication& app, const QString& name)
    {
        QVERIFY(app.trigger(QStringLiteral("menu.Menu_NewList")));
        QVERIFY(!app.waitShown(QStringLiteral("EditNamePopinController")).isEmpty());
        QVERIFY(app.type(QStringLiteral("popinNameField"), name));
        app.grab(QStringLiteral("walk_01b_new_list_name"));
        QVERIFY(app.click(QStringLiteral("popinConfirm")));
        QVERIFY(!app.waitShown(QStringLiteral("ListsListControllerViewController")).isEmpty());
        QVERIFY(!app.waitShown(QStringLiteral("listFilterBar")).isEmpty());
        app.grab(QStringLiteral("walk_01c_list_opened"));
        // The list's contacts: the include grid (the exclude grid's switch shows only once
        // contacts are set aside).
        QVERIFY(!app.waitShown(QStringLiteral("listsIncludeGrid")).isEmpty());
        QVERIFY(!app.isShown(QStringLiteral("listExcludeButton")));
        // The correction of the excluded addresses: an empty list has none to propose, and
        // the person is told so instead of being asked.
        QVERIFY(app.click(QStringLiteral("listCorrectEmailButton")));
        QVERIFY(!app.waitShown(QStringLiteral("popinConfirm")).isEmpty());
        QVERIFY(!app.isShown(QStringLiteral("CorrectionQuestionPopin")));
        app.grab(QStringLiteral("walk_01e_nothing_to_correct"));
        QVERIFY(app.click(QStringLiteral("popinConfirm")));
        QVERIFY(app.waitGone(QStringLiteral("popinConfirm")));
        // The gender generation, left without a value for women.
        QVERIFY(app.click(QStringLiteral("listGenerateGenderButton")));
        QVERIFY(!app.waitShown(QStringLiteral("GenerateGenderPopin")).isEmpty());
        QVERIFY(app.type(QStringLiteral("genderMaleValue"), QStringLiteral("M.")));
        app.grab(QStringLiteral("walk_01g_gender_popin"));
        QVERIFY(app.click(QStringLiteral("genderCancel")));
        QVERIFY(app.waitGone(QStringLiteral("GenerateGenderPopin")));
        QVERIFY(!app.waitShown(QStringLiteral("listsIncludeGrid")).isEmpty());

        QVERIFY(app.click(QStringLiteral("crumb.section.0")));
        // The section menu offers the lists under their crumb's title (the same in English
        // and French).
        const QString lists = QStringLiteral("\u201cContacts\u201d");
        QString item;
        QElapsedTimer timer;
        timer.start();
        while (item.isEmpty() && timer.elapsed() < walk::waitMs()) {
            const QJsonArray controls =
                app.call({{QStringLiteral("controls"), true}}).value(QStringLiteral("controls")).toArray();
            for (const QJsonValue& control : controls) {
                const QString controlName = control.toObject().value(QStringLiteral("name")).toString();
                if (controlName.contains(lists) && !controlName.startsWith(QStringLiteral("crumb.")))
                    item = controlName;
            }
            if (item.isEmpty())
                QTest::qWait(200);
        }
        QVERIFY2(!item.isEmpty(), "the section menu offers the lists");
        QVERIFY(app.call({{QStringLiteral("clickControl"), item}}).value(QStringLiteral("ok")).toBool());
        QVERIFY(!app.waitShown(QStringLiteral("listsTable")).isEmpty());
        QVERIFY(app.waitGone(QStringLiteral("ListsListControllerViewController")));
        waitListSaved(app);
        app.grab(QStringLiteral("walk_01d_lists"));
        clickControlStartingWith(app, QStringLiteral("BreadcrumbHomeButton"));
        QVERIFY(!app.waitShown(QStringLiteral("homeAccountName")).isEmpty());
    }

    // The extensions screen, through the breadcrumb's section menu of the templates
    // gallery.
    void openExtensions(RunningApplication& app)
    {
        QVERIFY(app.clickUntilShown(QStringLiteral("homeShortcut1"), QStringLiteral("crumb.section.1")));
        bool shown = false;
        QElapsedTimer timer;
        timer.start();
        while (!shown && timer.elapsed() < walk::waitMs()) {
            shown = app.click(QStringLiteral("crumb.section.1")) &&
                    app.clickControlWith(QStringLiteral("\u201cExtensions\u201d")) &&
                    !app.waitShown(QStringLiteral("ExtensionsViewController"), 5000).isEmpty();
        }
        QVERIFY2(shown, "the breadcrumb's extensions section opens the extensions screen");
    }

    // On the lists screen: leaving a list saved it; its row comes back to life once the
    // save ended.
    static void waitListSaved(RunningApplication& app)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < walk::waitMs() &&
               !app.waitShown(QStringLiteral("listEdit")).value(QStringLiteral("enabled")).toBool())
            QTest::qWait(200);
        QVERIFY2(app.waitShown(QStringLiteral("listEdit")).value(QStringLiteral("enabled")).toBool(),
                 "the list's save ends");
        QVERIFY(app.waitGone(QStringLiteral("listBusy")));
    }

    // Clicks the shown control whose name (or, unnamed, its class and caption) starts so.
    void clickControlStartingWith(RunningApplication& app, const QString& start)
    {
        QString item;
        const QJsonArray controls =
            app.call({{QStringLiteral("controls"), true}}).value(QStringLiteral("controls")).toArray();
        for (const QJsonValue& control : controls) {
            const QString controlName = control.toObject().value(QStringLiteral("name")).toString();
            if (item.isEmpty() && controlName.startsWith(start))
                item = controlName;
        }
        QVERIFY2(!item.isEmpty(), qPrintable(start));
        QVERIFY(app.call({{QStringLiteral("clickControl"), item}}).value(QStringLiteral("ok")).toBool());
    }

    // The files of that name under the temporary home (the account's data among them).
    QStringList filesNamed(const QString& name) const
    {
        QStringList found;
        QDirIterator files(m_home->path(), {name}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext())
            found << files.next();
        return found;
    }

    void endWithSigterm(RunningApplication& app)
    {
        ::kill(pid_t(app.processId()), SIGTERM);
        QVERIFY(app.waitFinished());
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.exitCode(), 0);
    }

    // Each test's init and cleanup.
    void setUp()
    {
        m_home = std::make_unique<TemporaryHome>();
        m_serviceData = std::make_unique<QTemporaryDir>();
        m_service = std::make_unique<ServiceProcess>(m_serviceData->path());
        QVERIFY(m_service->start());
    }
    void tearDown()
    {
        m_service.reset();
        m_serviceData.reset();
        m_home.reset();
    }
};
