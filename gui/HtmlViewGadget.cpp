#include "gui/HtmlViewGadget.h"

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
    browser()->viewport()->setAcceptDrops(false);
}

void HtmlViewGadget::HtmlViewGo(const QString& url)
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
