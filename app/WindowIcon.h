#pragma once

#include <QImage>

// The window's icon, 256 x 256 pixels: dist/icons/modbench-256.png, turned into pixels by the build in the
// form the desktop takes them (ARGB, alpha not premultiplied), so the start decodes and converts nothing.
class WindowIcon
{
public:
    // Shares the program's own copy of the pixels.
    static QImage image();
};
