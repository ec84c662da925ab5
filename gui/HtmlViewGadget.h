#pragma once

#include "gui/Gadget.h"

class QTextBrowser;

namespace gui {

// Shows a local HTML file and follows its links inside the view; links to the web open in the desktop's
// browser. A page loaded by HtmlViewGo sends GadgetDone with its path once the call has returned.
class HtmlViewGadget : public Gadget
{
    Q_OBJECT
public:
    HtmlViewGadget(Gadget* parent, int style);

    void HtmlViewGo(const QString& url) override;
    QString HtmlViewCurrentURL() const override;

    // The address HtmlViewGo loads for `url`: blanks before the anchor become "%20".
    static QString encodeBlanks(const QString& url);

private:
    QTextBrowser* browser() const;
};

} // namespace gui
