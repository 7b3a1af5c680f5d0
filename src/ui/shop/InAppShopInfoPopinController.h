#pragma once

#include "ui/screen/popins/PopinContentController.h"

#include <functional>
#include <memory>

class Navigator;
class PointingHandCursorButton;
class QLabel;

// How a purchase ended: a first caption, a second one (which may carry a link), a
// success or failure mark and a close button. A success result is 36 points shorter,
// with its footer at the bottom edge. The close block, when given, runs with the popin
// before it closes. Main thread only.
class InAppShopInfoPopinController : public PopinContentController
{
    Q_OBJECT

public:
    using CloseBlock = std::function<void(InAppShopInfoPopinController* popin)>;

    // `caption2` is rich text: a link in it opens its address in the browser.
    InAppShopInfoPopinController(QString caption1, QString caption2, bool success, CloseBlock close);

    static std::shared_ptr<InAppShopInfoPopinController> display(Navigator& navigator, const QString& caption1,
                                                                 const QString& caption2, bool success,
                                                                 CloseBlock close);

    bool success() const { return m_success; }
    QLabel* caption1() const { return m_caption1; }
    QLabel* caption2() const { return m_caption2; }
    QWidget* footer() const { return m_footer; }
    PointingHandCursorButton* closeButton() const { return m_closeButton; }

    void actionClose();

protected:
    QWidget* loadView() override;

private:
    QString m_captionText1;
    QString m_captionText2;
    bool m_success;
    CloseBlock m_closeBlock;
    QLabel* m_caption1 = nullptr;
    QLabel* m_caption2 = nullptr;
    QLabel* m_image = nullptr;
    QWidget* m_footer = nullptr;
    PointingHandCursorButton* m_closeButton = nullptr;
};
