#pragma once

#include "session/CampaignsBoard.h"

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QTimeZone>

#include <optional>

// What the cells of the campaigns screen's tables show: the state picture of a campaign,
// the picture of a send's kind, the row stripes and which actions a row offers.
namespace CampaignCells {

enum class Action
{
    Split,
    Edit,
    Complete,
    Duplicate,
    Delete,
    Stats,
    Rename,
    Cancel
};

// The most actions one campaign offers (being sent, with a send already out).
inline constexpr int MostCampaignActions = 6;

// The actions a campaign offers for its state and its last send, in the order the cell
// lays them out. A state outside 0 to 3 offers nothing but the statistics of a campaign
// already sent (logged).
QList<Action> campaignActions(const CampaignRow& campaign, const std::optional<SendRow>& lastSend);
// A send of the history: cancel before routing (states 1 to 4), statistics while routing
// or once finished (5, 7); an inbox preview offers neither.
QList<Action> sendActions(const SendRow& send);

// The state a campaign's row reads without a send to describe it: "Draft" for none or
// 0, then sending, sent and split test (the home screen's words).
QString stateText(const std::optional<qint64>& state);
// The state column's text: the last send's description, except where the campaign is
// still being sent while that send ended: the test groups of a split test have had
// their message and the rest waits for the winner. That reads as sending, with the time
// the winner leaves (in `zone`), or that it waits for the person's choice. A campaign
// never sent reads as on the home screen.
QString stateColumnText(const CampaignRow& campaign, const std::optional<SendRow>& lastSend, const QTimeZone& zone);
// The name of the state picture ("campaign-state-draft" …); empty for an unknown state.
QString stateImageName(const CampaignRow& campaign);
// The name of the kind's picture ("type-test" …); empty for no or another kind.
QString kindImageName(const std::optional<qint64>& kind);
// The pictures themselves, drawn at the given side.
QPixmap stateImage(const QString& name, int side);
QPixmap kindImage(const QString& name, int side);

// The interface-text key of an action's tooltip and its drawn glyph.
QString actionKey(Action action);
QPixmap actionImage(Action action, int side, bool enabled);

// A subject as it reads: its text, and each merge tag (stored, or typed as
// "((Caption))") as a token showing the tag's caption.
struct SubjectPiece
{
    QString text;
    bool tag = false;
    bool operator==(const SubjectPiece&) const = default;
};
QList<SubjectPiece> subjectPieces(const QString& subject);

// Even rows white, odd rows light grey; the separator at the right of every column but
// the last.
QColor stripe(int row);
QColor separator();

} // namespace CampaignCells
