#pragma once

#include "BuilderEditionPanel.h"

#include <QPointer>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QToolButton;
class QVBoxLayout;
class SocialLinksModel;
struct BuilderPanelContext;
struct SocialNetwork;

// One row of the social links panel: the network's check box, its icon (a click toggles
// the check box) and its address, editable while the network is checked. An address that
// is no valid address turns the field's border red and changes nothing.
class SocialCell : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kHeight = 49;

    SocialCell(int row, SocialLinksModel* model, QWidget* parent);
    void setWithSocialNetwork(const SocialNetwork& network);

    QCheckBox* snTrigger() const { return m_trigger; }
    QToolButton* snIcon() const { return m_icon; }
    QLineEdit* urlField() const { return m_urlField; }
    bool isAddressRejected() const { return m_rejected; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void triggerChanged();
    void switcher();
    void controlTextDidChange(const QString& text);
    void showRejected(bool rejected);

    int m_row;
    QPointer<SocialLinksModel> m_model;
    QCheckBox* m_trigger = nullptr;
    QToolButton* m_icon = nullptr;
    QLineEdit* m_urlField = nullptr;
    bool m_rejected = false;
};

// The builder's panel of a social links module: the twelve networks, each checked when
// the module links to it, with its address; the icon size, the icon style (colour or black
// and white) and the alignment of the row of icons. Every change reaches the document,
// the icon files and the rows at once (SocialLinksModel); the back button leaves.
class ModuleSocialEditionViewController : public BuilderEditionPanel
{
    Q_OBJECT

public:
    ModuleSocialEditionViewController(const BuilderPanelContext& context, QWidget* parent = nullptr);

    void editElement(const QString& elementId, bool insideContent, bool theme) override;
    void initializeNewModule(const QString& moduleId) override;

    SocialLinksModel* model() const { return m_model; }
    SocialCell* cell(int row) const { return row >= 0 && row < m_cells.size() ? m_cells[row] : nullptr; }
    // The choice buttons, by identifier: "BigSize", "SmallSize", "Color", "BlackWhite",
    // "AlignLeft", "AlignCenter", "AlignRight".
    QAbstractButton* choice(const QString& identifier) const;
    QAbstractButton* cancelButton() const { return m_cancel; }

private:
    void reload();
    QButtonGroup* matrix(const QString& titleKey, const QList<std::pair<QString, QString>>& cells, QVBoxLayout* layout);
    void selectCellWithIdentifier(const QString& identifier);

    SocialLinksModel* m_model = nullptr;
    QList<SocialCell*> m_cells;
    QButtonGroup* m_sizeMatrix = nullptr;
    QButtonGroup* m_colorMatrix = nullptr;
    QButtonGroup* m_alignMatrix = nullptr;
    QAbstractButton* m_cancel = nullptr;
};
