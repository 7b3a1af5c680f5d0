// The yardstick of the start benchmark: a bare widgets program that shows one window with
// a label and a button and says so on its console, as the application does for its
// sign-in window. Built a second time linked to the web engine, unused, to tell what
// loading its libraries costs a start. Started with --share-opengl-contexts it asks Qt
// for the shared OpenGL context before its application object, as a web engine program
// started the usual way does: what that context costs a start on a display.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#ifdef WITH_WEB_ENGINE
#include <QWebEngineProfile>
#endif

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
#ifdef WITH_WEB_ENGINE
    // Referenced, never called: the libraries are loaded at start as the application's are.
    static auto* volatile const referenced = &QWebEngineProfile::defaultProfile;
    (void)referenced;
#endif
    if (argc > 1 && std::strcmp(argv[1], "--share-opengl-contexts") == 0)
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("A bare window")));
    layout->addWidget(new QPushButton(QStringLiteral("Continue")));
    window.resize(480, 360);
    window.show();
    std::fputs("The window is shown\n", stderr);
    std::fflush(stderr);
    return QApplication::exec();
}
