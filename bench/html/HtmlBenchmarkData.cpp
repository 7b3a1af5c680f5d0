/*
 * Generates HTML documents into the temporary folder and reads them back as text. The two public
 * generators each pass a file name and a building function to writeOnce, which returns the path;
 * the caller then hands that path to readText or to another program. Files outlive the process, so
 * later runs skip the generation.
 */
#include "HtmlBenchmarkData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

namespace {

// Calls make when no file of that name exists and the new one opens. The name alone decides reuse:
// after a change to a generator, an old file keeps being served until it is deleted or the name
// changes. The path is returned even if the file could not be opened.
QString writeOnce(const QString& name, const std::function<QByteArray()>& make)
{
    const QString path = QDir::temp().filePath(QStringLiteral("tarvonel-bench-html-") + name);
    if (!QFileInfo::exists(path)) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(make());
    }
    return path;
}

QByteArray newsletterBlock(int n)
{
    const QByteArray i = QByteArray::number(n);
    // The bytes \xc2\xa4 are the UTF-8 form of ¤, which stands where JSON would have a quote.
    // Literals are split after it because a hex escape takes in every hex digit that follows:
    // joined to "Field" or "Caption", \xa4 would swallow the F or the Ca.
    return "<table width=\"600\" cellpadding=\"0\" cellspacing=\"0\" style=\"background:#fff\"><tbody>"
           "<tr><td style=\"padding:10px\"><h2>Article " +
           i +
           " of the season</h2></td></tr>"
           "<tr><td><p>Hello <span class=\"FieldTag\" qvtag=\"[[{\xc2\xa4"
           "Field\xc2\xa4:{\xc2\xa4"
           "Caption\xc2\xa4:\xc2\xa4"
           "First name\xc2\xa4,\xc2\xa4ID\xc2\xa4:\xc2\xa4"
           "F1\xc2\xa4}}]]\">First name</span>,"
           " this week we look at  spring coats, light boots &amp; summer hats. Our designers "
           "chose fabrics that breathe, colours that last and cuts that suit every day of the week.</p>\n"
           "<p>Read <a href=\"https://shop.example.com/a" +
           i +
           "\" qvtag=\"[[{\xc2\xa4link\xc2\xa4:{\xc2\xa4"
           "ID\xc2\xa4:\xc2\xa4L" +
           i +
           "\xc2\xa4,\xc2\xa4IsFollowed\xc2\xa4:true,\xc2\xa4Type\xc2\xa4:\xc2\xa4"
           "CLICK\xc2\xa4,\xc2\xa4URL\xc2\xa4:\xc2\xa4https://shop.example.com/a" +
           i +
           "\xc2\xa4}}]]\">the full story</a>"
           " or <a href=\"https://example.com/b" +
           i +
           "\">browse the catalogue</a>.</p>\n"
           "<ul><li>Coats from 49 &euro;</li><li>Boots from 39 &euro;</li><li>Hats from 19 &euro;</li></ul>\n"
           "<table><tr><td><img src=\"obj-AAAAAAAAAAAAAAAAAAAAAA-photo" +
           i +
           ".jpg\" width=\"280\"></td>"
           "<td><p><strong>Offer</strong><br>Two for one until Sunday.</p></td></tr></table>"
           "</td></tr></tbody></table>\n";
}

} // namespace

QString largeNewsletterHtml()
{
    return writeOnce(QStringLiteral("newsletter.html"), [] {
        QByteArray html = "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01//EN\" "
                          "\"http://www.w3.org/TR/html4/strict.dtd\">\n<html><head><meta charset=\"utf-8\">"
                          "<title>Newsletter</title><style>p{margin:0}</style></head><body>\n";
        // Whole blocks are added until the size is reached, so the document ends a little above
        // 3.8 million bytes, with no table cut short.
        for (int n = 0; html.size() < 3'800'000; ++n)
            html += newsletterBlock(n);
        html += "<script>track()</script></body></html>\n";
        return html;
    });
}

QString nestedTablesHtml(int depth, int copies)
{
    // Both parameters are part of the name, so each shape has its own file: depth 30 with 2000
    // copies gives nested-30x2000.html.
    return writeOnce(QStringLiteral("nested-%1x%2.html").arg(depth).arg(copies), [depth, copies] {
        QByteArray html = "<html><head><meta charset=\"utf-8\"></head><body>\n";
        for (int copy = 0; copy < copies; ++copy) {
            for (int level = 0; level < depth; ++level)
                html += "<table><tr><td>Level " + QByteArray::number(level) + " text before the inner table. ";
            html += "<p>The innermost cell.</p>";
            // Closes from the innermost table outwards, so the numbers run backwards: with depth
            // 3, levels 0, 1, 2 open and 2, 1, 0 close.
            for (int level = 0; level < depth; ++level)
                html += " Level " + QByteArray::number(depth - 1 - level) +
                        " text after.</td><td>Side cell</td></tr></table>";
            html += "\n";
        }
        html += "</body></html>\n";
        return html;
    });
}

QString readText(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives a null QString, so a caller that only tests isEmpty
    // cannot tell it from an empty file.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}
