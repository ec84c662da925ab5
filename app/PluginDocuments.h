#pragma once

#include <QString>
#include <memory>

class OutsideChanges;
class PluginDocument;
class Recovery;
class RecoveryNote;
class TApplet;
class TPluginTab;
class TTab;

// The one manager of the plugin pages' documents: it reads a file into a page's document, brings one back
// from a recovery copy, reloads it, saves it and lets it go, and owns what follows every document's file:
// the watch for changes made by other programs and the recovery copies of unsaved work. Opening from the
// toolbar, the command line or a drop, reloading after an outside change and restoring a recovery copy
// all take the same way, so each page gets the same report, the same refusals and the same watch.
class PluginDocuments
{
public:
    explicit PluginDocuments(TApplet& app);
    ~PluginDocuments();
    PluginDocuments(const PluginDocuments&) = delete;
    PluginDocuments& operator=(const PluginDocuments&) = delete;

    OutsideChanges& outsideChanges() const { return *outside; }
    Recovery& recovery() const { return *copies; }

    // A new page: its unsaved work gets recovery copies from now on.
    void follow(TPluginTab& page);
    // Reads `path` into the page's document, which then belongs to that file and is watched. False when it
    // was not read: the caller lets the page go, then calls tellFailure.
    bool open(TPluginTab& page, const QString& path);
    // Reads a recovery copy `bytes` (its note in `noteFile`) into the page's document, which then belongs
    // to the file the work was on and knows of it what the page before the crash knew.
    bool restore(TPluginTab& page, const QString& bytes, const QString& noteFile, const RecoveryNote& note);
    // After open or restore failed, with the failed page gone: why (nothing for a cancel).
    void tellFailure(const TPluginTab& page, const QString& path) const;
    // Tells the user what of the file just read a save would not write back.
    void report(const TPluginTab& page) const;
    // The one way a page is written: every check first, then the file, then the page belongs to it and
    // is watched. 1 when written.
    int save(TPluginTab& page, const QString& path);
    // Before the close question: a file gone meanwhile is marked, so that the question says so.
    void closing(TPluginTab& page);
    // The page goes, with its watch and its copy.
    void close(TTab* page);
    // The page gives way to a new one read from its file, in its place among the pages.
    void reload(const std::shared_ptr<TTab>& page);
    // The page that shows `document`, or null.
    std::shared_ptr<TTab> pageOf(const PluginDocument& document) const;
    // The document of a plugin page; null for any other page.
    static PluginDocument* documentOf(TTab* page);
    // The plugin page that holds the file at `path` already, or null.
    TPluginTab* pageWithFile(const QString& path) const;

private:
    // Asks before saving values that the file format would not give back unchanged.
    bool confirmUnreadableValues(const TPluginTab& page) const;
    // Before a save into the file the document was read from: asks whether to drop what the document does
    // not read, or to replace a file that does not look like text. True: save.
    bool confirmDroppedContent(const PluginDocument& document, const QString& path) const;
    // Before a save into the file the document was read from, when its markers were out of order (also
    // in a document restored from a recovery copy): refuses and says so. True: do not save.
    bool refusedForMarkerFault(const PluginDocument& document, const QString& path) const;
    // `path` names the file the document was read from or saved into last.
    static bool isDocumentFile(const PluginDocument& document, const QString& path);

    TApplet& app;
    const std::unique_ptr<OutsideChanges> outside;
    const std::unique_ptr<Recovery> copies;
};
