// Counts the lines of a text file as the contact import reads them, for timing whole
// runs against other tools: tarvonel-linecount FILE
#include "core/File.h"

#include <QString>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    qint64 lines = 0;
    QString error;
    const bool read = File::forEachLineView(
        QString::fromLocal8Bit(argv[1]),
        [&lines](QStringView) {
            ++lines;
            return true;
        },
        &error);
    if (!read) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    std::printf("%lld\n", static_cast<long long>(lines));
    return 0;
}
