#pragma once

// The notice of an address that nothing opened, wherever it shows: over the main
// window, the sign-in window or a screen shown on its own.
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

namespace NotOpenedNotice {

// The address field of the notice that shows; null while none does.
inline QLineEdit* shownAddress()
{
    for (QWidget* widget : QApplication::allWidgets()) {
        if (widget->objectName() == u"linkNotOpenedAddress" && widget->isVisible())
            return qobject_cast<QLineEdit*>(widget);
    }
    return nullptr;
}

// A person's click on the notice's copy button; what the clipboard then holds (empty
// when no notice shows).
inline QString copyByClick()
{
    QLineEdit* field = shownAddress();
    if (!field)
        return {};
    auto* copy = field->parentWidget()->findChild<QAbstractButton*>(QStringLiteral("linkNotOpenedCopy"));
    if (!copy || !copy->isVisible())
        return {};
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(copy, Qt::LeftButton);
    return QGuiApplication::clipboard()->text();
}

} // namespace NotOpenedNotice
