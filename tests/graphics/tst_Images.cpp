/*
 * Runs the image helpers on small synthetic pictures and checks what comes back by size, by
 * leading bytes and by single pixels. The usual input is two plain areas, red and blue, with a
 * known border, so that a wrong turn, flip or crop shows as the wrong colour at a sampled point.
 * `near` absorbs the error of scaling and lossy encoding; exact comparison is kept where pixels
 * must survive. The tests share just the constant colours and the builders below, so their order
 * does not matter.
 */
#include "LogCapture.h"
#include "QtPrinters.h"
#include "graphics/CampaignImage.h"
#include "graphics/ImageColor.h"
#include "graphics/ImageData.h"
#include "graphics/ImageEdition.h"
#include "graphics/ImageSize.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QColor red(255, 0, 0);
const QColor blue(0, 0, 255);

// An image whose top `topRows` rows are red and the rest blue.
QImage topRed(int width, int height, int topRows)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(blue);
    // The painter is a temporary that dies at the end of this statement, so painting has ended
    // before the image is returned.
    QPainter(&image).fillRect(0, 0, width, topRows, red);
    return image;
}

// An image whose left `leftColumns` columns are red and the rest blue.
QImage leftRed(int width, int height, int leftColumns)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(blue);
    QPainter(&image).fillRect(0, 0, leftColumns, height, red);
    return image;
}

// Noise compresses badly, so that JPEG sizes move with the quality.
QImage noise(int side)
{
    // The fixed seed gives the same pixels in each run, which keeps the encoded sizes compared
    // below repeatable.
    QRandomGenerator random(42);
    QImage image(side, side, QImage::Format_RGB32);
    for (int y = 0; y < side; ++y) {
        // The mask sets the top byte to 0xFF, as Format_RGB32 expects, and leaves the other 24
        // bits random.
        for (int x = 0; x < side; ++x)
            image.setPixel(x, y, random.generate() | 0xFF000000u);
    }
    return image;
}

// Compares channel by channel, alpha included, and the tolerance itself still passes: with the
// default 8, a red of 247 is near 255 and 246 is not.
bool near(const QColor& a, const QColor& b, int tolerance = 8)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

enum class Format
{
    Png,
    Jpeg,
    Tiff,
    Gif
};

// Tells the format from the leading bytes, independently of Qt's decoders. What is not PNG, JPEG
// or GIF89a has to carry a TIFF mark of either byte order; otherwise the expectation fails with
// the first four bytes in hexadecimal, and Tiff is returned so that the caller can go on.
Format formatOf(const QByteArray& data)
{
    if (data.startsWith("\x89PNG"))
        return Format::Png;
    if (data.startsWith("\xFF\xD8"))
        return Format::Jpeg;
    if (data.startsWith("GIF89a"))
        return Format::Gif;
    EXPECT_TRUE(data.startsWith("II*") || data.startsWith("MM")) << data.left(4).toHex().constData();
    return Format::Tiff;
}

} // namespace

TEST(ImageData, EncodingFollowsTheLowerCasedExtension)
{
    const QImage image = leftRed(30, 20, 10);
    struct Case
    {
        const char* name;
        Format format;
    };
    // TIFF needs the four-letter spelling: "scan.tif" falls back to PNG, as a name without an
    // extension does. "archive.tar.JPEG" shows that the part after the last dot decides, whatever
    // its case.
    const Case cases[] = {
        {"photo.JPG", Format::Jpeg},  {"photo.jpeg", Format::Jpeg},       {"scan.tiff", Format::Tiff},
        {"scan.tif", Format::Png},    {"logo.png", Format::Png},          {"anim.gif", Format::Gif},
        {"noextension", Format::Png}, {"archive.tar.JPEG", Format::Jpeg},
    };
    for (const auto& c : cases) {
        const QByteArray data = ImageData::correctImageDataFromName(image, QString::fromUtf8(c.name));
        ASSERT_FALSE(data.isEmpty()) << c.name;
        EXPECT_EQ(formatOf(data), c.format) << c.name;
        EXPECT_EQ(QImage::fromData(data).size(), QSize(30, 20)) << c.name;
    }
    // isNull is stricter than isEmpty: a null image has to give a null array, not one of length
    // zero.
    EXPECT_TRUE(ImageData::PNGdata(QImage()).isNull());
    EXPECT_TRUE(ImageData::JPEGdata(QImage()).isNull());
}

TEST(ImageData, LosslessFormatsKeepThePixels)
{
    QImage image = leftRed(4, 4, 2);
    // A premultiplied format stores a colour of alpha 0 as zero in each channel, so the green is
    // lost here already. That is why the alpha alone is compared for this pixel.
    image.setPixelColor(3, 3, QColor(0, 255, 0, 0));
    // GIF can stand among the lossless formats because this picture has two opaque colours and one
    // transparent pixel, which fit its palette.
    for (const QByteArray& data : {ImageData::PNGdata(image), ImageData::TIFFdata(image), ImageData::GIFdata(image)}) {
        const QImage decoded = QImage::fromData(data);
        EXPECT_EQ(decoded.pixelColor(0, 0), red);
        EXPECT_EQ(decoded.pixelColor(3, 0), blue);
        EXPECT_EQ(decoded.pixelColor(3, 3).alpha(), 0);
    }
}

// A GIF is written as GIF whatever the picture: many colours are reduced to those a GIF
// holds, its size and its transparent parts are kept.
TEST(ImageData, GifHoldsGifDataOfAnyPicture)
{
    // The red square covers columns and rows 10 to 19, so (0, 0) is transparent and (15, 15) lies
    // inside the square.
    QImage clear(40, 30, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    QPainter(&clear).fillRect(10, 10, 10, 10, red);
    const struct
    {
        const char* name;
        QImage image;
    } cases[] = {
        {"two colours", leftRed(30, 20, 10)},
        {"thousands of colours", noise(64)},
        {"mostly transparent", clear},
        {"one pixel", leftRed(1, 1, 1)},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        const QByteArray data = ImageData::GIFdata(entry.image);
        ASSERT_TRUE(data.startsWith("GIF89a"));
        const QImage decoded = QImage::fromData(data, "GIF");
        ASSERT_EQ(decoded.size(), entry.image.size());
        // The wide tolerance leaves room for the palette reduction of the noise picture. Alpha is
        // compared too, so a transparent corner that came back opaque would fail.
        EXPECT_TRUE(near(decoded.pixelColor(0, 0), entry.image.pixelColor(0, 0), 64));
    }
    const QImage decoded = QImage::fromData(ImageData::GIFdata(clear), "GIF");
    EXPECT_EQ(decoded.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(decoded.pixelColor(15, 15), red);
    EXPECT_TRUE(ImageData::GIFdata(QImage()).isNull());
}

TEST(ImageData, JpegAtAGivenSize)
{
    // Width shrinks by 0.4 and height by 0.2, so the proportions are not kept. The colour border
    // moves from column 50 to column 20, well away from the samples at 5 and 35.
    const QByteArray data = ImageData::JPEGdataWithSize(leftRed(100, 50, 50), QSize(40, 10));
    const QImage decoded = QImage::fromData(data, "JPEG");
    EXPECT_EQ(decoded.size(), QSize(40, 10));
    EXPECT_TRUE(near(decoded.pixelColor(5, 5), red, 24));
    EXPECT_TRUE(near(decoded.pixelColor(35, 5), blue, 24));
}

TEST(ImageCompression, StopsUnderTheLimitOrAfterTheLastFactor)
{
    const QImage image = noise(300);
    const qint64 best = ImageData::JPEGdataWithFactor(image, 1.0f).size();
    const qint64 worst = ImageData::JPEGdataWithFactor(image, 0.387420489f).size();
    // The limit in the middle, computed further down, lies between the two sizes just if they
    // differ in this direction.
    ASSERT_GT(best, worst);
    constexpr double MiB = 1024.0 * 1024.0;

    // Already under the limit: a single encoding.
    ImageSize::Compression once = ImageSize::JPEGdataUnderMegaBytes(image, double(best) / MiB);
    // Dividing by a power of two is exact, so the limit equals the size of the first encoding to
    // the byte. Data of exactly the limit therefore counts as fitting.
    EXPECT_EQ(once.encodings, 1);
    EXPECT_FLOAT_EQ(once.factor, 1.0f);

    // Nothing fits under 0: ten encodings, the last at 0.9^9.
    ImageSize::Compression all = ImageSize::JPEGdataUnderMegaBytes(image, 0);
    EXPECT_EQ(all.encodings, 10);
    EXPECT_NEAR(all.factor, 0.387, 0.001);
    // When nothing fits, the last and smallest attempt is returned although it is over the limit.
    // A caller that needs the limit kept has to compare the size itself.
    EXPECT_EQ(all.data.size(), worst);

    // A limit in between: the first factor whose data fits, and not one step further.
    const double limit = double(best + worst) / 2 / MiB;
    ImageSize::Compression some = ImageSize::JPEGdataUnderMegaBytes(image, limit);
    EXPECT_GT(some.encodings, 1);
    EXPECT_LT(some.encodings, 10);
    EXPECT_LE(double(some.data.size()), limit * MiB);
    // Dividing by 0.9 goes back one step, for example from 0.81 to 0.9. The data of that step must
    // still be too large, which shows that the search stopped at the first fit.
    EXPECT_GT(double(ImageData::JPEGdataWithFactor(image, some.factor / 0.9f).size()), limit * MiB);

    const QImage compressed = ImageSize::compressUnderMegaBytes(image, limit);
    EXPECT_EQ(compressed.size(), image.size());
    EXPECT_TRUE(ImageSize::compressUnderMegaBytes(QImage(), 1).isNull());
}

TEST(ImageResize, NewSizesAndProportions)
{
    const QImage image = leftRed(100, 50, 50);
    EXPECT_EQ(ImageSize::resizedImageWithNewSize(image, QSize(10, 80)).size(), QSize(10, 80));
    // Height 25 is half of 50, so the width becomes 50; in the next line width 30 is 0.3 of 100,
    // so the height becomes 15.
    EXPECT_EQ(ImageSize::resizedImageProportionallyWithHeight(image, 25).size(), QSize(50, 25));
    EXPECT_EQ(ImageSize::resizedImageProportionallyWithWidth(image, 30).size(), QSize(30, 15));
    const QImage stretched = ImageEdition::resizedImageFromImage(image, QSize(200, 10));
    EXPECT_TRUE(near(stretched.pixelColor(10, 5), red));
    EXPECT_TRUE(near(stretched.pixelColor(190, 5), blue));
}

TEST(ImageEdition, RotationTurnsCounterClockwiseAboutTheCentre)
{
    const QImage image = leftRed(100, 50, 50); // red on the left, blue on the right
    struct Case
    {
        int degrees;
        QSize size;
        QPoint redPoint;
        QPoint bluePoint;
    };
    // The points are in QImage coordinates, with y growing downwards, so (25, 75) in a 50 by 100
    // result is in the lower half. Quarter turns swap width and height, and 270 has to agree with
    // -90.
    const Case cases[] = {
        {90, {50, 100}, {25, 75}, {25, 25}}, // the left side goes to the bottom
        {-90, {50, 100}, {25, 25}, {25, 75}}, // ... or to the top
        {270, {50, 100}, {25, 25}, {25, 75}}, // a quarter turn the other way round
        {180, {100, 50}, {75, 25}, {25, 25}}, {360, {100, 50}, {25, 25}, {75, 25}},
    };
    for (const auto& c : cases) {
        const QImage rotated = ImageEdition::rotatedImageFromImage(image, c.degrees);
        EXPECT_EQ(rotated.size(), c.size) << c.degrees;
        EXPECT_TRUE(near(rotated.pixelColor(c.redPoint), red)) << c.degrees;
        EXPECT_TRUE(near(rotated.pixelColor(c.bluePoint), blue)) << c.degrees;
    }

    // Any angle that is not a quarter turn keeps the canvas size. The corner (0, 0) is 50 left of
    // and 25 above the centre; turned back by 45 degrees it lies about 53 above it, beyond the
    // half height of 25, so nothing covers it and it stays transparent.
    const QImage tilted = ImageEdition::rotatedImageFromImage(image, 45);
    EXPECT_EQ(tilted.size(), QSize(100, 50));
    EXPECT_EQ(tilted.pixelColor(0, 0).alpha(), 0); // the corners are cut
    EXPECT_EQ(tilted.pixelColor(99, 49).alpha(), 0);
    EXPECT_EQ(tilted.pixelColor(50, 25).alpha(), 255);

    // Equal cache keys mean shared pixel data: a turn by 0 hands back the same image without
    // drawing it again.
    EXPECT_EQ(ImageEdition::rotatedImageFromImage(image, 0).cacheKey(), image.cacheKey());
}

TEST(ImageEdition, FlipsAndCropsUseTheLowerLeftOrigin)
{
    const QImage sideways = leftRed(100, 50, 50);
    const QImage mirrored = ImageEdition::horizontalFlippedImage(sideways);
    EXPECT_EQ(mirrored.size(), sideways.size());
    EXPECT_TRUE(near(mirrored.pixelColor(90, 25), red));
    EXPECT_TRUE(near(mirrored.pixelColor(10, 25), blue));

    const QImage upright = topRed(100, 50, 25);
    const QImage upsideDown = ImageEdition::verticalFlippedImage(upright);
    EXPECT_TRUE(near(upsideDown.pixelColor(50, 45), red));
    EXPECT_TRUE(near(upsideDown.pixelColor(50, 5), blue));

    struct Case
    {
        QRectF rect;
        QSize size;
        QColor colour;
    };
    // The image is 50 high with red in its upper 25 rows. The third rectangle reaches from 30 to
    // 40.4 above the bottom, which is rows 9.6 to 20 from the top, hence red; its height of 10.4
    // gives 10 rows. The fourth covers rows 34.5 to 44.5 from the top, hence blue.
    const Case crops[] = {
        {{0, 0, 100, 25}, {100, 25}, blue}, // y 0 is the bottom
        {{0, 25, 100, 25}, {100, 25}, red},
        {{10, 30, 20, 10.4}, {20, 10}, red}, // fractional rectangles are drawn
        {{40, 5.5, 20, 10}, {20, 10}, blue},
    };
    for (const auto& c : crops) {
        const QImage cropped = ImageEdition::croppedImageFromImage(upright, c.rect);
        EXPECT_EQ(cropped.size(), c.size) << c.rect.y();
        EXPECT_TRUE(near(cropped.pixelColor(c.size.width() / 2, c.size.height() / 2), c.colour)) << c.rect.y();
    }
}

TEST(ImageEdition, ThumbnailKeepsTheTopOfTallImages)
{
    // 100 by 400: the top 100 by 130 stretched to 200 by 260, down to its last row.
    const QImage tall = ImageEdition::thumbnailImageFromImage(topRed(100, 400, 130));
    ASSERT_EQ(tall.size(), QSize(200, 260));
    // Red is exactly as deep as the part that is kept, so the points in row 259 would pick up blue
    // if the crop reached further down or started lower.
    for (const QPoint p : {QPoint(0, 0), QPoint(100, 130), QPoint(199, 259), QPoint(0, 259)})
        EXPECT_TRUE(near(tall.pixelColor(p), red)) << p.x() << ',' << p.y();

    // 300 by 200 is not tall: the whole of it is stretched.
    const QImage wide = ImageEdition::thumbnailImageFromImage(leftRed(300, 200, 150));
    ASSERT_EQ(wide.size(), QSize(200, 260));
    // The border at column 150 of 300 lands on column 100 of 200, midway between the two samples.
    EXPECT_TRUE(near(wide.pixelColor(20, 130), red));
    EXPECT_TRUE(near(wide.pixelColor(180, 130), blue));
}

TEST(ImageEdition, NullSourcesAreLoggedAndGiveNull)
{
    LogCapture log;
    EXPECT_TRUE(ImageEdition::croppedImageFromImage(QImage(), QRectF(0, 0, 1, 1)).isNull());
    EXPECT_TRUE(ImageEdition::resizedImageFromImage(QImage(), QSize(1, 1)).isNull());
    EXPECT_TRUE(ImageEdition::rotatedImageFromImage(QImage(), 90).isNull());
    EXPECT_TRUE(ImageEdition::horizontalFlippedImage(QImage()).isNull());
    EXPECT_TRUE(ImageEdition::verticalFlippedImage(QImage()).isNull());
    EXPECT_TRUE(ImageEdition::thumbnailImageFromImage(QImage()).isNull());
    // The list is searched for whole messages, so the trailing space in the expected text counts.
    const QStringList errors = log.messages(QVLog::Error);
    for (const char* name : {"croppedImageFromImage", "resizedImageFromImage", "rotatedImageFromImage",
                             "horizontalFlippedImage", "verticalFlippedImage"})
        EXPECT_TRUE(errors.contains(QStringLiteral("ERROR (%1) -> image is nil ").arg(QLatin1String(name)))) << name;
}

TEST(ImageColor, TintKeepsTheShapeAndItsAlpha)
{
    // A black disc with a half-transparent rim on a transparent background.
    QImage icon(9, 9, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    {
        // The inner block ends the painter before the icon is read. The opaque square is drawn
        // over the middle of the half-transparent one, which leaves a rim one pixel wide, with (2,
        // 2) on it.
        QPainter painter(&icon);
        painter.fillRect(2, 2, 5, 5, QColor(0, 0, 0, 128));
        painter.fillRect(3, 3, 3, 3, Qt::black);
    }
    const QImage white = ImageColor::colorizedToWhite(icon);
    EXPECT_EQ(white.pixelColor(4, 4), QColor(Qt::white));
    // The colour is replaced and the alpha kept, so black at 128 becomes white at 128; the
    // tolerance of 2 covers premultiplied rounding.
    EXPECT_TRUE(near(white.pixelColor(2, 2), QColor(255, 255, 255, 128), 2));
    EXPECT_EQ(white.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(ImageColor::colorizedToOrange(icon).pixelColor(4, 4), QColor(237, 72, 0));
    EXPECT_EQ(icon.pixelColor(4, 4), QColor(Qt::black)); // the source is untouched
}

TEST(CampaignImage, SendPicturesByType)
{
    QTemporaryDir folder;
    // The folder holds this one file, so type 1 finds its picture, while types 0 and 2 give a null
    // image.
    ASSERT_TRUE(topRed(4, 4, 2).save(folder.filePath(QStringLiteral("SendB.png"))));
    EXPECT_TRUE(CampaignImage::getImageForCampaign(folder.path(), 0).isNull()); // no SendA.png
    EXPECT_EQ(CampaignImage::getImageForCampaign(folder.path(), 1).size(), QSize(4, 4));
    EXPECT_TRUE(CampaignImage::getImageForCampaign(folder.path(), 2).isNull());
}
