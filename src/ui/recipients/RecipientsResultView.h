#pragma once

#include <QWidget>

#include <functional>
#include <memory>

class CampaignManager;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTableView;
class RecipientRowModel;

// The result view of a campaign's recipients: the grid of the included recipients and
// the grid of the excluded ones, one shown at a time behind two switch buttons that
// carry their counts, with the exclude and give-back actions and the way back to the
// sources. The grids show the campaign's own records; reload reads the collections
// again (after an import, a load or a move). GUI thread only.
class RecipientsResultView : public QWidget
{
    Q_OBJECT

public:
    explicit RecipientsResultView(std::shared_ptr<CampaignManager> campaign, QWidget* parent = nullptr);

    // The user asked for another import: the page shows the sources.
    void setImportHandler(std::function<void()> handler) { m_importHandler = std::move(handler); }
    // Recipients moved between the grids.
    void setChangeHandler(std::function<void()> handler) { m_changeHandler = std::move(handler); }

    void reload();
    void showExcluded(bool excluded);
    bool isShowingExcluded() const;
    // Moves the rows selected in the shown grid to the other one.
    void excludeSelection();
    void includeSelection();

    RecipientRowModel* includedModel() const { return m_included; }
    RecipientRowModel* excludedModel() const { return m_excluded; }
    QTableView* includedGrid() const { return m_includedGrid; }
    QTableView* excludedGrid() const { return m_excludedGrid; }

private:
    QTableView* makeGrid(RecipientRowModel* model, const QString& name);
    void updateTitleBar();

    std::weak_ptr<CampaignManager> m_campaign;
    std::function<void()> m_importHandler;
    std::function<void()> m_changeHandler;
    RecipientRowModel* m_included = nullptr;
    RecipientRowModel* m_excluded = nullptr;
    QTableView* m_includedGrid = nullptr;
    QTableView* m_excludedGrid = nullptr;
    QStackedWidget* m_grids = nullptr;
    QPushButton* m_includedButton = nullptr;
    QPushButton* m_excludedButton = nullptr;
    QPushButton* m_excludeButton = nullptr;
    QPushButton* m_includeButton = nullptr;
    QLabel* m_emptyNotice = nullptr;
};
