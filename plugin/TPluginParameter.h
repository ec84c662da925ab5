#pragma once

#include <memory>

#include <QString>

// One parameter of the definitions: the label of its field, the key read from and the key written to a
// plugin file, and the value an empty field stands for.
class TPluginParameter
{
public:
    static std::unique_ptr<TPluginParameter> Create(const QString& edtName, const QString& loadName,
        const QString& saveName, const QString& defaultValue);
    static std::unique_ptr<TPluginParameter> Create(
        QString&& edtName, QString&& loadName, QString&& saveName, QString&& defaultValue);

    QString edtName;
    QString loadName;
    QString saveName;
    QString defaultValue;
};
