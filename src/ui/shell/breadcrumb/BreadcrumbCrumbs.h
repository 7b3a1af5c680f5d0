#pragma once

#include "ui/kit/PointingHandCursorButton.h"
#include "ui/widgets/ScrollButton.h"

#include <QVariant>

#include <memory>
#include <optional>

class Screen;

// What the bar needs of every crumb: the screen it stands for (held weakly) and its
// natural width in whole points.
class BreadcrumbItemable
{
public:
    virtual ~BreadcrumbItemable() = default;
    std::shared_ptr<Screen> viewController() const { return m_viewController.lock(); }
    void setViewController(const std::shared_ptr<Screen>& screen) { m_viewController = screen; }
    virtual int getMaxWidth() const = 0;

private:
    std::weak_ptr<Screen> m_viewController;
};

// A plain crumb: a title and a chevron at its right end; a click goes back to its screen.
class BreadcrumbButton : public PointingHandCursorButton, public BreadcrumbItemable
{
    Q_OBJECT

public:
    explicit BreadcrumbButton(QWidget* parent = nullptr);

    // Truncates the copy at the tail, 10 points short of the right edge.
    void setAttributedTitle(const AttributedString& title) override;
    int getMaxWidth() const override;
    // The arrow tip (the last 7 points) only takes points within its triangle.
    // `point` is in the superview's coordinates.
    bool hitTest(const QPointF& point) const;
    bool highlightedOn() const;
    void setHighlightedOn(bool on);

    Q_INVOKABLE void goTo();

protected:
    bool hitButton(const QPoint& pos) const override;
};

// The home crumb: an arrow filled with a gradient; the icon "home" in short mode.
class BreadcrumbHomeButton : public BreadcrumbButton
{
    Q_OBJECT

public:
    explicit BreadcrumbHomeButton(QWidget* parent = nullptr);
    void setShortMode(bool shortMode);
    int getMaxWidth() const override;
};

// A section crumb: opens the menu of the six main sections.
class BreadcrumbMenuButton : public ScrollButton, public BreadcrumbItemable
{
    Q_OBJECT

public:
    enum Section
    {
        Lists = 0,
        Templates = 1,
        Campaigns = 2,
        Reports = 3,
        Blacklists = 4,
        Extensions = 5
    };

    explicit BreadcrumbMenuButton(ScrollButtonDelegate* delegate, QWidget* parent = nullptr);
    // A menu of the given sections only (those that have screens).
    BreadcrumbMenuButton(ScrollButtonDelegate* delegate, const QList<int>& sections, QWidget* parent = nullptr);

    // The key the screen declares (Screen::breadcrumbSectionKey); a
    // screen of no section changes nothing.
    void selectItemWithViewController(const std::shared_ptr<Screen>& screen);
    void selectItemWithKey(const QVariant& key) override;
    void setShortMode(bool shortMode);
    bool isCampaign() const;
    int getMaxWidth() const override;
    bool highlightedOn() const;
    void setHighlightedOn(bool on);

    std::optional<int> currentSelectedKey() const { return m_currentSelectedKey; }
    void setCurrentSelectedKey(std::optional<int> key) { m_currentSelectedKey = key; }
    std::optional<int> previousSelectedKey() const { return m_previousSelectedKey; }
    void setPreviousSelectedKey(std::optional<int> key) { m_previousSelectedKey = key; }

    static QString titleKey(int section);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<int> m_currentSelectedKey;
    std::optional<int> m_previousSelectedKey;
    bool m_highlightedOn = true;
};

// The small save button beside an open campaign's crumb. A click deactivates it while
// the campaign screen saves; it comes back whatever the outcome of the save.
class BreadcrumbSaveCampaignButton : public PointingHandCursorButton
{
    Q_OBJECT

public:
    explicit BreadcrumbSaveCampaignButton(QWidget* parent = nullptr);
    void setCampaignScreen(const std::shared_ptr<Screen>& screen) { m_screen = screen; }
    std::shared_ptr<Screen> campaignScreen() const { return m_screen.lock(); }
    int getMaxWidth() const { return 20; }

    Q_INVOKABLE void saveCampaign();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    std::weak_ptr<Screen> m_screen;
};

// The marker that splits a campaign screen's title into a name and a second part.
inline constexpr char16_t CampaignTitleMarker[] = u"<!t@7!c>";
// A screen's title as its crumb shows it (style 2; a campaign's second part in 221).
AttributedString breadcrumbDisplayTitle(const Screen& screen);
