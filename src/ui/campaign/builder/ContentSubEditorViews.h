#pragma once

#include <QWidget>

// The views every sub-editor of the content panel lays over the editor page: its own
// panel, and the nearly transparent cover that keeps the text (and its selection) as it
// is while the sub-editor is open.
namespace ContentSubEditorViews {

// An opaque light surface with a rule along its edge next to the text (the top edge
// for a panel below the text, the bottom edge for one above it).
class PanelView : public QWidget
{
public:
    explicit PanelView(QWidget* parent, bool ruleOnTop = true);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_ruleOnTop;
};

class Hider : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace ContentSubEditorViews
