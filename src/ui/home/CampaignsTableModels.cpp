/*
 * Presents the rows of CampaignsScreenModel as two Qt tables, campaigns and send history, and
 * draws and handles their cells. The table model keeps no rows: it reads the screen model at each
 * call, so refresh() has to follow a change of the rows for the views to notice. Besides the usual
 * roles it answers three of its own, telling whether a row is enabled, whether a text is bold and
 * which actions a cell offers. The delegate paints from these roles and turns mouse releases into
 * signals, finding the glyph under the pointer with the same geometry as the painting.
 */
#include "CampaignsTableModels.h"

#include "CampaignsScreenModel.h"
#include "core/Functions.h"
#include "core/NumberString.h"
#include "core/Strings.h"
#include "ui/kit/FontManager.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace {

using CampaignCells::Action;

// Indexed directly by column, so the order must follow CampaignColumn and the length must match
// the 8 of columnCount.
const char* const CampaignHeaders[] = {
    "UcCampManage_CampaignName",           "UcCampaigns_Subject",
    "UcCampManage_CampRecipients",         "UcCampManage_CreationDate",
    "UcCampManage_LatestModificationDate", "UcCampManage_SentDate",
    "UcCampManage_SessionState",           "UcCampManage_Action",
};
// The history's columns 1 to 7 (identifier = position + 1).
const char* const SendHeaders[] = {
    "UcCampManage_SentDate",
    "UcCampManage_Kind",
    "UcCampManage_Credits",
    "UcCampManage_CampaignDisplayName",
    "UcCampManage_RecipientCount",
    "UcCampManage_StateHeader",
    nullptr,
};

QString count(std::optional<qint64> value)
{
    // Just a missing count shows a dash; a known 0 is formatted as a number.
    return value ? NumberString::stringWithThousandAndDecimalFormat(double(*value)) : QStringLiteral("-");
}

} // namespace

CampaignsTableModel::CampaignsTableModel(CampaignsScreenModel* model, Kind kind, QObject* parent)
    : QAbstractTableModel(parent)
    , m_model(model)
    , m_kind(kind)
{
}

int CampaignsTableModel::columnId(int position) const
{
    // The history's identifiers start at 1: position 0 is SendDateColumn (1) and position 6 is
    // SendActionsColumn (7). For campaigns, position and identifier are the same.
    return m_kind == Kind::Campaigns ? position : position + 1;
}

int CampaignsTableModel::rowCount(const QModelIndex& parent) const
{
    // A table has no children, so a valid parent has no rows, as Qt expects of flat models.
    if (parent.isValid() || !m_model)
        return 0;
    return int(m_kind == Kind::Campaigns ? m_model->campaigns().size() : m_model->sends().size());
}

int CampaignsTableModel::columnCount(const QModelIndex& parent) const
{
    // These counts also bound the header arrays in headerData; a new column needs a new entry
    // there.
    return parent.isValid() ? 0 : (m_kind == Kind::Campaigns ? 8 : 7);
}

void CampaignsTableModel::refresh()
{
    // Nothing happens between the two calls because the rows live in the screen model and have
    // already changed. A full reset makes the views ask for everything again and drop their
    // selection.
    beginResetModel();
    endResetModel();
}

QList<int> CampaignsTableModel::allowed(const QList<Action>& actions) const
{
    QList<int> kept;
    // The order of the actions is kept, since it decides where the glyphs stand. Without a filter
    // all of them stay. They become plain integers so that the delegate can read them from a
    // QVariant.
    for (const Action action : actions)
        if (!m_filter || m_filter(action))
            kept.append(int(action));
    return kept;
}

QVariant CampaignsTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount())
        return {};
    const char* key = m_kind == Kind::Campaigns ? CampaignHeaders[section] : SendHeaders[section];
    // The null key of the history's last column gives an empty header.
    return key ? Strings::text(QString::fromLatin1(key)) : QString();
}

QVariant CampaignsTableModel::data(const QModelIndex& index, int role) const
{
    // The row is checked against the current count because an index may date from before the rows
    // shrank, and the at() calls further on require a valid row.
    if (!index.isValid() || !m_model || index.row() >= rowCount())
        return {};
    // A cell shortened to its column ("Envoi en c…", two names alike) shows its whole
    // text under the pointer.
    if (role == Qt::ToolTipRole) {
        // Asks this same method for the displayed text. Cells without text, such as kinds and
        // actions, get an invalid value and so no tooltip.
        const QString text = data(index, Qt::DisplayRole).toString();
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    return m_kind == Kind::Campaigns ? campaignData(index.row(), index.column(), role)
                                     : sendData(index.row(), columnId(index.column()), role);
}

QVariant CampaignsTableModel::campaignData(int row, int column, int role) const
{
    const CampaignRow& campaign = m_model->campaigns().at(row);
    // Answered before the switch, so it holds for the whole row: while a campaign is being saved
    // its cells are greyed and the delegate swallows clicks on them.
    if (role == EnabledRole)
        return !campaign.isSaving;
    // Name (0) and subject (1) are bold, the other columns are not.
    if (role == BoldRole)
        return column <= CampaignsListing::SubjectColumn;
    const QTimeZone zone = m_model->zone();
    switch (column) {
    case CampaignsListing::NameColumn:
        if (role == Qt::DisplayRole)
            return campaign.name.value_or(QString());
        // No picture while saving: the delegate takes its absence, on a disabled row, as the sign
        // to draw the busy ring.
        if (role == Qt::DecorationRole && !campaign.isSaving)
            return CampaignCells::stateImage(CampaignCells::stateImageName(campaign), 18);
        break;
    case CampaignsListing::SubjectColumn:
        if (role == Qt::DisplayRole)
            return campaign.subject.value_or(QString());
        break;
    case CampaignsListing::CountColumn:
        if (role == Qt::DisplayRole)
            return count(campaign.count);
        break;
    case CampaignsListing::CreationColumn:
        if (role == Qt::DisplayRole)
            return Functions::fancyDateWithDateWithTimeZone(campaign.created, zone);
        break;
    case CampaignsListing::ModificationColumn:
        if (role == Qt::DisplayRole)
            return Functions::fancyDateWithDateWithTimeZone(campaign.modified, zone);
        break;
    case CampaignsListing::SentColumn:
        // A campaign without a valid sent date shows a dash instead of passing that date to the
        // formatter.
        if (role == Qt::DisplayRole)
            return campaign.sent.isValid() ? Functions::fancyDateWithDateWithTimeZone(campaign.sent, zone)
                                           : QStringLiteral("-");
        break;
    case CampaignsListing::StateColumn:
        if (role == Qt::DisplayRole) {
            // The last send comes from a lookup by identifier and may be absent; the text is
            // worked out from both.
            return CampaignCells::stateColumnText(campaign, m_model->lastSendOf(campaign.uid), zone);
        }
        break;
    case CampaignsListing::CampaignActionsColumn:
        if (role == ActionsRole) {
            const QList<int> actions =
                allowed(CampaignCells::campaignActions(campaign, m_model->lastSendOf(campaign.uid)));
            // Even an empty list makes a valid QVariant. The delegate recognises an actions cell
            // by that validity, so a row whose actions are all filtered out still counts as one.
            return QVariant::fromValue(actions);
        }
        break;
    default:
        break;
    }
    return {};
}

QVariant CampaignsTableModel::sendData(int row, int column, int role) const
{
    const SendRow& send = m_model->sends().at(row);
    // Rows of the history are never greyed or bold, whatever the column.
    if (role == EnabledRole)
        return true;
    if (role == BoldRole)
        return false;
    switch (column) {
    case CampaignsListing::SendDateColumn:
        if (role == Qt::DisplayRole)
            return Functions::fancyDateWithDateWithTimeZone(send.sentDate(), m_model->zone());
        break;
    case CampaignsListing::KindColumn:
        // This column has a picture and no text.
        if (role == Qt::DecorationRole)
            return CampaignCells::kindImage(CampaignCells::kindImageName(send.kind), 18);
        break;
    case CampaignsListing::CreditsColumn:
        // As with the counts, a missing cost shows a dash and a cost of 0 a number.
        if (role == Qt::DisplayRole)
            return send.cost ? NumberString::stringWithThousandAndDecimalFormat(*send.cost) : QStringLiteral("-");
        break;
    case CampaignsListing::SendNameColumn:
        if (role == Qt::DisplayRole)
            return send.name;
        break;
    case CampaignsListing::RecipientsColumn:
        if (role == Qt::DisplayRole)
            return count(send.recipients);
        break;
    case CampaignsListing::SendStateColumn:
        if (role == Qt::DisplayRole)
            return send.description;
        break;
    case CampaignsListing::SendActionsColumn:
        if (role == ActionsRole)
            return QVariant::fromValue(allowed(CampaignCells::sendActions(send)));
        break;
    default:
        break;
    }
    return {};
}

// ---- Delegate

namespace {

// A subject in bold, its merge tags as rounded tokens; what does not fit ends in an
// ellipsis.
void drawSubject(QPainter* painter, const QRect& room, const QString& subject, QFont font, bool enabled)
{
    // The font is a copy, so these settings do not reach the caller's. Its metrics serve for the
    // whole layout below, so size and weight must be set before they are made.
    font.setPixelSize(12);
    font.setBold(true);
    painter->setFont(font);
    painter->setRenderHint(QPainter::Antialiasing);
    const QFontMetrics metrics(font);
    const QColor ink = enabled ? QColor(60, 60, 60) : QColor(180, 180, 180);
    const int middle = room.center().y();
    int x = room.left();
    const int end = room.right();
    // Pieces are laid from left to right, `x` being where the next one starts. The first piece
    // that has to be cut ends the drawing, as it has used up the room.
    for (const CampaignCells::SubjectPiece& piece : CampaignCells::subjectPieces(subject)) {
        if (piece.tag) {
            // A token short of room shows the start of its caption, down to a few letters.
            const int width = std::min(metrics.horizontalAdvance(piece.text) + 12, end - x);
            if (width < 30) {
                painter->setPen(ink);
                painter->drawText(QRect(x, room.top(), end - x, room.height()), Qt::AlignVCenter | Qt::AlignLeft,
                                  QStringLiteral("…"));
                return;
            }
            // The half pixels centre the one-pixel outline on the pixel grid, which keeps it sharp
            // with antialiasing. A radius of 9 on a height of 18 gives fully round ends.
            const QRectF token(x + 0.5, middle - 9 + 0.5, width - 1, 18);
            painter->setPen(enabled ? QColor(241, 132, 52) : QColor(220, 220, 220));
            painter->setBrush(enabled ? QColor(253, 234, 218) : QColor(245, 245, 245));
            painter->drawRoundedRect(token, 9, 9);
            painter->setPen(ink);
            // The 12 pixels added to the width are the caption's margins, 6 on each side. A
            // caption of 50 pixels makes a token of 62; with 40 left, the token takes 40 and the
            // caption is cut to 28.
            const QString caption = metrics.elidedText(piece.text, Qt::ElideRight, width - 12);
            painter->drawText(token, Qt::AlignCenter, caption);
            if (caption != piece.text)
                return;
            // Two pixels separate a token from what follows.
            x += width + 2;
            continue;
        }
        const QString shown = metrics.elidedText(piece.text, Qt::ElideRight, end - x);
        painter->setPen(ink);
        painter->drawText(QRect(x, room.top(), end - x, room.height()), Qt::AlignVCenter | Qt::AlignLeft, shown);
        if (shown != piece.text)
            return;
        x += metrics.horizontalAdvance(piece.text);
    }
}

} // namespace

void CampaignCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The painter is shared with the other cells, so each way out of this method has to restore
    // it.
    painter->save();
    const QRect rect = option.rect;
    // The base class's painting is not called: the stripe is the whole background, and selection
    // or hover leaves no mark on the cell.
    painter->fillRect(rect, CampaignCells::stripe(index.row()));
    // The last column has no line at its right edge.
    const bool last = index.column() == index.model()->columnCount() - 1;
    if (!last) {
        painter->setPen(CampaignCells::separator());
        painter->drawLine(QPointF(rect.right() + 0.5, rect.top()), QPointF(rect.right() + 0.5, rect.bottom() + 1));
    }
    const bool enabled = index.data(CampaignsTableModel::EnabledRole).toBool();
    const QVariant actions = index.data(CampaignsTableModel::ActionsRole);
    // An actions cell holds glyphs alone and ends here.
    if (actions.isValid()) {
        const QList<int> list = actions.value<QList<int>>();
        // The start at 8 pixels, the step and the vertical centring are repeated in actionAt;
        // changing them in one place would shift the clickable zones away from the pictures.
        int x = rect.left() + 8;
        for (const int action : list) {
            const QPixmap glyph = CampaignCells::actionImage(Action(action), GlyphSide, enabled);
            painter->drawPixmap(QPoint(x, rect.center().y() - GlyphSide / 2), glyph);
            x += GlyphStep;
        }
        painter->restore();
        return;
    }
    int textLeft = rect.left() + 8;
    const QVariant decoration = index.data(Qt::DecorationRole);
    if (decoration.canConvert<QPixmap>()) {
        const QPixmap picture = decoration.value<QPixmap>();
        if (!picture.isNull()) {
            // Laid out in logical pixels: on a screen of ratio 2, a picture of 36 real pixels
            // counts as 18, and the text then starts 18 + 8 = 26 pixels further right.
            const QSize size = picture.deviceIndependentSize().toSize();
            painter->drawPixmap(QPoint(textLeft, rect.center().y() - size.height() / 2), picture);
            textLeft += size.width() + 8;
        }
    } else if (!enabled && index.column() == 0) {
        // A campaign being saved shows a busy ring in place of its state.
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(QColor(160, 160, 160), 2));
        // Qt counts arc angles in sixteenths of a degree: 270 * 16 draws three quarters of a
        // circle.
        painter->drawArc(QRect(textLeft, rect.center().y() - 8, 16, 16), 0, 270 * 16);
        // The ring's 16 pixels plus a gap of 8, as after a picture.
        textLeft += 24;
    }
    const QString text = index.data(Qt::DisplayRole).toString();
    // The cast gives null for another kind of model, a proxy for instance; the subject would then
    // be drawn as ordinary text, with its tags as plain characters.
    const auto* table = qobject_cast<const CampaignsTableModel*>(index.model());
    if (table && table->kind() == CampaignsTableModel::Kind::Campaigns &&
        table->columnId(index.column()) == CampaignsListing::SubjectColumn) {
        drawSubject(painter, QRect(textLeft, rect.top(), rect.right() - textLeft - 6, rect.height()), text, option.font,
                    enabled);
        painter->restore();
        return;
    }
    if (!text.isEmpty()) {
        const bool bold = index.data(CampaignsTableModel::BoldRole).toBool();
        QFont font = option.font;
        font.setPixelSize(12);
        font.setBold(bold);
        painter->setFont(font);
        // Being disabled wins over bold: such a text is light grey in both weights.
        painter->setPen(enabled ? (bold ? QColor(60, 60, 60) : QColor(100, 100, 100)) : QColor(180, 180, 180));
        const QRect textRect(textLeft, rect.top(), rect.right() - textLeft - 6, rect.height());
        painter->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                          QFontMetrics(font).elidedText(text, Qt::ElideRight, textRect.width()));
    }
    painter->restore();
}

QSize CampaignCellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    const QVariant actions = index.data(CampaignsTableModel::ActionsRole);
    // Eight pixels on both sides plus one step per glyph: three actions ask for 16 + 3 *
    // GlyphStep. The other cells keep the width Qt computes.
    if (actions.isValid())
        size.setWidth(16 + int(actions.value<QList<int>>().size()) * GlyphStep);
    size.setHeight(45);
    return size;
}

// Gives the action whose glyph lies under the point, or -1 between glyphs and in cells that have
// no actions. The point and option.rect must be in the same coordinates, those of the view's
// viewport.
int CampaignCellDelegate::actionAt(const QStyleOptionViewItem& option, const QModelIndex& index, const QPoint& point)
{
    const QVariant actions = index.data(CampaignsTableModel::ActionsRole);
    if (!actions.isValid())
        return -1;
    const QList<int> list = actions.value<QList<int>>();
    const QRect rect = option.rect;
    for (int i = 0; i < list.size(); ++i) {
        const QRect glyph(rect.left() + 8 + i * GlyphStep, rect.center().y() - GlyphSide / 2, GlyphSide, GlyphSide);
        // The zone reaches 2 pixels beyond the glyph on each side, so a near miss still counts.
        if (glyph.adjusted(-2, -2, 2, 2).contains(point))
            return list.at(i);
    }
    return -1;
}

bool CampaignCellDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                                       const QModelIndex& index)
{
    // Presses and moves are left to the view; a click counts when the button is released.
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    // Tested before the button, so a disabled row swallows the release of any button. Returning
    // true tells the view that the event has been dealt with.
    if (!index.data(CampaignsTableModel::EnabledRole).toBool())
        return true;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    if (index.data(CampaignsTableModel::ActionsRole).isValid()) {
        const int action = actionAt(option, index, mouse->position().toPoint());
        // A release between two glyphs emits nothing, yet it is consumed, so it does not pass for
        // a click on the cell.
        if (action >= 0)
            emit actionClicked(index.row(), action);
        return true;
    }
    // Shift and Control held over a campaign's name or subject: its support toolbox.
    const Qt::KeyboardModifiers both = Qt::ShiftModifier | Qt::ControlModifier;
    const auto* table = qobject_cast<const CampaignsTableModel*>(index.model());
    // Both keys must be down, other modifiers being ignored; with Shift alone the release ends as
    // an ordinary cellClicked.
    if ((mouse->modifiers() & both) == both && table && table->kind() == CampaignsTableModel::Kind::Campaigns &&
        index.column() <= CampaignsListing::SubjectColumn) {
        emit supportAsked(index.row());
        return true;
    }
    // Sends the column's position, not its identifier: in the history, 0 is the sent date. A
    // receiver needing the identifier goes through columnId.
    emit cellClicked(index.row(), index.column());
    return true;
}

bool CampaignCellDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                     const QModelIndex& index)
{
    // Glyphs have no text of their own, so the tooltip names the action under the pointer.
    // Elsewhere the base class shows the cell's whole text from Qt::ToolTipRole.
    const int action = actionAt(option, index, event->pos());
    if (action < 0)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    QToolTip::showText(event->globalPos(), Strings::text(CampaignCells::actionKey(Action(action))), view);
    return true;
}
