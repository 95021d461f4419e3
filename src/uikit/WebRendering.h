#pragma once
// How the web views (chart pages, web dialogs) draw. A web view is a Qt Quick
// widget: drawn with OpenGL it turns the whole window it sits in to OpenGL
// composition, so every repaint of that window (a clock tick, one price) is
// composed again for the whole window. On a software rasteriser (a machine
// without a graphics card: a virtual machine, a remote desktop) that costs a
// third of a core at idle. There the web views draw in software instead and
// the windows keep their plain raster painting; with a real graphics card
// nothing changes.
#include <QByteArray>

namespace webrendering {

// A software rasteriser's OpenGL renderer name, or none at all (no OpenGL).
bool isSoftwareRasteriser(const QByteArray& rendererName);

// The OpenGL renderer's name of the default context; empty when no context
// can be made. Needs the application object.
QByteArray probeRenderer();

// Web views draw in software when the probed renderer is a software
// rasteriser, unless the environment names Qt Quick's backend itself
// (QT_QUICK_BACKEND, QSG_RHI_BACKEND). Runs once, after the application
// object and before the first web view; true when software was chosen.
bool chooseForThisMachine();

} // namespace webrendering
