// Fuzzes reading a plugin file and everything a page looks up in it: every answer of the reader's index
// is checked against the plain walk over the lines, then the file is loaded into a page's values with
// small definitions, reported on, written and read again.
#include <vector>

#include <QBuffer>
#include <QStringList>

#include "check/FileCheck.h"
#include "plugin/LoadReport.h"
#include "plugin/PluginValues.h"
#include "plugin/TPlugin.h"
#include "plugin/TPluginReader.h"
#include "tests/fuzz/FailIf.h"
#include "tests/support/PlainWalk.h"
#include "tests/support/WrittenBytes.h"

namespace {

constexpr int maxKeys = 24;
constexpr int maxScopes = 8;

const QByteArray definitionText = "Titel\ntitle\ntitle\n\n"
                                  ">Park\nName\nname\nname\nNeuer Park\nBreite\nbreite\nwidth\n3\n<\n"
                                  ">Haus\nName\nname\nname\n\nEtagen\netagen\nEtagen\n\n<\n";

const TPlugin& definitions()
{
    static const std::unique_ptr<TPlugin> plugin = [] {
        QBuffer buffer;
        buffer.setData(definitionText);
        return TPlugin::Load(&buffer);
    }();
    return *plugin;
}

// The lookup as the rule states it, one line after the other, for every scope at once: a scope's
// answer is its first matching key line before the walk ends at a marker out of order.
std::vector<int> walkFieldLines(const QStringList& lines, const QString& key, int scopes)
{
    std::vector<int> found(size_t(scopes) + 1, -1);
    int counter = 0;
    bool inside = false;
    for (qsizetype i = 0; i < lines.size() && counter <= scopes; ++i) {
        const QString& line = lines[i];
        if (found[size_t(counter)] < 0 && i + 1 < lines.size() && TPluginReader::keyLineMatches(line, key))
            found[size_t(counter)] = int(i);
        if (line == u">") {
            if (inside)
                break;
            inside = true;
            ++counter;
        } else if (line == u"<") {
            if (!inside)
                break;
            inside = false;
        }
    }
    return found;
}

// Keys that the file's own key lines hold: each line's text from its 2nd and 3rd character, whole and up
// to the next blank, upper-cased once, and the empty key.
QStringList keysOf(const QStringList& lines)
{
    QStringList keys {QString()};
    for (qsizetype i = 0; i < lines.size() && keys.size() < maxKeys; ++i) {
        const QString& line = lines[i];
        if (!line.startsWith(u'-'))
            continue;
        for (int start = 1; start <= 2 && start <= line.size(); ++start) {
            const QString rest = line.mid(start);
            keys << rest << rest.section(u' ', 0, 0);
        }
        keys << line.mid(1).toUpper();
    }
    return keys;
}

void checkLookups(const TPluginReader& reader)
{
    QStringList lines;
    for (int i = 0; i < reader.lineCount(); ++i)
        lines << reader.line(i);
    const int scopes = reader.CountScopes();
    failIf(scopes != walkCountScopes(lines), "CountScopes");
    const int checkedScopes = std::min(std::max(scopes, 0), maxScopes) + 1;
    const QString fallback = QStringLiteral("\x01"
                                            "default");
    for (const QString& key : keysOf(lines)) {
        const std::vector<int> expected = walkFieldLines(lines, key, checkedScopes);
        failIf(reader.fieldLine(key, -1) != -1, "fieldLine of a negative scope");
        for (int scope = 0; scope <= checkedScopes; ++scope) {
            const int line = expected[size_t(scope)];
            failIf(reader.fieldLine(key, scope) != line, "fieldLine");
            failIf(
                reader.GetField(key, scope, fallback) != (line < 0 ? fallback : lines[line + 1]), "GetField");
        }
    }
}

// What opening and saving a page does with the file.
void loadAndSave(const TPluginReader& reader)
{
    PluginValues values(definitions());
    const LoadReport report = *values.read(reader);
    LoadReport::question(
        QString(), report.describe(QStringLiteral("Kopf"), [](int block) { return QString::number(block); }));
    values.notReadBack();
    // The command-line check names at least one line for whatever the window reports.
    const QStringList checked = FileCheck::check(QStringLiteral("f.ini"), reader, definitions());
    failIf(!report.isEmpty() && checked.isEmpty(), "the check names no line of a report");

    std::optional<QByteArray> saved
        = writtenBytes([&](gui::files::TextWriter& writer) { values.write(writer); });
    failIf(!saved, "writing into memory");
    QBuffer savedFile(&*saved);
    failIf(!TPluginReader::read(&savedFile), "reading the saved file");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QBuffer buffer;
    buffer.setData(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::unique_ptr<TPluginReader> reader = TPluginReader::read(&buffer);
    failIf(!reader, "reading from memory");
    checkLookups(*reader);
    loadAndSave(*reader);
    return 0;
}
