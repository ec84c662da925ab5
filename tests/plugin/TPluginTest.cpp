/*
 * Checks how a definition text becomes a model of parameters, some at the top level and some in
 * named groups. The text is taken line by line: a line starting with ">" opens a group named by
 * the rest of the line, one starting with "<" leaves the group, and any other line starts a record
 * of four lines. Load takes a path or a device, and describe flattens the loaded model into one
 * string, so that each case compares all of it at once.
 */
#include <QBuffer>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "plugin/TPlugin.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The whole model in one line: top-level parameters, then each group with its members.
QString describe(const TPlugin& plugin)
{
    // All four texts go into a single arg call, so a "%1" inside one of them is not replaced in
    // turn.
    const auto parameters = [](const std::vector<std::unique_ptr<TPluginParameter>>& list) {
        QStringList texts;
        for (const auto& p : list)
            texts << u"(%1|%2|%3|%4)"_s.arg(p->edtName, p->loadName, p->saveName, p->defaultValue);
        return texts.join(QString());
    };
    // Top-level parameters come first wherever they stood in the text, so the result does not show
    // whether one came before or after a group.
    QString text = parameters(plugin.parameters);
    for (const auto& group : plugin.groups)
        text += u" [%1]"_s.arg(group->groupName) + parameters(group->parameters);
    return text;
}

std::unique_ptr<TPlugin> loadBytes(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    return TPlugin::Load(&buffer);
}

const QString exampleModel
    = u"(Titel|title|title|) [Park](Name|name|name|Neuer Park)(Breite|breite|width|3)"_s;

TEST(TPlugin, LoadsTheDefinitionExampleFile)
{
    const auto plugin = TPlugin::Load(QStringLiteral(MODBENCH_TEST_DATA "/definition_example.def"));
    ASSERT_TRUE(plugin);
    EXPECT_EQ(describe(*plugin), exampleModel);
    ASSERT_EQ(plugin->groups.size(), 1u);
    EXPECT_EQ(plugin->groups[0]->parameters.size(), 2u);
}

struct DefinitionCase
{
    const char* name;
    QByteArray bytes;
    QString model;
    friend void PrintTo(const DefinitionCase& c, std::ostream* out) { *out << c.name; }
};

class Definitions : public testing::TestWithParam<DefinitionCase>
{
};

TEST_P(Definitions, GiveTheModel)
{
    const auto plugin = loadBytes(GetParam().bytes);
    ASSERT_TRUE(plugin);
    EXPECT_EQ(describe(*plugin), GetParam().model);
}

// The later lines of a record are not examined: after "p" the lines ">", "<" and ">B" become its
// other three texts. A blank line counts as well, so after a, ka, sa, da it starts a record that
// takes b, kb and sb, and leaves db to start a third. Texts missing at the end stay empty. A new
// ">" may follow a group that was not closed, and a "<" outside a group has no effect.
INSTANTIATE_TEST_SUITE_P(TPlugin, Definitions,
    testing::Values(DefinitionCase {"empty", ""_ba, u""_s},
        DefinitionCase {"exampleWithLf",
            "Titel\ntitle\ntitle\n\n>Park\nName\nname\nname\nNeuer Park\nBreite\nbreite\nwidth\n3\n<\n"_ba,
            exampleModel},
        DefinitionCase {"singleLine", "x"_ba, u"(x|||)"_s},
        DefinitionCase {"emptyGroupThenGroup", ">A\n>B\np\nk\ns\nd\n"_ba, u" [A] [B](p|k|s|d)"_s},
        DefinitionCase {"endLineFirst", "<\np\nk\ns\nd\n"_ba, u"(p|k|s|d)"_s},
        DefinitionCase {"groupWithoutName", ">"_ba, u" []"_s},
        DefinitionCase {"nameKeepsBlanks", "> Park \n"_ba, u" [ Park ]"_s},
        DefinitionCase {"endLineWithText", ">A\n<Ende\np\nk\ns\nd\n"_ba, u"(p|k|s|d) [A]"_s},
        DefinitionCase {"recordTakesMarkersAsText", ">A\np\n>\n<\n>B\n"_ba, u" [A](p|>|<|>B)"_s},
        DefinitionCase {"blankLineShiftsRecords", "a\nka\nsa\nda\n\nb\nkb\nsb\ndb\n"_ba,
            u"(a|ka|sa|da)(|b|kb|sb)(db|||)"_s},
        DefinitionCase {"shortRecordAtEnd", ">A\np\nk\n"_ba, u" [A](p|k||)"_s},
        DefinitionCase {"topLevelBetweenGroups", ">A\na\n1\n2\n3\n<\nt\n4\n5\n6\n>B\n"_ba,
            u"(t|4|5|6) [A](a|1|2|3) [B]"_s},
        DefinitionCase {"crOnlyDropped", "p\r\nk\rk\r\ns\r\n\r\n"_ba, u"(p|kk|s|)"_s},
        DefinitionCase {"latin1Bytes", "\xc4nderung\n\xe4\nk\n\xc3\xa4\n"_ba,
            u"(\u00c4nderung|\u00e4|k|\u00c3\u00a4)"_s}),
    [](const testing::TestParamInfo<DefinitionCase>& info) { return info.param.name; });

TEST(TPlugin, GivesNullWhenTheFileCannotBeOpened)
{
    QTemporaryDir dir;
    EXPECT_FALSE(TPlugin::Load(dir.filePath(u"plugin_parameter.def"_s)));
    EXPECT_FALSE(TPlugin::Load(dir.path()));
    EXPECT_FALSE(TPlugin::Load(static_cast<QIODevice*>(nullptr)));
}

} // namespace
