/*
 * Looks a client type identifier up in one static table and either returns a picture name from the
 * row found or paints a picture from its colour and initials. The names are handed out as plain
 * text; the painting functions open no picture file. An identifier outside the table gets a shared
 * fallback row, so a lookup has no failure to report. The pictures are painted anew on each call
 * and returned by value, and the two badges do not depend on the table.
 */
#include "PVWCaptureTypeImages.h"

#include <QColor>
#include <QHash>
#include <QPainter>
#include <QPainterPath>

namespace PVWCaptureTypeImages {
namespace {

// A row of the table. The pointers refer to string literals, so copying a row is cheap and the
// text outlives it; keep the text Latin-1, because it is read with fromLatin1.
struct Art
{
    const char* logo;
    const char* image;
    // Three characters at most in the table, as in "O10"; drawInitials does not shrink text that
    // is too wide.
    const char* initials;
    // Laid out as 0xAARRGGBB: 0xff2f6db5 is red 2f, green 6d, blue b5. QColor::fromRgb ignores the
    // alpha byte, so the colour is painted opaque.
    QRgb colour;
};

const Art Unknown{"imgParamMessage.png", "ImgParamMessage.png", "?", 0xff8a8f98};

// The reference returned stays valid for the rest of the program, since the table is not changed
// once built. Identifiers 1 and 18 give equal rows; 99 is not in the table and gives Unknown.
const Art& artOf(qint64 id)
{
    // Built on the first call and kept; the language guarantees that a static local is initialised
    // once, even when threads race to it.
    static const QHash<qint64, Art> table = [] {
        QHash<qint64, Art> t;
        // Stores a copy of the row under each identifier. An identifier listed twice would keep
        // the later row, because insert replaces the value.
        const auto add = [&t](std::initializer_list<qint64> ids, const Art& art) {
            for (const qint64 id : ids)
                t.insert(id, art);
        };
        add({1, 18}, {"imgMailerOutlook2003.png", "ImgPreview2003.png", "O3", 0xff2f6db5});
        add({2, 19}, {"imgMailerOutlook2007.png", "ImgPreview2007.png", "O7", 0xff2f6db5});
        add({3, 20}, {"imgMailerWindowsLiveMail.png", "ImgPreviewWinLive.png", "WL", 0xff3a8edb});
        add({4, 21}, {"imgMailerWindowsMail.png", "ImgPreviewWinMail.png", "WM", 0xff3a8edb});
        add({5, 22}, {"appleMail-color.png", "appleMail.png", "AM", 0xff5a9be0});
        add({6, 23}, {"imgMailerOutlookExpress6.png", "ImgPreviewExpress.png", "OE", 0xff2f6db5});
        add({7, 24}, {"imgMailerOutlook2010.png", "ImgPreview2010.png", "O10", 0xff2f6db5});
        add({8, 25}, {"imgMailerThunderbird.png", "ImgPreviewThunderbird.png", "T", 0xff4a6fa5});
        add({9}, {"imgWebmailOutlookCom.png", "ImgPreviewOutlookCom.png", "O", 0xff0f78d4});
        add({10}, {"imgWebmailGmail.png", "ImgPreviewGmail.png", "G", 0xffd9463b});
        add({11}, {"imgWebmailYahooMail.png", "ImgPreviewYahoo.png", "Y", 0xff6b2fb4});
        add({12}, {"imgWebmailOrange.png", "ImgPreviewOrange.png", "Or", 0xffef7d00});
        add({13, 15}, {"imgWebmailZimbra.png", "ImgPreviewZimbra.png", "Z", 0xffd5312a});
        add({14}, {"imgWebmailSFR.png", "ImgPreviewSFR.png", "S", 0xffe2001a});
        add({16}, {"imgWebmailLaPoste.png", "ImgPreviewLaposte.png", "LP", 0xffe4b300});
        add({17}, {"imgWebmailNumericable.png", "ImgPreviewNumericable.png", "N", 0xff5aa02c});
        add({35}, {"imgWebmailBouygues.png", "ImgPreviewBouyges.png", "B", 0xff009dcc});
        add({36}, {"imgWebmailYahooMail_ES.png", "ImgPreviewYahooMail_ES.png", "Y", 0xff6b2fb4});
        // Has its own logo name, but the same colour and initials as identifier 11, so the two are
        // drawn alike.
        add({37}, {"imgWebmailYahooMobile.png", "ImgPreviewYahoo.png", "Y", 0xff6b2fb4});
        add({38}, {"imgWebmailOutlookComMobile.png", "ImgPreviewOutlookCom.png", "O", 0xff0f78d4});
        add({39}, {"imgWebmailGmail_ES.png", "ImgPreviewGmail_ES.png", "G", 0xffd9463b});
        add({40}, {"imgWebmailTerra_ES.png", "ImgPreviewTerra_ES.png", "Te", 0xfff06d22});
        add({41}, {"imgWebmailOno_ES.png", "ImgPreviewOno_ES.png", "On", 0xff99cc00});
        add({42}, {"imgWebmailOutlookCom_ES.png", "ImgPreviewOutlookCom_ES.png", "O", 0xff0f78d4});
        add({43, 44}, {"pvw_outlook_2013-color.png", "pvw_outlook_2013.png", "O13", 0xff2f6db5});
        return t;
    }();
    const auto found = table.constFind(id);
    // Both arms are const Art lvalues, so the expression yields a reference. If one became a
    // value, the function would return a reference to a dead temporary.
    return found == table.constEnd() ? Unknown : *found;
}

// Leaves its bold font and white pen set on the painter; a caller that draws afterwards must set
// its own if it needs others.
void drawInitials(QPainter& painter, const QRectF& rect, const Art& art, qreal pointSize)
{
    QFont font = painter.font();
    font.setBold(true);
    font.setPointSizeF(pointSize);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(rect, Qt::AlignCenter, QString::fromLatin1(art.initials));
}

} // namespace

QString logoName(qint64 typeId)
{
    return QString::fromLatin1(artOf(typeId).logo);
}

QString imageName(qint64 typeId)
{
    return QString::fromLatin1(artOf(typeId).image);
}

QImage logo(qint64 typeId)
{
    const Art& art = artOf(typeId);
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so it must be filled before painting; the corners
    // outside the disc stay transparent.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgb(art.colour));
    painter.drawEllipse(QRectF(2, 2, 36, 36));
    drawInitials(painter, QRectF(2, 2, 36, 36), art, 10);
    return image;
}

QImage image(qint64 typeId)
{
    // A message in the client's window: its title bar in the client's colour, text lines.
    const Art& art = artOf(typeId);
    const QColor colour = QColor::fromRgb(art.colour);
    QImage image(120, 156, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0xf4, 0xf5, 0xf7));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(0xd5, 0xd8, 0xdd));
    painter.setBrush(Qt::white);
    // The half-pixel offset centres the one-pixel border on whole pixels: it runs from 0.5 to
    // 119.5 across, covering columns 0 and 119 without blurring.
    painter.drawRect(QRectF(0.5, 0.5, 119, 155));
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawRect(QRectF(1, 1, 118, 22));
    drawInitials(painter, QRectF(1, 1, 118, 22), art, 8);
    painter.setBrush(colour.lighter(170));
    for (int line = 0; line < 7; ++line)
        painter.drawRoundedRect(QRectF(12, 38 + line * 15, line % 3 == 2 ? 60 : 96, 6), 3, 3);
    return image;
}

namespace {

// Draws both badges, so they share disc and frame and differ in the disc's colour and the slash.
QImage badge(bool withImages)
{
    QImage image(22, 22, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withImages ? QColor(0x4c, 0xaf, 0x50) : QColor(0x9e, 0x9e, 0x9e));
    painter.drawEllipse(QRectF(1, 1, 20, 20));
    // A small landscape: the picture of a message's images.
    painter.setPen(QPen(Qt::white, 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(6, 7, 10, 8));
    painter.drawLine(QPointF(7, 14), QPointF(10, 10));
    painter.drawLine(QPointF(10, 10), QPointF(15, 14));
    // The slash runs past the frame's corners, from lower left to upper right, to cross the
    // picture out.
    if (!withImages)
        painter.drawLine(QPointF(5, 17), QPointF(17, 5));
    return image;
}

} // namespace

QImage noImageBadge()
{
    return badge(false);
}

QImage withImageBadge()
{
    return badge(true);
}

} // namespace PVWCaptureTypeImages
