#pragma once

#include "ui/kit/AttributedString.h"

#include <QWidget>

// A text drawn from the top of the view, wrapped to its width, with no background,
// border, editing or selection: the captions and explanations of the popins.
class AttributedTextView : public QWidget
{
    Q_OBJECT

public:
    explicit AttributedTextView(QWidget* parent = nullptr);

    AttributedString attributedString() const { return m_text; }
    void setAttributedString(const AttributedString& text);
    // The height of the text laid out at the given width (at the view's width when
    // none is given).
    qreal textHeight(qreal width = -1) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AttributedString m_text;
};
