// The sign-in and account windows' buttons look the same with the keyboard's focus as
// without: no frame drawn inside them ("Open this account" showed a darker rectangle
// around its text once focused).
#include "ScreenGrab.h"

#include "ui/shell/login/SplashStyle.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <functional>

Q_DECLARE_METATYPE(std::function<QPushButton*(QWidget*)>)

class tst_SplashButtons : public QObject
{
    Q_OBJECT

private slots:
    void focusDrawsNoFrameInsideAButton_data()
    {
        QTest::addColumn<std::function<QPushButton*(QWidget*)>>("make");
        QTest::newRow("primary") << std::function<QPushButton*(QWidget*)>(
            [](QWidget* parent) { return SplashStyle::primaryButton(QStringLiteral("Open this account"), parent); });
        QTest::newRow("secondary") << std::function<QPushButton*(QWidget*)>(
            [](QWidget* parent) { return SplashStyle::secondaryButton(QStringLiteral("Create an account"), parent); });
    }
    void focusDrawsNoFrameInsideAButton()
    {
        QFETCH(std::function<QPushButton*(QWidget*)>, make);
        QWidget window;
        window.resize(320, 120);
        QPushButton* button = make(&window);
        // A second control takes the focus away.
        QPushButton* other = SplashStyle::secondaryButton(QStringLiteral("Other"), &window);
        button->setGeometry(20, 20, 240, 40);
        other->setGeometry(20, 70, 120, 40);
        button->setFocusPolicy(Qt::StrongFocus);
        other->setFocusPolicy(Qt::StrongFocus);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));

        other->setFocus();
        QTRY_VERIFY(other->hasFocus());
        const QImage unfocused = button->grab().toImage();
        // Reached with the Tab key: the styles draw their focus frame only then.
        QTest::keyClick(other, Qt::Key_Tab);
        QTRY_VERIFY(button->hasFocus());
        const QImage focused = button->grab().toImage();
        grabScreen(&window, QStringLiteral("splash_button_focused_") + QString::fromLatin1(QTest::currentDataTag()));
        QCOMPARE(focused, unfocused);
    }
};

QTEST_MAIN(tst_SplashButtons)
#include "tst_SplashButtons.moc"
