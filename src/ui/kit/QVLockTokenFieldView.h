#pragma once

#include <QPointer>
#include <QWidget>

class QAbstractButton;

// The overlay over a merge-tag field that may not be edited: translucent (alpha 0.8),
// filled with the "lockTextField" pattern. Once loaded (setUpAfterLoad) a transparent
// button of its size takes every click, so nothing reaches the field beneath.
class QVLockTokenFieldView : public QWidget
{
    Q_OBJECT

public:
    explicit QVLockTokenFieldView(QWidget* parent = nullptr);

    void setUpAfterLoad();
    qreal alphaValue() const { return m_alpha; }
    void setAlphaValue(qreal alpha);
    QAbstractButton* clickCatcher() const { return m_clickCatcher; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    qreal m_alpha = 0.8;
    QPointer<QAbstractButton> m_clickCatcher;
};
