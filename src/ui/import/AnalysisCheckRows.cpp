/*
 * Runs a column of check rows through an analysis: a choice to tick, then a spinner, then a result
 * picture with a line of text. add builds the rows, start locks them and sets the ticked ones
 * spinning, and report or markWarning replaces spinners with pictures. Rows are addressed by the
 * order in which they were added, and the lists of lines and counts follow the same order. The
 * tick stays after the lock and tells which rows take part.
 */
#include "AnalysisCheckRows.h"

#include "core/InterfaceNumbers.h"
#include "core/Strings.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/SpinnerView.h"
#include "ui/kit/StatusIcons.h"

#include <QCheckBox>
#include <QLabel>
#include <QPixmap>

namespace {

QString text(const char* key)
{
    return Strings::text(QString::fromLatin1(key));
}

// A row's box, ticked or unticked by a click anywhere on its row.
class RowCheckBox : public QCheckBox
{
public:
    using QCheckBox::QCheckBox;

protected:
    // Without this, only the box and its text would take the click, not the empty rest of the row.
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

} // namespace

void AnalysisCheckRows::add(QWidget* parent, int top, int width, const Keys& keys, const QString& objectName)
{
    Row row;
    row.keys = keys;
    row.box = new RowCheckBox(parent);
    row.box->setObjectName(objectName);
    row.box->setChecked(true);
    row.box->setGeometry(24, top, width, 26);
    row.image = new QLabel(parent);
    // The picture and the spinner share one place over the box's left end, centred in its height
    // of 26: (26 - 16) / 2 = 5.
    row.image->setGeometry(24, top + 5, 16, 16);
    row.image->hide();
    row.spinner = new SpinnerView(parent);
    row.spinner->setGeometry(24, top + 5, 16, 16);
    row.spinner->hide();
    m_rows.append(row);
    // setTitle works by index, so the row must already be in the list.
    setTitle(count() - 1, text(keys.choice));
}

QString AnalysisCheckRows::title(int row) const
{
    return m_rows.at(row).box->text();
}

bool AnalysisCheckRows::anyChecked() const
{
    return std::any_of(m_rows.cbegin(), m_rows.cend(), [](const Row& row) { return row.box->isChecked(); });
}

void AnalysisCheckRows::setTitle(int row, const QString& line, bool indent)
{
    // Style 253 of the kit for the rows' lines.
    const QString shown = indent ? QStringLiteral("   %1").arg(line) : line;
    m_rows[row].box->setText(FontManager::styledText(shown, 253).string());
}

// The picture shows only on a disabled box whose spinner is hidden, so callers must hide the
// spinner first. isHidden() tells whether the spinner itself was hidden, whatever the state of its
// parent.
void AnalysisCheckRows::setImage(Row& row, const QString& name)
{
    row.imageName = name;
    row.image->setPixmap(QPixmap::fromImage(StatusIcons::imageNamed(name)));
    // The filled background keeps the box underneath from showing through the picture.
    row.image->setAutoFillBackground(true);
    // The picture stands in place of the disabled box once its spinner stopped.
    row.image->setVisible(!row.box->isEnabled() && row.spinner->isHidden());
    row.image->raise();
}

// Locks every row but starts only the ticked ones, and returns whether there was one. A row beyond
// the end of runningLines keeps its present title.
bool AnalysisCheckRows::start(const QList<QString>& runningLines)
{
    bool any = false;
    for (int index = 0; index < count(); ++index) {
        Row& row = m_rows[index];
        row.box->setEnabled(false);
        if (!row.box->isChecked())
            continue;
        any = true;
        row.spinner->show();
        row.spinner->raise();
        row.spinner->startAnimation();
        // The spinner is already shown here, so this picture is set but stays hidden.
        setImage(row, QStringLiteral("iconEmpty"));
        if (index < runningLines.size())
            setTitle(index, runningLines.at(index));
    }
    return any;
}

void AnalysisCheckRows::markWarning(int row)
{
    Row& shown = m_rows[row];
    shown.spinner->stopAnimation();
    shown.spinner->hide();
    setImage(shown, QStringLiteral("warning"));
}

void AnalysisCheckRows::report(const QList<int>& counts, float shown)
{
    for (int index = 0; index < count() && index < counts.size(); ++index) {
        Row& row = m_rows[index];
        if (!row.box->isChecked())
            continue;
        const int n = counts.at(index);
        // A row stops spinning at its first finding, or at the end when shown is exactly 1; at
        // 0.99 a row with a count of 0 goes on spinning.
        if (n > 0 || shown == 1.0f) {
            row.spinner->stopAnimation();
            row.spinner->hide();
            setImage(row, QStringLiteral("warning"));
        }
        if (n >= 2)
            setTitle(index, text(row.keys.many).arg(InterfaceNumbers::count(n)));
        else
            setTitle(index, text(row.keys.one).arg(QStringLiteral("1")), row.keys.indentOne);
        // Must come last: at the end a count of 0 has just been given the warning and the line for
        // one, and both are replaced here.
        if (n == 0 && shown == 1.0f) {
            setImage(row, QStringLiteral("checkedroundgreen"));
            setTitle(index, text(row.keys.none));
        }
    }
}
