#pragma once

#include "ui/kit/PointingHandCursorButton.h"

#include <QList>
#include <QPointer>

#include <memory>

class CampaignManager;
class CampaignRightViewController;
class CampaignWizardMenuItem;
class StoreManager;
class Screen;
class CampaignLeftMenuSubItem;

// One top-level button of the campaign screen's left menu: its item's position icon and
// title, orange while selected. It keeps its page once made; a button with sub-items
// shows the page of its selected sub-item.
class CampaignLeftMenuItem : public PointingHandCursorButton
{
    Q_OBJECT
public:
    explicit CampaignLeftMenuItem(CampaignWizardMenuItem* item, QWidget* parent = nullptr);
    ~CampaignLeftMenuItem() override;

    CampaignWizardMenuItem* item() const { return m_item; }
    const QList<CampaignLeftMenuSubItem*>& children() const { return m_children; }
    // The chosen sub-item, else the first one, else null.
    CampaignLeftMenuSubItem* selectedSubItem() const;
    CampaignLeftMenuSubItem* selected() const { return m_selected; }
    void setSelected(CampaignLeftMenuSubItem* subItem) { m_selected = subItem; }
    bool isItemEnabled() const;
    // The title from the item's evaluated title key.
    void customizeButton();
    void setCorrectFont();

    // The page of the button (of its selected sub-item when it has sub-items), made on
    // first need by the item's factory and given the three references at each call.
    std::shared_ptr<CampaignRightViewController> viewController(const std::shared_ptr<StoreManager>& store,
                                                                const std::shared_ptr<CampaignManager>& campaign,
                                                                Screen* container);
    const std::shared_ptr<CampaignRightViewController>& currentViewController() const { return m_viewController; }

    // The numbered images of the positions: "actif<n>", "defaut<n>", "disable<n>".
    static QImage positionImage(const QString& name);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CampaignWizardMenuItem* m_item;
    QList<CampaignLeftMenuSubItem*> m_children;
    QPointer<CampaignLeftMenuSubItem> m_selected;
    std::shared_ptr<CampaignRightViewController> m_viewController;
};

// A page of a message under the selected top-level button.
class CampaignLeftMenuSubItem : public PointingHandCursorButton
{
    Q_OBJECT
public:
    CampaignLeftMenuSubItem(CampaignWizardMenuItem* item, CampaignLeftMenuItem* parentItem);
    ~CampaignLeftMenuSubItem() override;

    CampaignWizardMenuItem* item() const { return m_item; }
    CampaignLeftMenuItem* parentItem() const { return m_parentItem; }
    bool isItemEnabled() const;
    void setCorrectFont();

    std::shared_ptr<CampaignRightViewController> viewController(const std::shared_ptr<StoreManager>& store,
                                                                const std::shared_ptr<CampaignManager>& campaign,
                                                                Screen* container);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CampaignWizardMenuItem* m_item;
    QPointer<CampaignLeftMenuItem> m_parentItem;
    std::shared_ptr<CampaignRightViewController> m_viewController;
};
