// The floor of the start-up figure: the smallest Qt Widgets program, built
// and started as Accolix is, showing one window the size of the login window.
#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral(" Minimo"));
    window.resize(388, 405);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Parola d'ordine")));
    window.show();
    return app.exec();
}
