#pragma once

#include <QWidget>

class CampaignWizardMenu;
class CampaignWizardMenuItem;

// The campaign screen's left menu as drawn: the visible items of the wizard menu, a
// group's pages indented under it; disabled items greyed, validated ones ticked.
// Clicking an enabled item emits itemClicked.
class CampaignWizardMenuView : public QWidget
{
    Q_OBJECT
public:
    explicit CampaignWizardMenuView(CampaignWizardMenu* menu, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    // The item drawn on row `row`, in drawing order; null past the end.
    CampaignWizardMenuItem* itemAtRow(int row) const;
    int rowCount() const;
    void setSelectedItem(const CampaignWizardMenuItem* item);

signals:
    void itemClicked(CampaignWizardMenuItem* item);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QList<CampaignWizardMenuItem*> rows() const;

    CampaignWizardMenu* m_menu;
    const CampaignWizardMenuItem* m_selected = nullptr;
};
