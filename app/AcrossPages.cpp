/*
 * Carries out the commands that span the open plugin pages. A command starts from the page in
 * view, gathers the documents from the application's tabs afresh, asks a search, reference or
 * rename object for places, and brings the chosen one into view through show. That method first
 * pushes the place being left onto a bounded stack, which goBack pops. Find, F3 and replace share
 * one PagesSearch, while the text searched, the hit to replace next and the last replace request
 * stay in members between calls. Places hold plain document pointers, so a page is looked up again
 * by address before it is used.
 */
#include "app/AcrossPages.h"

#include <algorithm>

#include <QFileInfo>

#include "app/PluginDocuments.h"
#include "app/TApplet.h"
#include "document/PagesSearch.h"
#include "document/PluginDocument.h"
#include "document/References.h"
#include "document/Renaming.h"
#include "document/Replacing.h"
#include "editor/TPluginTab.h"
#include "gui/FindPopup.h"
#include "plugin/BlockValues.h"
#include "plugin/FieldValues.h"
#include "plugin/FileCharacters.h"
#include "plugin/FolderReferences.h"
#include "plugin/PluginValues.h"
#include "plugin/ShownText.h"
#include "plugin/TPluginGroup.h"
#include "plugin/ValueSearch.h"

namespace {

// A name in a message or a title, cut as a line shows it.
QString quoted(const QString& text)
{
    return QStringLiteral("„") + ShownText::cut(text) + QStringLiteral("“");
}

// A negative block index means the plugin's header. Neither index is checked here, so the place
// has to be a current one, such as the focused field.
QString valueAt(const PluginDocument& document, const SearchHit& place)
{
    const PluginValues& values = document.values();
    const FieldValues& column = place.block < 0 ? values.header : values.block(place.block)->chosenValues();
    return column.value(place.parameter);
}

// A place still in the page as it is now.
bool stillThere(const PluginDocument& document, const SearchHit& place)
{
    // The block index is tested before it is used to fetch anything; the header's negative index
    // passes this test.
    const PluginValues& values = document.values();
    if (place.block >= values.blockCount())
        return false;
    // After blocks were added or removed, the same index can hold a block of another type, where
    // the parameter index would mean a different field.
    if (place.block >= 0
        && (values.block(place.block)->keptWhole() || values.block(place.block)->type() != place.type))
        return false;
    // Last comes the parameter index: -1, which stands for a block without a field, is refused
    // here.
    const FieldValues& column = place.block < 0 ? values.header : values.block(place.block)->chosenValues();
    return place.parameter >= 0 && place.parameter < column.count();
}

} // namespace

AcrossPages::AcrossPages(TApplet& app)
    : app(app)
{ }

AcrossPages::~AcrossPages() = default;

// The pointers follow the order of the tabs and belong to the pages, so the list must not be kept
// once a page may have closed.
std::vector<PluginDocument*> AcrossPages::documents() const
{
    std::vector<PluginDocument*> all;
    for (const auto& page : app.tabs) {
        if (auto* plugin = dynamic_cast<TPluginTab*>(page.get()))
            all.push_back(plugin->document.get());
    }
    return all;
}

// Compares addresses only and never reads through the pointer passed in, so the document of a
// closed page simply gives null.
TPluginTab* AcrossPages::pageOf(const PluginDocument* document) const
{
    for (const auto& page : app.tabs) {
        auto* plugin = dynamic_cast<TPluginTab*>(page.get());
        if (plugin && plugin->document.get() == document)
            return plugin;
    }
    return nullptr;
}

// Finds the owning pointer for a plain one: remember needs it to form a weak reference,
// renameBlock to hold the page while other files open.
std::shared_ptr<TTab> AcrossPages::sharedPage(const TTab* page) const
{
    for (const auto& held : app.tabs) {
        if (held.get() == page)
            return held;
    }
    return nullptr;
}

// Null also when the tab in view is no plugin page; callers have to test for it.
TPluginTab* AcrossPages::currentPage() const
{
    return dynamic_cast<TPluginTab*>(app.currentTab());
}

// A document without a page gives an empty line, not a missing one, so that lists built from
// places keep one line per place.
QString AcrossPages::placeLine(const DocumentPlace& at) const
{
    const TPluginTab* page = pageOf(at.document);
    return page ? page->GetName() + QStringLiteral(" – ") + page->hitLine(at.place) : QString();
}

QString AcrossPages::blockLine(const DocumentPlace& at) const
{
    const TPluginTab* page = pageOf(at.document);
    if (!page)
        return QString();
    // The index is used unchecked: the place must be in a block, not in the header.
    const BlockValues& block = *page->values().block(at.place.block);
    return page->GetName() + QStringLiteral(" – ") + block.group().groupName + QStringLiteral(" – ")
        + block.name();
}

std::optional<DocumentPlace> AcrossPages::choose(
    const std::vector<DocumentPlace>& places, const QStringList& lines) const
{
    // The lines shown for the text typed, by their place in `places`.
    auto shown = std::make_shared<std::vector<size_t>>();
    const gui::FindChoice choice = gui::Find(
        [&lines, shown](const QString& text) {
            // Each call lists from scratch; indices left from the previous text would shift the
            // mapping.
            shown->clear();
            gui::FoundLines found;
            for (qsizetype line = 0; line < lines.size(); ++line) {
                if (!lines[line].contains(text, Qt::CaseInsensitive))
                    continue;
                // Counted beyond the limit too: 70 matches give a total of 70 but 50 lines, and
                // only those 50 have an entry in `shown`.
                ++found.total;
                if (found.lines.size() < listedLines) {
                    found.lines << lines[line];
                    shown->push_back(static_cast<size_t>(line));
                }
            }
            return found;
        },
        QString(), QStringLiteral("Tippen grenzt die Liste ein"));
    // A negative line means nothing was picked.
    if (choice.line < 0 || static_cast<size_t>(choice.line) >= shown->size())
        return std::nullopt;
    return places[(*shown)[static_cast<size_t>(choice.line)]];
}

// Must run while the page being left is still the current one.
void AcrossPages::remember()
{
    TPluginTab* page = currentPage();
    if (!page)
        return;
    const std::optional<SearchHit> field = page->focusedField();
    // Without a focused field only the block is noted, with -1 as its parameter, and goBack then
    // focuses the block. The page is held weakly, so the history keeps no closed page alive.
    back.push_back({sharedPage(page), field.value_or(SearchHit {page->currentItem, -1, -1})});
    // The 51st entry pushes out the oldest.
    if (back.size() > historyLimit)
        back.pop_front();
}

void AcrossPages::show(const DocumentPlace& at, const QString& text)
{
    TPluginTab* page = pageOf(at.document);
    if (!page)
        return;
    // Before the page switch, since remember reads the current page. A place whose page is gone
    // returned above and leaves no entry in the history.
    remember();
    app.SelectItem(-1, page);
    app.updateTabber();
    page->showHit(at.place, text);
}

bool AcrossPages::namesBlock(const QString& value) const
{
    const std::vector<PluginDocument*> all = documents();
    return std::any_of(
        all.begin(), all.end(), [&](const PluginDocument* document) { return document->namesBlock(value); });
}

void AcrossPages::blockNamesChanged()
{
    // Raised first, so that a page asking for the revision while it follows its links gets the new
    // one.
    ++names;
    if (TPluginTab* page = currentPage())
        page->followLinks();
}

void AcrossPages::goToBlock()
{
    TPluginTab* page = currentPage();
    // Empty when there is no plugin page either, so the one test below also covers the use of
    // `page`.
    const std::optional<SearchHit> field = page ? page->focusedField() : std::nullopt;
    if (!field)
        return;
    const QString name = valueAt(*page->document, *field);
    const std::vector<DocumentPlace> blocks = References::blocksNamed(documents(), name);
    if (blocks.empty()) {
        gui::Notify(quoted(name) + QStringLiteral(" ist der Name keines Blocks in den offenen Plugins."));
        return;
    }
    QStringList lines;
    for (const DocumentPlace& at : blocks)
        lines << blockLine(at);
    // A single block is shown without asking; `lines` matters only when there are several.
    const std::optional<DocumentPlace> chosen = blocks.size() == 1 ? blocks.front() : choose(blocks, lines);
    if (chosen)
        show(*chosen, name);
}

// Takes entries off the stack until one can be shown. Nothing is pushed here, so repeated calls
// walk further back and there is no way forward again.
void AcrossPages::goBack()
{
    while (!back.empty()) {
        const Shown last = back.back();
        back.pop_back();
        // The lock keeps the page alive while it is shown; for a closed page it gives null, which
        // the cast passes on.
        const std::shared_ptr<TTab> held = last.page.lock();
        auto* page = dynamic_cast<TPluginTab*>(held.get());
        // A page closed since, or a block gone, is passed over.
        if (!page || last.place.block >= page->values().blockCount())
            continue;
        app.SelectItem(-1, page);
        app.updateTabber();
        // A field that no longer fits its block falls back to the block alone; for a header field
        // that is gone, just the page comes into view.
        if (last.place.parameter >= 0 && stillThere(*page->document, last.place)) {
            page->showHit(last.place, QString());
        } else if (last.place.block >= 0) {
            page->SelectItem(last.place.block);
            page->updateTabber();
            page->focusCurrentBlock();
        }
        return;
    }
}

void AcrossPages::showUsages()
{
    TPluginTab* page = currentPage();
    // Covers a page without blocks too: index 0 is not below a count of 0.
    if (!page || page->currentItem >= page->values().blockCount())
        return;
    const BlockValues& block = *page->values().block(page->currentItem);
    // A block without a name field has no name that a value could refer to.
    if (block.keptWhole() || block.chosenValues().nameIndex() < 0)
        return;
    const QString name = block.chosenValues().value(block.chosenValues().nameIndex());
    const std::vector<DocumentPlace> usages = References::usages(documents(), name);
    if (usages.empty()) {
        gui::Notify(
            QStringLiteral("Kein Wert in den offenen Plugins nennt ") + quoted(name) + QStringLiteral("."));
        return;
    }
    QStringList lines;
    for (const DocumentPlace& at : usages)
        lines << placeLine(at);
    // Even a single usage is listed rather than jumped to, unlike in goToBlock.
    if (const std::optional<DocumentPlace> chosen = choose(usages, lines))
        show(*chosen, name);
}

// Runs in stages: check the block, ask for the name and the references, check the name, then
// apply. Up to applyRenaming no document is changed, so closing the question leaves everything as
// it was.
void AcrossPages::renameBlock()
{
    TPluginTab* page = currentPage();
    if (!page || page->currentItem >= page->values().blockCount())
        return;
    Renaming renaming(documents(), *page->document, page->currentItem);
    // Asked twice: here for what rules out the block itself, and after setNewName for what is
    // wrong with the name.
    if (!renaming.fault().isEmpty()) {
        gui::Notify(renaming.fault());
        return;
    }
    gui::RenameQuestion question {
        QStringLiteral("Umbenennen: ") + quoted(renaming.oldName()), renaming.oldName(), {}, {}};
    for (const DocumentPlace& at : renaming.references())
        question.lines << placeLine(at);
    // The references in the plugin files of the page's folder that are not open, file by file, listed
    // like the others when the user asks for them.
    FolderFiles folderFiles;
    // A page that was never saved has no folder to look in, so the option is not offered.
    if (!page->fileName().isEmpty()) {
        question.option = QStringLiteral("&Auch Plugindateien im selben Ordner");
        // Called from within AskRename; it fills `folderFiles` by reference, which therefore has
        // to outlive the dialog. The lines are made in the same order as the entries, one per
        // place, because applyRenaming matches the answers to places by counting.
        question.optionLines = [&]() -> std::optional<QStringList> {
            QStringList open;
            for (const PluginDocument* document : documents())
                open << document->fileName();
            QStringList lines;
            const std::unique_ptr<gui::Progress> progress
                = gui::ShowProgress(QStringLiteral("Plugindateien im Ordner werden gelesen …"));
            // The names of the open files go along because their references are already listed
            // from the pages, with any unsaved edits.
            const bool read = FolderReferences::find(
                QFileInfo(page->fileName()).absolutePath(), renaming.oldName(), *app.plugin, open,
                [&](const QString& path, const PluginValues& values, const std::vector<SearchHit>& places) {
                    folderFiles.emplace_back(path, places);
                    for (const SearchHit& place : places)
                        lines << QFileInfo(path).fileName() + QStringLiteral(" – ")
                                + TPluginTab::hitLine(values, place);
                },
                [&](int permille) {
                    progress->setShare(permille);
                    // Whole percent, rounded down: 437 permille reads as 43 %.
                    return progress->step(progress->showsNextText()
                            ? QStringLiteral("Gelesen: %1 %").arg(permille / 10)
                            : QString());
                });
            // Cancelled: nothing of the folder is listed or changed.
            if (!read) {
                folderFiles.clear();
                return std::nullopt;
            }
            return lines;
        };
    }
    const gui::RenameAnswer answer = gui::AskRename(question);
    if (!answer.accepted)
        return;
    renaming.setNewName(answer.name);
    if (!renaming.fault().isEmpty()) {
        gui::Notify(renaming.fault());
        return;
    }
    // A name that stays opens no file: nothing would change in it.
    if (renaming.newName() != renaming.oldName()) {
        // Held across the opening of further files, so that the renamed page can be brought back
        // into view afterwards.
        const std::shared_ptr<TTab> renamed = sharedPage(page);
        // The folder may have been read and the option then switched off; its files must not be
        // touched in that case.
        if (!answer.option)
            folderFiles.clear();
        applyRenaming(renaming, answer.checked, folderFiles);
        app.SelectItem(-1, renamed.get());
        app.updateTabber();
        app.rebuildTabber();
    }
    if (!renaming.refused().isEmpty())
        gui::Notify(FileCharacters::refusalMessage(renaming.refused()));
}

// Example: three references in open pages, file A with two places, file B with one, answers 1 0 1,
// 0 1, 0. The first three are copied to `checked`, A is opened for its second place only, B stays
// closed, and `checked` grows to 1 0 1 1.
void AcrossPages::applyRenaming(
    Renaming& renaming, const std::vector<bool>& answered, const FolderFiles& folderFiles)
{
    // Taken before addReferences lengthens the list, since the folder's lines start at this
    // position.
    const size_t listed = renaming.references().size();
    std::vector<bool> checked(
        answered.begin(), answered.begin() + static_cast<std::ptrdiff_t>(std::min(listed, answered.size())));
    // The lines of the folder's files follow those of the open pages, file by file.
    size_t line = listed;
    for (const auto& [path, places] : folderFiles) {
        std::vector<SearchHit> chosen;
        for (const SearchHit& place : places) {
            if (line < answered.size() && answered[line])
                chosen.push_back(place);
            // Counted for unchecked places as well, or the answers of all later places would
            // shift.
            ++line;
        }
        if (chosen.empty())
            continue;
        // Opened as a page: the rename changes it, and only a save writes it.
        app.LoadFile(path);
        // Null when the file did not open as a plugin page; its references are then left out of
        // the rename.
        if (TPluginTab* opened = app.documents->pageWithFile(path))
            renaming.addReferences(*opened->document, chosen);
    }
    // Only checked places were added from the folder, so the new entries are all true.
    checked.resize(renaming.references().size(), true);
    renaming.apply(checked);
}

gui::FoundLines AcrossPages::linesOf(const PagesSearch::Found& found) const
{
    // The total can exceed the lines: it counts the hits found, while lines are made just for the
    // first ones.
    gui::FoundLines lines {{}, static_cast<int>(found.total), found.complete};
    for (const DocumentPlace& at : found.first)
        lines.lines << placeLine(at);
    return lines;
}

void AcrossPages::findInAllPages()
{
    const gui::FindChoice choice = gui::Find(
        [this](const QString& text) {
            return linesOf(typing.search(documents(), {text}, listedLines, gui::FindPopup::searchPart()));
        },
        searched);
    // Closing the popup leaves `searched` alone, so F3 goes on with the earlier text.
    if (choice.line < 0)
        return;
    searched = choice.text;
    // The lines listed are the first hits, kept for the text chosen.
    const PagesSearch::Found found = typing.search(documents(), {searched}, listedLines);
    if (static_cast<size_t>(choice.line) < found.first.size())
        show(found.first[static_cast<size_t>(choice.line)], searched);
}

// True means the key was handled, even when no hit was found; only an empty text leaves F3 to the
// page's own search.
bool AcrossPages::findNext(int step)
{
    if (searched.isEmpty())
        return false;
    // From where the user is; from the start of the pages while no plugin page is shown.
    TPluginTab* page = currentPage();
    const DocumentPlace from
        = page ? DocumentPlace {page->document.get(), page->walkFrom()} : DocumentPlace {};
    if (const std::optional<DocumentPlace> hit = typing.next(documents(), {searched}, from, step))
        show(*hit, searched);
    return true;
}

std::vector<PluginDocument*> AcrossPages::replaceScope(const gui::ReplaceRequest& request) const
{
    if (request.allPages)
        return documents();
    // Without a plugin page in view the scope is empty, and the replace actions then find nothing.
    TPluginTab* page = currentPage();
    return page ? std::vector<PluginDocument*> {page->document.get()} : std::vector<PluginDocument*> {};
}

// The options have to agree with those given to Replacing, or the dialog would list hits that the
// replacement treats differently. The fixed true limits the search to values, without labels and
// keys.
PagesSearch::Query AcrossPages::replaceQuery(const gui::ReplaceRequest& request)
{
    return {
        request.text, true, request.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive, request.wholeValue};
}

gui::FoundLines AcrossPages::replaceHits(const gui::ReplaceRequest& request)
{
    return linesOf(typing.search(replaceScope(request), replaceQuery(request), listedLines));
}

// Works in two beats: the first press only shows a hit, the next one replaces it and shows the
// following. With two hits, the first press reports "Treffer gezeigt", the second "1 Wert ersetzt"
// with the second hit in view.
QString AcrossPages::replaceOne(const gui::ReplaceRequest& request)
{
    const Replacing replacing(request.text, request.replacement,
        request.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive, request.wholeValue);
    QString done;
    // The hit shown is replaced; the next one is shown.
    const std::vector<PluginDocument*> scope = replaceScope(request);
    // The remembered document is only compared by address here; it may have been closed, or left
    // out by a narrower scope, and then the walk starts over at the first hit.
    const bool inScope
        = replaceAt && std::find(scope.begin(), scope.end(), replaceAt->document) != scope.end();
    // When the value is not replaced, `done` stays empty and the walk just moves on.
    if (inScope && replacing.replaceOne(*replaceAt->document, replaceAt->place))
        done = QStringLiteral("1 Wert ersetzt");
    // The first hit after the place replaced, round the pages; the first of all before any.
    const std::optional<DocumentPlace> next
        = typing.next(scope, replaceQuery(request), inScope ? *replaceAt : DocumentPlace {}, 1);
    // With no hit left this empties the position, so the next press begins at the first hit again.
    replaceAt = next;
    if (!next)
        return done.isEmpty() ? QStringLiteral("Kein Treffer") : done;
    show(*next, request.text);
    return done.isEmpty() ? QStringLiteral("Treffer gezeigt") : done;
}

QString AcrossPages::replaceAll(const gui::ReplaceRequest& request)
{
    const Replacing replacing(request.text, request.replacement,
        request.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive, request.wholeValue);
    int values = 0;
    int pages = 0;
    for (PluginDocument* document : replaceScope(request)) {
        // Changes of 3, 0 and 2 values in three pages are reported as 5 values in 2 pages.
        const int changed = replacing.replaceAll(*document);
        values += changed;
        pages += changed > 0 ? 1 : 0;
    }
    // The remembered hit was found before the values changed, so a later single replacement starts
    // from the first hit.
    replaceAt.reset();
    app.rebuildTabber();
    QString told = Replacing::countMessage(values, pages);
    if (!replacing.refused().isEmpty())
        told += QStringLiteral("; ") + FileCharacters::refusalMessage(replacing.refused());
    return told;
}

void AcrossPages::replace()
{
    if (!currentPage() && documents().empty())
        return;
    // Only a starting text is set here; once a request with a text was carried out, the dialog
    // opens with that one.
    if (TPluginTab* page = currentPage()) {
        // The value with the keyboard is what to replace, unless a text was asked for before.
        if (const std::optional<SearchHit> field = page->focusedField(); field && lastReplace.text.isEmpty())
            lastReplace.text = valueAt(*page->document, *field);
    }
    // A hit from an earlier dialog must not be replaced by the first press in this one, before the
    // user has seen it.
    replaceAt.reset();
    gui::ReplaceActions actions {[this](const gui::ReplaceRequest& request) { return replaceHits(request); },
        [this](const gui::ReplaceRequest& request) {
            // Kept when a replacement is asked for, not while typing, so a dialog closed without
            // one leaves the earlier request in place.
            lastReplace = request;
            return replaceOne(request);
        },
        [this](const gui::ReplaceRequest& request) {
            lastReplace = request;
            return replaceAll(request);
        }};
    gui::Replace(actions, lastReplace);
}
