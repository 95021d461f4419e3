#include "WebRendering.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QString>

#include "LogThread.h"

namespace webrendering {

bool isSoftwareRasteriser(const QByteArray& rendererName)
{
    if (rendererName.trimmed().isEmpty())
        return true;
    // Mesa's (llvmpipe, softpipe, swrast, "Software Rasterizer") and Windows'
    // own fallbacks.
    static const char* const names[] = {"llvmpipe", "softpipe", "swrast", "software rasterizer", "gdi generic",
                                        "microsoft basic render"};
    const QByteArray lower = rendererName.toLower();
    for (const char* name : names) {
        if (lower.contains(name))
            return true;
    }
    return false;
}

QByteArray probeRenderer()
{
    QOpenGLContext context;
    if (!context.create())
        return {};
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface))
        return {};
    const GLubyte* name = context.functions()->glGetString(GL_RENDERER);
    const QByteArray text = name ? QByteArray(reinterpret_cast<const char*>(name)) : QByteArray();
    context.doneCurrent();
    return text;
}

bool chooseForThisMachine()
{
    if (qEnvironmentVariableIsSet("QT_QUICK_BACKEND") || qEnvironmentVariableIsSet("QSG_RHI_BACKEND")) {
        LOG_INFO("ui", QStringLiteral("[WebRendering] the environment names the web views' backend"));
        return false;
    }
    const QByteArray renderer = probeRenderer();
    const bool software = isSoftwareRasteriser(renderer);
    if (software)
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    LOG_INFO("ui", QStringLiteral("[WebRendering] OpenGL renderer \"%1\": web views draw %2")
                       .arg(QString::fromUtf8(renderer), software ? QStringLiteral("in software")
                                                                  : QStringLiteral("with OpenGL")));
    return software;
}

} // namespace webrendering
