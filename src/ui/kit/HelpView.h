#pragma once

#include "ui/kit/Button.h"

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class PointingHandCursorButton;
class QAbstractButton;

// The link of a help bubble: opens its address (web and mail addresses only, see
// LinkOpening) with a pointing hand over it, enabled or not.
class LinkHelpButton : public Button
{
    Q_OBJECT

public:
    explicit LinkHelpButton(QWidget* parent = nullptr);

    QString link() const { return m_link; }
    void setLink(const QString& link) { m_link = link; }

private:
    QString m_link;
};

// The help bubble: a dark rounded box with a title, a text, an optional link, an arrow
// pointing at a help icon and an optional close cross, laid over a host view (the main
// window's content unless another is given). The help view covers the host; clicks
// outside the bubble reach a transparent catcher beneath it that closes the bubble, and
// so do a scroll over the host, a resize of the host and the cross.
//
// Points are in the host's coordinates (y down). The bubble opens 35 points above the
// point with a downward arrow, or 10 points below it with an upward arrow when it does
// not fit above; it keeps 10 points from the host's right edge. A help view shows one
// bubble at a time: every build first closes the one it shows.
class HelpView : public QWidget
{
    Q_OBJECT

public:
    explicit HelpView(QWidget* parent = nullptr);
    ~HelpView() override;

    void buildHelpView(const QString& content, const QString& title, const QString& textLink, const QString& link,
                       const QPointF& point, bool takeAllWidth);
    void buildHelpView(const QString& content, const QString& title, const QString& textLink, const QString& link,
                       bool withClose, const QPointF& point, bool takeAllWidth);
    void buildHelpView(const QString& content, const QString& title, const QString& textLink, const QString& link,
                       bool withClose, const QPointF& point, bool takeAllWidth, QWidget* onView);
    // The full form; a null background is "222222", a null image no info image.
    void buildHelpView(const QString& content, const QString& title, const QString& textLink, const QString& link,
                       bool withClose, const QColor& backgroundColor, const QImage& infoImage, bool withBackClose,
                       const QPointF& point, bool takeAllWidth, QWidget* onView);

    // The main window's content view, the default host; the shell registers it.
    static void setMainContentViewProvider(std::function<QWidget*()> provider);
    static bool hasMainContentViewProvider();

    QWidget* bubble() const { return m_bubble; }
    QWidget* arrow() const { return m_arrow; }
    bool arrowPointsUp() const { return m_arrowPointsUp; }
    PointingHandCursorButton* closeMenuButton() const { return m_closeMenuButton; }
    QAbstractButton* contentViewButton() const { return m_contentViewButton; }
    QAbstractButton* closeHelpViewButton() const { return m_closeHelpViewButton; }
    LinkHelpButton* linkButton() const { return m_linkButton; }
    // The title and text of the bubble shown; empty while none shows.
    QString shownTitle() const { return m_shownTitle; }
    QString shownContent() const { return m_shownContent; }

public slots:
    // Takes the bubble, its catchers and the help view out; harmless when nothing shows.
    void closeHelpView();
    void actionLink(QObject* sender);

protected:
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_bubble;
    QPointer<QWidget> m_arrow;
    QPointer<PointingHandCursorButton> m_closeMenuButton;
    QPointer<QAbstractButton> m_contentViewButton;
    QPointer<QAbstractButton> m_closeHelpViewButton;
    QPointer<LinkHelpButton> m_linkButton;
    // Only compared with and unhooked, never used as a widget: events keep coming while
    // it is destroyed.
    QPointer<QObject> m_host;
    // The parent the help view was made with: it goes back there, hidden, when closed,
    // so that its owner still deletes it.
    QPointer<QWidget> m_homeParent;
    bool m_arrowPointsUp = false;
    QString m_shownTitle;
    QString m_shownContent;
};
