#pragma once

#include "Screen.h"

#include <QList>
#include <QPointer>

#include <memory>
#include <typeinfo>

class Button;

// A screen hosting a stack of its own: inner screens replace each other in one content
// area with a 0.4 s cross-fade, under an optional bar with a back button. The main
// window's breadcrumb shows a crumb for the top inner screen when more than one is
// stacked. Main thread only; make it with std::make_shared (inner screens hold it weakly).
class NavigationBarController : public Screen, public std::enable_shared_from_this<NavigationBarController>
{
    Q_OBJECT

public:
    using ScreenPtr = std::shared_ptr<Screen>;
    static constexpr int FadeMilliseconds = 400;
    static constexpr int BarHeight = 38;

    explicit NavigationBarController(QObject* parent = nullptr);
    ~NavigationBarController() override;

    void pushViewController(const ScreenPtr& screen, bool animated);
    void popViewControllerAnimated(bool animated);
    void popToRoot(bool animated);
    Q_INVOKABLE void back();
    void setNavigationBarHidden(bool hidden);
    bool showNB() const { return m_showNB; }
    // Removes every inner screen of that class; what is shown stays.
    template <typename ScreenClass> void clearClassFromStack()
    {
        clearFromStack([](const Screen& screen) { return typeid(screen) == typeid(ScreenClass); });
    }
    void clearFromStack(const std::function<bool(const Screen&)>& matches);

    ScreenPtr currentViewController() const { return m_views.isEmpty() ? nullptr : m_views.last(); }
    const QList<ScreenPtr>& views() const { return m_views; }
    QString title() const override { return m_titleBreadcrumb; }
    QString titleBreadcrumb() const { return m_titleBreadcrumb; }
    void setTitleBreadcrumb(const QString& title) { m_titleBreadcrumb = title; }
    void didResize() override;

    QWidget* contentView() const { return m_contentView; }
    QWidget* navigationBar() const { return m_navigationBar; }
    Button* backButton() const { return m_backButton; }
    QWidget* currentView() const { return m_currentView; }

signals:
    // The inner stack changed: the window's breadcrumb shows its top screen's crumb.
    void innerStackChanged();

protected:
    QWidget* loadView() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void swapTo(const ScreenPtr& target, bool animated, bool forward);
    void updateBackButton();
    void layoutContent();
    void refreshWindowBreadcrumb();

    QList<ScreenPtr> m_views;
    QString m_titleBreadcrumb;
    bool m_showNB = true;
    QPointer<QWidget> m_contentView;
    QPointer<QWidget> m_navigationBar;
    QPointer<Button> m_backButton;
    QPointer<QWidget> m_currentView;
};
