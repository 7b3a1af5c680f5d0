#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The base of the quick HTML editor's sheets: a dialog modal to its window (the main
// window), whose texts are interface texts in the application's text styles. A sheet
// closes itself from its buttons and is deleted once closed.
class QuickHtmlSheet : public QDialog
{
    Q_OBJECT

public:
    explicit QuickHtmlSheet(QWidget* window);

    // Shows the sheet over its window without waiting.
    void present();

protected:
    QLabel* styledLabel(const char* key, int style, QWidget* parent = nullptr);
    QPushButton* styledButton(const char* key, int style, QWidget* parent = nullptr);
    // The widget's font in the text style.
    static void applyStyle(QWidget* widget, int style);
};
