#include "plugin/BlockValues.h"

#include "gui/TextWriter.h"
#include "plugin/TPlugin.h"
#include "plugin/TPluginReader.h"

BlockValues::BlockValues(const TPlugin& definitions, int type)
    : definitions(&definitions)
{
    choose(type);
}

int BlockValues::typeNamed(const TPlugin& definitions, const QString& name)
{
    const auto& groups = definitions.groups;
    for (size_t i = 0; i < groups.size(); ++i) {
        if (groups[i]->groupName == name)
            return static_cast<int>(i);
    }
    return -1;
}

std::shared_ptr<BlockValues> BlockValues::clone() const
{
    auto copy = std::make_shared<BlockValues>(*definitions);
    copy->chosen = chosen;
    copy->typed.clear();
    copy->typed.reserve(typed.size());
    for (const auto& [type, values] : typed)
        copy->typed.emplace_back(type, std::make_unique<FieldValues>(*values));
    return copy;
}

const TPluginGroup& BlockValues::group() const
{
    return *definitions->groups[static_cast<size_t>(chosen)];
}

void BlockValues::choose(int index)
{
    chosen = index;
    values(index);
}

bool BlockValues::chooseByName(const QString& name)
{
    const int type = typeNamed(*definitions, name);
    if (type < 0)
        return false;
    choose(type);
    return true;
}

FieldValues& BlockValues::values(int index)
{
    for (auto& [type, values] : typed) {
        if (type == index)
            return *values;
    }
    typed.emplace_back(
        index, std::make_unique<FieldValues>(definitions->groups[static_cast<size_t>(index)]->parameters));
    return *typed.back().second;
}

const FieldValues& BlockValues::chosenValues() const
{
    // Choosing a type makes its values, so the chosen type always has them.
    return *valuesOf(chosen);
}

bool BlockValues::read(const TPluginReader& reader, int scope)
{
    if (!chooseByName(reader.GetField(QString::fromLatin1(typeKey), scope, QString())))
        return false;
    chosenValues().read(reader, scope);
    return true;
}

std::shared_ptr<BlockValues> BlockValues::readFrom(
    const TPlugin& definitions, const TPluginReader& reader, int scope)
{
    const int type = typeNamed(definitions, reader.GetField(QString::fromLatin1(typeKey), scope, QString()));
    // Made with the values of its own type only: the first type's defaults would be of no use to it.
    auto block = std::make_shared<BlockValues>(definitions, std::max(type, 0));
    if (type >= 0)
        block->chosenValues().read(reader, scope);
    return block;
}

void BlockValues::write(gui::TextWriter& stream) const
{
    stream.WriteLine(QStringLiteral(">"));
    stream.WriteLine(FieldValues::keyLine(QString::fromLatin1(typeKey)));
    stream.WriteLine(group().groupName);
    chosenValues().write(stream);
    stream.WriteLine(QStringLiteral("<"));
}

QString BlockValues::name() const
{
    return chosenValues().name();
}

bool BlockValues::atDefaults() const
{
    for (const auto& entry : typed) {
        if (!entry.second->atDefaults())
            return false;
    }
    return true;
}

const FieldValues* BlockValues::valuesOf(int index) const
{
    for (const auto& [type, values] : typed) {
        if (type == index)
            return values.get();
    }
    return nullptr;
}
