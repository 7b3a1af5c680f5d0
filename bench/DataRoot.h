#pragma once

#include <QByteArray>
#include <QDir>
#include <QString>

#include <cstdio>

// The first argument of a whole-process benchmark is its data root: it becomes HOME,
// so that the account's data lands in a fresh folder there. False, with the usage
// printed, when the program was not given exactly `arguments` arguments.
inline bool useDataRoot(int argc, char** argv, int arguments, const char* usage)
{
    if (argc != arguments + 1) {
        std::fprintf(stderr, "usage: %s %s\n", argv[0], usage);
        return false;
    }
    qputenv("HOME", argv[1]);
    qunsetenv("XDG_CONFIG_HOME");
    QDir(QString::fromLocal8Bit(argv[1])).mkpath(QStringLiteral("Documents"));
    return true;
}
