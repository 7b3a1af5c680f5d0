#include "ReportFontWarmup.h"

#include <QImage>
#include <QPainter>
#include <QTextDocument>

namespace ReportFontWarmup {

void prepare(const QList<Sample>& samples)
{
    if (samples.isEmpty())
        return;
    // Opaque, as a window's backing store: the glyphs are drawn in the same form. Large
    // enough for the texts to fall inside, since glyphs outside may be skipped.
    QImage scratch(640, 64, QImage::Format_RGB32);
    QPainter painter(&scratch);
    for (const Sample& sample : samples) {
        // Laid out as a label lays out its text: a document over the label's font.
        QTextDocument document;
        document.setDefaultFont(sample.font);
        if (sample.rich)
            document.setHtml(sample.text);
        else
            document.setPlainText(sample.text);
        document.drawContents(&painter, QRectF(scratch.rect()));
    }
}

} // namespace ReportFontWarmup
