// Fuzz target of the zip archives that come from outside: the events' "events.zip" and
// the downloaded templates. The bytes are unpacked under the limits of each; a refused
// archive leaves nothing behind, an accepted one only plain files and folders inside the
// target, within the limits. The files of an accepted archive are then read as the
// change files an "events.zip" holds.
#include "core/ZipArchive.h"
#include "events/ChangeFile.h"
#include "events/EventsParser.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// Walks the unpacked folder without following links: counts the entries and the bytes.
void checkUnpacked(const QString& folder, const ZipArchive::Limits& limits, bool readAsChangeFiles)
{
    const QString root = QFileInfo(folder).canonicalFilePath() + u'/';
    qsizetype entries = 0;
    qint64 bytes = 0;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        ++entries;
        check(!info.isSymLink());
        check(info.isDir() || info.isFile());
        check(info.canonicalFilePath().startsWith(root));
        if (!info.isFile())
            continue;
        bytes += info.size();
        if (readAsChangeFiles) {
            if (const std::optional<ChangeFile::Text> text = ChangeFile::read(info.filePath()))
                (void)EventsParser::parse(text->bytes, nullptr, text->owner);
        }
    }
    // Folders the entries' paths imply are made too, so only the bytes are capped here.
    check(bytes <= limits.maxTotalBytes);
    (void)entries;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir work;
    static const bool small = [] {
        ChangeFile::setMaximumTextSize(1 << 20);
        return true;
    }();
    (void)small;
    const QString archive = work.filePath(QStringLiteral("events.zip"));
    {
        QFile file(archive);
        check(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        check(file.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size));
    }
    struct Kind
    {
        ZipArchive::Limits limits;
        bool changeFiles;
    };
    // The real limits' shapes, made small so that inputs reach them.
    const Kind kinds[] = {{{50, 4 << 20}, true}, {{20, 1 << 20}, false}};
    for (const Kind& kind : kinds) {
        const QString folder = work.filePath(QStringLiteral("unpacked"));
        QDir(folder).removeRecursively();
        Error error;
        if (ZipArchive::extract(archive, folder, kind.limits, &error)) {
            checkUnpacked(folder, kind.limits, kind.changeFiles);
        } else {
            check(!error.isNull());
            // Nothing the failed call wrote is left: at most the empty target folder.
            check(QDir(folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
        }
        QDir(folder).removeRecursively();
    }
    return 0;
}
