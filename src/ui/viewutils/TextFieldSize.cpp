/*
 * Measures a field's text by laying it out in a temporary QTextDocument, then derives widths,
 * heights, fitted sizes and a line ratio from that layout. The label and line edit overloads share
 * one helper; labels first settle whether their text is rich. Nothing is cached, so each
 * measurement costs a new layout.
 */
#include "TextFieldSize.h"

#include <QAbstractTextDocumentLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTextDocument>
#include <QtMath>

namespace {

constexpr qreal maximumHeight = 9000;

// The text laid out as the field draws it; a width of 0 means no wrapping.
QSizeF measure(const QString& text, bool rich, const QFont& font, qreal width)
{
    if (text.isEmpty())
        return {};
    QTextDocument document;
    // The default margin of 4 on each side would count as text and add 8 to both measures.
    document.setDocumentMargin(0);
    document.setDefaultFont(font);
    if (rich)
        document.setHtml(text);
    else
        document.setPlainText(text);
    if (width > 0)
        document.setTextWidth(width);
    const QSizeF size = document.documentLayout()->documentSize();
    // With a text width of 200 and a longest line of 120, the document is 200 wide but its ideal
    // width is 120, so 120 is answered.
    return {qMin(document.idealWidth(), size.width()), qMin(size.height(), maximumHeight)};
}

// The field must not be null; callers test it first.
bool isRich(const QLabel* field)
{
    return field->textFormat() == Qt::RichText ||
           (field->textFormat() == Qt::AutoText && Qt::mightBeRichText(field->text()));
}

} // namespace

namespace TextFieldSize {

QSizeF sizeAttributedString(const QLabel* field)
{
    return field ? measure(field->text(), isRich(field), field->font(), field->width()) : QSizeF();
}

QSizeF sizeAttributedString(const QLineEdit* field)
{
    return field ? measure(field->text(), false, field->font(), field->width()) : QSizeF();
}

float widthAttributedString(const QLabel* field)
{
    return float(sizeAttributedString(field).width() + 4);
}
float widthAttributedString(const QLineEdit* field)
{
    return float(sizeAttributedString(field).width() + 4);
}
float heightAttributedString(const QLabel* field)
{
    return float(sizeAttributedString(field).height());
}
float heightAttributedString(const QLineEdit* field)
{
    return float(sizeAttributedString(field).height());
}

void resizeToFit(QLabel* field)
{
    // Rounding up keeps the last fraction of a point: a text 80.3 wide gives 84.3, then 85.
    if (field)
        field->resize(qCeil(widthAttributedString(field)), field->height());
}

void resizeToFit(QLineEdit* field)
{
    if (field)
        field->resize(qCeil(widthAttributedString(field)), field->height());
}

} // namespace TextFieldSize

namespace TextFieldLines {

int nbLines(const QLabel* field)
{
    if (!field)
        return 0;
    const qreal unwrapped = measure(field->text(), isRich(field), field->font(), 0).height();
    return unwrapped > 0 ? int(heightAttributedString(field) / unwrapped) : 0;
}

} // namespace TextFieldLines
