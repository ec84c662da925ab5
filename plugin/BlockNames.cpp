#include "plugin/BlockNames.h"

#include <algorithm>

#include <QString>

#include "plugin/BlockValues.h"
#include "plugin/FieldValues.h"
#include "plugin/PluginValues.h"
#include "plugin/ValueReferences.h"

namespace {

// The same for every run: nothing of it is kept beyond the page.
constexpr size_t seed = 0;

// A page keeps a name of one-byte characters as its bytes, and a pasted name may be megabytes: such a name
// is hashed as those bytes where it lies, and a text asked about is hashed as the same bytes.
size_t hashOf(QLatin1String bytes)
{
    return qHashBits(bytes.data(), static_cast<size_t>(bytes.size()), seed);
}

size_t hashOf(QStringView name)
{
    if (std::any_of(name.begin(), name.end(), [](QChar c) { return c.unicode() > 0xFF; }))
        return qHash(name, seed);
    const QByteArray bytes = name.toLatin1();
    return hashOf(QLatin1String(bytes));
}

} // namespace

BlockNames::BlockNames(const PluginValues& values)
{
    counts.reserve(values.blockCount());
    for (int block = 0; block < values.blockCount(); ++block)
        add(*values.block(block));
}

bool BlockNames::contains(QStringView name) const
{
    return !name.isEmpty() && counts.contains(hashOf(name));
}

std::optional<size_t> BlockNames::keyOf(const BlockValues& block)
{
    const int parameter = ValueReferences::nameParameter(block);
    if (parameter < 0)
        return std::nullopt;
    const FieldValues& column = block.chosenValues();
    if (const QLatin1String bytes = column.oneByteText(parameter); !bytes.isEmpty())
        return hashOf(bytes);
    // The default or a wide text, kept as a text already.
    QString scratch;
    const QStringView name = column.valueView(parameter, scratch);
    return name.isEmpty() ? std::nullopt : std::optional<size_t>(hashOf(name));
}

void BlockNames::add(const BlockValues& block)
{
    if (const std::optional<size_t> key = keyOf(block))
        ++counts[*key];
}

void BlockNames::remove(const BlockValues& block)
{
    const std::optional<size_t> key = keyOf(block);
    const auto held = key ? counts.find(*key) : counts.end();
    if (held != counts.end() && --held.value() == 0)
        counts.erase(held);
}
