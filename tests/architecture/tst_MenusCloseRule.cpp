// Every platform menu and pop-up window the screens make closes by the application's one
// rule: a source that makes a QMenu (or a window of type Qt::Popup) hands each of them to
// MenuCloseRule. The kinds of the menu kit (QVMenu, PopUpButton, ScrollButton, the
// calendars) carry the rule themselves; this keeps a new screen's menu from slipping by.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

qsizetype countMatches(const QString& text, const QRegularExpression& pattern)
{
    qsizetype count = 0;
    for (auto it = pattern.globalMatch(text); it.hasNext(); it.next())
        ++count;
    return count;
}

// Comments say what code does without doing it.
QString withoutComments(QString text)
{
    static const QRegularExpression lineComment(QStringLiteral("//[^\n]*"));
    return text.remove(lineComment);
}

} // namespace

TEST(MenusCloseRule, everyMenuAScreenMakesFollowsTheRule)
{
    // A QMenu made on the heap or on the stack, and a window of its own that pops up.
    static const QRegularExpression made(
        QStringLiteral(R"(new\s+QMenu\s*\(|\bQMenu\s+[A-Za-z_]\w*\s*[;({]|Qt::Popup\s*\|)"));
    static const QRegularExpression handed(QStringLiteral(R"(MenuCloseRule::follow\s*\()"));
    QStringList faults;
    QDirIterator files(QStringLiteral(TARVONEL_SOURCE_DIR "/ui"), {QStringLiteral("*.cpp")}, QDir::Files,
                       QDirIterator::Subdirectories);
    int menusSeen = 0;
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QString code = withoutComments(QString::fromUtf8(file.readAll()));
        const qsizetype menus = countMatches(code, made);
        menusSeen += int(menus);
        const qsizetype follows = countMatches(code, handed);
        if (menus > follows)
            faults << QStringLiteral("%1: %2 menus made, %3 handed to MenuCloseRule::follow")
                          .arg(path.mid(int(qstrlen(TARVONEL_SOURCE_DIR)) + 1))
                          .arg(menus)
                          .arg(follows);
    }
    // The walk found the screens' menus at all.
    EXPECT_GT(menusSeen, 10);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}
