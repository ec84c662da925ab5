// The yardstick of the start-up benchmark: the least a Qt Widgets program does to show one 600 x 500 window.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Startup reference"));
    window.resize(600, 500);
    window.show();
    return app.exec();
}
