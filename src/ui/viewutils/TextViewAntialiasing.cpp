/*
 * Gives text views an antialiased, vertically hinted font, either one by one or through an event
 * filter on the application. The filter catches each text view's Polish event and passes the view
 * to applySmoothText. Views polished before the filter is installed are not revisited.
 */
#include "TextViewAntialiasing.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace TextViewAntialiasing {

namespace {

bool isTextView(const QObject* object)
{
    return qobject_cast<const QTextEdit*>(object) || qobject_cast<const QPlainTextEdit*>(object) ||
           qobject_cast<const QLineEdit*>(object);
}

class PolishFilter : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The cast is valid because isTextView has already matched a widget class.
        if (event->type() == QEvent::Polish && isTextView(watched))
            applySmoothText(static_cast<QWidget*>(watched));
        // False lets the event go on to the widget, which still needs its normal polishing.
        return false;
    }
};

} // namespace

void applySmoothText(QWidget* textView)
{
    if (!textView)
        return;
    QFont font = textView->font();
    // Setting a font sends change events, so a view that already has both settings is left alone.
    if (font.styleStrategy() & QFont::PreferAntialias && font.hintingPreference() == QFont::PreferVerticalHinting)
        return;
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferAntialias));
    // Vertical hinting only: glyphs keep their fractional horizontal positions.
    font.setHintingPreference(QFont::PreferVerticalHinting);
    textView->setFont(font);
}

void installForApplication(QApplication* application)
{
    if (application)
        application->installEventFilter(new PolishFilter(application));
}

} // namespace TextViewAntialiasing
