#pragma once

#include <memory>
#include <vector>

#include <QString>

#include "plugin/TPluginParameter.h"

// One plugin type: its name, as a block of a plugin file names it, and its parameters in definition order.
class TPluginGroup
{
public:
    static std::unique_ptr<TPluginGroup> Create(
        const QString& name, std::vector<std::unique_ptr<TPluginParameter>> members);

    int addMember(std::unique_ptr<TPluginParameter> p);

    QString groupName;
    std::vector<std::unique_ptr<TPluginParameter>> parameters;
};
