#pragma once

#include "CampaignCells.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QStyledItemDelegate>

#include <functional>

class CampaignsScreenModel;

// The two tables of the campaigns screen over the screen's model: the campaigns and the
// send history. Each cell gives its text, its picture and, in the actions column, the
// actions it offers (ActionsRole); a campaign being saved gives disabled cells.
class CampaignsTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Role
    {
        ActionsRole = Qt::UserRole + 1, // QList<int> of CampaignCells::Action
        EnabledRole,
        BoldRole
    };
    enum class Kind
    {
        Campaigns,
        History
    };
    // Which actions the screen can carry out (a destination without a screen hides its
    // button).
    using ActionFilter = std::function<bool(CampaignCells::Action)>;

    CampaignsTableModel(CampaignsScreenModel* model, Kind kind, QObject* parent = nullptr);

    void setActionFilter(ActionFilter filter) { m_filter = std::move(filter); }
    Kind kind() const { return m_kind; }
    // The column identifier shown at a position.
    int columnId(int position) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void refresh();

private:
    QVariant campaignData(int row, int column, int role) const;
    QVariant sendData(int row, int column, int role) const;
    QList<int> allowed(const QList<CampaignCells::Action>& actions) const;

    QPointer<CampaignsScreenModel> m_model;
    Kind m_kind;
    ActionFilter m_filter;
};

// Draws the cells (stripes, separators, pictures, action glyphs) and turns a click on
// an action glyph into actionClicked.
class CampaignCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int GlyphSide = 18;
    static constexpr int GlyphStep = 24;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // The action whose glyph lies under the point, -1 for none.
    static int actionAt(const QStyleOptionViewItem& option, const QModelIndex& index, const QPoint& point);

signals:
    void actionClicked(int row, int action);
    void cellClicked(int row, int column);
    // A campaign's name or subject clicked with Shift and Control held.
    void supportAsked(int row);
};
