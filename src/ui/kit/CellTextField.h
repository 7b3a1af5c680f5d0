#pragma once

#include "ui/kit/TextField.h"

#include <memory>

class TextFieldCell;

// A text field drawn by a TextFieldCell: the cell draws the body, the field's text and
// editor are laid in the cell's title rectangle. Without a cell it is a plain TextField.
class CellTextField : public TextField
{
    Q_OBJECT

public:
    explicit CellTextField(QWidget* parent = nullptr);
    ~CellTextField() override;

    TextFieldCell* cell() const { return m_cell.get(); }
    void setCell(std::unique_ptr<TextFieldCell> cell);

    // Lays the text in the cell's title rectangle again (after a change of icon, offset
    // or anything else the rectangle depends on).
    void updateTextRect();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    std::unique_ptr<TextFieldCell> m_cell;
};
