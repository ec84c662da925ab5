/*
 * Builds a parameter from its four texts, either copied or taken over from the caller.
 */
#include "plugin/TPluginParameter.h"

std::unique_ptr<TPluginParameter> TPluginParameter::Create(
    const QString& edtName, const QString& loadName, const QString& saveName, const QString& defaultValue)
{
    // The explicit copies are temporaries, which select the overload that moves; passing the names
    // themselves would call this same function without end.
    return Create(QString(edtName), QString(loadName), QString(saveName), QString(defaultValue));
}

std::unique_ptr<TPluginParameter> TPluginParameter::Create(
    QString&& edtName, QString&& loadName, QString&& saveName, QString&& defaultValue)
{
    auto parameter = std::make_unique<TPluginParameter>();
    parameter->edtName = std::move(edtName);
    parameter->loadName = std::move(loadName);
    parameter->saveName = std::move(saveName);
    parameter->defaultValue = std::move(defaultValue);
    return parameter;
}
