#pragma once

#include "shop/CreditsPack.h"

#include <QList>
#include <QWidget>

#include <functional>

// The bar along which the user picks a credit step: each step a mark with its monthly
// count above the bar and its annual count below (the largest step "<count> and more"), the
// bar green up to the chosen step and a cursor on it. A press or a drag chooses the
// nearest step and tells `selected` once per change.
class CreditsSliderView : public QWidget
{
    Q_OBJECT

public:
    explicit CreditsSliderView(QList<CreditsPack> packs, QWidget* parent = nullptr);

    const QList<CreditsPack>& packs() const { return m_packs; }
    // The chosen step's index; -1 without steps.
    int selectedIndex() const { return m_selected; }
    const CreditsPack* selectedPack() const;
    void setSelectedIndex(int index);
    void setSelectedHandler(std::function<void(const CreditsPack& pack)> selected)
    {
        m_onSelected = std::move(selected);
    }

    // Where the step's mark is along a bar of the given width, for `count` steps: one
    // step to the right of 27 for the first, width − 27 for the last.
    static float xForItemIndex(int index, int count, float width);
    float xForItemIndex(int index) const;
    // The step nearest to a point of the bar; a tie goes to the earlier step, except a
    // tie with the last step, which keeps the last. -1 without steps.
    static int nearestIndex(float x, int count, float width);
    // The bar: x 20, 9 high, to 20 points from the right edge (from the bottom: y 42).
    QRectF sliderRect() const;
    // A step's count above (monthly) or below (annual) the bar; the largest step's reads
    // "<count> and more".
    QString label(int index, bool annual) const;
    // Where the labels are drawn: on their marks, inside the view, never over each other
    // while the view is wide enough for them all.
    QList<QRectF> labelRects(bool annual) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void choose(float x);
    // A rectangle given from the bottom edge, in the widget's coordinates.
    QRectF fromBottom(qreal x, qreal y, qreal width, qreal height) const;

    QList<CreditsPack> m_packs;
    int m_selected = -1;
    bool m_dragging = false;
    std::function<void(const CreditsPack& pack)> m_onSelected;
};
