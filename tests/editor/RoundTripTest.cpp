#include <QBuffer>
#include <QDir>
#include <functional>
#include <ostream>

#include "EditorFixture.h"
#include "editor/TPluginTab.h"
#include "editor/TPluginTabGroup.h"
#include "editor/TPluginType.h"
#include "editor/TTextField.h"
#include "gui/Gadget.h"
#include "gui/files/TextWriter.h"
#include "plugin/LoadReport.h"
#include "plugin/PluginValues.h"
#include "plugin/TPlugin.h"
#include "plugin/TPluginReader.h"
#include "tests/support/WrittenBytes.h"

namespace {

// Shows bytes with everything but printable ASCII escaped, so a failure shows where the files differ.
std::string escaped(const QByteArray& bytes)
{
    std::string text;
    for (const char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        if (code == '\n')
            text += "\\n\n";
        else if (code >= 0x20 && code < 0x7F && code != '\\')
            text += byte;
        else
            text += QStringLiteral("\\x%1").arg(code, 2, 16, QLatin1Char('0')).toStdString();
    }
    return text;
}

struct RoundTrip
{
    const char*
        name; // tests/data/editor/roundtrip/<name>.expected, read from <name>.ini unless `edit` is set
    std::function<void(TPluginTab&)> edit; // typed into a new page instead of loading a file
};

void PrintTo(const RoundTrip& roundTrip, std::ostream* out)
{
    *out << roundTrip.name;
}

class RoundTripTest : public EditorFixture, public ::testing::WithParamInterface<RoundTrip>
{
};

// A file read into a page's values alone, as they stand for blocks no form has ever shown, and written;
// without `carrying`, the lines the definitions do not read are left out.
QByteArray savedFromValuesAlone(const TPlugin& definitions, const QString& path, bool carrying = true)
{
    const std::unique_ptr<TPluginReader> reader = TPluginReader::read(path);
    PluginValues values(definitions);
    if (carrying) {
        values.read(*reader);
    } else {
        values.header.read(*reader, 0);
        std::vector<std::shared_ptr<BlockValues>> blocks;
        for (int scope = 1; scope <= reader->CountScopes(); ++scope)
            blocks.push_back(BlockValues::readFrom(definitions, *reader, scope));
        values.insertBlocks(0, blocks);
    }
    // A page keeps its first, blank block when the file has none.
    if (values.blockCount() == 0)
        values.insertBlock(0);
    return writtenBytes([&](gui::files::TextWriter& writer) { values.write(writer); }).value_or(QByteArray());
}

// The user picks every block of the page in turn, then the first again.
void showEveryBlock(const TPluginTab& page)
{
    for (int index = 0; index + 1 < page.tabber->CountItems(); ++index)
        EditorFixture::emitEvent(gui::GadgetAction, page.tabber, index);
    EditorFixture::emitEvent(gui::GadgetAction, page.tabber, 0);
}

TEST_P(RoundTripTest, SavesExactlyTheExpectedBytes)
{
    defineStandard();
    const RoundTrip& c = GetParam();
    const QString base = dataPath(QStringLiteral("roundtrip/") + c.name);
    const QByteArray expected = readBytes(base + ".expected");
    ASSERT_FALSE(expected.isEmpty());
    const auto page = newPage();
    if (c.edit) {
        c.edit(*page);
    } else {
        ASSERT_TRUE(page->useFile(base + ".ini"));
        EXPECT_EQ(escaped(savedFromValuesAlone(*applet.plugin, base + ".ini")), escaped(expected))
            << "no block shown";
    }

    const QString saved = tempPath("saved.ini");
    ASSERT_TRUE(page->saveIn(saved));
    EXPECT_EQ(escaped(readBytes(saved)), escaped(expected)) << "the first block shown";

    showEveryBlock(*page);
    ASSERT_TRUE(page->saveIn(saved));
    EXPECT_EQ(escaped(readBytes(saved)), escaped(expected)) << "every block shown";
}

void typeExample(TPluginTab& page)
{
    typeInto(page.headerInformations[0]->txtField, "Mein Plugin");
    typeInto(page.CurrentTabGroup()->currentPluginType()->textfields[1]->txtField, "5");
}

void typeBeyondLatin1(TPluginTab& page)
{
    typeInto(page.headerInformations[0]->txtField, QString::fromUtf8("ä€"));
}

INSTANTIATE_TEST_SUITE_P(Files, RoundTripTest,
    ::testing::Values(RoundTrip {"example", {}}, RoundTrip {"reopen", {}}, RoundTrip {"bytes", {}},
        RoundTrip {"unknown_type", {}}, RoundTrip {"smallest", {}}, RoundTrip {"empty", {}},
        RoundTrip {"header_only", {}}, RoundTrip {"out_of_order", {}}, RoundTrip {"close_first", {}},
        RoundTrip {"keys", {}}, RoundTrip {"identity", {}}, RoundTrip {"binary", {}},
        RoundTrip {"typed_example", typeExample}, RoundTrip {"typed_bytes", typeBeyondLatin1}),
    [](const ::testing::TestParamInfo<RoundTrip>& info) { return std::string(info.param.name); });

using CarryingTest = EditorFixture;

// Carrying adds nothing to a file that holds nothing unknown: for the shipped examples with their
// definitions, and for the round-trip files.
TEST_F(CarryingTest, ChangesNoSaveOfAFileWithoutUnknownContent)
{
    struct Files
    {
        QString definitions;
        QString folder;
    };
    const Files sets[] = {{QStringLiteral(MODBENCH_SOURCE_DIR "/plugin_parameter.def"),
                              QStringLiteral(MODBENCH_SOURCE_DIR "/examples")},
        {dataPath(QStringLiteral("plugin_parameter.def")), dataPath(QStringLiteral("roundtrip"))}};
    int withoutUnknown = 0;
    for (const Files& set : sets) {
        const auto definitions = TPlugin::Load(set.definitions);
        ASSERT_TRUE(definitions);
        const QDir folder(set.folder);
        for (const QString& file : folder.entryList({QStringLiteral("*.ini")}, QDir::Files)) {
            SCOPED_TRACE(file.toStdString());
            const QString path = folder.filePath(file);
            if (!PluginValues(*definitions).read(*TPluginReader::read(path))->isEmpty())
                continue;
            ++withoutUnknown;
            EXPECT_EQ(escaped(savedFromValuesAlone(*definitions, path)),
                escaped(savedFromValuesAlone(*definitions, path, false)));
        }
    }
    EXPECT_GT(withoutUnknown, 0) << "the files were found";
}

using TypedValueTest = EditorFixture;

TEST_F(TypedValueTest, AValueOfAMegabyteComesBackWholeAfterAnEdit)
{
    defineStandard();
    const QByteArray title(1 << 20, 't');
    const QByteArray name(1 << 20, 'n');
    const QByteArray file = "- title\r\n" + title + "\r\n>\r\n- plugintyp\r\nPark\r\n- name\r\n" + name
        + "\r\n- width\r\n3\r\n<\r\n";
    const QString path = tempPath("gross.ini");
    writeBytes(path, file);
    const auto page = newPage();
    ASSERT_TRUE(page->useFile(path));
    // The user edits both fields, ending with the text they showed: the fields' texts become the values.
    for (gui::Gadget* field : {page->headerInformations[0]->txtField,
             page->CurrentTabGroup()->currentPluginType()->nameTF->txtField})
        typeInto(field, field->GetText());
    ASSERT_TRUE(page->saveIn(""));
    EXPECT_TRUE(readBytes(path) == file);
}

// A byte the file holds is written back as itself after the user types in its field: the character rule
// is for what is typed. U+00A0 is the second byte of a UTF-8 "à" (C3 A0) and "Р" (D0 A0), and a Latin-1
// non-breaking space.
TEST_F(TypedValueTest, AnEditKeepsTheBytesTheFieldHeld)
{
    defineStandard();
    const struct
    {
        const char* what;
        QByteArray value;
        QString typed;
        QByteArray saved;
    } cases[] = {
        {"UTF-8 French", "Voil\xc3\xa0 \xc3\xa0 Paris", "!", "Voil\xc3\xa0 \xc3\xa0 Paris!"},
        {"UTF-8 Cyrillic", "\xd0\xa0\xd1\x83\xd0\xb4\xd0\xb0", " –", "\xd0\xa0\xd1\x83\xd0\xb4\xd0\xb0 -"},
        {"Latin-1 non-breaking space", "5\xa0kg", "\u00a0€",
            "5\xa0kg\xa0"
            "EUR"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray before = "- title\r\n" + c.value
            + "\r\n>\r\n- plugintyp\r\nPark\r\n- name\r\nNeuer Park\r\n- width\r\n3\r\n<\r\n";
        const QString path = tempPath("utf8.ini");
        writeBytes(path, before);
        const auto page = newPage();
        ASSERT_TRUE(page->useFile(path));
        gui::Gadget* title = page->headerInformations[0]->txtField;
        typeInto(title, title->GetText() + c.typed);
        ASSERT_TRUE(page->saveIn(""));
        EXPECT_EQ(escaped(readBytes(path)),
            escaped("- title\r\n" + c.saved
                + "\r\n>\r\n- plugintyp\r\nPark\r\n- name\r\nNeuer Park\r\n- width\r\n3\r\n<\r\n"));
    }
}

TEST_F(TypedValueTest, TypedLatin1CharacterComesBackFromTheFile)
{
    defineStandard();
    const auto page = newPage();
    typeInto(page->headerInformations[0]->txtField, QString::fromUtf8("ä"));
    const QString path = tempPath("umlaut.ini");
    ASSERT_TRUE(page->saveIn(path));
    EXPECT_TRUE(readBytes(path).startsWith("- title\r\n\xe4\r\n"));
    const auto reopened = newPage();
    ASSERT_TRUE(reopened->useFile(path));
    EXPECT_EQ(reopened->headerInformations[0]->getValue(), QString::fromUtf8("ä"));
}

} // namespace
