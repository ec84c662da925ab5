#pragma once

#include <vector>

#include <QString>

namespace gui::files {
class TextWriter;
} // namespace gui::files

// Lines of a file that no definition reads, kept in file order to be written back as they were.
class CarriedLines
{
public:
    void append(const QString& line) { held.push_back(line); }
    bool isEmpty() const { return held.empty(); }
    const std::vector<QString>& lines() const { return held; }
    void write(gui::files::TextWriter& stream) const;

private:
    std::vector<QString> held;
};
