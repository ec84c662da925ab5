#pragma once

#include <optional>
#include <vector>

// A value that a reload of the saved file would not give back unchanged.
struct UnreadableValue
{
    // Index of the block; -1 for the header.
    int block = -1;
    // Index of the parameter in its column.
    int parameter = 0;
    // The first character that no byte stands for or that ends or splits a line; none when the value as a
    // whole is taken for something else (a scope marker, a key line of its scope).
    std::optional<char32_t> character;
    // Every such character, each once, in the order they first stand in the value.
    std::vector<char32_t> characters {};
};
