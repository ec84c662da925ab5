/*
 * Overloads that gtest finds through the Qt types' own global namespace; without them it could
 * print such values only as raw bytes or element by element.
 */
#pragma once

#include <QColor>
#include <QRect>
#include <QSize>
#include <QString>
#include <ostream>

// Readable gtest messages for the Qt values the tests compare.

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QRect& rect, std::ostream* out)
{
    *out << "QRect(" << rect.x() << ", " << rect.y() << ", " << rect.width() << " x " << rect.height() << ")";
}

inline void PrintTo(const QSize& size, std::ostream* out)
{
    *out << "QSize(" << size.width() << " x " << size.height() << ")";
}

// Alpha comes first, so opaque red prints as #ffff0000 and colours that differ only in alpha can
// be told apart.
inline void PrintTo(const QColor& colour, std::ostream* out)
{
    *out << colour.name(QColor::HexArgb).toStdString();
}
