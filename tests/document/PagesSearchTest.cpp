#include <functional>

#include <gtest/gtest.h>

#include "DocumentFixture.h"
#include "document/PagesSearch.h"
#include "plugin/PluginValues.h"
#include "plugin/ValueMatch.h"
#include "tests/plugin/QtPrinters.h"

using namespace Qt::Literals::StringLiterals;

namespace {

const QString gebaeude = u"Geb\u00e4ude"_s;

// What the pages hold for `query`, searched anew in each: the count and the first `listed` hits.
PagesSearch::Found searchedAnew(
    const std::vector<PluginDocument*>& pages, const PagesSearch::Query& query, size_t listed)
{
    PagesSearch::Found found;
    for (PluginDocument* page : pages) {
        const std::vector<SearchHit> hits = query.valuesOnly
            ? ValueMatch(query.text, query.caseSensitivity, query.wholeValue).find(page->values())
            : ValueSearch::find(page->values(), query.text);
        found.total += static_cast<qint64>(hits.size());
        for (const SearchHit& hit : hits) {
            if (found.first.size() < listed)
                found.first.push_back({page, hit});
        }
    }
    return found;
}

void expectSame(const PagesSearch::Found& found, const PagesSearch::Found& anew)
{
    EXPECT_EQ(found.total, anew.total);
    ASSERT_EQ(found.first.size(), anew.first.size());
    for (size_t hit = 0; hit < found.first.size(); ++hit) {
        EXPECT_EQ(found.first[hit].document, anew.first[hit].document) << hit;
        EXPECT_EQ(found.first[hit].place, anew.first[hit].place) << hit;
    }
}

struct Keystroke
{
    const char* name;
    PagesSearch::Query query;
    // Done to the pages before the keystroke.
    std::function<void(PluginDocument& first, PluginDocument& second)> change {};
};

// One search as the user types, with its texts growing, shrinking and changing, its options changed, the
// pages edited in between and a page given up: every keystroke counts and lists what a search made anew
// finds, though it uses the work of the keystrokes before.
TEST(PagesSearch, EveryKeystrokeFindsWhatASearchMadeAnewFinds)
{
    DocumentFixture fixture;
    PluginDocument& mill = fixture.open(QStringList {u"- title"_s, u"M\u00fchlental"_s}
        + block(gebaeude, {u"name"_s, u"Windm\u00fchle"_s, u"beruf"_s, u"M\u00fcller"_s})
        + block(u"Beruf"_s, {u"name"_s, u"M\u00fcller"_s, u"lohn"_s, u"12"_s})
        + block(u"Rezept"_s, {u"name"_s, u"Mehl mahlen"_s, u"ware"_s, u"Mehl"_s, u"menge"_s, u"2"_s}));
    PluginDocument& bakery
        = fixture.open(block(gebaeude, {u"name"_s, u"B\u00e4ckerei"_s, u"beruf"_s, u"B\u00e4cker"_s})
            + block(u"Rezept"_s, {u"name"_s, u"Brot backen"_s, u"ware"_s, u"MEHL"_s})
            + block(u"Rezept"_s, {u"name"_s, u"Kuchen"_s, u"ware"_s, u"mehl"_s}));
    const auto values
        = [](const QString& text, Qt::CaseSensitivity cs = Qt::CaseInsensitive, bool whole = false) {
              return PagesSearch::Query {text, true, cs, whole};
          };
    const Keystroke keystrokes[] = {
        {"m", {u"m"_s}},
        {"me", {u"me"_s}},
        {"meh", {u"meh"_s}},
        {"mehl", {u"mehl"_s}},
        {"mehl typed back to me", {u"me"_s}},
        {"another text", {u"ler"_s}},
        {"values only", values(u"mehl"_s)},
        {"values only, this case", values(u"Mehl"_s, Qt::CaseSensitive)},
        {"whole values", values(u"Meh"_s, Qt::CaseSensitive, true)},
        {"whole values, a longer text", values(u"Mehl"_s, Qt::CaseSensitive, true)},
        {"whole values, any case", values(u"mehl"_s, Qt::CaseInsensitive, true)},
        {"a name typed in a page", {u"mehl"_s},
            [](PluginDocument&, PluginDocument& second) {
                second.editField(second.values().block(2), 2, 0, u"Mehlkuchen"_s);
            }},
        {"a block gone", {u"mehlk"_s},
            [](PluginDocument&, PluginDocument& second) { second.removeBlock(0); }},
        {"the change undone", {u"mehlk"_s}, [](PluginDocument&, PluginDocument& second) { second.undo(); }},
        {"a default", values(u"neuer"_s),
            [](PluginDocument& first, PluginDocument&) { first.chooseType(0, 1); }},
        {"nothing", {u"Roggen"_s}},
        {"empty", {u""_s}},
    };
    PagesSearch typing;
    for (const size_t listed : {size_t(2), size_t(50)}) {
        for (const Keystroke& k : keystrokes) {
            SCOPED_TRACE(std::string(k.name) + ", listed " + std::to_string(listed));
            if (k.change)
                k.change(mill, bakery);
            expectSame(typing.search(fixture.pages(), k.query, listed),
                searchedAnew(fixture.pages(), k.query, listed));
        }
    }
    // A page that went takes nothing of its own with it, and what it found is not given to another.
    fixture.documents.pop_back();
    fixture.open(block(u"Rezept"_s, {u"name"_s, u"Brot"_s, u"ware"_s, u"Korn"_s}));
    EXPECT_EQ(typing.search(fixture.pages(), {u"mehl"_s}, 50).total,
        searchedAnew(fixture.pages(), {u"mehl"_s}, 50).total);
}

// Recipes enough that a count in parts stops in the middle of a page: every third one uses "Mehl".
QStringList manyRecipes(const QString& name, int count)
{
    QStringList lines;
    for (int recipe = 0; recipe < count; ++recipe)
        lines += block(u"Rezept"_s,
            {u"name"_s, name + QString::number(recipe), u"ware"_s, recipe % 3 == 0 ? u"Mehl"_s : u"Korn"_s});
    return lines;
}

struct PartKeystroke
{
    const char* name;
    QString text;
    // Parts counted before the next keystroke; -1: until the count is complete.
    int parts;
    // Done to the first page after those parts.
    std::function<void(PluginDocument& first)> change {};
};

// A search as the user types, counted a part at a time between events: each part counts on where the last
// one stopped, in the page where it stopped, and the count, complete, finds what a search made anew finds,
// whether the text grew while a count was not complete, a page changed in the middle of one, or a text came
// back to one whose count had stopped. A line listed stays while the count goes on; more come after it.
TEST(PagesSearch, ACountInPartsEndsWithWhatASearchMadeAnewFinds)
{
    DocumentFixture fixture;
    PluginDocument& mill = fixture.open(manyRecipes(u"Mahlen "_s, 700));
    PluginDocument& bakery = fixture.open(manyRecipes(u"Backen "_s, 500));
    const PartKeystroke keystrokes[] = {
        {"a letter, one part", u"m"_s, 1},
        {"grown before the count ended", u"me"_s, 2},
        {"grown on", u"meh"_s, -1},
        {"grown from a complete count", u"mehl"_s, -1},
        {"back to a count that had stopped", u"me"_s, -1},
        {"a count stopped by a change of a page", u"a"_s, 1,
            [](PluginDocument& first) { first.editField(first.values().block(650), 2, 1, u"Mehl"_s); }},
        {"the count begun anew after the change", u"a"_s, -1},
        {"few hits", u"Backen 499"_s, -1},
    };
    PagesSearch typing;
    const auto stopAtOnce = [] { return false; };
    for (const PartKeystroke& k : keystrokes) {
        SCOPED_TRACE(k.name);
        PagesSearch::Found found = typing.search(fixture.pages(), {k.text}, 50, stopAtOnce);
        int parts = 1;
        // Two pages of up to 700 blocks, a few hundred blocks a part.
        for (; !found.complete && parts != k.parts && parts < 10; ++parts) {
            const std::vector<DocumentPlace> before = found.first;
            found = typing.search(fixture.pages(), {k.text}, 50, stopAtOnce);
            ASSERT_GE(found.first.size(), before.size());
            for (size_t line = 0; line < before.size(); ++line)
                EXPECT_EQ(found.first[line].place, before[line].place) << parts << ", " << line;
        }
        if (k.parts < 0) {
            EXPECT_TRUE(found.complete);
            expectSame(found, searchedAnew(fixture.pages(), {k.text}, 50));
        } else {
            EXPECT_FALSE(found.complete);
            EXPECT_LT(found.total, searchedAnew(fixture.pages(), {k.text}, 50).total);
        }
        if (k.change)
            k.change(mill);
    }
    EXPECT_EQ(bakery.values().blockCount(), 500);
}

} // namespace
