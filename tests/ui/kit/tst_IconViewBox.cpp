// The box whose label changes its text style under the pointer.
#include "ui/kit/AttributedString.h"
#include "ui/kit/DecorativeViews.h"
#include "ui/kit/FontManagerCreateCampaign.h"

#include <QLabel>
#include <QTest>

class tst_IconViewBox : public QObject
{
    Q_OBJECT

private slots:
    // Entering shows style 49, leaving and pressing style 48; a pointing hand throughout.
    void hoverRestyleTheLabel()
    {
        QWidget window;
        window.resize(240, 80);
        // The box is a child of the window, which lives on the stack and deletes it at the end of
        // the test.
        auto* box = new IconViewBox(&window);
        box->setGeometry(20, 20, 200, 30);
        box->setText(QStringLiteral("Open the gallery"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(box->cursor().shape(), Qt::PointingHandCursor);
        // Both helpers style the label's current text and read its first character. They
        // dereference optionals, so the style has to define a font and a colour.
        const auto styleFont = [&](int style) {
            return *FontManagerCreateCampaign::styledText(box->textField()->text(), style).attributesAt(0).font;
        };
        const auto styleColor = [&](int style) {
            return *FontManagerCreateCampaign::styledText(box->textField()->text(), style)
                        .attributesAt(0)
                        .foregroundColor;
        };
        QCOMPARE(box->currentStyle(), IconViewBox::RestStyle);
        QCOMPARE(box->textField()->font(), styleFont(48));

        // Sent by hand, so the test does not depend on where the real pointer is.
        QEnterEvent enter(QPointF(5, 5), QPointF(25, 25), QPointF(25, 25));
        QApplication::sendEvent(box, &enter);
        QCOMPARE(box->currentStyle(), IconViewBox::HoverStyle);
        QCOMPARE(box->textField()->font(), styleFont(49));
        QCOMPARE(box->textField()->palette().color(QPalette::WindowText), styleColor(49));
        window.grab().save(QStringLiteral("icon_view_box_hover.png"));

        // A press returns to the rest style although no leave event has arrived.
        QTest::mousePress(box, Qt::LeftButton);
        QCOMPARE(box->currentStyle(), IconViewBox::RestStyle);
        // Hover has to be entered again after the press. Otherwise the box would already be at
        // rest and the checks after the leave event would prove nothing.
        QApplication::sendEvent(box, &enter);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(box, &leave);
        QCOMPARE(box->currentStyle(), IconViewBox::RestStyle);
        QCOMPARE(box->textField()->palette().color(QPalette::WindowText), styleColor(48));
    }
};

QTEST_MAIN(tst_IconViewBox)
#include "tst_IconViewBox.moc"
