/*
 * Shows an attributed string as rich text and sends each clicked link to LinkOpening instead of
 * letting the browser widget follow it.
 */
#include "ui/kit/LinkTextView.h"

#include "ui/kit/LinkOpening.h"

#include <QTextDocument>
#include <QUrl>

LinkTextView::LinkTextView(QWidget* parent)
    : QTextBrowser(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With both kinds of link opening off, a click on a link only emits anchorClicked, which
    // openLink handles.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QTextBrowser { background: transparent; }"));
    connect(this, &QTextBrowser::anchorClicked, this, &LinkTextView::openLink);
}

void LinkTextView::setAttributedString(const AttributedString& text)
{
    m_attributedString = text;
    std::unique_ptr<QTextDocument> document = text.textDocument();
    // Parented before the pointer is released, so that the view owns the document once the unique
    // pointer lets go.
    document->setParent(this);
    setDocument(document.release());
}

qreal LinkTextView::textHeight() const
{
    return m_attributedString.heightForWidth(viewport()->width());
}

QString LinkTextView::linkAt(const QPoint& point) const
{
    return anchorAt(point);
}

void LinkTextView::openLink(const QUrl& url)
{
    LinkOpening::open(url);
}
