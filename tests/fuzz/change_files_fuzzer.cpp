// Fuzz target of the events' change files: the bytes read as a change file on disk
// (plain, gzip or zlib), every event's fields decoded, and the same text parsed in
// slices, which must give the same events. The file name's version is read too.
#include "events/ChangeFile.h"
#include "events/EventsParser.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

void decodeAll(const EventsList& events)
{
    for (const EventsObject& event : events) {
        for (int field = 0; field < int(EventsObject::Field::Count); ++field)
            (void)event.text(EventsObject::Field(field));
        (void)event.Date();
        (void)event.eventValues();
        (void)event.eventValue(u"kind");
        (void)event.getOperatingSystemEnum();
        (void)event.getSoftwareOrBrowserEnum();
        (void)event.placeText();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir folder;
    static const bool small = [] {
        // Inflating stops at this size: a few inputs then cover the cap as well.
        ChangeFile::setMaximumTextSize(1 << 20);
        return true;
    }();
    (void)small;
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));

    (void)ChangeFile::versionFromFileName(QString::fromUtf8(input.left(64)));
    if (const std::optional<QByteArray> inflated = ChangeFile::inflate(input, 1 << 20))
        check(inflated->size() <= (1 << 20));

    const QString path = folder.filePath(QStringLiteral("20170612_150000_a.diff"));
    {
        QFile file(path);
        check(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        check(file.write(input) == input.size());
    }
    ChangeFile::Failure failure;
    const std::optional<ChangeFile::Text> text = ChangeFile::read(path, &failure);
    if (!text)
        return 0;
    check(ChangeFile::isValidUtf8(text->bytes));
    const EventsList events = EventsParser::parse(text->bytes, nullptr, text->owner);
    decodeAll(events);

    // Small slices: each cut falls at a line's end, so the events are the same.
    EventsList sliced;
    const qsizetype count = EventsParser::parseInSlices(
        text->bytes, [&sliced](EventsList&& slice) { sliced.append(slice); }, text->owner, 64);
    check(count == events.size() && sliced.size() == events.size());
    for (qsizetype i = 0; i < events.size(); ++i)
        check(sliced[i].eventValues() == events[i].eventValues());
    return 0;
}
