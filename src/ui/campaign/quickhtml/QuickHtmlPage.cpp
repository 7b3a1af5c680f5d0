/*
 * Builds the text of the editor's page from a resource and the inputs. pageTemplate loads the text
 * and fill replaces the placeholder names in it with script values, among them three small images
 * drawn by tokenImage. Nothing is kept between calls apart from the compiled placeholder pattern,
 * and an empty template gives an empty page.
 */
#include "QuickHtmlPage.h"

#include "html/FieldMergeTag.h"
#include "html/HTMLutilsStyles.h"
#include "ui/campaign/builder/EditionPage.h"

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QJsonObject>
#include <QPainter>
#include <QRegularExpression>
#include <QUrl>

namespace QuickHtmlPage {

namespace {

// One piece of a field token's drawing (its left end, middle or right end) as an image
// address the page can always load.
QString tokenImage(int piece)
{
    QImage image(piece == 1 ? 1 : 6, 16, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so it is cleared first; the corners outside the rounded
    // shape stay transparent.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xDC, 0xE8, 0xF6));
    painter.setRenderHint(QPainter::Antialiasing);
    if (piece == 1)
        painter.drawRect(image.rect());
    else
        painter.drawRoundedRect(QRectF(piece == 0 ? 0 : -6, 0, 12, 16), 6, 6);
    // Painting has to end before the image is saved.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64());
}

} // namespace

QString pageTemplate()
{
    QFile file(QStringLiteral(":/quickhtml/wysiwyg.html"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString fill(const QString& page, const Inputs& inputs)
{
    // "Email" comes first, ahead of the recipient fields, and is there even when the inputs hold
    // none.
    QList<FieldMergeTag> fields{FieldMergeTag(QJsonObject{{QStringLiteral("Caption"), QStringLiteral("Email")},
                                                          {QStringLiteral("ID"), QStringLiteral("Email")},
                                                          {QStringLiteral("Length"), 5}})};
    for (const auto& [id, caption] : inputs.fields)
        fields.append(FieldMergeTag(QJsonObject{
            {QStringLiteral("Caption"), caption}, {QStringLiteral("ID"), id}, {QStringLiteral("Length"), 5}}));
    QStringList sizes;
    for (int size : HTMLutils::sizesArray())
        sizes.append(QStringLiteral("%1px").arg(size));
    const QString editorFolder =
        QUrl::fromLocalFile(inputs.supportFolder + QStringLiteral("ckeditor")).toString(QUrl::FullyEncoded) + u'/';
    // The keys and the pattern below must be changed together. A name in the pattern without a key
    // here is replaced by nothing, and a key missing from the pattern leaves its placeholder in
    // the page.
    const QHash<QString, QString> values{
        {QStringLiteral("SRC_CK_PATH"), EditionPage::jsonLiteral(editorFolder)},
        {QStringLiteral("KLVR_TOKEN_DATALIST"), EditionPage::dataTagStatements(fields)},
        {QStringLiteral("KLVR_TOKEN_LIST"), EditionPage::tagStatements(fields)},
        {QStringLiteral("TOKDESING_BOUTG"), EditionPage::jsonLiteral(tokenImage(0))},
        {QStringLiteral("TOKDESING_BOUTC"), EditionPage::jsonLiteral(tokenImage(1))},
        {QStringLiteral("TOKDESING_BOUTD"), EditionPage::jsonLiteral(tokenImage(2))},
        {QStringLiteral("SRC_CK_FONTS"), EditionPage::jsonLiteral(HTMLutils::fontsArray().join(u';'))},
        {QStringLiteral("SRC_CK_SIZES"), EditionPage::jsonLiteral(sizes.join(u';'))},
        {QStringLiteral("QUICKHTML_READONLY"), inputs.readOnly ? QStringLiteral("true") : QStringLiteral("false")},
    };
    // One pass: a value that happens to hold a placeholder's name is left as it is.
    static const QRegularExpression placeholders(
        QStringLiteral("SRC_CK_PATH|KLVR_TOKEN_DATALIST|KLVR_TOKEN_LIST|TOKDESING_BOUT[GCD]|SRC_CK_FONTS|SRC_CK_SIZES|"
                       "QUICKHTML_READONLY"));
    QString filled;
    qsizetype from = 0;
    // Matches are sought in `page`, not in `filled`. For "a=QUICKHTML_READONLY;" and a read-only
    // editor, "a=" is copied, "true" is added and `from` moves to 20.
    for (auto it = placeholders.globalMatch(page); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        filled += QStringView(page).mid(from, match.capturedStart() - from);
        filled += values.value(match.captured());
        from = match.capturedEnd();
    }
    // Copies what follows the last placeholder, here ";", or the whole page when there was no
    // match.
    filled += QStringView(page).mid(from);
    return filled;
}

} // namespace QuickHtmlPage
