/*
 * Wraps one uchardet handle for the object's lifetime: feed takes the bytes in order, piece by
 * piece, then finish closes the input and reads the answer.
 */
#include "CharsetDetector.h"

#include <uchardet/uchardet.h>

CharsetDetector::CharsetDetector()
    : m_detector(uchardet_new())
{
}

CharsetDetector::~CharsetDetector()
{
    uchardet_delete(m_detector);
}

void CharsetDetector::feed(QByteArrayView bytes)
{
    if (!bytes.isEmpty())
        uchardet_handle_data(m_detector, bytes.data(), size_t(bytes.size()));
}

QByteArray CharsetDetector::finish()
{
    uchardet_data_end(m_detector);
    const char* name = uchardet_get_charset(m_detector);
    // Copied, because the name belongs to the detector.
    return name ? QByteArray(name) : QByteArray();
}
