#pragma once

#include <QApplication>

namespace gui {

// The platform's application object. Turns the desktop's quit request and Ctrl+Q into AppTerminate and
// a file handed over by the desktop into AppOpenFile; the last closed window does not end anything.
// Loads Qt's German translations when they are installed.
class GuiApplication : public QApplication
{
    Q_OBJECT
public:
    GuiApplication(int& argc, char** argv);

    // The directory the program runs from: the executable's, or on macOS the folder holding the bundle.
    static QString applicationFolder();

protected:
    bool event(QEvent* event) override;
};

} // namespace gui
