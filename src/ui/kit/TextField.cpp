#include "ui/kit/TextField.h"

#include "core/Strings.h"
#include "ui/kit/Autoresizing.h"
#include "ui/kit/KitFonts.h"
#include "ui/kit/LayoutColors.h"

#include <QKeyEvent>

#include <cmath>

namespace {

bool isEditingKey(int key)
{
    return key == Qt::Key_Z || key == Qt::Key_X || key == Qt::Key_C || key == Qt::Key_V || key == Qt::Key_A;
}

bool hasControl(const QKeyEvent* event)
{
    return event->modifiers().testFlag(Qt::ControlModifier);
}

TextAlignment textAlignmentOf(Qt::Alignment alignment)
{
    if (alignment & Qt::AlignHCenter)
        return TextAlignment::Center;
    if (alignment & Qt::AlignRight)
        return TextAlignment::Right;
    if (alignment & Qt::AlignJustify)
        return TextAlignment::Justified;
    return TextAlignment::Left;
}

Qt::Alignment qtAlignmentOf(TextAlignment alignment)
{
    switch (alignment) {
    case TextAlignment::Center:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    case TextAlignment::Right:
        return Qt::AlignRight | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

} // namespace

TextField::TextField(QWidget* parent)
    : QLineEdit(parent)
{
    setFont(KitFonts::systemFont(13));
}

AttributedString TextField::attributedStringValue() const
{
    TextAttributes attributes;
    attributes.font = font();
    attributes.foregroundColor = palette().color(QPalette::Text);
    ParagraphStyle paragraph;
    paragraph.alignment = textAlignmentOf(alignment());
    attributes.paragraphStyle = paragraph;
    return AttributedString(text(), attributes);
}

void TextField::setAttributedStringValue(const AttributedString& value)
{
    const TextAttributes attributes = value.attributesAt(0);
    if (attributes.font)
        setFont(*attributes.font);
    if (attributes.foregroundColor) {
        QPalette colours = palette();
        colours.setColor(QPalette::Text, *attributes.foregroundColor);
        setPalette(colours);
    }
    if (attributes.paragraphStyle)
        setAlignment(qtAlignmentOf(attributes.paragraphStyle->alignment));
    setText(value.string());
}

void TextField::setFrame(const QRectF& frame)
{
    // Qt places widgets on whole pixels: x as given (truncated), the width rounded up so
    // the text still fits.
    setGeometry(int(frame.x()), int(frame.y()), int(std::ceil(frame.width())), int(std::ceil(frame.height())));
}

void TextField::setValueForUndefinedKey(const QVariant& value, const QString& key)
{
    if (key == QLatin1String("placeholder")) {
        setPlaceholderText(Strings::text(value.toString()));
    } else if (key == QLatin1String("localized")) {
        setText(Strings::text(value.toString()));
    } else if (key == QLatin1String("fontName")) {
        // The text has one run: the field's font, at the size it has now.
        const QFont current = font();
        setFont(KitFonts::fontNamed(value.toString(),
                                    current.pixelSize() > 0 ? current.pixelSize() : current.pointSizeF()));
    } else if (key == QLatin1String("autoresizing")) {
        setFrame(Autoresizing::textFieldFrame(frame(), attributedStringValue().size().width(), value.toString()));
    } else if (key == QLatin1String("fontColor")) {
        QPalette colours = palette();
        colours.setColor(QPalette::Text, LayoutColors::colorFromValue(value));
        setPalette(colours);
    }
}

bool TextField::keyEquivalent(QKeyEvent* event, bool perform)
{
    if (!hasFocus() || !hasControl(event))
        return false;
    const int key = event->key();
    if (event->modifiers().testFlag(Qt::ShiftModifier) && key == Qt::Key_Z && isRedoAvailable()) {
        if (perform)
            redo();
        return true;
    }
    switch (key) {
    case Qt::Key_Z:
        if (!isUndoAvailable())
            return false;
        if (perform)
            undo();
        return true;
    case Qt::Key_X:
        if (!hasSelectedText())
            return false;
        if (perform)
            cut();
        return true;
    case Qt::Key_C:
        if (!hasSelectedText())
            return false;
        if (perform)
            copy();
        return true;
    case Qt::Key_V:
        if (perform)
            paste();
        return true;
    case Qt::Key_A:
        if (perform)
            selectAll();
        return true;
    default:
        return false;
    }
}

bool TextField::performKeyEquivalent(QKeyEvent* event)
{
    return keyEquivalent(event, true);
}

bool TextField::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        if (hasControl(keyEvent) && isEditingKey(keyEvent->key())) {
            // Claim the key only when the field can act on it; otherwise the window's
            // shortcuts get it.
            keyEvent->setAccepted(keyEquivalent(keyEvent, false));
            return true;
        }
    }
    return QLineEdit::event(event);
}

void TextField::keyPressEvent(QKeyEvent* event)
{
    if (hasControl(event) && isEditingKey(event->key())) {
        event->setAccepted(performKeyEquivalent(event));
        return;
    }
    QLineEdit::keyPressEvent(event);
}
