// Reads a change file (plain, gzip or zlib) into events and prints how many, for
// timing whole runs against other tools:
//   tarvonel-changefile FILE
//   tarvonel-changefile --write-sample FILE   (writes the 50 MB sample of the benchmark)
#include "events/ChangeFile.h"
#include "events/EventsParser.h"

#include "ChangeFileSample.h"

#include <QFile>
#include <QString>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--write-sample") == 0) {
        QFile file(QString::fromLocal8Bit(argv[2]));
        if (!file.open(QIODevice::WriteOnly) || file.write(ChangeFileSample::text()) < 0) {
            std::fprintf(stderr, "%s\n", qPrintable(file.errorString()));
            return 1;
        }
        return 0;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE | --write-sample FILE\n", argv[0]);
        return 2;
    }
    QString error;
    std::optional<ChangeFile::Text> text = ChangeFile::read(QString::fromLocal8Bit(argv[1]), nullptr, &error);
    if (!text) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const EventsList events = EventsParser::parse(text->bytes, nullptr, std::move(text->owner));
    std::printf("%lld\n", static_cast<long long>(events.size()));
    return 0;
}
