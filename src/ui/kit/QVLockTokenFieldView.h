#pragma once

#include <QWidget>

// The overlay over a merge-tag field that may not be edited: translucent (alpha 0.8),
// filled with the "lockTextField" pattern. Once loaded (setUpAfterLoad) it takes every
// click itself, so nothing reaches the field beneath; it is no button: a person sees
// a field that cannot be edited, not a control.
class QVLockTokenFieldView : public QWidget
{
    Q_OBJECT

public:
    explicit QVLockTokenFieldView(QWidget* parent = nullptr);

    void setUpAfterLoad();
    bool catchesClicks() const { return m_catchesClicks; }
    qreal alphaValue() const { return m_alpha; }
    void setAlphaValue(qreal alpha);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void take(QMouseEvent* event) const;

    qreal m_alpha = 0.8;
    bool m_catchesClicks = false;
};
