#include "plugin/TPlugin.h"

#include <new>

#include "gui/files/TextReader.h"
#include "plugin/TypeList.h"

TPlugin::TPlugin()
    : types(std::make_unique<TypeList>(groups))
{ }

TPlugin::~TPlugin() = default;

std::unique_ptr<TPlugin> TPlugin::Load(const QString& path)
{
    const auto text = gui::files::TextReader::ReadFile(path);
    return text ? fromText(*text) : nullptr;
}

std::unique_ptr<TPlugin> TPlugin::Load(QIODevice* device)
{
    const auto text = gui::files::TextReader::Read(device);
    return text ? fromText(*text) : nullptr;
}

int TPlugin::addParameter(std::unique_ptr<TPluginParameter> p)
{
    parameters.push_back(std::move(p));
    return 0;
}

int TPlugin::addGroup(std::unique_ptr<TPluginGroup> g)
{
    const int index = static_cast<int>(groups.size());
    if (!exactNames.contains(g->groupName))
        exactNames.insert(g->groupName, index);
    const QString folded = g->groupName.toCaseFolded();
    if (!foldedNames.contains(folded))
        foldedNames.insert(folded, index);
    types->append(std::move(g));
    return 0;
}

int TPlugin::typeNamed(const QString& name) const
{
    return exactNames.value(name, -1);
}

int TPlugin::typeNamedInAnyCase(const QString& name) const
{
    return foldedNames.value(name.toCaseFolded(), -1);
}

QAbstractItemModel* TPlugin::typeList() const
{
    return types.get();
}

// Definitions too large for memory are a file that cannot be loaded, not the end of the program.
std::unique_ptr<TPlugin> TPlugin::fromText(const gui::files::TextReader& text)
{
    try {
        return build(text);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// A line is classified by its first character only. A parameter takes the line that starts it and the
// next three lines whatever they hold; lines past the end of the file are empty.
std::unique_ptr<TPlugin> TPlugin::build(const gui::files::TextReader& text)
{
    auto plugin = std::make_unique<TPlugin>();
    TPluginGroup* current = nullptr;
    int next = 0;
    while (next < text.lineCount()) {
        const QByteArrayView first = text.lineBytes(next++);
        if (first.startsWith('>')) {
            plugin->addGroup(TPluginGroup::Create(QString::fromLatin1(first.sliced(1)), {}));
            current = plugin->groups.back().get();
        } else if (first.startsWith('<')) {
            current = nullptr;
        } else {
            QString edtName = QString::fromLatin1(first);
            const QByteArrayView loadBytes = text.lineBytes(next++);
            QString loadName = QString::fromLatin1(loadBytes);
            // Most parameters are read and written under one key; then both names share one string.
            const QByteArrayView saveBytes = text.lineBytes(next++);
            QString saveName = saveBytes == loadBytes ? loadName : QString::fromLatin1(saveBytes);
            QString defaultValue = text.line(next++);
            auto parameter = TPluginParameter::Create(
                std::move(edtName), std::move(loadName), std::move(saveName), std::move(defaultValue));
            if (current)
                current->addMember(std::move(parameter));
            else
                plugin->addParameter(std::move(parameter));
        }
    }
    return plugin;
}
