/*
 * Creates the labels, buttons, check box and boxes that give the login windows one look. Each
 * factory returns a new widget under the given parent, and the caller puts it in a layout and
 * connects it. Labels get their colour and font from a palette and a QFont, the buttons and the
 * check box from style sheets, so some colours exist both as a function here and as a hex value in
 * a sheet.
 */
#include "SplashStyle.h"

#include "ui/kit/KitFonts.h"
#include "ui/kit/KitImages.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionButton>

namespace {

// The check image is drawn by the box: one named in its style sheet would be read through
// QIcon by an image reader that asks every image plugin first, loading all their
// libraries before the first window.
class SplashCheckBox : public QCheckBox
{
public:
    using QCheckBox::QCheckBox;

protected:
    // The base class paints the box and the text first and is done with its own painter; the mark
    // then goes on top.
    void paintEvent(QPaintEvent* event) override
    {
        QCheckBox::paintEvent(event);
        if (!isChecked())
            return;
        QStyleOptionButton option;
        initStyleOption(&option);
        const QImage mark = KitImages::imageNamed(QStringLiteral("checkboxChecked"));
        // The size in points: a mark of 32 pixels at a ratio of 2 is drawn 16 wide.
        QRectF target(QPointF(), mark.deviceIndependentSize());
        // The indicator is converted to QRectF before its centre is taken, as QRect::center()
        // works in whole numbers: for a box 16 wide at 0 it gives 7 instead of 8.
        target.moveCenter(QRectF(style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this)).center());
        QPainter painter(this);
        painter.drawImage(target, mark);
    }
};

} // namespace

namespace SplashStyle {

// Written as #ED4800 in the style sheets below; change both together.
QColor orange()
{
    return QColor(237, 72, 0);
}
// Written as #26262A in the style sheets below.
QColor ink()
{
    return QColor(38, 38, 42);
}
QColor muted()
{
    return QColor(120, 120, 126);
}
QColor hairline()
{
    return QColor(226, 226, 230);
}

QLabel* label(const QString& text, int pixelSize, const QColor& color, QWidget* parent, bool bold, bool wrap)
{
    auto* shown = new QLabel(text, parent);
    QFont font = KitFonts::arial(pixelSize, bold ? KitFonts::Trait::Bold : KitFonts::Trait::None);
    font.setPixelSize(pixelSize);
    shown->setFont(font);
    // Starts from the label's own palette, so only the text colour changes. errorNotice() relies
    // on this: its sheet names no colour and the one set here stays in use.
    QPalette palette = shown->palette();
    palette.setColor(QPalette::WindowText, color);
    shown->setPalette(palette);
    shown->setWordWrap(wrap);
    return shown;
}

QPushButton* primaryButton(const QString& text, QWidget* parent)
{
    // A button takes a single & as the mark of a shortcut key, so it is doubled: "Terms & Help" is
    // passed as "Terms && Help" and shows one. This covers the text given here, not one set later
    // with setText().
    auto* button = new QPushButton(QString(text).replace(u'&', QStringLiteral("&&")), parent);
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumHeight(40);
    // A pressed button is also hovered, and of two rules that match equally the later one wins, so
    // the pressed rule has to follow the hover one.
    button->setStyleSheet(
        QStringLiteral("QPushButton { background: #ED4800; color: white; border: none; border-radius: 6px;"
                       " font-family: Arial; font-size: 14px; font-weight: bold; padding: 0 18px; outline: none; }"
                       "QPushButton:hover { background: #F25A16; }"
                       "QPushButton:pressed { background: #D54000; }"
                       "QPushButton:disabled { background: #F6B597; color: #FFF6F1; }"));
    return button;
}

QPushButton* secondaryButton(const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(QString(text).replace(u'&', QStringLiteral("&&")), parent);
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumHeight(40);
    // The pressed rule sets the background alone; the orange border and text still come from the
    // hover rule while the mouse is over the button.
    button->setStyleSheet(
        QStringLiteral("QPushButton { background: white; color: #26262A; border: 1px solid #D5D5DA; border-radius: 6px;"
                       " font-family: Arial; font-size: 14px; padding: 0 18px; outline: none; }"
                       "QPushButton:hover { border-color: #ED4800; color: #ED4800; }"
                       "QPushButton:pressed { background: #FFF3EE; }"
                       "QPushButton:disabled { color: #B0B0B5; }"));
    return button;
}

QPushButton* linkButton(const QString& text, QWidget* parent, const QColor& color, int pixelSize)
{
    auto* button = new QPushButton(QString(text).replace(u'&', QStringLiteral("&&")), parent);
    button->setCursor(Qt::PointingHandCursor);
    button->setFlat(true);
    // color.name() gives #RRGGBB without the alpha, so a translucent colour would come out opaque.
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: %1;"
                                         " font-family: Arial; font-size: %2px; padding: 0; text-align: left; }"
                                         "QPushButton:hover { text-decoration: underline; }")
                              .arg(color.name())
                              .arg(pixelSize));
    return button;
}

QPushButton* closeButton(QWidget* parent)
{
    auto* button = new QPushButton(QStringLiteral("\u00D7"), parent);
    button->setCursor(Qt::PointingHandCursor);
    // The hover radius of 14 is half of this side, which makes the background a circle; the two go
    // together.
    button->setFixedSize(28, 28);
    button->setStyleSheet(
        QStringLiteral("QPushButton { border: none; background: transparent; color: #9A9AA0;"
                       " font-family: Arial; font-size: 22px; }"
                       "QPushButton:hover { color: #26262A; background: #F1F1F3; border-radius: 14px; }"));
    return button;
}

QCheckBox* checkBox(const QString& text, QWidget* parent, int pixelSize)
{
    auto* box = new SplashCheckBox(text, parent);
    box->setCursor(Qt::PointingHandCursor);
    // The checked indicator drops its border, since SplashCheckBox paints the mark in its place. A
    // :checked image should not be named here, for the reason given at that class.
    box->setStyleSheet(QStringLiteral("QCheckBox { color: #5A5A60; font-family: Arial; font-size: %1px; spacing: 8px;"
                                      " min-height: 20px; }"
                                      "QCheckBox::indicator { width: 16px; height: 16px; border-radius: 3px;"
                                      " border: 1px solid #BDBDC3; background: white; }"
                                      "QCheckBox::indicator:hover { border-color: #ED4800; }"
                                      "QCheckBox::indicator:checked { border: none; }")
                           .arg(pixelSize));
    return box;
}

// Moves the box into a new bordered frame and returns the frame, which is what the caller adds to
// its layout.
QWidget* framed(QWidget* box, QWidget* parent)
{
    auto* frame = new QFrame(parent);
    // The sheet selects by this name because style sheets also reach child widgets: a plain QFrame
    // rule would draw a second border on a box derived from QFrame.
    frame->setObjectName(QStringLiteral("splashBoxFrame"));
    frame->setStyleSheet(QStringLiteral("QFrame#splashBoxFrame { background: white; border: 1px solid #D5D5DA;"
                                        " border-radius: 6px; }"));
    // Read once, so the box must have its final height before the call.
    frame->setFixedHeight(box->height());
    auto* layout = new QHBoxLayout(frame);
    // The 1 at the top and bottom keeps the box off the frame's border line.
    layout->setContentsMargins(8, 1, 8, 1);
    box->setParent(frame);
    layout->addWidget(box);
    return frame;
}

// Returned empty and not hidden: the callers hide it and set its text. Long messages wrap and make
// it taller.
QLabel* errorNotice(QWidget* parent)
{
    QLabel* notice = label(QString(), 13, QColor(180, 28, 28), parent, false, true);
    notice->setAlignment(Qt::AlignCenter);
    notice->setContentsMargins(10, 8, 10, 8);
    notice->setStyleSheet(
        QStringLiteral("QLabel { background: #FDECEC; border: 1px solid #F5C2C2; border-radius: 6px; }"));
    return notice;
}

} // namespace SplashStyle
