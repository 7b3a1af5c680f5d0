#pragma once

// An X server of the test's own (Xvfb), on a display number the server picks, for a
// program the test starts on a display rather than offscreen.
#include <QByteArray>
#include <QElapsedTimer>
#include <QProcess>
#include <QString>

class XServer
{
public:
    XServer()
    {
        m_process.start(QStringLiteral("Xvfb"),
                        {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                         QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                         QStringLiteral("tcp")});
        QByteArray number;
        QElapsedTimer limit;
        limit.start();
        while (m_process.waitForStarted(30000) && !number.contains('\n') && m_process.state() == QProcess::Running &&
               limit.elapsed() < 30000) {
            m_process.waitForReadyRead(100);
            number += m_process.readAllStandardOutput();
        }
        if (number.contains('\n'))
            m_display = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
    }
    ~XServer() { end(); }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    QString display() const { return m_display; }
    QByteArray errors() { return m_process.readAllStandardError(); }

    // The server goes, as at a logout: every connection to it breaks.
    void end()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(10000))
            m_process.kill();
        m_process.waitForFinished(10000);
    }

private:
    QProcess m_process;
    QString m_display;
};
