#pragma once

#include <array>
#include <vector>

#include <QLatin1String>
#include <QString>

// Finds a text in values kept one byte per character, without making a text of each: searching 100,000
// blocks looks at millions of values for every keystroke. Letter case is folded as Qt folds it
// (QChar::toCaseFolded, so "µ" matches "μ"); a text that no run of bytes can hold (one with "€") is found in
// none of them.
class OneByteMatcher
{
public:
    OneByteMatcher(const QString& text, Qt::CaseSensitivity caseSensitivity);

    // `value` is the text; never for an empty text.
    bool equals(QLatin1String value) const;
    // The texts kept one after another in `run`, text i ending at ends[i]: bit i of `found` (bit i % 64 of
    // word i / 64, which it has) is set for every one that holds the text, or is the text with `whole`.
    // The places where the text may begin are looked for in the run as a whole, not text by text.
    void findIn(
        QLatin1String run, const std::vector<quint32>& ends, bool whole, std::vector<quint64>& found) const;

private:
    using Byte = unsigned char;

    // The bytes a place of the text can hold, as a test that lets a few others pass (the exact test is
    // startsAt): a byte b passes when (b | mask) == value. A letter passes in both cases.
    struct Passing
    {
        Byte mask = 0;
        Byte value = 0;
    };
    static Passing passingFor(char16_t folded, const std::array<char16_t, 256>& fold);

    // Whether the text stands at `at`, ending at `end` at the latest.
    bool startsAt(const Byte* at, const Byte* end) const;
    // Hands the places from `from` to `lastPlace` where the text may begin (where the bytes for its first,
    // its middle and its last character pass) to `place`, in order, sixteen looked at at once. `place`
    // returns the place to go on from, or null to stop.
    template <typename Place>
    void eachPlace(const Byte* from, const Byte* lastPlace, const Place& place) const;
    void findContaining(const Byte* run, const std::vector<quint32>& ends, std::vector<quint64>& found) const;
    void findEqual(const Byte* run, const std::vector<quint32>& ends, std::vector<quint64>& found) const;

    // Each byte as compared: case-folded or as it is.
    std::array<char16_t, 256> fold {};
    std::vector<char16_t> text;
    // Whether a byte can be each of the text's characters; no run of bytes holds the text if not.
    bool held = false;
    // Three characters of the text, each tested for sixteen places at once: few places pass all three.
    Passing first;
    Passing middle;
    Passing last;
};
