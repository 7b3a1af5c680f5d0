#include "WebViewComposition.h"

#include "core/Log.h"

#include <QQuickWindow>
#include <QSGRendererInterface>

namespace WebViewComposition {

void chooseBeforeTheFirstView()
{
    if (qEnvironmentVariableIsSet("QT_QUICK_BACKEND") || qEnvironmentVariableIsSet("QSG_RHI_BACKEND"))
        return;
    // Read by the web engine as it starts: its pages are then composed without OpenGL.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QV_LOG_INFO("The web views are drawn by the software renderer");
}

} // namespace WebViewComposition
