#pragma once

#include "graphics/ButtonTheme.h"

#include <QObject>

class ThemeListView;

// Told of the choices and delete requests of a button themes list.
class ButtonThemeTableControllerDelegate
{
public:
    virtual ~ButtonThemeTableControllerDelegate() = default;
    virtual void didSelectButtonTheme(const ButtonTheme& theme) = 0;
    // The owner deletes the theme, then calls initThemes and reloads.
    virtual void didDeleteButtonTheme(const ButtonTheme& theme) = 0;
};

// Fills a theme list with the button themes of the themes file and tells its delegate
// which theme the user chose or asked to delete.
class ButtonThemeTableController : public QObject
{
    Q_OBJECT

public:
    // The file is the shared button themes file unless given.
    explicit ButtonThemeTableController(ThemeListView* table, const QString& filePath = ButtonTheme::themesFilePath(),
                                        QObject* parent = nullptr);

    void setDelegate(ButtonThemeTableControllerDelegate* delegate) { m_delegate = delegate; }
    const QList<ButtonTheme>& themes() const { return m_themes; }
    int selectedThemeIndex() const { return m_selectedThemeIndex; }

    // Reads the themes again and gives them to the list (without reloading it).
    void initThemes();
    void reloadData();
    // Selects the row (which must exist), reloads, tells the delegate.
    void chooseThemeAtIndex(int index);
    void deselectAll();

private:
    ThemeListView* m_table;
    QString m_filePath;
    ButtonThemeTableControllerDelegate* m_delegate = nullptr;
    QList<ButtonTheme> m_themes;
    int m_selectedThemeIndex = -1;
};
