#pragma once

#include <QString>
#include <array>

#include "gui/Object.h"

namespace gui {
class Gadget;
struct Event;
} // namespace gui

class OtherPages;
class TApplet;
class TPlugin;

// Enables (non-zero) or disables (0) the six toolbar buttons, in button order.
using ToolbarConfig = std::array<int, 6>;

// A page of the main tabber. Every page has its own panel covering the tabber's client area; the
// application shows the current page's panel and hides the others.
class TTab : public gui::Object
{
public:
    ~TTab() override = default;

    // Creates the page's panel in the application's main tabber, filling its client area.
    void allocPanel(TApplet* owner);
    // The definitions of `owner`'s plugin types; null without any. Pages reach them here, so that they
    // need nothing else of the application.
    static const TPlugin* definitionsOf(const TApplet* owner);
    // The pages open beside this one, as a page may ask of them.
    static OtherPages& otherPagesOf(TApplet* owner);
    // Deletes the panel with everything on it; the page is shown nowhere afterwards.
    void freePanel();

    virtual int getIcon() const = 0;
    virtual QString GetName() const = 0;
    // The text of the page's main tab: its name, marked when the page holds unsaved edits.
    virtual QString tabText() const;
    virtual QString getTip() const = 0;
    virtual ToolbarConfig getToolbarConfig() const = 0;
    virtual int OnEvent(const gui::Event& event) = 0;
    virtual int OnResize() = 0;
    // Gives the keyboard focus to the page's first control; a page shown by the keyboard or newly
    // opened takes it.
    virtual void takeFocus();
    // Gives the keyboard back to where it was when the page was last left, or else as takeFocus does: a
    // page shown again is taken up where the user left it.
    void takeFocusAsLeft();

    void SHOW();
    // Hides the page, keeping where the keyboard was in it.
    void HIDE();

    gui::Gadget* panel = nullptr;
    TApplet* app = nullptr;
};
