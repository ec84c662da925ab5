// Build tool: writes the pixels of a picture as the elements of a C++ array, one 0xAARRGGBB value each
// (alpha not premultiplied, rows top to bottom), so the program holds the picture ready to use.
// usage: pixels PICTURE OUTPUT
#include <cstdio>

#include <QFile>
#include <QFileInfo>
#include <QImage>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: pixels PICTURE OUTPUT\n");
        return 2;
    }
    const QImage picture = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_ARGB32);
    if (picture.isNull()) {
        std::fprintf(stderr, "pixels: %s is not a picture\n", argv[1]);
        return 1;
    }
    QByteArray text = "// " + QByteArray::number(picture.width()) + " x "
        + QByteArray::number(picture.height()) + " pixels, written by the build from "
        + QFileInfo(QString::fromLocal8Bit(argv[1])).fileName().toUtf8() + ".\n";
    for (int y = 0; y < picture.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            text
                += "0x" + QByteArray::number(row[x], 16).rightJustified(8, '0') + (x % 8 == 7 ? ",\n" : ", ");
    }
    QFile output(QString::fromLocal8Bit(argv[2]));
    if (!output.open(QIODevice::WriteOnly) || output.write(text) != text.size()) {
        std::fprintf(stderr, "pixels: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
