#pragma once

#include "ui/kit/AttributedString.h"

#include <QImage>
#include <QList>
#include <QVariant>

// One entry of a choice list filled with items: its key, titles and icon, an optional
// separator line below it (top-level entries only) and one level of sub-entries, listed
// indented right after it.
class ScrollButtonItem
{
public:
    // A new 22-character short identifier as key.
    ScrollButtonItem();
    explicit ScrollButtonItem(const QVariant& key);

    QVariant key() const { return m_key; }
    void setKey(const QVariant& key) { m_key = key; }
    bool needSeparator() const { return m_needSeparator; }
    void setNeedSeparator(bool needSeparator) { m_needSeparator = needSeparator; }
    AttributedString attributedTitle() const { return m_attributedTitle; }
    void setAttributedTitle(const AttributedString& title) { m_attributedTitle = title; }
    AttributedString rightAttributedTitle() const { return m_rightAttributedTitle; }
    void setRightAttributedTitle(const AttributedString& title) { m_rightAttributedTitle = title; }
    QImage picto() const { return m_picto; }
    void setPicto(const QImage& picto) { m_picto = picto; }
    // How far down the icon is moved in its row, in points.
    qint64 imageOffsetY() const { return m_imageOffsetY; }
    void setImageOffsetY(qint64 offset) { m_imageOffsetY = offset; }
    QList<ScrollButtonItem> subScrollButtonItems() const { return m_subScrollButtonItems; }
    void setSubScrollButtonItems(const QList<ScrollButtonItem>& items) { m_subScrollButtonItems = items; }

private:
    QVariant m_key;
    bool m_needSeparator = false;
    AttributedString m_attributedTitle;
    AttributedString m_rightAttributedTitle;
    QImage m_picto;
    qint64 m_imageOffsetY = 0;
    QList<ScrollButtonItem> m_subScrollButtonItems;
};
