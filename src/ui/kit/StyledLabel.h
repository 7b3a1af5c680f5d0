#pragma once

#include "ui/kit/AttributedString.h"

#include <QWidget>

// A read-only label that draws one styled text, centred vertically in its bounds, with
// a clear background: the captions that drawn controls lay over themselves.
class StyledLabel : public QWidget
{
    Q_OBJECT

public:
    explicit StyledLabel(QWidget* parent = nullptr);

    AttributedString attributedStringValue() const { return m_value; }
    void setAttributedStringValue(const AttributedString& value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AttributedString m_value;
};
