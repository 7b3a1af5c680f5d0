// The yardstick of the start benchmark: a bare widgets program that shows one window
// and says so on its console, as the application does for its sign-in window. Built a
// second time linked to the web engine, unused, to tell what loading its libraries
// costs a start.
#include <QApplication>
#include <QWidget>

#ifdef WITH_WEB_ENGINE
#include <QWebEngineProfile>
#endif

#include <cstdio>

int main(int argc, char** argv)
{
#ifdef WITH_WEB_ENGINE
    // Referenced, never called: the libraries are loaded at start as the application's are.
    static auto* volatile const referenced = &QWebEngineProfile::defaultProfile;
    (void)referenced;
#endif
    QApplication application(argc, argv);
    QWidget window;
    window.resize(480, 360);
    window.show();
    std::fputs("The window is shown\n", stderr);
    std::fflush(stderr);
    return QApplication::exec();
}
