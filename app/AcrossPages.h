#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <QString>

#include "document/DocumentPlace.h"
#include "document/PagesSearch.h"
#include "editor/OtherPages.h"
#include "gui/Dialogs.h"

class PluginDocument;
class Renaming;
class TApplet;
class TPluginTab;
class TTab;

// The commands that reach across the open pages of a mod: going to the block a value names and back,
// the values that name a block, renaming a block with them, finding in all pages and replacing in values.
class AcrossPages : public OtherPages
{
public:
    // Places kept for going back.
    static constexpr size_t historyLimit = 50;
    // Lines a list shows; its count tells how many there are in all.
    static constexpr int listedLines = 50;

    explicit AcrossPages(TApplet& app);
    ~AcrossPages() override;

    // F12: the block that the value with the keyboard names; a list to choose from when several have
    // that name (page, type, name).
    void goToBlock() override;
    // Alt+Left: the place before the last F12 or chosen line.
    void goBack();
    // Shift+F12: the values in all pages that name the current block; the one chosen is shown.
    void showUsages() override;
    // F2: asks for the current block's new name and renames it with the references checked.
    void renameBlock() override;
    // Ctrl+Shift+F: finds in every value, label and key of all pages.
    void findInAllPages();
    // F3 after Ctrl+Shift+F walks on across the pages; false when the last search was a page's own.
    bool findNext(int step);
    // The page's own search (Ctrl+F) takes over F3.
    void forgetSearch() { searched.clear(); }
    // Ctrl+H.
    void replace();
    // `value` is the name of a block in an open page: the field that holds it shows a link to the block.
    bool namesBlock(const QString& value) const override;
    // Grows whenever the names of the blocks in the open pages may have changed: a page opened or closed,
    // a block renamed, added or removed. The links shown follow it.
    quint64 namesRevision() const override { return names; }
    // The names changed in a page: the current page's links follow at once, another page's when it is
    // shown.
    void blockNamesChanged();
    // A page came or went: the links follow when the application shows a page, as it does next.
    void pagesChanged() { ++names; }

private:
    // Plugin files of a page's folder that are not open, with the places of their references.
    using FolderFiles = std::vector<std::pair<QString, std::vector<SearchHit>>>;

    struct Shown
    {
        std::weak_ptr<TTab> page;
        SearchHit place;
    };

    std::vector<PluginDocument*> documents() const;
    TPluginTab* pageOf(const PluginDocument* document) const;
    std::shared_ptr<TTab> sharedPage(const TTab* page) const;
    TPluginTab* currentPage() const;
    // "Page – Block – Label: Wert".
    QString placeLine(const DocumentPlace& at) const;
    // "Page – Type – Name" of a block: blocks of one name differ in their page or type.
    QString blockLine(const DocumentPlace& at) const;
    // Lets the user choose one of `places`, shown as `lines` (one each), in a list he can narrow by typing;
    // none when he closes it.
    std::optional<DocumentPlace> choose(
        const std::vector<DocumentPlace>& places, const QStringList& lines) const;
    // Shows the value with `text` selected, remembering the place left for going back.
    void show(const DocumentPlace& at, const QString& text);
    void remember();
    // The block renamed with the references checked in `answered` (one per line of the rename question):
    // those of the open pages, then those of `folderFiles`, whose files with any checked open as pages.
    void applyRenaming(Renaming& renaming, const std::vector<bool>& answered, const FolderFiles& folderFiles);
    std::vector<PluginDocument*> replaceScope(const gui::ReplaceRequest& request) const;
    // What the replace dialog looks for: values only, with its options.
    static PagesSearch::Query replaceQuery(const gui::ReplaceRequest& request);
    gui::FoundLines replaceHits(const gui::ReplaceRequest& request);
    // The lines a find field or the replace dialog lists: only those of the first hits are made.
    gui::FoundLines linesOf(const PagesSearch::Found& found) const;
    QString replaceOne(const gui::ReplaceRequest& request);
    QString replaceAll(const gui::ReplaceRequest& request);

    TApplet& app;
    quint64 names = 0;
    std::deque<Shown> back;
    // The text of the last Ctrl+Shift+F.
    QString searched;
    // What the keystrokes of the find field and of the replace dialog found: each one's work serves the next,
    // and F3's steps.
    PagesSearch typing;
    // The hit "Ersetzen" shows and replaces next.
    std::optional<DocumentPlace> replaceAt;
    gui::ReplaceRequest lastReplace;
};
