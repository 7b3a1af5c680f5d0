#pragma once

#include "ui/kit/PointingHandCursorButton.h"
#include "ui/screen/popins/PopinContentController.h"

#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <functional>
#include <memory>

class QWidget;

// Before a run on a campaign whose two sends carry different messages: the thumbnails
// of messages A and B, a click on one chooses it (A at first), OK runs the chosen one.
// Cancel (or the head's cross) closes it without a run; the callback runs at most once.
class PreviewMessageChoicePopinController : public PopinContentController
{
    Q_OBJECT

public:
    // true for message A.
    using OkBlock = std::function<void(bool isMessageA)>;

    PreviewMessageChoicePopinController(const QImage& thumbnailA, const QImage& thumbnailB, OkBlock ok);
    ~PreviewMessageChoicePopinController() override;

    bool isSelectedA() const { return m_isSelectedA; }
    QPushButton* buttonA() const { return m_buttonA; }
    QPushButton* buttonB() const { return m_buttonB; }
    PointingHandCursorButton* okButton() const { return m_ok; }
    PointingHandCursorButton* cancelButton() const { return m_cancel; }

public slots:
    void buttonAAction();
    void buttonBAction();
    void ok();
    void cancel();

protected:
    QWidget* loadView() override;

private:
    void layoutChoice();

    QImage m_thumbnailA;
    QImage m_thumbnailB;
    OkBlock m_okBlock;
    bool m_isSelectedA = true;
    QPointer<QWidget> m_viewA;
    QPointer<QWidget> m_viewB;
    QPointer<QLabel> m_labelA;
    QPointer<QLabel> m_labelB;
    QPointer<QPushButton> m_buttonA;
    QPointer<QPushButton> m_buttonB;
    QPointer<PointingHandCursorButton> m_ok;
    QPointer<PointingHandCursorButton> m_cancel;
};
