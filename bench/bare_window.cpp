// The start-up baseline: a Qt Widgets program that shows an empty main window and runs.
// With the argument "--menu" the window also gets a menu bar with one menu, so that text is
// laid out and the font database is loaded, which any window with captions pays for.

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

#include <cstring>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    if (argc > 1 && std::strcmp(argv[1], "--menu") == 0) {
        window.menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("E&xit"));
    }
    window.show();
    return app.exec();
}
