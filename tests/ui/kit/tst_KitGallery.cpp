// A sample panel of the kit, grabbed to PNG so that a person can look at it.
#include "graphics/ColorSystem.h"
#include "ui/kit/ActivatedButton.h"
#include "ui/kit/CustomButtonCell.h"
#include "ui/kit/CustomColoredView.h"
#include "ui/kit/FixedColoredViews.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/HighlightedButton.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/kit/TextField.h"

#include "KitPixels.h"
#include "ScreenGrab.h"

#include <QLabel>
#include <QPainter>
#include <QTest>

#include <cmath>
#include <functional>

using namespace KitPixels;

namespace {

// Text styles, one per line, white ones on a dark band.
class StyleSamples : public QWidget
{
public:
    explicit StyleSamples(QList<int> codes, QWidget* parent = nullptr)
        : QWidget(parent)
        , m_codes(std::move(codes))
    {
    }

protected:
    // Flows the samples down the first column and then down the second. The width holds two
    // columns, so codes that need a third would be drawn outside the widget.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        const int columnWidth = width() / 2;
        int x = 0;
        int y = 4;
        for (int code : m_codes) {
            const AttributedString text =
                FontManager::styledText(QStringLiteral("%1 — Campagne d'été envoyée, ouvertures 42 %").arg(code), code);
            // Measured at the same width that draw uses below, so that lines wrap alike. At a
            // widget width of 800 a column is 400 and the text gets 388; the extra 4 leaves 2
            // above and 2 below.
            const int height = int(std::ceil(text.heightForWidth(columnWidth - 12))) + 4;
            // Tested before drawing, so a sample moves whole to the next column and is not split.
            // The local height hides the method, hence this->.
            if (y + height > this->height()) {
                x += columnWidth;
                y = 4;
            }
            const std::optional<QColor> color = text.attributesAt(0).foregroundColor;
            // The first character decides for the whole sample. A light text would vanish on the
            // white background, so it gets a dark band, drawn before the text.
            if (color && color->lightness() > 200)
                painter.fillRect(QRect(x, y, columnWidth, height), ColorSystem::grey90Color());
            text.draw(painter, QRectF(x + 6, y + 2, columnWidth - 12, height - 4));
            y += height;
        }
    }

private:
    QList<int> m_codes;
};

QImage icon()
{
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it has to be cleared before the disc is drawn.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // A black disc on a transparent ground lets a tinted sample be told from an untinted one.
    painter.setBrush(Qt::black);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(2, 2, 12, 12));
    return image;
}

} // namespace

class TestKitGallery : public QObject
{
    Q_OBJECT

private slots:
    void grabSamplePanel();
};

// Lays every sample out by hand on one panel and saves a picture of it. The checks cover only the
// saved file and its size; how the samples look is left to the person viewing it.
void TestKitGallery::grabSamplePanel()
{
    QWidget panel;
    panel.setAutoFillBackground(true);
    QPalette palette = panel.palette();
    palette.setColor(QPalette::Window, QColor(238, 238, 238));
    panel.setPalette(palette);
    panel.resize(820, 640);

    // Buttons with the configurable cell, one per state or setting.
    struct Sample
    {
        QString name;
        // Receives both objects because the settings are split: the down, on and enabled states
        // belong to the button, while colours, corners and shadows belong to the cell.
        std::function<void(PointingHandCursorButton&, CustomButtonCell&)> setUp;
    };
    const QList<Sample> samples = {
        {QStringLiteral("normal"), [](auto&, auto&) {}},
        {QStringLiteral("hover"), [](auto&, auto& cell) { cell.setMouseInside(true); }},
        {QStringLiteral("pressed"), [](auto& button, auto&) { button.setDown(true); }},
        {QStringLiteral("on"), [](auto& button, auto&) { button.setState(true); }},
        {QStringLiteral("disabled"), [](auto& button, auto&) { button.setEnabled(false); }},
        {QStringLiteral("radius 4"), [](auto&, auto& cell) { cell.setCornerRadius(4); }},
        {QStringLiteral("TL+BR 8"),
         [](auto&, auto& cell) {
             cell.setCornerRadius(8);
             cell.setCornerTopLeft(true);
             cell.setCornerBottomRight(true);
         }},
        {QStringLiteral("borderless"),
         [](auto& button, auto& cell) {
             button.setBordered(false);
             cell.setCustomBackgroundColor(ColorSystem::orangeCorpColor());
             // Replaces the default title, which works because setUp runs after the loop has set
             // it.
             button.setAttributedTitle(FontManager::styledText(QStringLiteral("Envoyer"), 52));
         }},
        {QStringLiteral("gradient"),
         [](auto&, auto& cell) {
             cell.setGradientColorON(true);
             cell.setGradientColorStart(Qt::white);
             cell.setGradientColorEnd(QColor(220, 220, 220));
             cell.setCornerRadius(3);
         }},
        {QStringLiteral("inner shadow"),
         [](auto&, auto& cell) {
             cell.setInnerShadow(true);
             cell.setCustomBackgroundColor(Qt::white);
         }},
        {QStringLiteral("pressed shadow"),
         [](auto& button, auto& cell) {
             cell.setHighlightShadowON(true);
             cell.setHighlightGradientColorStart(QColor(235, 235, 235));
             button.setDown(true);
         }},
        {QStringLiteral("image, tinted"),
         [](auto& button, auto& cell) {
             button.setImage(icon());
             cell.setImageColorON(true);
             cell.setImageColor(ColorSystem::orangeCorpColor());
             cell.setCornerRadius(4);
         }},
    };
    for (int i = 0; i < samples.size(); ++i) {
        auto* button = new PointingHandCursorButton(&panel);
        auto owned = std::make_unique<CustomButtonCell>();
        // Kept before the move, which leaves owned empty. The button holds the cell from then on,
        // and the panel holds the button.
        CustomButtonCell* cell = owned.get();
        button->setCell(std::move(owned));
        button->setAttributedTitle(FontManager::styledText(QStringLiteral("Enregistrer"), 54));
        // Called last, so that a sample can override the cell, title and image defaults given
        // above.
        samples[i].setUp(*button, *cell);
        // Six to a row: sample 7 lands in column 1 of row 1, at x = 10 + 132 = 142 and y = 14 + 60
        // = 74. The twelve samples fill two rows; a third would start at y = 134 and run into the
        // views at 144.
        const QRect frame(10 + (i % 6) * 132, 14 + (i / 6) * 60, 120, 28);
        button->setGeometry(frame);
        // QRect::bottom() is y + height - 1, so for the first row it is 41 and the caption starts
        // at 44, two free pixels below the button.
        caption(samples[i].name, &panel, QRect(frame.x(), frame.bottom() + 3, frame.width(), 14));
    }

    // Coloured views.
    const QList<std::pair<QString, std::function<QWidget*(QWidget*)>>> views = {
        {QStringLiteral("default"), [](QWidget* p) { return new CustomColoredView(p); }},
        {QStringLiteral("border, radius 6"),
         [](QWidget* p) {
             auto* v = new CustomColoredView(p);
             v->setBorderON(true);
             v->setCornerRadius(6);
             return v;
         }},
        {QStringLiteral("TR + BL corners"),
         [](QWidget* p) {
             auto* v = new CustomColoredView(p);
             v->setBorderON(true);
             v->setCornerRadius(10);
             v->setCornerTopRight(true);
             v->setCornerBottomLeft(true);
             return v;
         }},
        {QStringLiteral("gradient"),
         [](QWidget* p) {
             auto* v = new CustomColoredView(p);
             v->setBackgroundColorStart(ColorSystem::orangeCorpColor());
             v->setBackgroundColorEnd(QColor(255, 200, 150));
             return v;
         }},
        {QStringLiteral("shadow on top"),
         [](QWidget* p) {
             auto* v = new CustomColoredView(p);
             v->setShadowOnTop(true);
             v->setBorderON(true);
             return v;
         }},
        {QStringLiteral("bottom line"),
         [](QWidget* p) {
             auto* v = new CustomColoredView(p);
             v->setBorderBottomLine(true);
             v->setBorderColor(ColorSystem::darkGreyColor());
             return v;
         }},
        {QStringLiteral("Grey71View r6"),
         [](QWidget* p) {
             auto* v = new Grey71View(p);
             v->setCornerRadius(6);
             return v;
         }},
        {QStringLiteral("WhiteWithBorder"), [](QWidget* p) { return new WhiteWithBorderView(p); }},
        {QStringLiteral("Grey255View"), [](QWidget* p) { return new Grey255View(p); }},
        {QStringLiteral("Grey245View"), [](QWidget* p) { return new Grey245View(p); }},
        {QStringLiteral("BorderedView"),
         [](QWidget* p) {
             auto* v = new BorderedView(p);
             v->setShadowOnTop(true);
             return v;
         }},
        {QStringLiteral("RoundViewContent"), [](QWidget* p) { return new RoundViewContent(p); }},
    };
    for (int i = 0; i < views.size(); ++i) {
        // Each factory passes the panel on as parent, so the panel owns the view and nothing has
        // to be deleted here.
        QWidget* view = views[i].second(&panel);
        // The second row starts at y = 144 + 74 = 218 and its captions end just above the fixed
        // row at 300. A thirteenth view would start at 292 and overlap that row.
        const QRect frame(10 + (i % 6) * 132, 144 + (i / 6) * 74, 120, 50);
        view->setGeometry(frame);
        caption(views[i].first, &panel, QRect(frame.x(), frame.bottom() + 3, frame.width(), 14));
    }

    // Other buttons and a field.
    auto* deactivated = new ActivatedButton(&panel);
    deactivated->setCell(std::make_unique<CustomButtonCell>());
    deactivated->setAttributedTitle(FontManager::styledText(QStringLiteral("Enregistrer"), 54));
    // Switched off through its own flag, not setEnabled, so it can be compared with the "disabled"
    // sample in the first row.
    deactivated->setActivated(false);
    deactivated->setGeometry(10, 300, 120, 28);
    caption(QStringLiteral("deactivated"), &panel, QRect(10, 331, 120, 14));

    auto* highlighted = new OrangeHighlightedButton(&panel);
    highlighted->setBordered(false);
    highlighted->setImage(icon());
    highlighted->setAttributedTitle(FontManager::styledText(QStringLiteral("Actualiser"), 230));
    highlighted->setActive(true);
    highlighted->setGeometry(142, 300, 120, 28);
    caption(QStringLiteral("highlighted, active"), &panel, QRect(142, 331, 120, 14));

    auto* field = new TextField(&panel);
    field->setPlaceholderText(QStringLiteral("Nom de l'expéditeur"));
    field->setGeometry(274, 300, 200, 26);

    auto* styles = new StyleSamples(
        {0, 1, 5, 6, 26, 30, 51, 69, 90, 120, 125, 222, 257, 300, 303, 312, 321, 500, 504, 2311, 2406, 2513}, &panel);
    styles->setGeometry(10, 356, 800, 380);
    // The styles end at 356 + 380 = 736, below the first height of 640, so the panel grows to
    // leave a margin of 10. This has to happen before the grab, whose size is compared with the
    // panel.
    panel.resize(820, 746);

    const QString path = grabScreen(&panel, QStringLiteral("ui_kit_gallery"));
    QVERIFY(!path.isEmpty());
    // Loading the file again shows that it is a readable image: a failed load gives a null QImage
    // of size 0 by 0, which cannot match.
    QVERIFY(QImage(path).size() == panel.size());
}

QTEST_MAIN(TestKitGallery)
#include "tst_KitGallery.moc"
