#pragma once

#include <QAbstractButton>

// The on/off switch of an extension card: a pill whose knob stands right and green
// when on, left and grey when off. Checkable; a click flips it.
class ExtensionSwitch : public QAbstractButton
{
    Q_OBJECT

public:
    explicit ExtensionSwitch(QWidget* parent = nullptr);

    QSize sizeHint() const override { return {42, 24}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};
