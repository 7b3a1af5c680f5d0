#pragma once

#include "ui/kit/AttributedString.h"

#include <QLineEdit>
#include <QRectF>
#include <QVariant>

// The base text field: interface attributes given by key, width fitting to the text,
// and the editing shortcuts (Ctrl+Z undo, Ctrl+Shift+Z redo or else undo, Ctrl+X cut
// and Ctrl+C copy of a selection, Ctrl+V paste, Ctrl+A select all). A shortcut the
// field cannot perform (copy with nothing selected, undo with nothing to undo) is left
// to the window's other shortcuts.
class TextField : public QLineEdit
{
    Q_OBJECT

public:
    explicit TextField(QWidget* parent = nullptr);

    // The text with the field's font, colour and alignment.
    AttributedString attributedStringValue() const;
    // Shows the text in the attributes of its first character.
    void setAttributedStringValue(const AttributedString& value);

    QRectF frame() const { return QRectF(geometry()); }
    void setFrame(const QRectF& frame);

    // "placeholder", "localized", "fontName", "autoresizing" and "fontColor"; other
    // keys are ignored.
    virtual void setValueForUndefinedKey(const QVariant& value, const QString& key);

    // Performs an editing shortcut; answers whether the field took the key.
    bool performKeyEquivalent(QKeyEvent* event);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool keyEquivalent(QKeyEvent* event, bool perform);
};
