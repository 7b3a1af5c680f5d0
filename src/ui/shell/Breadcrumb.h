#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>

class Button;
class BreadcrumbSaveCampaignButton;
class BreadcrumbUserMenuButton;
class BreadcrumbUserMenuController;
class QLabel;

struct AccountContext;
class Navigator;

// The bar across the top of the main window's content: one crumb per stacked screen
// from the left, the task area in the middle, the account button at the right end.
// The main window controller builds the crumbs from its stack and hands them over;
// the bar places them and fits them into the left half (short mode when they do not
// fit). Main thread only.
class Breadcrumb : public QWidget
{
    Q_OBJECT

public:
    static constexpr int Height = 38;

    explicit Breadcrumb(QWidget* parent = nullptr);
    ~Breadcrumb() override;

    // Takes the crumbs (first = home), replacing and deleting the previous ones.
    void setButtons(const QList<Button*>& buttons);
    const QList<Button*>& buttons() const { return m_buttons; }
    void displayButts();
    void didResize();
    void refreshTitles();
    // The account shown in the user menu, and where its entries lead.
    void syncData(const std::shared_ptr<const AccountContext>& context, Navigator* navigator);
    void releaseData();
    void refreshAccountButton();
    void saveOpenedCampaign();

    // Half the bar, less half the task area and a margin.
    int availableRoom() const;
    bool isShortMode() const { return m_isShortMode; }
    BreadcrumbSaveCampaignButton* saveCampaignButton() const { return m_saveCampaignButton; }
    BreadcrumbUserMenuButton* accountButton() const { return m_accountButton; }
    BreadcrumbUserMenuController* userMenuController() const;
    QLabel* betaTextField() const { return m_betaTextField; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::shared_ptr<const AccountContext> m_context;
    void placeAccountArea();

    QList<Button*> m_buttons;
    BreadcrumbUserMenuButton* m_accountButton = nullptr;
    QLabel* m_betaTextField = nullptr;
    BreadcrumbSaveCampaignButton* m_saveCampaignButton = nullptr;
    QPointer<BreadcrumbUserMenuController> m_userMenuController;
    bool m_isShortMode = false;
};
