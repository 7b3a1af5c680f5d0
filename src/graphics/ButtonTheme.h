#pragma once

#include <QColor>
#include <QList>
#include <QString>

// A named set of three button colours (background, border, text) kept in the button
// themes file that every account of the machine shares. While that file is missing or
// unreadable, the themes built into the program stand in for it; the first save copies
// them into the file together with the new theme.
struct ButtonTheme
{
    qint32 themeId = 0;
    QString themeName;
    // 0 background, 1 border, 2 text: always three.
    QList<QColor> colorsArray;
    // The user may delete it; themes saved by the user always are.
    bool deletable = false;

    // The name shown: a built-in theme's in the interface's language (the file keeps
    // one language's names), a theme of the user's as it was saved.
    QString displayName() const;

    enum SaveResult
    {
        Saved = 1,
        SaveUnparsable = -1,
        SaveNotWritten = -2
    };
    enum DeleteResult
    {
        Deleted = 1,
        DeleteUnparsable = -1,
        DeleteNotFound = -2,
        DeleteNotWritten = -3
    };

    // "ButtonThemes.xml" of the data root's button themes folder.
    static QString themesFilePath();

    // The themes of the file, or of the built-in set when the file cannot be read, in
    // file order. A theme without three readable colours is left out.
    static QList<ButtonTheme> allButtonThemes();
    static QList<ButtonTheme> allButtonThemes(const QString& filePath);

    // Appends this theme (its name and colours, deletable) to the file under a new
    // identifier, one above the largest of the file, which it also receives. A file that
    // does not parse is left as it is.
    SaveResult saveTheme();
    SaveResult saveTheme(const QString& filePath);
    // Removes the theme of this identifier (the last one when several share it).
    DeleteResult deleteTheme() const;
    DeleteResult deleteTheme(const QString& filePath) const;
};
