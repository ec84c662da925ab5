#pragma once

#include <memory>

#include "app/TTab.h"

// The first page of the main tabber: the program's documentation in an HTML view.
class THelpTab : public TTab
{
public:
    static std::shared_ptr<THelpTab> Create(TApplet* owner);
    int generate();

    int getIcon() const override;
    QString GetName() const override;
    QString getTip() const override;
    ToolbarConfig getToolbarConfig() const override;
    int OnEvent(const gui::Event& event) override;
    int OnResize() override;
    void takeFocus() override;

    gui::Gadget* htmlView = nullptr;

private:
    static constexpr int helpIcon = 6;
};
