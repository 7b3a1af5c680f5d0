#include "Breadcrumb.h"

#include "window/TarvonelWindowController.h"

#include "account/Session.h"
#include "core/Dispatch.h"
#include "core/Log.h"
#include "ui/kit/Button.h"
#include "ui/kit/FontManager.h"

#include <QCoreApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QThread>

#include <cmath>

namespace {

constexpr int TitleStyle = 2;
constexpr int AccountStyle = 242;
constexpr int CrumbPadding = 35;
constexpr int AccountMargin = 12;

QColor grey(int level)
{
    return QColor(level, level, level);
}

} // namespace

Breadcrumb::Breadcrumb(QWidget* parent) : QWidget(parent)
{
    m_accountButton = new Button(this);
    m_accountButton->setBordered(false);
    m_accountButton->hide();
}

Breadcrumb::~Breadcrumb()
{
    const QCoreApplication* application = QCoreApplication::instance();
    QV_LOG_VERBOSE("[%1|DEALLOC] Main Thread : %2", QStringLiteral("Breadcrumb"),
                   application && QThread::currentThread() == application->thread());
}

void Breadcrumb::setButtons(const QList<Button*>& buttons)
{
    // A crumb's own click may be what rebuilds the crumbs: delete them later.
    for (Button* old : std::as_const(m_buttons)) {
        if (!buttons.contains(old)) {
            old->hide();
            old->deleteLater();
        }
    }
    m_buttons = buttons;
    for (Button* button : std::as_const(m_buttons)) {
        button->setParent(this);
        button->show();
    }
}

void Breadcrumb::displayButts()
{
    int pos = 0;
    for (Button* button : std::as_const(m_buttons)) {
        AttributedString title = FontManager::stringWithNSString(button->title(), TitleStyle);
        // The title sits in the room left of the chevron.
        ParagraphStyle centred;
        centred.alignment = TextAlignment::Center;
        centred.lineBreakMode = LineBreakMode::TruncatingTail;
        AttributedString shown = title;
        shown.setParagraphStyle(centred);
        button->setAttributedTitle(shown);
        button->setBordered(false);
        const int width = int(std::ceil(title.size().width())) + CrumbPadding;
        button->setFrame(QRectF(pos, 0, width, Height));
        button->setEnabled(true);
        pos += width;
    }
    if (m_buttons.size() >= 3)
        m_buttons.last()->setEnabled(false);
    update();
    didResize();
}

void Breadcrumb::didResize()
{
    placeAccountButton();
    update();
}

void Breadcrumb::refreshTitles()
{
    displayButts();
}

void Breadcrumb::syncData()
{
    refreshAccountButton();
    m_accountButton->show();
}

void Breadcrumb::releaseData()
{
    m_accountButton->hide();
    m_accountButton->setAttributedTitle(AttributedString());
}

void Breadcrumb::refreshAccountButton()
{
    runOnMainThreadSync([this] {
        m_accountButton->setAttributedTitle(
            FontManager::stringWithNSString(Session::currentAccountDisplayname(), AccountStyle));
        placeAccountButton();
    });
}

void Breadcrumb::saveOpenedCampaign()
{
    if (TarvonelWindowController* controller = TarvonelWindowController::sharedWindowController())
        controller->saveOpenedCampaign();
}

void Breadcrumb::placeAccountButton()
{
    const int width = int(std::ceil(m_accountButton->attributedTitle().size().width())) + 2 * AccountMargin;
    m_accountButton->setFrame(QRectF(this->width() - width, 0, width, Height));
}

void Breadcrumb::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, grey(116));
    gradient.setColorAt(1, grey(92));
    painter.fillRect(rect(), gradient);

    // A chevron after every crumb but the last.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(255, 255, 255, 150), 1.2));
    for (qsizetype i = 0; i + 1 < m_buttons.size(); ++i) {
        const QRect frame = m_buttons.at(i)->geometry();
        const qreal x = frame.right() - 10;
        const qreal middle = height() / 2.0;
        painter.drawLine(QPointF(x, middle - 5), QPointF(x + 4, middle));
        painter.drawLine(QPointF(x + 4, middle), QPointF(x, middle + 5));
    }
}
