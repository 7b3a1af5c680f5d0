#pragma once

// A stored builder document of `modules` modules for the builder's tests and benchmarks:
// in turn a title with text, an image, a text with a button, and two text columns. The
// elements' identifiers are fixed 26-letter ones ("Mod" + letters of the index), so
// that they survive the end of load: module i is moduleId(i), its first content block
// blockId(i), its image imageId(i), its button buttonId(i).
#include <QFile>
#include <QRegularExpression>
#include <QString>

namespace builderfixture {

inline QString letters(int index, const QString& prefix)
{
    QString id = prefix;
    int value = index;
    for (int i = 0; i < 4; ++i) {
        id += QChar(u'a' + value % 26);
        value /= 26;
    }
    return id.leftJustified(26, u'x');
}
inline QString moduleId(int i)
{
    return letters(i, QStringLiteral("Mod"));
}
inline QString blockId(int i)
{
    return letters(i, QStringLiteral("Blk"));
}
inline QString textId(int i)
{
    return letters(i, QStringLiteral("Txt"));
}
inline QString imageId(int i)
{
    return letters(i, QStringLiteral("Img"));
}
inline QString buttonId(int i)
{
    return letters(i, QStringLiteral("Btn"));
}

inline QString module(int i)
{
    const QString cell =
        QStringLiteral("<table class=\"table_niveau1\" width=\"100%\" cellpadding=\"0\" cellspacing=\"0\" "
                       "border=\"0\"><tr><td class=\"contenuModule\" id=\"%1\" style=\"background-color:"
                       "#FFFFFF;padding:10px;\">%2</td></tr></table>"
                       "<div class=\"PaddingBottomModule\" style=\"height:10px;\"></div>")
            .arg(letters(i, QStringLiteral("Cel")));
    const QString text =
        QStringLiteral("<div class=\"editContenu\" id=\"%1\"><h2 class=\"contenu\" id=\"%2\" "
                       "style=\"margin:0 0 8px 0;font-family:Arial\">Module %3</h2><p class=\"contenu\" "
                       "style=\"font-family:Arial\">Spring arrivals, hand-picked for you.</p></div>")
            .arg(blockId(i), textId(i))
            .arg(i + 1);
    QString body;
    switch (i % 4) {
    case 0:
        body = text;
        break;
    case 1:
        body =
            QStringLiteral(
                "<div class=\"editImage\" id=\"%1\"><table width=\"100%\"><tr><td>"
                "<img class=\"img_table_x1\" height=\"140\" style=\"display:block;width:100%;"
                "max-width:560px;background:#9BC4E2\" src=\"data:image/gif;base64,R0lGODlhAQABAAAAACwAAAAAAQABAAA=\">"
                "</td></tr></table></div>")
                .arg(imageId(i));
        break;
    case 2:
        body =
            text + QStringLiteral("<table align=\"center\"><tr><td class=\"editBouton\" id=\"%1\" style=\""
                                  "background-color:#2C7BE5;padding:10px 24px;\"><a href=\"#\" style=\"color:#FFFFFF;"
                                  "text-decoration:none;font-family:Arial\">Shop now</a></td></tr></table>")
                       .arg(buttonId(i));
        break;
    default:
        body = QStringLiteral("<table class=\"table_x2\" width=\"50%\" align=\"left\"><tr><td class=\"colone\">%1"
                              "</td></tr></table><table class=\"table_x2\" width=\"50%\" align=\"left\"><tr><td "
                              "class=\"colone\"><div class=\"editContenu\" id=\"%2\"><p class=\"contenu\" style=\""
                              "font-family:Arial\">Second column.</p></div></td></tr></table>")
                   .arg(text, letters(i, QStringLiteral("Col")));
        break;
    }
    return QStringLiteral("<div class=\"module\" id=\"%1\" wizardid=\"Text\">%2</div>")
        .arg(moduleId(i), cell.arg(body));
}

// The empty starting document (the builder's resource) with the modules in its content.
inline QByteArray document(int modules)
{
    QFile file(QStringLiteral(":/builder/initial.html"));
    QString html = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    QString inner;
    for (int i = 0; i < modules; ++i)
        inner += module(i);
    html.replace(QRegularExpression(QStringLiteral("(<td id=\"content_global\"[^>]*>)")),
                 QStringLiteral("\\1") + inner);
    return html.toUtf8();
}

} // namespace builderfixture
