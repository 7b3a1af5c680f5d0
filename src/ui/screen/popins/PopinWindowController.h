#pragma once

#include "ui/screen/popins/PopinWindow.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <memory>

class MaskingView;
class PopinContentController;
class PopinMainViewContoller;
class QWidget;

// The popin window of one host view and its stack of popins, bottom first: only the
// top one is shown, unless a popin was superposed on the one below it.
class PopinWindowController : public QObject, public std::enable_shared_from_this<PopinWindowController>
{
    Q_OBJECT

public:
    PopinWindowController();
    ~PopinWindowController() override;
    PopinWindowController(const PopinWindowController&) = delete;
    PopinWindowController& operator=(const PopinWindowController&) = delete;

    PopinWindow* window() const { return m_window; }
    MaskingView* maskingView() const;
    QWidget* hostView() const;
    const QList<std::shared_ptr<PopinMainViewContoller>>& mainViewStack() const { return m_mainViewStack; }

    // Pushes a frame for the content over the host and shows it.
    void displayContentPopin(const std::shared_ptr<PopinContentController>& content, QWidget* host, bool superpose);
    // Pops that frame, wherever it is in the stack; the new top shows again.
    void didClose(PopinMainViewContoller* frame);
    // Hides the popin window and gives the main window back its focus.
    void close();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void recenterFrames();

    QPointer<PopinWindow> m_window;
    QList<std::shared_ptr<PopinMainViewContoller>> m_mainViewStack;
};
