/*
 * Reads a picture file whole into memory, chooses a decoder by the leading bytes and returns the
 * picture, or null when the file cannot be opened or decoded. Both decoders fill a QImage owned by
 * LoadPixmap, row by row. An error jumps back to the decoder's setjmp, where the library's
 * structures are freed and false is returned. JPEG warnings are treated as errors, while PNG
 * warnings are ignored.
 */
#include "gui/Pixmap.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <QFile>

#include <jpeglib.h>
#include <png.h>

namespace gui {

namespace {

constexpr unsigned char pngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr unsigned char jpegSignature[] = {0xff, 0xd8, 0xff};
// Larger pictures are refused rather than allocated.
constexpr png_uint_32 largestSide = 16384;

bool startsWith(const QByteArray& bytes, const unsigned char* signature, size_t length)
{
    // The length is compared first, so that memcmp does not read past the end of a short file.
    return static_cast<size_t>(bytes.size()) >= length
        && std::memcmp(bytes.constData(), signature, length) == 0;
}

// libpng and libjpeg report errors by longjmp. The decoders below keep no object with a destructor in
// the frame that calls setjmp; the picture they fill belongs to the caller.

struct PngSource
{
    const QByteArray* bytes;
    qsizetype offset;
};

void readPng(png_structp png, png_bytep into, png_size_t length)
{
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    // png_error does not return, so the copy below runs only when enough bytes are left: a request
    // for 12 with 10 left ends the decoding.
    if (source->bytes->size() - source->offset < static_cast<qsizetype>(length))
        png_error(png, "truncated");
    std::memcpy(into, source->bytes->constData() + source->offset, length);
    source->offset += static_cast<qsizetype>(length);
}

void pngError(png_structp png, png_const_charp)
{
    // libpng does not expect its error handler to return; the jump lands in the setjmp branch of
    // decodePng.
    png_longjmp(png, 1);
}

void pngWarning(png_structp, png_const_charp) { }

bool decodePng(const QByteArray& bytes, QImage* image)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    PngSource source {&bytes, 0};
    // png and info are not changed between setjmp and a later jump, so both still hold their
    // values here and can be freed.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    // Must come before png_read_info, which then refuses an oversized header before the image is
    // allocated.
    png_set_user_limits(png, largestSide, largestSide);
    png_set_read_fn(png, &source, readPng);
    png_read_info(png, info);
    // Everything becomes 8-bit RGBA.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    // Opaque alpha is added only where the picture has none of its own, so that each pixel fills
    // the four bytes of Format_RGBA8888.
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const int width = static_cast<int>(png_get_image_width(png, info));
    const int height = static_cast<int>(png_get_image_height(png, info));
    *image = QImage(width, height, QImage::Format_RGBA8888);
    if (image->isNull())
        png_error(png, "out of memory");
    // An interlaced PNG takes seven passes over the rows, later ones adding to the pixels already
    // in the image, so the same rows must be handed in each time. Other pictures take one pass.
    for (int pass = 0; pass < passes; ++pass) {
        for (int row = 0; row < height; ++row)
            png_read_row(png, image->scanLine(row), nullptr);
    }
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

struct JpegErrors
{
    // Must stay the first member: jpegError casts the manager's address back to JpegErrors to
    // reach the jump buffer.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void jpegError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1);
}

// A warning means damaged data (a truncated file among them): the picture is refused.
void jpegMessage(j_common_ptr info, int level)
{
    // Warnings come with level -1; levels from 0 up are trace messages and are dropped.
    if (level < 0)
        jpegError(info);
}

bool decodeJpeg(const QByteArray& bytes, QImage* image)
{
    jpeg_decompress_struct info;
    JpegErrors errors;
    info.err = jpeg_std_error(&errors.manager);
    // jpeg_std_error fills in all the handlers, so these two can only be replaced after it.
    errors.manager.error_exit = jpegError;
    errors.manager.emit_message = jpegMessage;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<unsigned char*>(const_cast<char*>(bytes.constData())),
        static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    // Checked before the image is allocated: a side of 16384 passes, 16385 is refused.
    if (info.output_width > largestSide || info.output_height > largestSide)
        jpegError(reinterpret_cast<j_common_ptr>(&info));
    *image = QImage(
        static_cast<int>(info.output_width), static_cast<int>(info.output_height), QImage::Format_RGB888);
    if (image->isNull())
        jpegError(reinterpret_cast<j_common_ptr>(&info));
    // libjpeg advances output_scanline as it delivers rows, so it both selects the target row and
    // ends the loop.
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image->scanLine(static_cast<int>(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

} // namespace

Pixmap::Pixmap(QImage image)
    : image_(std::move(image))
{ }

std::unique_ptr<Pixmap> Pixmap::LoadPixmap(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    const QByteArray bytes = file.readAll();
    QImage image;
    bool decoded = false;
    if (startsWith(bytes, pngSignature, sizeof pngSignature))
        decoded = decodePng(bytes, &image);
    else if (startsWith(bytes, jpegSignature, sizeof jpegSignature))
        decoded = decodeJpeg(bytes, &image);
    // A decoder that fails midway can leave a partly filled image behind, so the image alone does
    // not tell success.
    if (!decoded || image.isNull())
        return nullptr;
    return std::make_unique<Pixmap>(std::move(image));
}

} // namespace gui
