/*
 * Drives a QTextBrowser that loads a page at once in a visible window and otherwise parks the
 * address in pending. An event filter on the viewport waits for the first paint, then queues the
 * load. Both routes meet in load, which sets the source and queues GadgetDone.
 */
#include "gui/HtmlViewGadget.h"

#include <utility>

#include <QEvent>
#include <QTextBrowser>
#include <QUrl>

namespace gui {

HtmlViewGadget::HtmlViewGadget(Gadget* parent, int style)
    : Gadget(GadgetKind::HtmlView, style, new QTextBrowser(parent->clientWidget()), parent)
{
    browser()->setOpenLinks(true);
    browser()->setOpenExternalLinks(true);
    // Files dropped on the view belong to the window.
    browser()->setAcceptDrops(false);
    // The viewport is a widget of its own with its own drop setting, so both need turning off.
    browser()->viewport()->setAcceptDrops(false);
}

void HtmlViewGadget::HtmlViewGo(const QString& url)
{
    if (widget()->window()->isVisible()) {
        load(url);
        return;
    }
    // The filter is installed only for the first waiting address; later calls just replace it, so
    // the last one is loaded.
    if (!pending)
        browser()->viewport()->installEventFilter(this);
    pending = url;
}

bool HtmlViewGadget::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint && pending) {
        // The exchange below empties pending while the queued call is being built, so a further
        // paint cannot load the page twice.
        watched->removeEventFilter(this);
        // Queued, so that this paint finishes and the frame reaches the screen first.
        QMetaObject::invokeMethod(
            this, [this, url = *std::exchange(pending, std::nullopt)] { load(url); }, Qt::QueuedConnection);
    }
    return Gadget::eventFilter(watched, event);
}

void HtmlViewGadget::load(const QString& url)
{
    QUrl address(encodeBlanks(url));
    if (address.scheme().isEmpty())
        address = QUrl::fromLocalFile(url);
    browser()->setSource(address);
    const QString path = address.isLocalFile() ? address.toLocalFile() : address.toString();
    QMetaObject::invokeMethod(
        this, [this, path] { emitEvent(GadgetDone, 0, path); }, Qt::QueuedConnection);
}

QString HtmlViewGadget::HtmlViewCurrentURL() const
{
    return browser()->source().toString(QUrl::EncodeSpaces);
}

QString HtmlViewGadget::encodeBlanks(const QString& url)
{
    // Without an anchor the index is -1, and left(-1) yields the whole string. "a b.html#c d"
    // becomes "a%20b.html#c d".
    const qsizetype anchor = url.indexOf(QLatin1Char('#'));
    QString address = url.left(anchor);
    address.replace(QLatin1Char(' '), QStringLiteral("%20"));
    return anchor < 0 ? address : address + url.mid(anchor);
}

QTextBrowser* HtmlViewGadget::browser() const
{
    return static_cast<QTextBrowser*>(widget());
}

} // namespace gui
