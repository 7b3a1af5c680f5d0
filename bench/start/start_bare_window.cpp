// The yardstick of the start benchmark: a bare widgets program that shows one window
// and says so on its console, as the application does for its sign-in window.
#include <QApplication>
#include <QWidget>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.resize(480, 360);
    window.show();
    std::fputs("The window is shown\n", stderr);
    std::fflush(stderr);
    return QApplication::exec();
}
