#pragma once

#include "ui/kit/AttributedString.h"

#include <QTextBrowser>

// A read-only text view whose linked runs (the link attribute of an attributed string)
// open their address in the web browser when clicked (web and mail addresses only,
// see LinkOpening); the pointer becomes a pointing
// hand over them. Other clicks select text as in any text view. It draws no frame, no
// background and no scroll bars: its owner sizes it to its text.
class LinkTextView : public QTextBrowser
{
    Q_OBJECT

public:
    explicit LinkTextView(QWidget* parent = nullptr);

    AttributedString attributedString() const { return m_attributedString; }
    void setAttributedString(const AttributedString& text);
    // The height of the text laid out at the view's width.
    qreal textHeight() const;

    // The address of the link at a point of the view; empty off the links.
    QString linkAt(const QPoint& point) const;

private:
    void openLink(const QUrl& url);

    AttributedString m_attributedString;
};
