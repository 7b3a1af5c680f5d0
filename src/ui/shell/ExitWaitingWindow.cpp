/*
 * Shows a small window listing what an exit still waits for, and keeps that list current by
 * polling. A timer calls refresh(), which asks the m_waitedFor callback for lines, compares them
 * with the last ones and, on a change, sets the text, lays the window out again and shows it if it
 * was hidden. linesFor() turns saves into such lines. The window does not hide itself: it stays
 * until it is deleted.
 */
#include "ExitWaitingWindow.h"

#include "core/Strings.h"
#include "ui/kit/FontManager.h"
#include "ui/screen/popins/AttributedTextView.h"
#include "ui/screen/popins/PopinSpinner.h"
#include "ui/viewutils/ProgressIndicatorActivation.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QScreen>

#include <chrono>
#include <cmath>

namespace {

constexpr int Width = 460;
constexpr int Margin = 24;
constexpr int SpinnerSide = 32;
constexpr int TextLeft = Margin + SpinnerSide + 16;
// 460 - 72 - 24 = 364 pixels, with TextLeft at 24 + 32 + 16 = 72.
constexpr int TextWidth = Width - TextLeft - Margin;
constexpr int TitleHeight = 24;
// What is waited for changes as the saves end: read again this often.
constexpr std::chrono::milliseconds PollInterval(100);
// An exit that has not ended by then shows, named or not: longer than a person notices
// the screen emptied is what it must not leave.
constexpr std::chrono::milliseconds Grace(300);

} // namespace

ExitWaitingWindow::ExitWaitingWindow(const QString& title, WaitedFor waitedFor, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_waitedFor(std::move(waitedFor))
{
    setObjectName(QStringLiteral("exitWaitingWindow"));
    setWindowTitle(title);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    setPalette(colours);

    m_spinner = new PopinSpinner(this);
    m_spinner->setColor(QColor(0x47, 0x47, 0x47));
    m_spinner->setGeometry(Margin, Margin - 4, SpinnerSide, SpinnerSide);
    ProgressIndicatorActivation::activateProgressIndicator(m_spinner, true);
    m_title = new AttributedTextView(this);
    m_title->setObjectName(QStringLiteral("exitWaitingTitle"));
    m_title->setAttributedString(FontManager::styledText(title, 16, true, QColor(0x33, 0x33, 0x33)));
    // Drawn texts have no text property: given for screen readers and the interface driver.
    m_title->setAccessibleName(title);
    m_title->setProperty("text", title);
    m_text = new AttributedTextView(this);
    m_text->setObjectName(QStringLiteral("exitWaitingText"));

    // The clock must run before the first refresh(), which measures Grace from it.
    m_since.start();
    m_poll.setInterval(PollInterval);
    connect(&m_poll, &QTimer::timeout, this, &ExitWaitingWindow::refresh);
    m_poll.start();
    refresh();
}

// Keeps the order of the saves and gives one line for those that read the same: two unnamed lists
// give a single UcExitWaiting_Work line.
QStringList ExitWaitingWindow::linesFor(const QList<SaveUnderWay>& saves)
{
    QStringList lines;
    for (const SaveUnderWay& save : saves) {
        QString line;
        switch (save.kind) {
        case SaveUnderWay::Kind::List:
            line = Strings::text(QStringLiteral("UcExitWaiting_List")).arg(save.name);
            break;
        case SaveUnderWay::Kind::Blacklist:
            line = Strings::text(QStringLiteral("UcExitWaiting_Blacklist")).arg(save.name);
            break;
        case SaveUnderWay::Kind::Campaign:
            line = Strings::text(QStringLiteral("UcCampMain_SavingCampaignNotification")).arg(save.name);
            break;
        case SaveUnderWay::Kind::Tasks:
            line = Strings::text(QStringLiteral("UcExitWaiting_Tasks"));
            break;
        }
        // A save without a name says what it keeps without one.
        if (save.kind != SaveUnderWay::Kind::Tasks && save.name.trimmed().isEmpty())
            line = Strings::text(QStringLiteral("UcExitWaiting_Work"));
        if (!lines.contains(line))
            lines.append(line);
    }
    return lines;
}

void ExitWaitingWindow::refresh()
{
    QStringList lines = m_waitedFor ? m_waitedFor() : QStringList();
    // Once the window is visible, an empty answer is replaced by the finishing line so that it is
    // not left blank; while it is hidden, that happens after 300 ms. Before then m_lines stays
    // empty and nothing shows.
    if (lines.isEmpty() && (isVisible() || m_since.elapsed() >= Grace.count()))
        lines.append(Strings::text(QStringLiteral("UcExitWaiting_Finishing")));
    // An unchanged answer leaves the text, size and position alone; the poll comes ten times a
    // second.
    if (lines == m_lines)
        return;
    m_lines = lines;
    if (m_lines.isEmpty())
        return;
    const QString text = m_lines.join(QLatin1Char('\n'));
    m_text->setAttributedString(FontManager::styledText(text, 13, false, QColor(0x47, 0x47, 0x47)));
    m_text->setAccessibleName(text);
    m_text->setProperty("text", text);
    layOut();
    if (!isVisible()) {
        show();
        raise();
    }
}

void ExitWaitingWindow::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QColor(0xb4, 0xb4, 0xb4));
    // drawRect() paints its right and bottom edges one pixel beyond the rectangle's size, so the
    // rectangle is shrunk to keep them inside the window.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void ExitWaitingWindow::layOut()
{
    m_title->setGeometry(TextLeft, Margin, TextWidth, TitleHeight);
    const int textHeight = int(std::ceil(m_text->textHeight(TextWidth)));
    m_text->setGeometry(TextLeft, Margin + TitleHeight + 8, TextWidth, textHeight);
    // The text's height drives the window's: 40 pixels of text give 24 + 24 + 8 + 40 + 24 = 120.
    // The floor is 80, the spinner and its margins.
    const int height = std::max(Margin + TitleHeight + 8 + textHeight + Margin, Margin * 2 + SpinnerSide);
    resize(Width, height);
    // Centred again at each layout, since the height changes with the lines.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(Width / 2, height / 2));
}
