/*
 * Makes the login fields by giving the kit's fields a cell of their own, then a common font,
 * height and icon. The cell works out the text rectangle from the icon and the current message,
 * and draws the message in the space it kept free. That rectangle follows a change of message only
 * when updateTextRect() is called, which setError() and the end of an edit do.
 */
#include "SplashFields.h"

#include "ui/kit/KitFonts.h"
#include "ui/kit/TarvonelSecureTextfield.h"
#include "ui/kit/TarvonelTextfield.h"
#include "ui/kit/WhiteSecureTextFieldCell.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

constexpr int FieldHeight = 40;
constexpr qreal MessageGap = 10;
constexpr qreal IconGap = 12;

// A cell whose title rectangle ends before the message, which is drawn in the full one.
template <typename Base> class NarrowingCell : public Base
{
public:
    NarrowingCell()
    {
        // Base depends on the template parameter, so its members are found only through this->.
        this->setCornerRadius(6);
        this->setUseShadow(false);
        this->setBorderColor(QColor(213, 213, 218));
        this->setTextRightOffset(6);
    }

    // From a base rectangle of 30 to 290, an icon moves the left edge to 42, and a message 80 wide
    // moves the right one to 290 - 80 - 10 = 200.
    QRectF titleRectForBounds(const QRectF& bounds) const override
    {
        QRectF rect = Base::titleRectForBounds(bounds);
        // The icon is centred in a square of the field's height: the text starts after it.
        if (!this->leftIcon().isNull())
            rect.setLeft(rect.left() + IconGap);
        const QString message = this->message().text;
        if (!message.isEmpty())
            rect.setRight(rect.right() - QFontMetricsF(KitFonts::arial(11)).horizontalAdvance(message) - MessageGap);
        return rect;
    }

    void drawOverTextWithFrame(QPainter& painter, const QRectF& frame, QLineEdit* control) override
    {
        const typename Base::Message shown = this->message();
        if (shown.text.isEmpty())
            return;
        painter.save();
        painter.setFont(KitFonts::arial(11));
        painter.setPen(shown.color);
        // Taken from Base and not from the override, whose rectangle already leaves the message
        // out. The message ends 8 short of the right edge, so MessageGap has to stay above 8 to
        // keep it off the text.
        const QRectF area = Base::titleRectForBounds(frame).adjusted(0, 0, -8, 0);
        painter.drawText(QRectF(area.left(), frame.top(), area.width(), frame.height()),
                         Qt::AlignRight | Qt::AlignVCenter, shown.text);
        painter.restore();
        Q_UNUSED(control);
    }
};

// Also recomputes the text rectangle on editingFinished, that is on Return or when the focus
// leaves, not at each keystroke.
template <typename Field> void prepare(Field* field, const QString& placeholder, const QImage& icon)
{
    QFont font = KitFonts::arial(14);
    font.setPixelSize(14);
    field->setFont(font);
    field->setPlaceholderText(placeholder);
    field->setFixedHeight(FieldHeight);
    if (!icon.isNull())
        field->setLeftIcon(icon);
    // The message may appear or go away at any edit.
    QObject::connect(field, &QLineEdit::editingFinished, field, [field] { field->updateTextRect(); });
}

} // namespace

namespace SplashFields {

TarvonelTextfield* textField(const QString& placeholder, QWidget* parent, const QImage& icon)
{
    auto* field = new TarvonelTextfield(parent);
    field->setCell(std::make_unique<NarrowingCell<WhiteTextFieldCell>>());
    prepare(field, placeholder, icon);
    return field;
}

TarvonelSecureTextfield* secureField(const QString& placeholder, QWidget* parent, const QImage& icon)
{
    auto* field = new TarvonelSecureTextfield(parent);
    field->setCell(std::make_unique<NarrowingCell<WhiteSecureTextFieldCell>>());
    field->setEchoMode(QLineEdit::Password);
    prepare(field, placeholder, icon);
    return field;
}

void setError(TarvonelTextfield* field, bool error)
{
    field->setIsError(error);
    // Comes after the state is set, since the rectangle is measured from the message shown at that
    // moment.
    field->updateTextRect();
}

void setError(TarvonelSecureTextfield* field, bool error)
{
    field->setIsError(error);
    field->updateTextRect();
}

} // namespace SplashFields
