#pragma once

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

// Runs one walk of the real program offscreen, its screens in a folder of their own and
// its stalls only recorded; the walk's output when it passed, nothing (and `failure` set
// to the end of its output) when it failed or ran past `limitMs`.
inline std::optional<QString> runWalk(const QString& walkProgram,
                                      const std::vector<std::pair<QString, QString>>& extraEnvironment, int limitMs,
                                      QString* failure)
{
    QTemporaryDir screens;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    for (const auto& [name, value] : extraEnvironment)
        environment.insert(name, value);
    environment.insert(QStringLiteral("TARVONEL_SCREENS_DIR"), screens.path());
    environment.insert(QStringLiteral("TARVONEL_STALL_LIMIT_MS"), QStringLiteral("0"));
    QProcess walk;
    walk.setProcessEnvironment(environment);
    walk.setProcessChannelMode(QProcess::MergedChannels);
    walk.start(walkProgram, {});
    const bool ended = walk.waitForFinished(limitMs);
    const QString output = QString::fromLocal8Bit(walk.readAll());
    if (!ended || walk.exitStatus() != QProcess::NormalExit || walk.exitCode() != 0) {
        walk.kill();
        walk.waitForFinished();
        *failure = QStringLiteral("the walk failed:\n") + output.right(4000);
        return std::nullopt;
    }
    return output;
}

// The machine's load per processor (at least 1), read beside each figure so that a
// slow run on a busy machine is told apart from a slow program.
inline double loadFactor()
{
    QFile average(QStringLiteral("/proc/loadavg"));
    if (!average.open(QIODevice::ReadOnly))
        return 1;
    const double load = average.readAll().split(' ').value(0).toDouble();
    return std::max(1.0, load / std::max(1, QThread::idealThreadCount()));
}
