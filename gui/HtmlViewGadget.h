#pragma once

#include <optional>

#include "gui/Gadget.h"

class QTextBrowser;

namespace gui {

// Shows a local HTML file and follows its links inside the view; links to the web open in the desktop's
// browser. A page loaded by HtmlViewGo sends GadgetDone with its path once the call has returned. A view
// asked to load while its window is still hidden loads after its own first paint: the window's first frame
// does not wait for the document.
class HtmlViewGadget : public Gadget
{
    Q_OBJECT
public:
    HtmlViewGadget(Gadget* parent, int style);

    void HtmlViewGo(const QString& url) override;
    QString HtmlViewCurrentURL() const override;

    // The address HtmlViewGo loads for `url`: blanks before the anchor become "%20".
    static QString encodeBlanks(const QString& url);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTextBrowser* browser() const;
    void load(const QString& url);

    std::optional<QString> pending; // the address waiting for the first paint
};

} // namespace gui
