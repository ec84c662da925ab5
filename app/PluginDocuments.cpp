#include "app/PluginDocuments.h"

#include <algorithm>

#include <QFileInfo>

#include "app/AcrossPages.h"
#include "app/OutsideChanges.h"
#include "app/Recovery.h"
#include "app/RecoveryNote.h"
#include "app/TApplet.h"
#include "document/PluginDocument.h"
#include "editor/TPluginTab.h"
#include "gui/Dialogs.h"
#include "gui/files/NativePath.h"
#include "plugin/LoadReport.h"

PluginDocuments::PluginDocuments(TApplet& app)
    : app(app)
    , outside(std::make_unique<OutsideChanges>(app))
    , copies(std::make_unique<Recovery>(Recovery::defaultFolder()))
{ }

PluginDocuments::~PluginDocuments() = default;

void PluginDocuments::follow(TPluginTab& page)
{
    // The main tab's " *" follows the document.
    QObject::connect(page.document.get(), &PluginDocument::modifiedChanged, page.document.get(),
        [this] { app.rebuildTabber(); });
    // The links of every page follow the names of the blocks of this one.
    QObject::connect(page.document.get(), &PluginDocument::blockNamesChanged, page.document.get(),
        [this] { app.acrossPages->blockNamesChanged(); });
    app.acrossPages->pagesChanged();
    copies->follow(*page.document);
}

bool PluginDocuments::open(TPluginTab& page, const QString& path)
{
    if (!page.useFile(path))
        return false;
    outside->watch(*page.document);
    return true;
}

bool PluginDocuments::restore(
    TPluginTab& page, const QString& bytes, const QString& noteFile, const RecoveryNote& note)
{
    if (!page.useFile(bytes))
        return false;
    page.document->recovered(note.file, note.facts);
    copies->adopt(*page.document, bytes, noteFile);
    outside->watchRecovered(*page.document);
    return true;
}

void PluginDocuments::tellFailure(const TPluginTab& page, const QString& path) const
{
    // A cancelled load is no failed one.
    if (!page.cancelled())
        app._loadError(path, page.fileError());
}

void PluginDocuments::report(const TPluginTab& page) const
{
    const PluginDocument& document = *page.document;
    // What a file that is no plugin file holds is no content to list line by line.
    if (document.looksBinary())
        gui::Notify(LoadReport::binaryMessage(document.fileName()), true);
    else if (!document.unknownContent().isEmpty() || !document.carriedContent().isEmpty())
        gui::Notify(LoadReport::message(document.fileName(), document.unknownContent(),
            document.carriedContent(), document.markerFault()));
}

int PluginDocuments::save(TPluginTab& page, const QString& path)
{
    if (const TPluginTab* other = pageWithFile(path); other && other != &page) {
        // Two pages of one file would overwrite each other's saves.
        gui::Notify(QStringLiteral("Die Datei ") + path
                + QStringLiteral(" ist in einem anderen Tab geöffnet. Schließen Sie diesen Tab, bevor Sie "
                                 "in die Datei speichern."),
            true);
        return 0;
    }
    const PluginDocument& document = *page.document;
    if (QFileInfo::exists(path) && !isDocumentFile(document, path)
        && !gui::Confirm(QStringLiteral("Die Datei ") + path
            + QStringLiteral(" ist bereits vorhanden. Möchten Sie sie ersetzen?")))
        return 0;
    if (refusedForMarkerFault(document, path) || !outside->mayOverwrite(document, path)
        || !confirmUnreadableValues(page) || !confirmDroppedContent(document, path))
        return 0;
    if (!page.saveIn(path)) {
        if (!page.cancelled())
            app._saveError(path, page.fileError());
        return 0;
    }
    // The page now stands for the file it was saved in: further saves go there, not into the old one.
    page.document->saved(path);
    app.rebuildTabber();
    outside->watch(*page.document);
    if (!page.accessKept())
        gui::Notify(QStringLiteral("Die Datei ") + path
            + QStringLiteral(
                " wurde gespeichert, aber ihre Zugriffsrechte, ihr Besitzer oder ihre erweiterten "
                "Attribute konnten nicht übernommen werden."));
    return 1;
}

void PluginDocuments::closing(TPluginTab& page)
{
    outside->checkGone(*page.document);
}

void PluginDocuments::close(TTab* page)
{
    if (const PluginDocument* document = documentOf(page)) {
        outside->forget(document);
        copies->drop(*document);
    }
    app.acrossPages->pagesChanged();
}

// In its place among the pages, unless it was closed meanwhile; a reload that fails leaves the old page
// as it was.
void PluginDocuments::reload(const std::shared_ptr<TTab>& page)
{
    const auto at = std::find(app.tabs.begin(), app.tabs.end(), page);
    const auto* old = dynamic_cast<const TPluginTab*>(page.get());
    if (!old || at == app.tabs.end())
        return;
    const std::shared_ptr<TPluginTab> fresh = TPluginTab::Create(&app);
    if (!fresh)
        return;
    follow(*fresh);
    if (!open(*fresh, old->fileName())) {
        fresh->freePanel();
        tellFailure(*fresh, old->fileName());
        return;
    }
    close(page.get());
    *at = fresh;
    app.rebuildTabber();
    page->freePanel();
    app.updateTabber();
    report(*fresh);
}

std::shared_ptr<TTab> PluginDocuments::pageOf(const PluginDocument& document) const
{
    const auto found = std::find_if(app.tabs.begin(), app.tabs.end(),
        [&](const std::shared_ptr<TTab>& tab) { return documentOf(tab.get()) == &document; });
    return found == app.tabs.end() ? nullptr : *found;
}

PluginDocument* PluginDocuments::documentOf(TTab* page)
{
    auto* pluginPage = dynamic_cast<TPluginTab*>(page);
    return pluginPage ? pluginPage->document.get() : nullptr;
}

TPluginTab* PluginDocuments::pageWithFile(const QString& path) const
{
    const QString file = gui::files::NativePath::canonical(path);
    if (file.isEmpty())
        return nullptr;
    for (const std::shared_ptr<TTab>& tab : app.tabs) {
        auto* page = dynamic_cast<TPluginTab*>(tab.get());
        if (page && gui::files::NativePath::canonical(page->fileName()) == file)
            return page;
    }
    return nullptr;
}

bool PluginDocuments::confirmUnreadableValues(const TPluginTab& page) const
{
    const QStringList values = page.valuesNotReadBack();
    if (values.isEmpty())
        return true;
    const QString question
        = QStringLiteral("Einige Werte würden beim erneuten Laden nicht unverändert gelesen:\r\n")
        + values.join(QStringLiteral("\r\n")) + QStringLiteral("\r\nTrotzdem speichern?");
    return gui::Confirm(question);
}

bool PluginDocuments::confirmDroppedContent(const PluginDocument& document, const QString& path) const
{
    // Only the file the document was read from holds what it does not read.
    if ((document.unknownContent().isEmpty() && !document.looksBinary()) || !isDocumentFile(document, path))
        return true;
    // A reflex Enter keeps the file as it is. A file that is no plugin file is replaced as a whole: one
    // question covers all it holds.
    if (document.looksBinary())
        return gui::Confirm(LoadReport::binaryQuestion(document.fileName()));
    return gui::Confirm(LoadReport::question(document.fileName(), document.unknownContent()));
}

bool PluginDocuments::refusedForMarkerFault(const PluginDocument& document, const QString& path) const
{
    // A file that is no plugin file is asked about as such (confirmDroppedContent), whatever its markers.
    if (document.markerFault() < 0 || document.looksBinary() || !isDocumentFile(document, path))
        return false;
    gui::Notify(LoadReport::markerFaultMessage(document.fileName(), document.markerFault()), true);
    return true;
}

bool PluginDocuments::isDocumentFile(const PluginDocument& document, const QString& path)
{
    const QString file = gui::files::NativePath::canonical(path);
    return !file.isEmpty() && file == gui::files::NativePath::canonical(document.fileName());
}
