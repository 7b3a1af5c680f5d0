/*
 * Keeps a check box, a mark and a state text per row in step with the flags held through the
 * account's store manager. loadView builds the widgets and ends in reloadRows, which viewDidAppear
 * runs again so that a flag changed meanwhile is shown. A click goes the other way:
 * checkBoxStateOnChange reads the box, redraws the row and then writes the flag. The row number
 * ties it together, as it indexes RowKeys and the widget arrays and is cast to Prompt.
 */
#include "GeneralInterfaceViewController.h"

#include "core/Strings.h"
#include "session/AccountContext.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/StyledLabel.h"
#include "ui/settings/SettingsControls.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

#include <algorithm>
#include <iterator>

namespace {

using Prompt = UserInterfaceSettings::Prompt;

constexpr int Margin = 40;
// Row n starts at y = 130 + n * 44, so row 2 is at 218.
constexpr int RowTop = 130;
constexpr int RowHeight = 44;

// In the order of Prompt, since a row number is cast straight to it; a key out of place would put
// a title beside another question's flag. loadView reads one key per row up to RowCount without a
// bounds check.
const char* const RowKeys[] = {
    "UcSettingsInterface_EmailsAnalysis",
    "UcSettingsInterface_EmailsCorrection",
    "UcSettingsInterface_CorrectionConfirmationIncluded",
    "UcSettingsInterface_CorrectionConfirmationExcluded",
    "UcSettingsInterface_InsufficientNumberRecipient",
    "UcSettingsInterface_ImpossiblePersonalization",
};

// A round mark: a green tick for a question asked, a grey bar for one no longer asked.
QPixmap stateMark(bool ask)
{
    QPixmap pixmap(18, 18);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = ask ? QColor(76, 175, 80) : QColor(150, 150, 150);
    painter.setPen(QPen(colour, 2));
    // The 2-wide pen reaches 1 beyond the rectangle on each side, so the ring fills the 18 x 18
    // pixmap without being clipped.
    painter.drawEllipse(QRectF(1, 1, 16, 16));
    if (ask) {
        painter.drawPolyline(QPolygonF{QPointF(5, 9.5), QPointF(8, 12.5), QPointF(13, 6)});
    } else {
        painter.drawLine(QPointF(4.5, 13.5), QPointF(13.5, 4.5));
    }
    return pixmap;
}

} // namespace

GeneralInterfaceViewController::GeneralInterfaceViewController(Navigator& navigator,
                                                               std::shared_ptr<const AccountContext> context)
    : Screen(navigator)
    , m_context(std::move(context))
{
}

GeneralInterfaceViewController::~GeneralInterfaceViewController() = default;

QString GeneralInterfaceViewController::title() const
{
    return Strings::text(QStringLiteral("UcSettingsInterface_Title"));
}

QWidget* GeneralInterfaceViewController::loadView()
{
    QWidget* view = SettingsControls::page(QStringLiteral("GeneralInterfaceViewController"));
    SettingsControls::label(view, QStringLiteral("promptTitle"), QStringLiteral("UcSettingsInterface_Title"), 340)
        ->setGeometry(Margin, 24, 820, 28);
    SettingsControls::label(view, QStringLiteral("promptCaption"), QStringLiteral("UcSettingsInterface_Message"), 243)
        ->setGeometry(Margin, 60, 820, 56);
    for (int row = 0; row < RowCount; ++row) {
        const int y = RowTop + row * RowHeight;
        auto* check = new QCheckBox(Strings::text(QLatin1String(RowKeys[row])), view);
        check->setObjectName(QStringLiteral("promptCheck_%1").arg(row));
        // The title's width depends on the language, so the box is sized first and the rest of the
        // row is placed from it. With a width of 200, the box gets 208, right() is 247, the mark
        // starts at 271 and the state at 299.
        check->adjustSize();
        check->setGeometry(Margin, y, check->width() + 8, 28);
        // clicked comes from the user and not from setChecked, so reloadRows can set the boxes
        // without writing the flags back.
        connect(check, &QCheckBox::clicked, this, [this, row] { checkBoxStateOnChange(row); });
        check->installEventFilter(this);
        m_checks[row] = check;
        // The mark and the state follow the title.
        const int after = check->geometry().right() + 24;
        m_icons[row] = new QLabel(view);
        m_icons[row]->setGeometry(after, y + 5, 18, 18);
        m_states[row] = new StyledLabel(view);
        m_states[row]->setObjectName(QStringLiteral("promptState_%1").arg(row));
        m_states[row]->setGeometry(after + 28, y + 4, 200, 22);
    }
    reloadRows();
    return view;
}

bool GeneralInterfaceViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return Screen::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // A watched object that is not one of the boxes gives the end position, which is RowCount, and
    // goes to the base class.
    const int row = int(std::find(std::begin(m_checks), std::end(m_checks), watched) - std::begin(m_checks));
    if (row >= RowCount)
        return Screen::eventFilter(watched, event);
    // The rows form a ring, so the keyboard never leaves the list half-way.
    if (key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier)) {
        m_checks[(row + 1) % RowCount]->setFocus(Qt::TabFocusReason);
        return true;
    }
    // Shift+Tab can arrive as Key_Backtab or as Key_Tab with Shift held; both step back.
    if (key->key() == Qt::Key_Backtab || (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier))) {
        // Adding RowCount keeps the left side of % from going negative: with six rows, row 0 gives
        // (0 + 5) % 6 = 5.
        m_checks[(row + RowCount - 1) % RowCount]->setFocus(Qt::BacktabFocusReason);
        return true;
    }
    return Screen::eventFilter(watched, event);
}

QCheckBox* GeneralInterfaceViewController::checkBox(int row) const
{
    return row >= 0 && row < RowCount ? m_checks[row] : nullptr;
}

void GeneralInterfaceViewController::viewDidAppear()
{
    reloadRows();
}

void GeneralInterfaceViewController::reloadRows()
{
    const auto store = m_context ? m_context->storeManager : nullptr;
    for (int row = 0; row < RowCount; ++row) {
        // The boxes are null until loadView has run, so an earlier call does nothing.
        if (!m_checks[row])
            continue;
        const bool ask = UserInterfaceSettings::asks(store, Prompt(row));
        m_checks[row]->setChecked(ask);
        showState(row, ask);
    }
}

void GeneralInterfaceViewController::showState(int row, bool ask)
{
    m_icons[row]->setPixmap(stateMark(ask));
    m_states[row]->setAttributedStringValue(FontManager::styledText(
        Strings::text(ask ? QStringLiteral("UcSettingsInterface_Ask") : QStringLiteral("UcSettingsInterface_DoNotAsk")),
        243));
}

void GeneralInterfaceViewController::checkBoxStateOnChange(int row)
{
    QCheckBox* check = checkBox(row);
    if (!check)
        return;
    const bool ask = check->isChecked();
    showState(row, ask);
    UserInterfaceSettings::setAsksLater(m_context ? m_context->storeManager : nullptr, Prompt(row), ask);
}
