#pragma once

#include <QWidget>

class SpinnerView;

// The busy overlay of a screen: a translucent grey layer with a spinner in its middle
// that swallows every mouse event, so that nothing beneath it reacts while it is shown.
// It keeps its margins to its parent when the parent is resized (a screen makes it the
// size of its view), and spins exactly while it is shown.
class LockScreenView : public QWidget
{
    Q_OBJECT

public:
    explicit LockScreenView(QWidget* parent = nullptr);
    LockScreenView(const QRect& frame, QWidget* parent);

    // Created, centred on the overlay, at its first showing or hiding.
    SpinnerView* spinner() const { return m_spinner; }
    void setSpinner(SpinnerView* spinner);

    // Creates the spinner when there is none yet, then starts or stops it.
    void setVisible(bool visible) override;

protected:
    void initSpinner();

    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void followParent();

    SpinnerView* m_spinner = nullptr;
    QSize m_parentSize;
};
