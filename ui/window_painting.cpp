// Painting a language window: its backdrop picture, then its Paint event.
#include "core/object_model.h"
#include "graphics/drawing_port.h"
#include "graphics/graphics_services.h"
#include "graphics/pane_graphics.h"
#include "graphics/picture.h"
#include "graphics/picture_image.h"
#include "loader/startup.h"
#include "ui/pane_painting.h"
#include "ui/runtime_view_window.h"
#include "ui/window_object.h"

void RuntimeViewWindow::Paint(DrawingPort* port) {
  if (!created) return;
  const WindowObject* fields = AsWindow(window);
  // The backdrop at the top left in its own size, see-through where the picture says so.
  if (PictureImage* image = PictureImageOf(fields->backdrop)) {
    int32_t width = 0, height = 0;
    image->Size(&width, &height);
    if (HDC dc = PortDC(port)) {
      image->AddReference();
      image->DrawWhole(dc, {0, 0, static_cast<int16_t>(height), static_cast<int16_t>(width)},
                       AsPicture(fields->backdrop)->transparent != 0);
      image->Release();
    }
  }
  if (!ObjectHandlesEvent(window, "Paint")) return;
  RuntimeObject* object = window;
  RuntimeLockObject(object);
  RuntimeObject* graphics = NewGraphicsObject(NewPanePort(this));
  RaiseObjectEvent(object, "Paint", graphics);
  // The object goes with painting: one the handler kept draws nothing afterwards, as its
  // context belonged to this paint.
  ReleasePaneGraphics(&graphics);
  RuntimeUnlockObject(object);
}
