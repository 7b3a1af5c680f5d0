/*
 * Turns the stored numbers of a campaign or of a send into what a table cell displays: the actions
 * on offer, a text, a picture or the pieces of a subject. The functions are free and keep no data
 * about a row between calls. A state or kind picture is made in two steps, from the number to a
 * name and from the name to a pixmap, so a name has to be spelt the same in both steps. A campaign
 * without a state is handled as state 0, a draft.
 */
#include "CampaignCells.h"

#include "core/Functions.h"
#include "core/Log.h"
#include "core/Strings.h"
#include "html/TagTemplate.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

#include <set>

namespace CampaignCells {
namespace {

const QColor Orange(242, 135, 40);
const QColor Ink(96, 96, 96);

// Shared by the action list and the state picture, so one campaign in an unknown state can be
// logged by both.
void logUnknownState(qint64 state)
{
    QV_LOG_ERROR("LCNameCell ERROR -> unrecognized campaign state : %1", state);
}

// These are states of a send, numbered apart from those of a campaign: 3 is still before routing
// here, while a campaign in state 3 reads as a split test.
bool beforeRouting(quint64 state)
{
    return state >= 1 && state <= 4;
}

QPixmap canvas(int side)
{
    // The pixmap holds twice the side in device pixels and says so through its ratio, so painters
    // go on using plain side units: side 16 gives 32 by 32 pixels, drawn on with coordinates from
    // 0 to 16. Without the ratio a drawing would fill only the top left quarter.
    QPixmap pixmap(side * 2, side * 2);
    pixmap.setDevicePixelRatio(2);
    // A new QPixmap has undefined content; it must be filled before anything is painted on it.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// A round badge with a short text: the state and kind pictures.
QPixmap badge(int side, const QColor& colour, const QString& text)
{
    QPixmap pixmap = canvas(side);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    // Inset by half a unit on each side, which keeps the smoothed edge inside the pixmap.
    painter.drawEllipse(QRectF(0.5, 0.5, side - 1, side - 1));
    QFont font = painter.font();
    font.setBold(true);
    // Whole-number arithmetic with a floor of 7: side 20 gives 180 / 20 = 9, while side 14 gives
    // 126 / 20 = 6 and so 7.
    font.setPixelSize(qMax(7, side * 9 / 20));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(0, 0, side, side), Qt::AlignCenter, text);
    return pixmap;
}

} // namespace

QList<Action> campaignActions(const CampaignRow& campaign, const std::optional<SendRow>& lastSend)
{
    // A set does two jobs: it drops an action inserted twice, and it sorts by the order in which
    // Action declares its values. That order is therefore the layout order of the cell, whatever
    // the order of the inserts below.
    std::set<Action> shown;
    if (campaign.hasSentSend)
        shown.insert(Action::Stats);
    const qint64 state = campaign.state.value_or(0);
    switch (state) {
    case 0:
        shown.insert({Action::Edit, Action::Duplicate, Action::Delete});
        break;
    case 1:
        // With a last send in state 2 and an earlier send already out, Cancel joins the Stats
        // inserted above; with Split or Complete, Duplicate, Rename and Delete that makes the
        // maximum of 6. With a last send in state 7, or none, Stats is inserted here instead and
        // counts once.
        shown.insert(lastSend && beforeRouting(lastSend->state) ? Action::Cancel : Action::Stats);
        shown.insert(campaign.hasSplit ? Action::Split : Action::Complete);
        shown.insert({Action::Duplicate, Action::Rename, Action::Delete});
        break;
    case 2:
    case 3:
        shown.insert(campaign.hasSplit ? Action::Split : Action::Complete);
        shown.insert({Action::Stats, Action::Duplicate, Action::Rename, Action::Delete});
        break;
    default:
        // Nothing is added, but Stats stays if it was inserted before the switch.
        logUnknownState(state);
        break;
    }
    return QList<Action>(shown.cbegin(), shown.cend());
}

QList<Action> sendActions(const SendRow& send)
{
    // Tested before the state, so a send of kind 2 gets no action even in states 1 to 4.
    if (send.kind == 2)
        return {};
    if (beforeRouting(send.state))
        return {Action::Cancel};
    if (send.state == 5 || send.state == 7)
        return {Action::Stats};
    return {};
}

QString stateText(const std::optional<qint64>& state)
{
    // Unlike the picture and the actions, an unknown state is not logged here and reads as a
    // draft.
    switch (state.value_or(0)) {
    case 1:
        return Strings::text(QStringLiteral("UcHome_StateSending"));
    case 2:
        return Strings::text(QStringLiteral("UcHome_StateSent"));
    case 3:
        return Strings::text(QStringLiteral("UcHome_StateSplit"));
    default:
        return Strings::text(QStringLiteral("UcHome_StateDraft"));
    }
}

QString stateColumnText(const CampaignRow& campaign, const std::optional<SendRow>& lastSend, const QTimeZone& zone)
{
    constexpr qint64 SplitPart = 3;
    constexpr quint64 Finished = 7;
    const qint64 state = campaign.state.value_or(0);
    // All the conditions must hold. Example: campaign state 1 with a split, last send of kind 3 in
    // state 7: the rest waits. With that send still in state 5 the test groups are being served,
    // and its own description is shown further down.
    const bool restWaits = (state == 1 || state == 3) && campaign.hasSplit && lastSend && lastSend->kind == SplitPart &&
                           lastSend->state == Finished;
    // Comes before the description of the last send, which would otherwise win and tell only of
    // the test groups.
    if (restWaits) {
        // No decision time means that no date can be given; only past this test may the optional
        // be read.
        if (!campaign.splitDecision)
            return Strings::text(QStringLiteral("UcCampManage_SplitRestAwaitsWinner"));
        return Strings::text(QStringLiteral("UcCampManage_SplitRestResumes"))
            .arg(Functions::fancyDateWithDateWithTimeZone(*campaign.splitDecision, zone));
    }
    if (lastSend && !lastSend->description.isEmpty())
        return lastSend->description;
    return stateText(campaign.state);
}

QString stateImageName(const CampaignRow& campaign)
{
    switch (campaign.state.value_or(0)) {
    case 0:
        return QStringLiteral("campaign-state-draft");
    case 1:
        // A split test being sent already has the split picture, although stateText reads
        // "sending" for state 1.
        return campaign.hasSplit ? QStringLiteral("campaign-state-split") : QStringLiteral("campaign-state-sending");
    case 2:
        return QStringLiteral("campaign-state-finished");
    case 3:
        return QStringLiteral("campaign-state-split");
    default:
        // Reading the optional is valid here: a missing state became 0 above and took the first
        // case.
        logUnknownState(*campaign.state);
        return {};
    }
}

QString kindImageName(const std::optional<qint64>& kind)
{
    // Kind 0 is a real kind with its own picture, so a missing kind is told apart here and not
    // replaced by 0 as a missing state is.
    if (!kind)
        return {};
    switch (*kind) {
    case 0:
        return QStringLiteral("type-test");
    case 1:
    case 4:
        return QStringLiteral("type-envoi");
    case 2:
        return QStringLiteral("type-ravensight");
    case 3:
        return QStringLiteral("type-split");
    default:
        return {};
    }
}

QPixmap stateImage(const QString& name, int side)
{
    // These names are the ones stateImageName returns; a name that matches none gives a null
    // pixmap.
    if (name == QLatin1String("campaign-state-draft"))
        return badge(side, QColor(170, 170, 170), QStringLiteral("\u270E"));
    if (name == QLatin1String("campaign-state-sending"))
        return badge(side, Orange, QStringLiteral("\u27A4"));
    if (name == QLatin1String("campaign-state-finished"))
        return badge(side, QColor(92, 173, 92), QStringLiteral("\u2713"));
    if (name == QLatin1String("campaign-state-split"))
        return badge(side, QColor(76, 140, 200), QStringLiteral("A/B"));
    return {};
}

QPixmap kindImage(const QString& name, int side)
{
    if (name == QLatin1String("type-test"))
        return badge(side, QColor(150, 150, 150), QStringLiteral("T"));
    if (name == QLatin1String("type-envoi"))
        return badge(side, Orange, QStringLiteral("\u27A4"));
    if (name == QLatin1String("type-ravensight"))
        return badge(side, QColor(130, 100, 180), QStringLiteral("\u25CE"));
    if (name == QLatin1String("type-split"))
        return badge(side, QColor(76, 140, 200), QStringLiteral("A/B"));
    return {};
}

QString actionKey(Action action)
{
    // No default case, so a compiler that checks switches over enums can point out an action added
    // without a key; the return after the switch covers a value outside the enum.
    switch (action) {
    case Action::Split:
        return QStringLiteral("UcCampManageActions_Split");
    case Action::Edit:
        return QStringLiteral("UcCampManageActions_Edit");
    case Action::Complete:
        return QStringLiteral("UcCampManageActions_Complete");
    case Action::Duplicate:
        return QStringLiteral("UcCampManageActions_Duplicate");
    case Action::Delete:
        return QStringLiteral("UcCampManageActions_Delete");
    case Action::Stats:
        return QStringLiteral("UcCampManageActions_Stats");
    case Action::Rename:
        return QStringLiteral("UcCampManageActions_Rename");
    case Action::Cancel:
        return QStringLiteral("UcCampManageActions_Cancel");
    }
    return {};
}

QPixmap actionImage(Action action, int side, bool enabled)
{
    QPixmap pixmap = canvas(side);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Being disabled outweighs the action: a disabled Cancel is grey, not red.
    const QColor colour = !enabled ? QColor(200, 200, 200) : (action == Action::Cancel ? QColor(214, 69, 65) : Ink);
    QPen pen(colour, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Each glyph is laid out in fractions of the side, so it scales with the cell; the pen width
    // of 1.6 and the corner radius of 2 do not.
    const qreal s = side;
    const QRectF box(s * 0.15, s * 0.15, s * 0.7, s * 0.7);
    switch (action) {
    case Action::Edit:
    case Action::Complete: {
        // A pencil; the completion adds the page it writes on.
        if (action == Action::Complete)
            painter.drawRect(QRectF(s * 0.12, s * 0.3, s * 0.5, s * 0.58));
        QPainterPath pencil;
        pencil.moveTo(s * 0.3, s * 0.75);
        pencil.lineTo(s * 0.35, s * 0.6);
        pencil.lineTo(s * 0.75, s * 0.2);
        pencil.lineTo(s * 0.85, s * 0.3);
        pencil.lineTo(s * 0.45, s * 0.7);
        pencil.closeSubpath();
        painter.drawPath(pencil);
        break;
    }
    case Action::Duplicate:
        painter.drawRect(QRectF(s * 0.15, s * 0.15, s * 0.45, s * 0.5));
        // The front page is filled with white to hide the corner of the back page beneath it, so
        // it has to be drawn second.
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(s * 0.38, s * 0.35, s * 0.45, s * 0.5));
        break;
    case Action::Delete:
        painter.drawLine(QPointF(s * 0.18, s * 0.25), QPointF(s * 0.82, s * 0.25));
        painter.drawLine(QPointF(s * 0.4, s * 0.15), QPointF(s * 0.6, s * 0.15));
        painter.drawRect(QRectF(s * 0.27, s * 0.3, s * 0.46, s * 0.55));
        break;
    case Action::Stats:
        for (int bar = 0; bar < 3; ++bar) {
            // The bars stand on a common base at 0.85 of the side and grow to the right: side 20
            // gives heights of 5, 9 and 13.
            const qreal height = s * (0.25 + 0.2 * bar);
            painter.fillRect(QRectF(s * (0.18 + 0.24 * bar), s * 0.85 - height, s * 0.16, height), colour);
        }
        break;
    case Action::Rename: {
        QFont font = painter.font();
        font.setPixelSize(int(s * 0.55));
        font.setBold(true);
        painter.setFont(font);
        painter.drawText(QRectF(0, 0, s, s * 0.85), Qt::AlignCenter, QStringLiteral("Aa"));
        painter.drawLine(QPointF(s * 0.15, s * 0.88), QPointF(s * 0.85, s * 0.88));
        break;
    }
    case Action::Cancel:
        painter.drawEllipse(box);
        painter.drawLine(QPointF(s * 0.35, s * 0.35), QPointF(s * 0.65, s * 0.65));
        painter.drawLine(QPointF(s * 0.65, s * 0.35), QPointF(s * 0.35, s * 0.65));
        break;
    case Action::Split: {
        QFont font = painter.font();
        font.setPixelSize(int(s * 0.45));
        font.setBold(true);
        painter.setFont(font);
        painter.drawRoundedRect(box, 2, 2);
        painter.drawText(box, Qt::AlignCenter, QStringLiteral("A/B"));
        break;
    }
    }
    return pixmap;
}

QColor stripe(int row)
{
    return row % 2 == 0 ? QColor(255, 255, 255) : QColor::fromRgbF(0.959f, 0.959f, 0.959f);
}

QColor separator()
{
    // The product 56.1 is cut to an alpha of 56 out of 255: a black that lets most of the stripe
    // show through.
    return QColor(0, 0, 0, int(0.22 * 255));
}

QList<SubjectPiece> subjectPieces(const QString& subject)
{
    // A typed "((Caption))" stands for a field as a stored tag does.
    static const QRegularExpression typed(QStringLiteral("\\(\\(([^()]+)\\)\\)"));
    QList<SubjectPiece> pieces;
    // Splits one run of plain text: "Hi ((Name))!" gives the text "Hi ", the tag "Name" and the
    // text "!". The position in from is the end of the last match, so text between two matches is
    // kept, and no empty piece is added when tags touch or the run ends with one.
    const auto addText = [&pieces](const QString& text) {
        qsizetype from = 0;
        for (auto it = typed.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            if (match.capturedStart(0) > from)
                pieces.append({text.mid(from, match.capturedStart(0) - from), false});
            pieces.append({match.captured(1).trimmed(), true});
            from = match.capturedEnd(0);
        }
        if (from < text.size())
            pieces.append({text.mid(from), false});
    };
    // Stored tags are taken out first; typed ones are then looked for only in the text between
    // them.
    for (const TagToken& token : TagTemplate::tokenizedArrayWithString(subject)) {
        if (const auto* text = std::get_if<QString>(&token)) {
            addText(*text);
            continue;
        }
        const TaggablePtr& tag = std::get<TaggablePtr>(token);
        // A stored tag without a caption shows its tag string, so it does not vanish from the
        // subject.
        pieces.append({tag->caption().value_or(tag->tagString()), true});
    }
    return pieces;
}

} // namespace CampaignCells
