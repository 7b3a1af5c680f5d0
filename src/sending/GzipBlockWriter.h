#pragma once

#include <QString>

#include <memory>
#include <string>

// A gzip file written from large blocks by a thread of its own, so that producing the
// content (reading recipients, making their lines) and compressing it overlap. At
// most a few blocks wait for the compressor: memory stays flat whatever the size.
// The producer side is used by one thread.
class GzipBlockWriter
{
public:
    static constexpr qsizetype BlockBytes = 512 * 1024;

    explicit GzipBlockWriter(QString path);
    // Stops the compressor if close() was not called (the file is then incomplete).
    ~GzipBlockWriter();
    GzipBlockWriter(const GzipBlockWriter&) = delete;
    GzipBlockWriter& operator=(const GzipBlockWriter&) = delete;

    // Opens the file and starts the compressor; false when the file cannot be opened.
    bool open();
    // The block being filled: append to it, then call blockAppended().
    std::string& block() { return m_block; }
    // Hands the block on once it is large enough. False once a write has failed.
    bool blockAppended();
    // Hands on the rest, waits for the compressor and closes the file; false when any
    // part of the file could not be written.
    bool close();

private:
    struct Shared;
    bool handOn();

    QString m_path;
    std::string m_block;
    std::unique_ptr<Shared> m_shared;
};
