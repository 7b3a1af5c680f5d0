#pragma once

#include "ui/shell/toolbar/Toolbar.h"

#include <QListWidget>
#include <QPoint>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class Button;
class WindowClickCatcher;

// The symbols of the symbols menu, in file order: the "name" of each entry of the
// resource "HeaderSymboles.plist" (an array of dictionaries). Empty when the resource
// is missing or unreadable.
QStringList headerSymbols();

// What the symbols button tells its owner.
class MessageHeaderSymbolsButtonViewControllerDelegate
{
public:
    virtual ~MessageHeaderSymbolsButtonViewControllerDelegate() = default;
    // The menu is about to open: the owner remembers the focused field.
    virtual void updateTokenViewFocus() = 0;
    virtual void selectedSymbolItem(const QString& symbol) = 0;
};

// The framed grid of symbols; it tells its owner before each drawing, so that the owner
// can close it when the button it hangs from has moved.
class MessageHeaderSymbolsScrollView : public QListWidget
{
    Q_OBJECT

public:
    explicit MessageHeaderSymbolsScrollView(QWidget* parent = nullptr);
    std::function<void()> scrollMenuViewWillDraw;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The special-symbols button of the message header page: a click opens a 260 by 300
// panel of symbols under the button; a click on a symbol closes it and hands the symbol
// to the owner; a click anywhere else, a second click on the button or a move of the
// button closes it too.
class MessageHeaderSymbolsButtonViewController : public QObject
{
    Q_OBJECT

public:
    static constexpr int PanelWidth = 260;
    static constexpr int PanelHeight = 300;

    explicit MessageHeaderSymbolsButtonViewController(const QRect& frame);
    ~MessageHeaderSymbolsButtonViewController() override;

    // The part placed in a toolbar: a slot holding the button.
    ToolbarItemView* buttonMenuView() const { return m_buttonMenuView; }
    Button* buttonMenu() const { return m_buttonMenu; }
    MessageHeaderSymbolsScrollView* symbolList() const { return m_list; }
    QWidget* viewContainer() const { return m_viewContainer; }
    bool isOpen() const { return m_isOpen; }
    void setDelegate(MessageHeaderSymbolsButtonViewControllerDelegate* delegate) { m_delegate = delegate; }

    void setTitle(const QString& text, int style);
    void setImageAtLeft(const QString& imageName);
    void setEnable(bool enabled);
    void setAutoresizingButton();
    void setCloseWhenResizing(bool close) { m_closeWhenResizing = close; }
    bool closeWhenResizing() const { return m_closeWhenResizing; }

    Q_INVOKABLE void openScrollMenu();
    void closeMenu();
    // A symbol was chosen in the list.
    void selectedSymbol(const QString& symbol);
    // The window was resized.
    void didResize();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPoint buttonPoint() const;
    void scrollMenuViewWillDraw();

    QPointer<ToolbarItemView> m_buttonMenuView;
    QPointer<Button> m_buttonMenu;
    QPointer<QWidget> m_viewContainer;
    QPointer<WindowClickCatcher> m_closeMenuButt;
    QPointer<MessageHeaderSymbolsScrollView> m_list;
    QPointer<QWidget> m_window;
    QPoint m_point;
    bool m_isOpen = false;
    bool m_closeWhenResizing = true;
    MessageHeaderSymbolsButtonViewControllerDelegate* m_delegate = nullptr;
};
