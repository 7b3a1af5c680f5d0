#pragma once

#include "ui/kit/AttributedString.h"

#include <QAbstractButton>
#include <QByteArray>
#include <QImage>
#include <QPointer>
#include <QRectF>
#include <QVariant>

#include <memory>

class ButtonCell;

// The base of every button of the application. A ButtonCell draws it. Beyond
// QAbstractButton it has:
// - a target and an action: the name of a slot or invokable method of the target,
//   taking nothing or the button, called on each click after `clicked`;
// - a click log: a press of an enabled button logs "[USER] BUTTON (…)" before its action
//   runs; a press is refused (and an error logged) when the target has no such method,
//   or when there is an action without a target;
// - frames on whole points: every coordinate and size is truncated toward zero;
// - interface attributes given by key (setValueForUndefinedKey).
class Button : public QAbstractButton
{
    Q_OBJECT

public:
    // How a click changes the state: not at all, or on/off in turn.
    enum class ButtonType
    {
        MomentaryPushIn,
        PushOnPushOff
    };

    explicit Button(QWidget* parent = nullptr);
    ~Button() override;

    ButtonCell* cell() const { return m_cell.get(); }
    void setCell(std::unique_ptr<ButtonCell> cell);

    QString title() const { return m_attributedTitle.string(); }
    // The text in the default title attributes.
    void setTitle(const QString& title);
    // System font 13, centred.
    static TextAttributes defaultTitleAttributes();
    AttributedString attributedTitle() const { return m_attributedTitle; }
    virtual void setAttributedTitle(const AttributedString& title);
    QString alternateTitle() const { return m_alternateTitle; }
    void setAlternateTitle(const QString& title) { m_alternateTitle = title; }
    QImage image() const { return m_image; }
    virtual void setImage(const QImage& image);
    QImage alternateImage() const { return m_alternateImage; }
    virtual void setAlternateImage(const QImage& image);
    bool isBordered() const { return m_bordered; }
    void setBordered(bool bordered);
    bool state() const { return m_state; }
    void setState(bool on);
    ButtonType buttonType() const { return m_buttonType; }
    void setButtonType(ButtonType type) { m_buttonType = type; }
    // A number the owner tells buttons apart by.
    qint64 tag() const { return m_tag; }
    void setTag(qint64 tag) { m_tag = tag; }
    // The view's opacity, 1 by default.
    qreal alphaValue() const { return m_alphaValue; }
    void setAlphaValue(qreal alpha);

    QObject* target() const { return m_target; }
    void setTarget(QObject* target) { m_target = target; }
    QByteArray action() const { return m_action; }
    void setAction(const QByteArray& action) { m_action = action; }
    void setTarget(QObject* target, const QByteArray& action);

    QRectF frame() const { return QRectF(geometry()); }
    void setFrame(const QRectF& frame);
    void setFrameOrigin(const QPointF& origin);
    void setFrameSize(const QSizeF& size);

    // Interface attributes: "localized", "alternateLocalized", "fontName",
    // "autoresizing", "noCellMask", "fontColor", "fontAndImageColor", "imageColor",
    // "alternateImageColor" and "sizeImage"; any other key translates the title.
    virtual void setValueForUndefinedKey(const QVariant& value, const QString& key);
    // Underlines the whole title.
    void underline();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool targetAnswersAction() const;
    void performAction();
    void fitWidthToTitle(const QString& mode);
    void setLocalizedTitle(const QString& key);
    void translateTitle(const QVariant& value);

    std::unique_ptr<ButtonCell> m_cell;
    AttributedString m_attributedTitle;
    QString m_alternateTitle;
    QImage m_image;
    QImage m_alternateImage;
    bool m_bordered = true;
    bool m_state = false;
    ButtonType m_buttonType = ButtonType::MomentaryPushIn;
    qreal m_alphaValue = 1;
    qint64 m_tag = 0;
    QPointer<QObject> m_target;
    QByteArray m_action;
};
