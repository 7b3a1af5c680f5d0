#pragma once

#include <QRectF>
#include <QString>

class QPainter;

// The header cell of the list tables: a grey gradient 28 points high, a white Arial 12
// title, a thin right border and, for the column that orders the table, a sort arrow.
class ZKTableHeaderCell
{
public:
    static constexpr int kHeight = 28;

    bool isOrder() const { return m_order; }
    bool isAscending() const { return m_ascending; }
    // Makes the column the ordering one (or not) and answers the new direction: the first
    // call orders descending, each further call flips it; clearing also clears it.
    bool setOrder(bool order);

    bool couldSort() const { return m_couldSort; }
    void setCouldSort(bool couldSort) { m_couldSort = couldSort; }
    bool rightBorder() const { return m_rightBorder; }
    void setRightBorder(bool rightBorder) { m_rightBorder = rightBorder; }
    QString title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }

    // The arrow shows only for the ordering column of a sortable one.
    bool showsArrow() const { return m_order && m_couldSort; }
    QRectF arrowRect(const QRectF& frame) const { return QRectF(frame.x() + 5, 8, 12, 12); }
    QRectF titleRect(const QRectF& frame) const;
    void drawWithFrame(QPainter& painter, const QRectF& frame) const;

private:
    bool m_order = false;
    bool m_ascending = false;
    bool m_couldSort = true;
    bool m_rightBorder = true;
    QString m_title;
};
