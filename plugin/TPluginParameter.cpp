#include "plugin/TPluginParameter.h"

std::unique_ptr<TPluginParameter> TPluginParameter::Create(
    const QString& edtName, const QString& loadName, const QString& saveName, const QString& defaultValue)
{
    auto parameter = std::make_unique<TPluginParameter>();
    parameter->edtName = edtName;
    parameter->loadName = loadName;
    parameter->saveName = saveName;
    parameter->defaultValue = defaultValue;
    return parameter;
}
