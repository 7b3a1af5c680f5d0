#pragma once

#include "SharingTokenItems.h"

#include <QWidget>

// A field of the sharing screens that holds a line of text runs and merge tags, each
// drawn as a rounded token. It is not edited by typing: a screen that places it adds
// texts and tags, and the clipboard exchanges its value as plain text. Main thread only.
class SharingViewTokenField : public QWidget
{
    Q_OBJECT

public:
    explicit SharingViewTokenField(QWidget* parent = nullptr);

    // Not selectable, the tokenizing characters set, the placeholder kept.
    void startTokenField();
    void setStringValue(const QString& text);
    void addString(const QString& text);
    void addTag(const QString& tagString);
    QString getStringValue() const { return m_items.stringValue(); }
    const SharingTokenItems& items() const { return m_items; }
    void setCursorPosition(int position) { m_items.setCursorPosition(position); }
    void refreshTokenField();
    void setPlaceHolderString(const QString& text);
    QString placeholder() const { return m_placeholder; }
    // The width the items need: each item's text in Arial 14 plus 32, plus 12 for a
    // single item.
    int realLength() const;
    bool refreshScreen() const { return m_refreshScreen; }

    // The clipboard's plain text becomes one item.
    void readFromPasteboard();
    // The items go to the clipboard as one text; always succeeds.
    bool writeToPasteboard() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SharingTokenItems m_items;
    QString m_placeholder;
    bool m_refreshScreen = false;
};
