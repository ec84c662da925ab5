#pragma once

#include <functional>
#include <optional>

#include <QByteArray>

namespace gui::files {
class TextWriter;
} // namespace gui::files

// The bytes that `write` puts through a text writer into memory; none when the writer cannot be opened or
// does not close cleanly.
std::optional<QByteArray> writtenBytes(const std::function<void(gui::files::TextWriter&)>& write);
