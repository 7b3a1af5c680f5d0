#pragma once

#include "ui/screen/popins/PanelQuitButton.h"
#include "ui/screen/popins/PopInHead.h"
#include "ui/screen/popins/PopinSpinner.h"
#include "ui/screen/popins/PopinTitleLabel.h"

#include <QLabel>
#include <QObject>
#include <QPointer>

#include <memory>

class PopinContentController;
class PopinWindowController;
class QKeyEvent;
class QWidget;

// The frame around one popin: a head 32 points high (title, spinner, close button)
// above a container that holds the content's view. Its view sits in the popin window
// of its host; frame geometry follows the popin window's lower-left origin: a size
// change keeps the frame's bottom-left corner where it was.
class PopinMainViewContoller : public QObject, public std::enable_shared_from_this<PopinMainViewContoller>
{
    Q_OBJECT

public:
    static constexpr int kHeadHeight = 32;

    PopinMainViewContoller(std::shared_ptr<PopinContentController> content, bool superpose);
    ~PopinMainViewContoller() override;
    PopinMainViewContoller(const PopinMainViewContoller&) = delete;
    PopinMainViewContoller& operator=(const PopinMainViewContoller&) = delete;

    // The frame's view, laid out around the content at first use.
    QWidget* view();
    bool isViewLoaded() const { return !m_view.isNull(); }

    PopinContentController* content() const { return m_content.get(); }
    bool isSuperposed() const { return m_isSuperposed; }
    std::shared_ptr<PopinWindowController> parentController() const { return m_parent.lock(); }
    void setParentController(const std::weak_ptr<PopinWindowController>& parent) { m_parent = parent; }
    // The view the popin window covers.
    QWidget* hostView() const;
    bool isClosed() const { return m_closed; }

    PopInHead* headView() const { return m_headView; }
    PopinTitleLabel* titleField() const { return m_titleField; }
    PopinSpinner* progressIndicator() const { return m_progressIndicator; }
    PanelQuitButton* closeButton() const { return m_closeButton; }
    QWidget* containerView() const { return m_containerView; }
    bool isHeadHidden() const;

    // The head's close button: ignored while the content locks its buttons; otherwise
    // the content's didClose, then close().
    void close(QObject* sender);
    // Closes without telling the content.
    void close();

    void activateProgressIndicator(bool active);
    void setCloseable(bool closeable);
    // Frame = (content width, content height + 32), container = content size.
    void updateContainerView();
    // Hides the head; the frame shrinks to the container.
    void setHiddenHead();
    // Sizes the frame to the content (with the head when shown) and centres it.
    void updateAndCenterContainerView();

    // Centres the view in its superview, origin truncated to whole points.
    void centerInSuperview();

    // Focus on showing: where the content put it, else its first field to type in,
    // else the frame (which answers Escape and Return).
    void focusFirstField();
    // Escape: the content's dismissing button, else the head's close button (nothing
    // when neither is there). Return: the content's confirming button. True when used.
    bool handleKey(QKeyEvent* event);

private:
    void loadView();
    void setFrameSizeKeepingOrigin(int width, int height);
    void setContainerSize(int width, int height);
    void layoutHead();
    QSize contentSize() const;
    bool eventFilter(QObject* watched, QEvent* event) override;

    std::shared_ptr<PopinContentController> m_content;
    std::weak_ptr<PopinWindowController> m_parent;
    bool m_isSuperposed = false;
    bool m_closed = false;
    bool m_headHidden = false;
    QPointer<QWidget> m_view;
    QPointer<PopInHead> m_headView;
    QPointer<PopinTitleLabel> m_titleField;
    QPointer<PopinSpinner> m_progressIndicator;
    QPointer<PanelQuitButton> m_closeButton;
    QPointer<QWidget> m_containerView;
};
