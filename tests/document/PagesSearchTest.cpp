#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <tuple>

#include <gtest/gtest.h>

#include "DocumentFixture.h"
#include "document/PagesSearch.h"
#include "plugin/BlockValues.h"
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
            : ValueSearch::count(page->values(), query.text, SIZE_MAX).first;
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

// Where a step (F3, Shift+F3) must land from `from`: the first hit after it in the order of the pages and
// of their places, or the last before it; round the pages when there is none.
std::optional<DocumentPlace> steppedAnew(const std::vector<PluginDocument*>& pages,
    const std::vector<DocumentPlace>& hits, const std::optional<DocumentPlace>& from, int step)
{
    if (hits.empty())
        return std::nullopt;
    if (!from)
        return step > 0 ? hits.front() : hits.back();
    const auto order = [&](const DocumentPlace& at) {
        const auto page = std::find(pages.begin(), pages.end(), at.document) - pages.begin();
        return std::tuple(page, at.place.block, at.place.parameter);
    };
    if (step > 0) {
        const auto after = std::find_if(
            hits.begin(), hits.end(), [&](const DocumentPlace& at) { return order(at) > order(*from); });
        return after != hits.end() ? *after : hits.front();
    }
    const auto before = std::find_if(
        hits.rbegin(), hits.rend(), [&](const DocumentPlace& at) { return order(at) < order(*from); });
    return before != hits.rend() ? *before : hits.back();
}

// Every place of the pages a step can start from: each header value, each block's start, plugin type and
// values, and a place after the last block (one removed since the step before).
std::vector<DocumentPlace> placesOf(const std::vector<PluginDocument*>& pages)
{
    std::vector<DocumentPlace> places;
    for (PluginDocument* page : pages) {
        const PluginValues& values = page->values();
        for (int parameter = 0; parameter < values.header.count(); ++parameter)
            places.push_back({page, {-1, -1, parameter}});
        for (int block = 0; block < values.blockCount(); ++block) {
            const BlockValues& held = *values.block(block);
            const int parameters = held.keptWhole() ? 0 : held.chosenValues().count();
            for (int parameter = SearchHit::typeParameter - 1; parameter < parameters; ++parameter)
                places.push_back({page, {block, held.type(), parameter}});
        }
        places.push_back({page, {values.blockCount() + 2, 0, 0}});
    }
    return places;
}

// F3 and Shift+F3 from any place, with none shown yet, with the pages edited between steps: each lands on
// the hit that the list of all hits gives, round the pages and back into the page it started in.
TEST(PagesSearch, StepsToTheHitAfterOrBeforeAnyPlaceRoundThePages)
{
    DocumentFixture fixture;
    PluginDocument& mill = fixture.open(QStringList {u"- title"_s, u"M\u00fchlental"_s}
        + block(gebaeude, {u"name"_s, u"Windm\u00fchle"_s, u"beruf"_s, u"M\u00fcller"_s})
        + block(u"Drache"_s, {u"name"_s, u"Mehlwurm"_s})
        + block(u"Rezept"_s, {u"name"_s, u"Mehl mahlen"_s, u"ware"_s, u"Mehl"_s, u"menge"_s, u"2"_s}));
    fixture.open(block(u"Beruf"_s, {u"name"_s, u"B\u00e4cker"_s}));
    PluginDocument& bakery
        = fixture.open(block(u"Rezept"_s, {u"name"_s, u"Brot backen"_s, u"ware"_s, u"MEHL"_s})
            + block(u"Rezept"_s, {u"name"_s, u"Kuchen"_s, u"ware"_s, u"mehl"_s}));
    const PagesSearch::Query queries[] = {
        {u"mehl"_s},
        {u"tal"_s},
        {u"Plugintyp"_s},
        {u"Drache"_s},
        {u"Mehl"_s, true, Qt::CaseSensitive},
        {u"mehl"_s, true, Qt::CaseInsensitive, true},
        {u"Kuchen"_s, true},
        {u"Roggen"_s},
        {u""_s},
    };
    const std::function<void()> changes[] = {
        [] {},
        [&] { bakery.editField(bakery.values().block(1), 2, 0, u"Mehlkuchen"_s); },
        [&] { mill.removeBlock(0); },
    };
    PagesSearch typing;
    for (const auto& change : changes) {
        change();
        const std::vector<PluginDocument*> pages = fixture.pages();
        for (const PagesSearch::Query& query : queries) {
            const std::vector<DocumentPlace> hits = searchedAnew(pages, query, SIZE_MAX).first;
            std::vector<std::optional<DocumentPlace>> froms {std::nullopt};
            for (const DocumentPlace& place : placesOf(pages))
                froms.push_back(place);
            for (const auto& from : froms) {
                for (const int step : {1, -1}) {
                    SCOPED_TRACE(query.text.toStdString() + (query.valuesOnly ? " in values" : "") + " from "
                        + (from ? std::to_string(
                                      std::find(pages.begin(), pages.end(), from->document) - pages.begin())
                                    + ":" + std::to_string(from->place.block) + ":"
                                    + std::to_string(from->place.parameter)
                                : std::string("none"))
                        + " step " + std::to_string(step));
                    const std::optional<DocumentPlace> landed
                        = typing.next(pages, query, from.value_or(DocumentPlace {}), step);
                    const std::optional<DocumentPlace> expected = steppedAnew(pages, hits, from, step);
                    ASSERT_EQ(landed.has_value(), expected.has_value());
                    if (landed) {
                        EXPECT_EQ(landed->document, expected->document);
                        EXPECT_EQ(landed->place, expected->place);
                    }
                }
            }
        }
    }
}

// Hits further apart than a step looks into block by block: steps from each hit and from places between
// them, before and after the page changed, land where the list of all hits says.
TEST(PagesSearch, StepsOverBlocksWithoutHitsInABigPage)
{
    constexpr int blocks = 4 * PagesSearch::nearBlocks;
    constexpr int apart = PagesSearch::nearBlocks + PagesSearch::nearBlocks / 2;
    QStringList lines;
    for (int index = 0; index < blocks; ++index) {
        lines += block(u"Rezept"_s,
            {u"name"_s, u"R"_s + QString::number(index), u"ware"_s,
                index % apart == 7 ? u"Mehl"_s : u"Korn"_s});
    }
    DocumentFixture fixture;
    PluginDocument& page = fixture.open(lines);
    const std::vector<PluginDocument*> pages = fixture.pages();
    const PagesSearch::Query query {u"mehl"_s, true};
    PagesSearch typing;
    for (const bool changed : {false, true}) {
        if (changed)
            page.editField(page.values().block(1), 2, 1, u"Kornmehl"_s);
        const std::vector<DocumentPlace> hits = searchedAnew(pages, query, SIZE_MAX).first;
        ASSERT_GE(hits.size(), 3u);
        std::vector<std::optional<DocumentPlace>> froms {std::nullopt};
        for (int index = 0; index < blocks; index += PagesSearch::nearBlocks / 4)
            froms.push_back(DocumentPlace {&page, {index, 2, 0}});
        for (const DocumentPlace& hit : hits)
            froms.push_back(hit);
        for (const auto& from : froms) {
            for (const int step : {1, -1}) {
                SCOPED_TRACE(std::string(changed ? "changed, " : "") + "from "
                    + (from ? std::to_string(from->place.block) : std::string("none")) + " step "
                    + std::to_string(step));
                // Each step with the page as if changed just before: nothing of it counted yet.
                PagesSearch fresh;
                for (PagesSearch* search : {&fresh, &typing}) {
                    const std::optional<DocumentPlace> landed
                        = search->next(pages, query, from.value_or(DocumentPlace {}), step);
                    const std::optional<DocumentPlace> expected = steppedAnew(pages, hits, from, step);
                    ASSERT_TRUE(landed && expected);
                    EXPECT_EQ(landed->place, expected->place);
                }
            }
        }
    }
}

} // namespace
