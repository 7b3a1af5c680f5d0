#pragma once

#include <QList>
#include <QString>

class QCheckBox;
class QLabel;
class QWidget;
class SpinnerView;

// The check rows of an analysis popin: each row a check box, a spinner, and the image
// shown over the box once it is disabled ("iconEmpty" while its check runs, "warning"
// once it found something or the bar is full, "checkedroundgreen" when it ended with
// nothing found), and the count lines its reports give.
class AnalysisCheckRows
{
public:
    struct Keys
    {
        const char* choice; // before the analysis
        const char* one; // one or none found, filled with "1"
        const char* many; // two or more, filled with the count
        const char* none; // the end with nothing found
        bool indentOne = true; // the one-or-none line is indented like the others
    };

    // A row at `top`, ticked, titled with its choice.
    void add(QWidget* parent, int top, int width, const Keys& keys, const QString& objectName);
    int count() const { return int(m_rows.size()); }
    QCheckBox* box(int row) const { return m_rows.at(row).box; }
    SpinnerView* spinner(int row) const { return m_rows.at(row).spinner; }
    QString image(int row) const { return m_rows.at(row).imageName; }
    QString title(int row) const;
    bool anyChecked() const;

    // Disables every box and starts the ticked rows' spinners, each row titled with its
    // line when one is given; false when no row was ticked.
    bool start(const QList<QString>& runningLines = {});
    // A report: the counts found so far per row, in row order, and the progress shown
    // (1 for a full bar); unticked rows are left as they are.
    void report(const QList<int>& counts, float shown);
    // The row ended on something to look at though it found nothing (a check that could
    // not be made): the warning image in place of the green one.
    void markWarning(int row);
    // The line as the rows show it (text style 253, indented by three spaces).
    void setTitle(int row, const QString& line, bool indent = true);

private:
    struct Row
    {
        Keys keys;
        QCheckBox* box = nullptr;
        SpinnerView* spinner = nullptr;
        QLabel* image = nullptr;
        QString imageName;
    };
    void setImage(Row& row, const QString& name);

    QList<Row> m_rows;
};
