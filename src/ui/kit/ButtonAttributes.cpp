// Interface attributes of buttons, given by key.
#include "ui/kit/Button.h"

#include "core/Log.h"
#include "core/Strings.h"
#include "graphics/ImageColor.h"
#include "graphics/ImageSize.h"
#include "ui/kit/Autoresizing.h"
#include "ui/kit/ButtonCell.h"
#include "ui/kit/KitFonts.h"
#include "ui/kit/LayoutColors.h"

#include <QtDebug>

namespace {

// The attributes a new title takes: those of the current title's first character, or
// the default title attributes when the title is empty.
TextAttributes leadingAttributes(const AttributedString& title)
{
    return title.length() > 0 ? title.attributesAt(0) : Button::defaultTitleAttributes();
}

qreal leadingFontSize(const AttributedString& title)
{
    const QFont font = leadingAttributes(title).font.value_or(KitFonts::systemFont(13));
    // A font sized in points reports a pixel size of -1, and the point size is used instead.
    return font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF();
}

} // namespace

// Each attribute acts at once on what the button holds, so their order matters. A font or colour
// given while the title is empty is lost, as there is no run to carry it, and "autoresizing" must
// follow the title, font and image it measures.
void Button::setValueForUndefinedKey(const QVariant& value, const QString& key)
{
    if (key == QLatin1String("localized")) {
        setLocalizedTitle(value.toString());
    } else if (key == QLatin1String("alternateLocalized")) {
        setAlternateTitle(Strings::text(value.toString()));
    } else if (key == QLatin1String("fontName")) {
        AttributedString title = m_attributedTitle;
        // The new font covers the whole title at the first character's size, so a title of mixed
        // sizes ends up with one.
        title.setFont(KitFonts::fontNamed(value.toString(), leadingFontSize(title)));
        setAttributedTitle(title);
    } else if (key == QLatin1String("autoresizing")) {
        fitWidthToTitle(value.toString());
    } else if (key == QLatin1String("noCellMask")) {
        // A false value changes nothing; it does not restore an earlier highlighting.
        if (value.toBool() && m_cell)
            m_cell->setHighlightsBy(ButtonCell::NoCellMask);
    } else if (key == QLatin1String("fontColor")) {
        AttributedString title = m_attributedTitle;
        title.setForegroundColor(LayoutColors::colorFromValue(value));
        setAttributedTitle(title);
    } else if (key == QLatin1String("fontAndImageColor")) {
        const QColor color = LayoutColors::colorFromValue(value);
        setImage(ImageColor::colorizedWithColor(m_image, color));
        AttributedString title = m_attributedTitle;
        title.setForegroundColor(color);
        setAttributedTitle(title);
    } else if (key == QLatin1String("imageColor")) {
        // The result replaces the stored image, so a later colour or size starts from it.
        setImage(ImageColor::colorizedWithColor(m_image, LayoutColors::colorFromValue(value)));
    } else if (key == QLatin1String("alternateImageColor")) {
        setAlternateImage(ImageColor::colorizedWithColor(m_alternateImage, LayoutColors::colorFromValue(value)));
    } else if (key == QLatin1String("sizeImage")) {
        // Sizes are rounded, 15.6 to 16; a value that is no size gives an invalid QSize.
        const QSize size = value.canConvert<QSizeF>() ? value.toSizeF().toSize() : QSize();
        const QImage resized = ImageSize::resizedImageWithNewSize(m_image, size);
        setImage(resized);
        setAlternateImage(ImageSize::resizedImageWithNewSize(resized, size));
    } else {
        // A misspelt key ends here too, and translates the title.
        translateTitle(value);
    }
}

void Button::setLocalizedTitle(const QString& key)
{
    // The new text takes the first character's attributes throughout; differing runs further on
    // are lost.
    setAttributedTitle(AttributedString(Strings::text(key), leadingAttributes(m_attributedTitle)));
}

void Button::translateTitle(const QVariant& value)
{
    // The title itself is the key, so a second call looks up the text already translated.
    const QString text = Strings::text(m_attributedTitle.string());
    QV_LOG_VERBOSE("TRAD AUTO A CHANGER = %1", text);
    AttributedString title(text, leadingAttributes(m_attributedTitle));
    if (value.metaType() == QMetaType::fromType<QString>() && value.toString() == QLatin1String("white")) {
        qInfo().noquote() << QStringLiteral("COULEUR AUTO A CHANGER = %1").arg(text);
        title.setForegroundColor(Qt::white);
    }
    setAttributedTitle(title);
}

void Button::fitWidthToTitle(const QString& mode)
{
    // Counted in device-independent pixels: an image 40 pixels wide at ratio 2 adds 20, and with a
    // title of 60 the button becomes 60 + 22 + 20 = 102 wide.
    const qreal imageWidth = m_image.isNull() ? 0 : m_image.deviceIndependentSize().width();
    setFrame(QRectF(Autoresizing::buttonFrame(frame(), m_attributedTitle.size().width(), imageWidth, mode)));
}

void Button::underline()
{
    AttributedString title = m_attributedTitle;
    // Applies to the present title only: setTitle later brings back the default attributes, while
    // a localized title keeps the underline.
    title.setUnderlineStyle(1);
    setAttributedTitle(title);
}
