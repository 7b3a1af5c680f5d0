/*
 * Paints button cells from pictures that KitImages supplies by name at paint time, so no cell here
 * keeps pixels of its own. Control enters at drawWithFrame, which passes the frame on to
 * drawImage, to a bezel step and a title step, or straight to the three-part painter. The filter
 * cell stores just its side and asks the button for its state on each paint.
 */
#include "ui/kit/ImageButtonCells.h"

#include "ui/kit/KitImages.h"
#include "ui/kit/KitPainting.h"

#include <QPainter>

void InfoButtonCell::drawWithFrame(QPainter& painter, const QRectF& frame, QWidget* controlView)
{
    // The override below ignores its image argument, so a null image is enough.
    drawImage(painter, QImage(), frame, controlView);
}

void InfoButtonCell::drawImage(QPainter& painter, const QImage&, const QRectF& frame, QWidget*)
{
    // As the centre piece between two null caps, the icon is stretched over the full frame and
    // does not keep its proportions.
    KitPainting::drawThreePartImage(painter, frame, QImage(), KitImages::imageNamed(QStringLiteral("infoButt.png")),
                                    QImage());
}

void SimpleImageButtonCell::drawWithFrame(QPainter& painter, const QRectF& frame, QWidget* controlView)
{
    drawImage(painter, image(), frame, controlView);
}

void SelectAllButtonCell::drawWithFrame(QPainter& painter, const QRectF& frame, QWidget*)
{
    const QImage part = KitImages::imageNamed(QStringLiteral("iconGridSelectAllPart1-2"));
    // One picture is both the left cap, at its own proportions, and the stretched centre, so it
    // must look right at either width.
    KitPainting::drawThreePartImage(painter, frame, part, part,
                                    KitImages::imageNamed(QStringLiteral("iconGridSelectAllPart3")));
}

void FilterSegButtCell::drawWithFrame(QPainter& painter, const QRectF& frame, QWidget* controlView)
{
    drawBezelWithFrame(painter, frame, controlView);
    const AttributedString title = attributedTitle();
    // The bezel is already painted, so the title lands on top of it. In a frame 20 high it gets
    // the upper 17.
    if (title.length() > 0)
        drawTitle(painter, title, QRectF(frame.left(), frame.top(), frame.width(), frame.height() * 0.85), controlView);
}

void FilterSegButtCell::drawBezelWithFrame(QPainter& painter, const QRectF& frame, QWidget*)
{
    // The side comes before the cap's name: the left half, switched on, gives "filterSegOnLeft"
    // and its left cap is "filterSegOnLeftLeft.png".
    const QString prefix = QStringLiteral("filterSeg%1%2")
                               .arg(isOn() ? QStringLiteral("On") : QStringLiteral("Off"),
                                    m_side == Side::Left ? QStringLiteral("Left") : QStringLiteral("Right"));
    KitPainting::drawThreePartImage(painter, frame, KitImages::imageNamed(prefix + QStringLiteral("Left.png")),
                                    KitImages::imageNamed(prefix + QStringLiteral("Center.png")),
                                    KitImages::imageNamed(prefix + QStringLiteral("Right.png")));
}
