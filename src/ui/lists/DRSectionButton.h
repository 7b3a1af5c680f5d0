#pragma once

#include "ui/kit/Button.h"
#include "ui/kit/ButtonCell.h"

#include <QVariant>

// The arrow that opens and closes a section of rows: an on/off button without border
// whose cell draws only an arrow, "arrowExpandClose.png" while on and
// "arrowExpandOpen.png" while off, stretched over the whole button.
class DRSectionButton : public Button
{
    Q_OBJECT

public:
    explicit DRSectionButton(QWidget* parent = nullptr);

    // What the owner attaches to the button; the button never reads them.
    int row() const { return m_row; }
    void setRow(int row) { m_row = row; }
    QVariant entity() const { return m_entity; }
    void setEntity(const QVariant& entity) { m_entity = entity; }

private:
    int m_row = 0;
    QVariant m_entity;
};

class DRSectionButtonCell : public ButtonCell
{
public:
    // The arrow of a button state.
    static QString imageNameForState(bool on);
    static QImage arrowImage(const QString& name);

    void drawWithFrame(QPainter& painter, const QRectF& frame, QWidget* controlView) override;
};
