// The yardstick of the start-up benchmark: the least a Qt Widgets program does to show one 600 x 500 window
// with text in it, a label and a one-line text field, so that it loads fonts as modBench must.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Startup reference"));
    window.resize(600, 500);
    auto* label = new QLabel(QStringLiteral("Name:"), &window);
    label->setGeometry(2, 2, 100, 20);
    auto* field = new QLineEdit(QStringLiteral("Neues Gebäude"), &window);
    field->setGeometry(102, 2, 494, 20);
    window.show();
    return app.exec();
}
