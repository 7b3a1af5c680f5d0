#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class Button;

// The bar across the top of the main window's content: one crumb per stacked screen
// from the left, the task area in the middle, the account's name at the right end.
// The main window controller builds the crumbs from its stack and hands them over;
// the bar places them. Main thread only.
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
    // Places the crumbs from the left; from three crumbs on, the last is disabled.
    void displayButts();
    void didResize();
    void refreshTitles();
    // Shows the signed-in account's name; releaseData clears it.
    void syncData();
    void releaseData();
    void refreshAccountButton();
    void saveOpenedCampaign();

    Button* accountButton() const { return m_accountButton; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void placeAccountButton();

    QList<Button*> m_buttons;
    Button* m_accountButton = nullptr;
};
