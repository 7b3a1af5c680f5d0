#pragma once

#include <QWidget>

#include <memory>

class HighlightedButton;
class Notification;
class QLabel;
class QVariantAnimation;
class QGraphicsOpacityEffect;

// The bar along the bottom of a task's panel: filled to `progress` × width, or a
// segment of 0.3 × width sliding across every 2 seconds.
class NotificationProgressIndicatorView : public QWidget
{
    Q_OBJECT

public:
    explicit NotificationProgressIndicatorView(QWidget* parent = nullptr);
    ~NotificationProgressIndicatorView() override;

    void setBackgroundColor(const QColor& color);
    QColor backgroundColor() const { return m_color; }
    void setProgress(float progress);
    void setInfinite(bool infinite);
    void setFrame(const QRect& frame);

    float progressWidth() const { return m_progressWidth; }
    bool isInfinite() const { return m_isInfinite; }
    float progress() const { return m_progress; }
    // The painted segment's x (moves while sliding).
    qreal segmentX() const { return m_segmentX; }
    bool isSliding() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    float m_progressWidth = 0;
    bool m_isInfinite = false;
    float m_progress = -1;
    qreal m_segmentX = 0;
    QColor m_color = Qt::white;
    QVariantAnimation* m_slide = nullptr;
};

// The dark rounded panel of one task: caption, close button and progress bar.
class NotificationManagerView : public QWidget
{
    Q_OBJECT

public:
    explicit NotificationManagerView(QWidget* parent = nullptr);

    void setDelegate(const std::weak_ptr<Notification>& delegate) { m_delegate = delegate; }
    void setCaption(const QString& caption);
    QString caption() const;
    // The height the panel needs at a width: `minimum` while the caption fits on one
    // line, else enough for the whole caption wrapped on as many lines as it takes.
    int neededHeight(int width, int minimum) const;
    int taskKind() const { return m_taskKind; }
    void setTaskKind(int kind);
    void setProgressTo(float progress);
    void setInfiniteProgressBar(bool infinite);
    void setHiddenQuitButton(bool hidden);
    void setProgressEnabled(bool) {}
    // Fades out over 0.3 s, then leaves the bar and the window's task list. A panel
    // that was never shown in the bar stays untouched.
    void disappearWithTask(const std::shared_ptr<Notification>& task);

    NotificationProgressIndicatorView* progressView() const { return m_progress; }
    HighlightedButton* quitButton() const { return m_quitButton; }
    bool isQuitButtonShown() const;

    Q_INVOKABLE void ActionQuitTask();

signals:
    // The caption changed: the area that shows the panel may give it another height.
    void captionChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyKind();
    void layoutCaption();
    bool captionFitsOneLine(int width) const;

    QString m_caption;
    QLabel* m_titleField = nullptr;
    HighlightedButton* m_quitButton = nullptr;
    NotificationProgressIndicatorView* m_progress = nullptr;
    int m_taskKind = 0;
    bool m_quitHidden = false;
    bool m_disappearing = false;
    std::weak_ptr<Notification> m_delegate;
};
