#pragma once

#include "ui/kit/HelpButtonView.h"

#include <QHeaderView>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTableView>

#include <memory>

class HelpButtonView;
class TarvonelTableHeaderView;

class TarvonelTableHeaderCellDelegate
{
public:
    virtual ~TarvonelTableHeaderCellDelegate() = default;
    virtual void actionHelpFormat(HelpButtonView* sender) = 0;
};

// The header cell of an information table: a 30-point grey gradient, a wrapped title in
// text style 31, a sort arrow that toggles down and up, a line at its right edge, and,
// for the information columns, an "info-round" icon with a help button after the title
// whose click reaches the delegate.
class TarvonelTableHeaderCell : public HelpButtonViewDelegate
{
public:
    explicit TarvonelTableHeaderCell(bool sortable = true)
        : m_sortable(sortable)
    {
    }

    QString title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }
    bool sortable() const { return m_sortable; }
    void setSortable(bool sortable) { m_sortable = sortable; }
    bool addInformationButton() const { return m_addInformationButton; }
    void setAddInformationButton(bool add) { m_addInformationButton = add; }
    bool rightBorder() const { return m_rightBorder; }
    void setRightBorder(bool rightBorder) { m_rightBorder = rightBorder; }
    TarvonelTableHeaderCellDelegate* delegate() const { return m_delegate; }
    void setDelegate(TarvonelTableHeaderCellDelegate* delegate) { m_delegate = delegate; }

    // 0 none, 1 up, 2 down.
    int currentArrowType() const { return m_currentArrowType; }
    bool arrowVisible() const { return m_arrowVisible; }
    // Reset hides the arrow; otherwise the first call shows it down, then up, down…
    // A cell that is not sortable does nothing.
    void toggleSortingArrow(bool reset);

    void actionHelpFormat(HelpButtonView* sender) override;

private:
    QString m_title;
    bool m_sortable = true;
    bool m_addInformationButton = false;
    bool m_rightBorder = false;
    int m_currentArrowType = 0;
    bool m_arrowVisible = false;
    TarvonelTableHeaderCellDelegate* m_delegate = nullptr;
};

class TarvonelTableViewDelegate
{
public:
    virtual ~TarvonelTableViewDelegate() = default;
    virtual void actionHelpFormat(HelpButtonView* sender) = 0;
};

// A plain table whose header cells are TarvonelTableHeaderCell: 30 points high, titled
// from the model; the columns titled with the texts of "UcCampLink_InfoNameOrCategoryTitle"
// and "UcCampManage_StateHeader" carry the information icon, whose help clicks reach
// delegate2.
class TarvonelTableView : public QTableView, public TarvonelTableHeaderCellDelegate
{
    Q_OBJECT

public:
    explicit TarvonelTableView(QWidget* parent = nullptr);
    ~TarvonelTableView() override;

    // Every column's header cell anew (arrow states are lost).
    void customizeHeaders();
    TarvonelTableHeaderCell* headerCell(int column) const;
    TarvonelTableHeaderView* tarvonelHeader() const { return m_header; }
    void setColumnSortable(int column, bool sortable);

    TarvonelTableViewDelegate* delegate2() const { return m_delegate2; }
    void setDelegate2(TarvonelTableViewDelegate* delegate) { m_delegate2 = delegate; }

    void setModel(QAbstractItemModel* model) override;
    void actionHelpFormat(HelpButtonView* sender) override;

private:
    QPointer<TarvonelTableHeaderView> m_header;
    QList<std::shared_ptr<TarvonelTableHeaderCell>> m_cells;
    QList<int> m_unsortable;
    TarvonelTableViewDelegate* m_delegate2 = nullptr;
};

// The header view of TarvonelTableView: draws its cells and keeps the help buttons of
// the information columns at the end of their titles.
class TarvonelTableHeaderView : public QHeaderView
{
    Q_OBJECT

public:
    explicit TarvonelTableHeaderView(TarvonelTableView* table);

    // The help buttons now shown (one per information column).
    QList<HelpButtonView*> helpButtons() const;
    // Places the help buttons again after a change of cells or widths.
    void layOutHelpButtons();
    // Where the title of a cell starts, and its drawn width.
    qreal titleLeft(int logicalIndex, const QRect& section) const;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    QSize sizeHint() const override;
    void resizeEvent(QResizeEvent* event) override;

private:
    TarvonelTableView* m_table;
};
