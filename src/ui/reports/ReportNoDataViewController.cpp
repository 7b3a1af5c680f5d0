/*
 * Builds a centred message page with an error line that can be set before or after the page
 * exists. setErrorLine keeps the text in m_errorText and updates the label only if loadView has
 * made it; loadView starts the label from the kept text, so either order of the two calls shows
 * the same error.
 */
#include "ReportNoDataViewController.h"

#include "core/Strings.h"

#include <QLabel>
#include <QVBoxLayout>

ReportNoDataViewController::ReportNoDataViewController(QString textKey, QObject* parent)
    : ReportViewController(parent)
    , m_textKey(std::move(textKey))
{
}

void ReportNoDataViewController::setErrorLine(const QString& error)
{
    m_errorText = error;
    if (m_error) {
        m_error->setText(error);
        m_error->setVisible(!error.isEmpty());
    }
}

QWidget* ReportNoDataViewController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("reportNoData"));
    // Makes the widget fill itself with the palette's Window colour, set to white below.
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, Qt::white);
    view->setPalette(palette);
    auto* layout = new QVBoxLayout(view);
    layout->addStretch(1);
    auto* title = new QLabel(Strings::text(QStringLiteral("UcStatCampaign_NoDataTitle")), view);
    title->setObjectName(QStringLiteral("reportNoDataTitle"));
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("font-size: 20px; color: rgb(90, 90, 90);"));
    auto* text = new QLabel(Strings::text(m_textKey), view);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    text->setStyleSheet(QStringLiteral("font-size: 13px; color: rgb(120, 120, 120);"));
    m_error = new QLabel(m_errorText, view);
    m_error->setObjectName(QStringLiteral("reportErrorLine"));
    m_error->setAlignment(Qt::AlignCenter);
    m_error->setStyleSheet(QStringLiteral("font-size: 13px; color: rgb(197, 26, 51);"));
    m_error->setVisible(!m_errorText.isEmpty());
    layout->addWidget(title);
    layout->addWidget(text);
    layout->addWidget(m_error);
    // With 1 part of the spare height above and 2 below, the block sits above the middle: 300
    // spare points split into 100 and 200.
    layout->addStretch(2);
    return view;
}
