// The web views' module's one entry, which the program resolves once it has loaded it.
#include "ui/campaign/WebViewScreens.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT void tarvonel_register_web_views()
{
    registerWebViewScreens();
}
