#pragma once

#include <functional>
#include <optional>

#include <QByteArray>

namespace gui {
class TextWriter;
}

// The bytes that `write` puts through a text writer into memory; none when the writer cannot be opened or
// does not close cleanly.
std::optional<QByteArray> writtenBytes(const std::function<void(gui::TextWriter&)>& write);
