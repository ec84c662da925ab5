/*
 * Checks that gui::Pixmap::LoadPixmap turns PNG and JPEG files into the right picture and gives
 * null for what it cannot decode. Each test makes a picture in memory, has Qt encode it to bytes,
 * writes those bytes into a temporary folder and loads the file from its path. PNG must come back
 * exact, while JPEG is compared at a few points within a tolerance. The damaged inputs are cut or
 * altered from the same valid bytes.
 */
#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>

#include "gui/Pixmap.h"
#include "tests/support/FileBytes.h"
#include "tests/support/QtPrinters.h"

namespace {

// A picture with a gradient, so a decoder that mixes up rows, columns or channels shows it.
QImage gradient(QImage::Format format)
{
    // The factors keep every channel within 0 to 255: at the far corner (36, 22) red is 216, green
    // 220, blue 147 and alpha 145. A larger picture needs smaller factors. The width of 37 is no
    // multiple of four, so 8-bit rows carry padding in a QImage.
    QImage image(37, 23, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixelColor(x, y, QColor(x * 6, y * 10, 255 - x * 3, 255 - y * 5));
    return image.convertToFormat(format);
}

QByteArray encoded(const QImage& image, const char* format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // EXPECT rather than ASSERT, since ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_TRUE(image.save(&buffer, format, quality));
    return bytes;
}

class PixmapTest : public testing::Test
{
protected:
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = folder.filePath(name);
        writeBytes(path, bytes);
        return path;
    }

    // The test framework builds a new fixture for each test, so each gets its own folder, removed
    // with its contents when the fixture is destroyed.
    QTemporaryDir folder;
};

TEST_F(PixmapTest, DecodesEveryPngColourTypeExactly)
{
    QImage palette(37, 23, QImage::Format_Indexed8);
    palette.setColorTable({qRgb(255, 0, 0), qRgb(0, 128, 0), qRgb(1, 2, 3)});
    // The index runs 0, 1, 2, 0 along rows and columns, so it stays inside the three-colour table
    // and neighbouring pixels differ.
    for (int y = 0; y < palette.height(); ++y)
        for (int x = 0; x < palette.width(); ++x)
            palette.setPixel(x, y, (x + y) % 3);
    const struct
    {
        const char* name;
        QImage image;
    } cases[] = {
        {"rgba", gradient(QImage::Format_ARGB32)},
        {"rgb", gradient(QImage::Format_RGB32)},
        {"gray", gradient(QImage::Format_Grayscale8)},
        {"rgba16", gradient(QImage::Format_RGBA64)},
        {"palette", palette},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto loaded
            = gui::Pixmap::LoadPixmap(write(QString::fromLatin1(c.name) + ".png", encoded(c.image, "PNG")));
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->width(), 37);
        EXPECT_EQ(loaded->height(), 23);
        // Both sides are brought to one format, so colours are compared and not the storage the
        // loader picked.
        EXPECT_EQ(loaded->image().convertToFormat(QImage::Format_ARGB32),
            c.image.convertToFormat(QImage::Format_ARGB32));
    }
}

TEST_F(PixmapTest, DecodesColourAndGreyJpeg)
{
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_Grayscale8}) {
        SCOPED_TRACE(format);
        // Going through the tested format first drops the colour for the grey case, so the
        // expected pixels are grey too.
        const QImage original = gradient(format).convertToFormat(QImage::Format_RGB32);
        const auto loaded = gui::Pixmap::LoadPixmap(
            write(QStringLiteral("picture.jpg"), encoded(gradient(format), "JPEG", 100)));
        ASSERT_TRUE(loaded);
        ASSERT_EQ(loaded->image().size(), original.size());
        for (const QPoint at : {QPoint(0, 0), QPoint(36, 0), QPoint(18, 11), QPoint(36, 22)}) {
            const QColor got = loaded->image().pixelColor(at);
            const QColor want = original.pixelColor(at);
            // JPEG is lossy even at quality 100, so the three channel differences are summed: 5, 3
            // and 10 give 18 and pass.
            EXPECT_LE(std::abs(got.red() - want.red()) + std::abs(got.green() - want.green())
                    + std::abs(got.blue() - want.blue()),
                24)
                << at.x() << "," << at.y();
        }
    }
}

TEST_F(PixmapTest, FormatIsToldByContentNotName)
{
    EXPECT_TRUE(gui::Pixmap::LoadPixmap(
        write(QStringLiteral("really-a-png.jpg"), encoded(gradient(QImage::Format_ARGB32), "PNG"))));
    EXPECT_TRUE(gui::Pixmap::LoadPixmap(
        write(QStringLiteral("really-a-jpeg.png"), encoded(gradient(QImage::Format_RGB32), "JPEG"))));
}

TEST_F(PixmapTest, DamagedOrForeignFilesGiveNull)
{
    const QByteArray png = encoded(gradient(QImage::Format_ARGB32), "PNG");
    const QByteArray jpeg = encoded(gradient(QImage::Format_RGB32), "JPEG");
    QByteArray badCrc = png;
    // The last byte of the first chunk's (IHDR's) checksum.
    badCrc[8 + 4 + 4 + 13 + 3] = static_cast<char>(badCrc[8 + 4 + 4 + 13 + 3] ^ 0x5a);
    QByteArray badData = png;
    // Inverting 16 bytes in the middle is sure to change each of them, while the length and the
    // signature stay intact.
    for (qsizetype i = png.size() / 2; i < png.size() / 2 + 16; ++i)
        badData[i] = static_cast<char>(~badData[i]);
    // The 12 bytes cut off for "png without end" are the whole IEND chunk: length, type and
    // checksum of 4 bytes each, with no data.
    const struct
    {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty", {}},
        {"text", "plugintyp\r\nFactory\r\n"},
        {"png signature only", png.left(8)},
        {"png truncated", png.left(png.size() / 2)},
        {"png without end", png.left(png.size() - 12)},
        {"png bad checksum", badCrc},
        {"png damaged data", badData},
        {"jpeg start only", jpeg.left(3)},
        {"jpeg truncated", jpeg.left(jpeg.size() / 2)},
        {"jpeg header of png", QByteArray("\xff\xd8\xff", 3) + png.mid(8)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(gui::Pixmap::LoadPixmap(write(QStringLiteral("damaged"), c.bytes)));
    }
    EXPECT_FALSE(gui::Pixmap::LoadPixmap(folder.filePath(QStringLiteral("missing.png"))));
    EXPECT_FALSE(gui::Pixmap::LoadPixmap(folder.path()));
}

} // namespace
