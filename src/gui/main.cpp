// corvane: the desktop program. The windows are built on the same core and platform as corvane-cli.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Corvane 2.0"));
    auto* label = new QLabel(QStringLiteral("<img src=\":/logo.png\"> Corvane"), &window);
    window.setCentralWidget(label);
    window.resize(640, 400);
    window.show();
    return app.exec();
}
