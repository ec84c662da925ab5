/*
 * Builds a type by taking over its parameters; later ones go to the end, so the indices of earlier
 * ones stay valid.
 */
#include "plugin/TPluginGroup.h"

std::unique_ptr<TPluginGroup> TPluginGroup::Create(
    const QString& name, std::vector<std::unique_ptr<TPluginParameter>> members)
{
    auto group = std::make_unique<TPluginGroup>();
    group->groupName = name;
    group->parameters = std::move(members);
    return group;
}

int TPluginGroup::addMember(std::unique_ptr<TPluginParameter> p)
{
    parameters.push_back(std::move(p));
    return 0;
}
