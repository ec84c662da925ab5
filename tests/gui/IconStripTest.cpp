/*
 * Checks how a picture is cut into a strip of icons, and how a second picture of twice the size
 * supplies sharper pixels. The pictures are painted in memory, with colours and marker pixels that
 * show which icon and which of the two pictures a result came from. The doubled picture comes
 * through a reader function that counts its calls, which lets the tests prove when it is read and
 * that one read is enough. What the icons show is compared with a plain QIcon built from both
 * pictures.
 */
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

#include "gui/IconStrip.h"
#include "gui/Pixmap.h"
#include "tests/support/QtPrinters.h"

namespace {

// A strip whose icon i is filled with colour i, with a dot in icon i unless it is to stay uniform.
QImage stripPicture(int width, int height, int count, int uniformIcon)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::white);
    // Whole pixels only; columns left over on the right stay white.
    const int iconWidth = width / count;
    for (int i = 0; i < count; ++i) {
        // The red part is 10 * i and has to stay within 255, so a strip may have up to 26 icons.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < iconWidth; ++x)
                image.setPixelColor(i * iconWidth + x, y, QColor(10 * i, 20, 30));
        // The dot sits at (1, 1), away from the bottom right corner that cornerColour reads. With
        // -1 as the uniform icon, every icon gets one.
        if (i != uniformIcon)
            image.setPixelColor(i * iconWidth + 1, 1, Qt::red);
    }
    return image;
}

// Reads the last pixel, which has the icon's own colour and would show a cut that is off by a
// column. The pixmap must come back in exactly the size asked for.
QColor cornerColour(const QIcon& icon, QSize size)
{
    return icon.pixmap(size).toImage().pixelColor(size.width() - 1, size.height() - 1);
}

TEST(IconStripTest, CutsSquareIconsAndLeavesUniformOnesEmpty)
{
    // 256 / 32 gives 8 icons of 32 x 32; icon 5 is the one without a dot.
    const auto strip = gui::IconStrip::LoadIconStrip(gui::Pixmap(stripPicture(256, 32, 8, 5)));
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->count(), 8);
    EXPECT_EQ(strip->iconSize(), QSize(32, 32));
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(strip->isEmpty(i), i == 5);
        if (i != 5) {
            EXPECT_EQ(cornerColour(strip->icon(i), QSize(32, 32)), QColor(10 * i, 20, 30));
        }
    }
    // An empty icon and an index outside the strip look the same to a caller: a null icon, and for
    // index 8 also isEmpty().
    EXPECT_TRUE(strip->icon(5).isNull());
    EXPECT_TRUE(strip->icon(-1).isNull());
    EXPECT_TRUE(strip->icon(8).isNull());
    EXPECT_TRUE(strip->isEmpty(8));
}

TEST(IconStripTest, WidthThatIsNoMultipleOfTheHeightGivesWiderIcons)
{
    // 100 / 30 = 3 icons, each 100 / 3 = 33 pixels wide; the last pixel column is left over.
    const auto strip = gui::IconStrip::LoadIconStrip(gui::Pixmap(stripPicture(99, 30, 3, -1)));
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->count(), 3);
    EXPECT_EQ(strip->iconSize(), QSize(33, 30));
    EXPECT_EQ(cornerColour(strip->icon(2), QSize(33, 30)), QColor(20, 20, 30));

    // copy() with a rectangle wider than the picture adds the missing 100th column, filled with
    // zero pixels.
    QImage wider = stripPicture(99, 30, 3, -1).copy(0, 0, 100, 30);
    const auto cut = gui::IconStrip::LoadIconStrip(gui::Pixmap(wider));
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->count(), 3);
    EXPECT_EQ(cut->iconSize(), QSize(33, 30));
}

// Reads `picture` as the doubled strip, counting the reads; nothing read stands for a missing file.
std::function<std::unique_ptr<gui::Pixmap>()> doubledReader(std::optional<QImage> picture, int* reads)
{
    // The picture is copied into the reader, but the counter is reached by pointer, so it has to
    // outlive the strip that holds the reader. The tests declare it first for that reason.
    return [picture, reads] {
        ++*reads;
        return picture ? std::make_unique<gui::Pixmap>(*picture) : nullptr;
    };
}

// The doubled strip is taken only when it is exactly twice the size; then a screen with a ratio of 2 gets
// its pixels, and a screen with a ratio of 1 keeps the plain strip's.
TEST(IconStripTest, DoubledStripServesScreensWithAPixelRatioOfTwo)
{
    const QImage plain = stripPicture(256, 32, 8, 5);
    QImage twice = stripPicture(512, 64, 8, 5);
    // Marks (63, 63), the last pixel of the doubled icon 0. The plain icon has (0, 20, 30) in its
    // corner, so blue can come only from the doubled strip.
    twice.setPixelColor(2 * 32 - 1, 63, Qt::blue);
    // The last two pictures match 512 x 64 in one direction only. They are turned down, and the
    // strip still loads and serves its plain icons.
    const struct
    {
        const char* name;
        bool read;
        std::optional<QImage> doubled;
        bool sharp;
    } cases[] = {
        {"no reader", false, std::nullopt, false},
        {"no file", true, std::nullopt, false},
        {"twice the size", true, twice, true},
        {"wrong height", true, twice.copy(0, 0, 512, 60), false},
        {"wrong width", true, twice.copy(0, 0, 480, 64), false},
    };
    for (const auto& tried : cases) {
        SCOPED_TRACE(tried.name);
        int reads = 0;
        const auto strip = gui::IconStrip::LoadIconStrip(
            gui::Pixmap(plain), tried.read ? doubledReader(tried.doubled, &reads) : nullptr);
        ASSERT_TRUE(strip);
        EXPECT_EQ(strip->iconSize(), QSize(32, 32));
        EXPECT_TRUE(strip->isEmpty(5));

        // 32 x 32 at a ratio of 2 asks for 64 x 64 real pixels.
        const QPixmap onRatio2 = strip->icon(0).pixmap(QSize(32, 32), 2.0);
        if (tried.sharp) {
            EXPECT_EQ(onRatio2.size(), QSize(64, 64));
            EXPECT_EQ(onRatio2.devicePixelRatio(), 2.0);
            EXPECT_EQ(onRatio2.toImage().pixelColor(63, 63), QColor(Qt::blue));
        } else {
            // QIcon does not enlarge a pixmap, so this one may be smaller than asked for; its own
            // size tells where the corner is.
            EXPECT_EQ(onRatio2.toImage().pixelColor(onRatio2.width() - 1, onRatio2.height() - 1),
                QColor(0, 20, 30));
        }
        const QPixmap onRatio1 = strip->icon(0).pixmap(QSize(32, 32), 1.0);
        EXPECT_EQ(onRatio1.size(), QSize(32, 32));
        EXPECT_EQ(onRatio1.toImage().pixelColor(31, 31), QColor(0, 20, 30));
        // The request at ratio 2 causes the one read, even if nothing usable comes of it. Loading,
        // iconSize(), isEmpty() and the request at ratio 1 add none.
        EXPECT_EQ(reads, tried.read ? 1 : 0);
    }
}

// Paints through QIcon::paint, which reaches the icon by another way than pixmap(). The image has
// size * ratio pixels, for example 48 x 48 for 32 x 32 at 1.5, and its ratio is set before the
// painter starts, so the rectangle can be given in unscaled units.
QImage painted(const QIcon& icon, QSize size, qreal ratio, QIcon::Mode mode)
{
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    // A new QImage has undefined pixels. Without the fill, places the icon leaves free would
    // differ from one image to the next.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, QRect(QPoint(0, 0), size), Qt::AlignCenter, mode);
    return image;
}

// Whatever a screen asks for, at a ratio of 1 or more, the strip's icon gives what Qt's icon of the plain
// and the sharp pixmap together gives; the doubled strip is read only once a ratio above 1 or more pixels
// than the plain icon has are asked for, and then once for all icons.
TEST(IconStripTest, DoubledStripIsReadWhenFirstNeededAndChangesNothingShown)
{
    const QImage plain = stripPicture(256, 32, 8, 5);
    QImage twice = stripPicture(512, 64, 8, 5);
    twice.setPixelColor(2 * 32 - 1, 63, Qt::blue);
    // Doubled icon 3 starts at column 2 * 3 * 32 = 192, so this is its pixel (5, 60). Icons 0 and
    // 3 each carry a mark of their own, which would show a mix-up.
    twice.setPixelColor(2 * 3 * 32 + 5, 60, Qt::green);
    const auto both = [&](int index) {
        QIcon icon(QPixmap::fromImage(plain.copy(index * 32, 0, 32, 32)));
        QPixmap sharp = QPixmap::fromImage(twice.copy(index * 64, 0, 64, 64));
        // Tells QIcon that these 64 x 64 pixels are the same 32 x 32 icon for a finer screen and
        // not a larger icon.
        sharp.setDevicePixelRatio(2);
        icon.addPixmap(sharp);
        return icon;
    };

    // Two things cause a read: a size above 32 x 32, as with 48 x 48 at 1.0, or a ratio above 1.
    // 16 x 16 at 2.0 needs no more than the 32 pixels the plain icon has, yet it reads because of
    // its ratio.
    const struct
    {
        QSize size;
        qreal ratio;
        bool read;
    } asked[] = {
        {{32, 32}, 1.0, false},
        {{16, 16}, 1.0, false},
        {{24, 32}, 1.0, false},
        {{48, 48}, 1.0, true},
        {{32, 32}, 1.5, true},
        {{32, 32}, 2.0, true},
        {{16, 16}, 2.0, true},
        {{20, 20}, 2.0, true},
        {{64, 64}, 2.0, true},
    };
    for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected}) {
        for (const auto& request : asked) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << ", " << request.size.width() << " x "
                                            << request.size.height() << " at " << request.ratio);
            // Builds a new strip with a counter at 0 for each way of asking, so that neither way
            // can profit from a read the other has caused.
            const auto check = [&](const char* way, auto&& ask) {
                SCOPED_TRACE(way);
                int reads = 0;
                const auto strip
                    = gui::IconStrip::LoadIconStrip(gui::Pixmap(plain), doubledReader(twice, &reads));
                // Two icons of the same strip are asked, so a read per icon would count 2.
                for (const int index : {0, 3})
                    ask(strip->icon(index), both(index));
                EXPECT_EQ(reads, request.read ? 1 : 0) << "one read for all icons";
            };
            check("pixmap", [&](const QIcon& icon, const QIcon& expected) {
                const QPixmap shown = icon.pixmap(request.size, request.ratio, mode);
                const QPixmap wanted = expected.pixmap(request.size, request.ratio, mode);
                EXPECT_EQ(shown.size(), wanted.size());
                EXPECT_EQ(shown.devicePixelRatio(), wanted.devicePixelRatio());
                EXPECT_EQ(shown.toImage(), wanted.toImage());
                EXPECT_EQ(icon.actualSize(request.size, mode), expected.actualSize(request.size, mode));
            });
            check("painted", [&](const QIcon& icon, const QIcon& expected) {
                EXPECT_EQ(painted(icon, request.size, request.ratio, mode),
                    painted(expected, request.size, request.ratio, mode));
            });
        }
    }
    int reads = 0;
    const auto strip = gui::IconStrip::LoadIconStrip(gui::Pixmap(plain), doubledReader(twice, &reads));
    // Asked of a new strip before anything was drawn from it: the list of sizes must already match
    // that of an icon holding both pixmaps.
    EXPECT_EQ(strip->icon(0).availableSizes(), both(0).availableSizes());
}

TEST(IconStripTest, PictureNarrowerThanHighOrEmptyGivesNoStrip)
{
    // 20 / 32 gives 0 icons. The pixels of this image are never set, as the size alone rules it
    // out.
    EXPECT_FALSE(gui::IconStrip::LoadIconStrip(gui::Pixmap(QImage(20, 32, QImage::Format_ARGB32))));
    // An empty picture has a height of 0 and must be turned down before the width is divided by
    // it.
    EXPECT_FALSE(gui::IconStrip::LoadIconStrip(gui::Pixmap(QImage())));
    // The smallest strip there is: 32 / 32 gives one icon.
    const auto single = gui::IconStrip::LoadIconStrip(gui::Pixmap(stripPicture(32, 32, 1, -1)));
    ASSERT_TRUE(single);
    EXPECT_EQ(single->count(), 1);
}

} // namespace
