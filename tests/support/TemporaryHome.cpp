/*
 * The constructor saves HOME and XDG_CONFIG_HOME before it redirects them and the destructor puts
 * them back, so nested objects must end in reverse order.
 */
#include "TemporaryHome.h"

#include <QDir>

TemporaryHome::TemporaryHome()
    : m_previousHome(qgetenv("HOME"))
    , m_previousConfigHome(qgetenv("XDG_CONFIG_HOME"))
{
    qputenv("HOME", m_dir.path().toUtf8());
    qunsetenv("XDG_CONFIG_HOME");
    QDir(m_dir.path()).mkpath(QStringLiteral("Documents"));
}

TemporaryHome::~TemporaryHome()
{
    qputenv("HOME", m_previousHome);
    if (m_previousConfigHome.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", m_previousConfigHome);
}
