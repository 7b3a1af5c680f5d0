/*
 * Runs ButtonTheme's reading, saving and deleting against one XML file in a temporary folder, then
 * checks the names shown for each language. The calls take the file's path, so a test writes the
 * file, makes a call and looks at three things: the result code, the themes read back and
 * sometimes the raw bytes. Saving also writes the new identifier into the theme object, which a
 * later delete by that object relies on. Where a save is refused, the tests expect the identifier
 * to stay 0.
 */
#include "QtPrinters.h"
#include "core/Strings.h"
#include "graphics/ButtonTheme.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// GoogleTest builds a new fixture for each test, so each one starts with an empty folder and no
// theme file, and none sees the themes another saved.
class ButtonThemes : public ::testing::Test
{
protected:
    QString path() const { return m_dir.filePath(QStringLiteral("Data/ButtonThemes.xml")); }
    // Gives empty bytes when the file cannot be opened, so a missing file and an empty one look
    // alike here.
    QByteArray fileBytes() const
    {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The assertion needs a function returning void, so a failure is recorded by GoogleTest and
    // not returned. It leaves this helper only.
    void writeFile(const QByteArray& bytes) const
    {
        // QFile does not create missing folders, so "Data" has to exist before the file is opened.
        QDir().mkpath(m_dir.filePath(QStringLiteral("Data")));
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // The identifier is left for saveTheme to give. The second colour is transparent, that is 0,
    // 0, 0 with alpha 0, which shows what becomes of the alpha in a file that holds "#RRGGBB"
    // texts.
    static ButtonTheme newTheme(const QString& name)
    {
        ButtonTheme theme;
        theme.themeName = name;
        theme.colorsArray = {QColor(0x12, 0x34, 0x56), QColor(Qt::transparent), QColor(255, 255, 255)};
        return theme;
    }
    // Keeps the order in which the themes are read and does not sort, so comparisons check the
    // order as well as the numbers.
    QList<qint32> ids() const
    {
        QList<qint32> list;
        for (const ButtonTheme& theme : ButtonTheme::allButtonThemes(path()))
            list.append(theme.themeId);
        return list;
    }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(ButtonThemes, WithoutFileTheBuiltInThemesStandInUntilTheFirstSave)
{
    // Read before the save to serve as the reference; the check below shows that reading alone
    // creates no file.
    const QList<ButtonTheme> builtIn = ButtonTheme::allButtonThemes(path());
    ASSERT_FALSE(builtIn.isEmpty());
    EXPECT_FALSE(QFile::exists(path()));

    ButtonTheme theme = newTheme(QStringLiteral("Mine"));
    ASSERT_EQ(theme.saveTheme(path()), ButtonTheme::Saved);
    const QList<ButtonTheme> saved = ButtonTheme::allButtonThemes(path());
    ASSERT_EQ(saved.size(), builtIn.size() + 1);
    // The first save writes the built-in themes ahead of the new one. Without them the list would
    // shrink to the user's single theme as soon as a file existed.
    for (int i = 0; i < builtIn.size(); ++i)
        EXPECT_EQ(saved[i].themeName, builtIn[i].themeName);
    qint32 largest = 0;
    for (const ButtonTheme& t : builtIn)
        largest = std::max(largest, t.themeId);
    EXPECT_EQ(theme.themeId, largest + 1);
    EXPECT_EQ(saved.last().themeId, largest + 1);
    // newTheme does not touch this flag, yet the saved theme must read back as one the user may
    // delete.
    EXPECT_TRUE(saved.last().deletable);
    EXPECT_EQ(saved.last().colorsArray[0], QColor(0x12, 0x34, 0x56));
    // A transparent colour is written from its components alone.
    EXPECT_TRUE(fileBytes().contains("<Color2>#000000</Color2>"));
}

TEST_F(ButtonThemes, NamesWithMarkupCharactersRoundTrip)
{
    // Written without escaping, the second name would close its own element and add an identifier
    // of 99. The three themes go to the same file one after the other, so the one just saved is
    // the last read.
    for (const QString& name :
         {QStringLiteral("A&B <1>"), QStringLiteral("</Name><Id>99</Id>"), QStringLiteral("Été \"quoted\"")}) {
        ButtonTheme theme = newTheme(name);
        ASSERT_EQ(theme.saveTheme(path()), ButtonTheme::Saved) << name.toStdString();
        EXPECT_EQ(ButtonTheme::allButtonThemes(path()).last().themeName, name);
    }
}

TEST_F(ButtonThemes, IdentifiersStayUniqueWhateverTheOrderAndDeletions)
{
    // Identifiers out of order: the next one is above the largest, not the last.
    writeFile(R"(<ButtonThemes>
      <ThemeButton><Id>5</Id><Name>a</Name><Deletable>true</Deletable><Color1>#111111</Color1><Color2>#222222</Color2><Color3>#333333</Color3></ThemeButton>
      <ThemeButton><Id>2</Id><Name>b</Name><Deletable>yes</Deletable><Color1>#111111</Color1><Color2>#222222</Color2><Color3>#333333</Color3></ThemeButton>
    </ButtonThemes>)");
    ButtonTheme first = newTheme(QStringLiteral("first"));
    ASSERT_EQ(first.saveTheme(path()), ButtonTheme::Saved);
    EXPECT_EQ(first.themeId, 6);

    // Delete the first theme, then save twice: no identifier is ever shared, and each
    // delete removes the theme asked for.
    ButtonTheme five = ButtonTheme::allButtonThemes(path()).first();
    ASSERT_EQ(five.deleteTheme(path()), ButtonTheme::Deleted);
    // The file held 5, 2 and 6; removing 5 keeps the order of the others.
    EXPECT_EQ(ids(), (QList<qint32>{2, 6}));
    // This works from the object that was saved, because the save set its identifier to 6.
    ASSERT_EQ(first.deleteTheme(path()), ButtonTheme::Deleted);
    ButtonTheme second = newTheme(QStringLiteral("second"));
    ButtonTheme third = newTheme(QStringLiteral("third"));
    ASSERT_EQ(second.saveTheme(path()), ButtonTheme::Saved);
    ASSERT_EQ(third.saveTheme(path()), ButtonTheme::Saved);
    // With 5 and 6 gone the largest identifier left is 2, so the next two are 3 and 4. Identifiers
    // are unique among the themes in the file, but a number above the largest one left can be
    // given again.
    EXPECT_EQ(ids(), (QList<qint32>{2, 3, 4}));
    EXPECT_EQ(ButtonTheme::allButtonThemes(path())[0].deletable, true) << "\"yes\" reads as true";

    ButtonTheme missing;
    missing.themeId = 42;
    EXPECT_EQ(missing.deleteTheme(path()), ButtonTheme::DeleteNotFound);
}

TEST_F(ButtonThemes, MalformedFileIsLeftUntouched)
{
    // The first theme is complete; the text breaks off inside the second one's identifier.
    const QByteArray malformed = "<ButtonThemes><ThemeButton><Id>1</Id><Name>x</Name>"
                                 "<Color1>#111111</Color1><Color2>#222222</Color2><Color3>#333333</Color3>"
                                 "</ThemeButton><ThemeButton><Id>2";
    writeFile(malformed);
    ButtonTheme theme = newTheme(QStringLiteral("new"));
    EXPECT_EQ(theme.saveTheme(path()), ButtonTheme::SaveUnparsable);
    EXPECT_EQ(theme.themeId, 0);
    // Theme 1 can be read from the file, yet its deletion is refused too: rewriting a file that
    // does not parse to its end would lose whatever follows the break.
    ButtonTheme one;
    one.themeId = 1;
    EXPECT_EQ(one.deleteTheme(path()), ButtonTheme::DeleteUnparsable);
    EXPECT_EQ(fileBytes(), malformed);
    // The list shows what can still be read.
    ASSERT_EQ(ButtonTheme::allButtonThemes(path()).size(), 1);
}

TEST_F(ButtonThemes, ThemesWithoutThreeColoursAreLeftOut)
{
    // The first theme lacks a third colour, and the second has one of four digits, which is no
    // colour. The third is kept: its element names differ in case, and "#333" is an accepted short
    // form.
    writeFile(
        R"(<r><ThemeButton><Id>1</Id><Name>two</Name><Color1>#111111</Color1><Color2>#222222</Color2></ThemeButton>
      <ThemeButton><Id>2</Id><Name>bad</Name><Color1>#1111</Color1><Color2>#222222</Color2><Color3>#333</Color3></ThemeButton>
      <ThemeButton><ID>3</ID><name>ok</name><color1>#111111</color1><color2>#222222</color2><color3>#333</color3></ThemeButton></r>)");
    const QList<ButtonTheme> themes = ButtonTheme::allButtonThemes(path());
    ASSERT_EQ(themes.size(), 1);
    EXPECT_EQ(themes[0].themeName, QStringLiteral("ok"));
    EXPECT_EQ(themes[0].themeId, 3);
    // The theme has no Deletable element, and its absence reads as false.
    EXPECT_FALSE(themes[0].deletable);
}

TEST_F(ButtonThemes, AFailedWriteIsReportedAndGivesNoIdentifier)
{
    // A folder where the file should be: it cannot be read, and cannot be replaced.
    ASSERT_TRUE(QDir().mkpath(path()));
    ButtonTheme theme = newTheme(QStringLiteral("x"));
    EXPECT_EQ(theme.saveTheme(path()), ButtonTheme::SaveNotWritten);
    EXPECT_EQ(theme.themeId, 0);
    EXPECT_TRUE(QFileInfo(path()).isDir());
    EXPECT_FALSE(ButtonTheme::allButtonThemes(path()).isEmpty()) << "the built-in themes stand in";
}

// The built-in themes are named in the interface's language, whatever language the file
// keeps; a theme of the user's keeps the name it was saved with.
TEST_F(ButtonThemes, BuiltInThemesAreNamedInTheInterfaceLanguage)
{
    struct Case
    {
        const char* language;
        QStringList names;
    };
    const Case cases[] = {
        {"en", {"Orange", "Blue", "Green", "Grey", "Black"}},
        {"fr", {"Orange", "Bleu", "Vert", "Gris", "Noir"}},
    };
    // Read once, before any language is set: the same objects must give other names after each
    // switch, so displayName has to look the language up when called.
    const QList<ButtonTheme> builtIn = ButtonTheme::allButtonThemes(path());
    ASSERT_EQ(builtIn.size(), 5);
    // The name is also that of a built-in theme in French. Translated by its name, it would turn
    // into "Blue" in English.
    ButtonTheme mine = newTheme(QStringLiteral("Bleu"));
    mine.deletable = true;
    mine.themeId = 2;
    for (const Case& c : cases) {
        Strings::setLanguage(QString::fromLatin1(c.language));
        QStringList names;
        for (const ButtonTheme& theme : builtIn)
            names.append(theme.displayName());
        EXPECT_EQ(names, c.names) << c.language;
        EXPECT_EQ(mine.displayName(), QStringLiteral("Bleu")) << c.language;
    }
    // The loop ends in French, and the language is not part of the fixture, so it is put back for
    // the tests that run after this one.
    Strings::setLanguage(QStringLiteral("en"));
}
