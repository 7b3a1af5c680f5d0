#pragma once

#include <QByteArray>
#include <QByteArrayView>

struct uchardet;

// Guesses the character set of text bytes (uchardet, every language model on).
class CharsetDetector
{
public:
    CharsetDetector();
    ~CharsetDetector();
    CharsetDetector(const CharsetDetector&) = delete;
    CharsetDetector& operator=(const CharsetDetector&) = delete;

    void feed(QByteArrayView bytes);
    // The IANA name of the character set ("UTF-8", "WINDOWS-1252", "ASCII"…), empty
    // when nothing fits. Ends the detection.
    QByteArray finish();

private:
    uchardet* m_detector;
};
