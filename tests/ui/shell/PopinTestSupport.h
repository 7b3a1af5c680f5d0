#pragma once

// Shared pieces of the popin tests: a stand-in main window, popin lookup and clicks.
#include "graphics/ColorSystem.h"
#include "ui/kit/KitFonts.h"
#include "ui/screen/popins/PopinContentController.h"
#include "ui/screen/popins/PopinMainViewContoller.h"
#include "ui/screen/popins/PopinManager.h"
#include "ui/screen/popins/PopinWindowController.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <memory>

namespace PopinTest {

// A main window: a dark bar along the top and, below it, the content view that popins
// cover, with a few controls of a screen in it.
class MainWindow : public QWidget
{
public:
    explicit MainWindow(const QSize& size = QSize(1000, 680))
    {
        resize(size);
        setAutoFillBackground(true);
        QPalette windowPalette = palette();
        windowPalette.setColor(QPalette::Window, ColorSystem::darkGreyColor());
        setPalette(windowPalette);
        auto* bar = new QLabel(QStringLiteral("  Tarvonel   ›  Campaigns  ›  Summer sale"), this);
        bar->setGeometry(0, 0, size.width(), 44);
        QPalette barPalette = bar->palette();
        barPalette.setColor(QPalette::WindowText, Qt::white);
        bar->setPalette(barPalette);

        content = new QWidget(this);
        content->setObjectName(QStringLiteral("contentView"));
        content->setGeometry(0, 44, size.width(), size.height() - 44);
        content->setAutoFillBackground(true);
        QPalette contentPalette = content->palette();
        contentPalette.setColor(QPalette::Window, QColor(246, 246, 246));
        content->setPalette(contentPalette);
        auto* heading = new QLabel(QStringLiteral("Campaigns"), content);
        heading->setFont(KitFonts::arial(20, KitFonts::Trait::Bold));
        heading->setGeometry(30, 24, 300, 30);
        for (int row = 0; row < 8; ++row) {
            auto* line = new QLabel(
                QStringLiteral("Newsletter %1 — sent to %2 contacts").arg(row + 1).arg(1200 + 37 * row), content);
            line->setGeometry(30, 70 + row * 40, 600, 30);
        }
        screenButton = new QPushButton(QStringLiteral("New campaign"), content);
        screenButton->setGeometry(800, 24, 150, 30);
    }

    QWidget* content = nullptr;
    QPushButton* screenButton = nullptr;
};

inline std::shared_ptr<PopinWindowController> controllerOf(QWidget* host)
{
    return PopinManager::instance().windowControllerForView(host);
}

// The frame of the popin now on top of the host's stack.
inline std::shared_ptr<PopinMainViewContoller> topFrame(QWidget* host)
{
    const auto controller = controllerOf(host);
    if (!controller || controller->mainViewStack().isEmpty())
        return nullptr;
    return controller->mainViewStack().last();
}

inline void click(QAbstractButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
}

// Registers the window's content view as the main window's for the test's length.
class MainWindowRegistration
{
public:
    explicit MainWindowRegistration(QWidget* contentView, int* focusCount = nullptr, int* resizeCount = nullptr)
    {
        PopinManager::MainWindowHooks hooks;
        hooks.contentView = [contentView] { return contentView; };
        hooks.becomeFocusedWindow = [focusCount] {
            if (focusCount)
                ++*focusCount;
        };
        hooks.didResize = [resizeCount] {
            if (resizeCount)
                ++*resizeCount;
        };
        PopinManager::instance().setMainWindowHooks(hooks);
    }
    ~MainWindowRegistration() { PopinManager::instance().setMainWindowHooks({}); }
    MainWindowRegistration(const MainWindowRegistration&) = delete;
    MainWindowRegistration& operator=(const MainWindowRegistration&) = delete;
};

} // namespace PopinTest
