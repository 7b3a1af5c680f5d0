#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// Keeps a widget above the siblings its parent gets after it (the pages a screen makes
// once it shows), so that nothing is painted over what it draws; it follows the widget
// from parent to parent.
class AboveLaterSiblings : public QObject
{
public:
    // Owned by the widget.
    explicit AboveLaterSiblings(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchParent();

    QPointer<QWidget> m_widget;
    QPointer<QWidget> m_parent;
};
