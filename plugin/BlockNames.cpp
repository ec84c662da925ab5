#include "plugin/BlockNames.h"

#include <QString>

#include "plugin/BlockValues.h"
#include "plugin/FieldValues.h"
#include "plugin/PluginValues.h"
#include "plugin/ValueReferences.h"

namespace {

// The same for every run: nothing of it is kept beyond the page.
constexpr size_t seed = 0;

} // namespace

BlockNames::BlockNames(const PluginValues& values)
{
    counts.reserve(values.blockCount());
    for (int block = 0; block < values.blockCount(); ++block)
        add(*values.block(block));
}

bool BlockNames::contains(QStringView name) const
{
    return !name.isEmpty() && counts.contains(qHash(name, seed));
}

std::optional<size_t> BlockNames::keyOf(const BlockValues& block)
{
    const int parameter = ValueReferences::nameParameter(block);
    if (parameter < 0)
        return std::nullopt;
    QString scratch;
    const QStringView name = block.chosenValues().valueView(parameter, scratch);
    return name.isEmpty() ? std::nullopt : std::optional<size_t>(qHash(name, seed));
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
