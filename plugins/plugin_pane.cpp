#include "plugins/plugin_pane.h"

#include "core/object_model.h"
#include "graphics/graphics_object.h"
#include "graphics/graphics_services.h"
#include "ui/control_object.h"
#include "ui/pane_state.h"
#include "ui/window_view.h"

namespace {

constexpr DWORD TransparentExtendedStyle = 0x20;  // WS_EX_TRANSPARENT
constexpr uint32_t IdlePeriod = 10;               // ticks of 16 ms
constexpr int32_t ForwardedKeyModifier = 8;

bool OtherAcceptsFocus(Pane* pane, void* self) { return pane == self || !pane->AcceptsFocus(); }

}  // namespace

// An idle task of the main loop. The loop may still hold a task that a pane's destruction
// unlinked (a plug-in's idle call can close the window), so tasks are never freed: a pane that
// goes leaves its task to the next pane that needs one.
struct PluginPane::IdleTask {
  PeriodicTask task;
  PluginPane* pane;
  IdleTask* nextSpare;
};

PluginPane::IdleTask* PluginPane::spareTasks_;

PluginPane::PluginPane(PluginControlNode* control, RuntimeObject* instance)
    : Pane({AsControl(instance)->view, AsControl(instance)->bounds, "", "KW_Pane", 0, TransparentExtendedStyle}),
      control_(control),
      instance_(instance) {
  AsControl(instance)->pane = this;
  // The window lets its controls go before it closes their panes: the pane keeps its instance
  // until it is destroyed, so that the plug-in hears of the closing before the finalising.
  RuntimeLockObject(instance);
  if (Behaviour().idle) {
    IdleTask* idle = spareTasks_;
    if (idle)
      spareTasks_ = idle->nextSpare;
    else
      idle = new IdleTask();
    idle->task = {RunIdle, nullptr, GetTickCount() / 16, IdlePeriod};
    idle->pane = this;
    idle->nextSpare = nullptr;
    idleTask_ = idle;
    RegisterPeriodicTask(&idle->task);
  }
  if (Behaviour().paneCreated) {
    MakeDrawingTarget(this);
    Behaviour().paneCreated(instance_);
  }
}

void PluginPane::RunIdle(PeriodicTask* task) {
  PluginPane* pane = reinterpret_cast<IdleTask*>(task)->pane;
  if (pane == nullptr || pane->dying) return;
  MakeDrawingTarget(pane);
  pane->Behaviour().idle(pane->instance_);
}

void PluginPane::CallWithGraphics(void (*slot)(RuntimeObject*, RuntimeObject*), DrawingPort* port) {
  MakeDrawingTarget(this);
  RuntimeObject* graphics = NewGraphicsObject(port);
  slot(instance_, graphics);
  // The port belongs to the painting: a Graphics the plug-in kept draws nothing afterwards.
  AsGraphics(graphics)->port = nullptr;
  RuntimeUnlockObject(graphics);
}

void PluginPane::Paint(DrawingPort* port) {
  if (Behaviour().paint) CallWithGraphics(Behaviour().paint, port);
}

void PluginPane::DrawInto(DrawingPort* port) {
  if (Behaviour().drawInto) CallWithGraphics(Behaviour().drawInto, port);
}

void PluginPane::Destroy() {
  if (IdleTask* idle = idleTask_) {
    UnregisterPeriodicTask(&idle->task);
    idle->pane = nullptr;
    idle->nextSpare = spareTasks_;
    spareTasks_ = idle;
    idleTask_ = nullptr;
  }
  RuntimeObject* instance = instance_;
  if (AsControl(instance)->pane == this) AsControl(instance)->pane = nullptr;
  Pane::Destroy();
  RuntimeUnlockObject(instance);
}

bool PluginPane::MouseDown(int32_t x, int32_t y, int32_t modifiers) {
  if (Behaviour().mouseDown == nullptr) return false;
  MakeDrawingTarget(this);
  // The application's handlers may close the window from inside the call, pane and all.
  PaneWatch watch;
  WatchPane(&watch, this);
  bool tracking = Behaviour().mouseDown(instance_, x, y, modifiers);
  UnwatchPane(&watch);
  if (tracking && watch.pane) TakeCapture(this);
  return tracking;
}

void PluginPane::MouseDrag(int32_t x, int32_t y) {
  if (Behaviour().mouseDrag == nullptr) return;
  MakeDrawingTarget(this);
  Behaviour().mouseDrag(instance_, x, y);
}

void PluginPane::MouseUp(int32_t x, int32_t y) {
  if (Behaviour().mouseUp == nullptr) return;
  MakeDrawingTarget(this);
  Behaviour().mouseUp(instance_, x, y);
}

void PluginPane::LoseFocus() {
  if (Behaviour().lostFocus == nullptr) return;
  MakeDrawingTarget(this);
  Behaviour().lostFocus(instance_);
}

void PluginPane::GainFocus() {
  if (Behaviour().gainedFocus == nullptr) return;
  MakeDrawingTarget(this);
  Behaviour().gainedFocus(instance_);
}

bool PluginPane::AcceptsFocus() { return visible && enabled && (control_->record.flags & ControlAcceptsFocus) != 0; }

bool PluginPane::KeyDown(int32_t character, int32_t keyCode, int32_t modifiers) {
  if (Behaviour().keyDown == nullptr) return false;
  MakeDrawingTarget(this);
  return Behaviour().keyDown(instance_, static_cast<uint8_t>(character), static_cast<uint8_t>(keyCode),
                             static_cast<uint16_t>(modifiers));
}

bool PluginPane::ForwardToParent(int32_t character, int32_t keyCode, int32_t modifiers) {
  return KeyDown(character, keyCode, modifiers | ForwardedKeyModifier);
}

void PluginPane::Notify(int32_t code) {
  if (code == WindowActivatedNotification && AcceptsFocus())
    otherPaneAcceptsFocus_ = !TopLevel()->Visit(OtherAcceptsFocus, this);
  Pane::Notify(code);
}

void PluginPane::Close() {
  if (Behaviour().paneClosing) {
    MakeDrawingTarget(this);
    Behaviour().paneClosing(instance_);
  }
  Pane::Close();
}

bool PluginPane::Refresh() {
  if (Behaviour().refresh == nullptr) return false;
  MakeDrawingTarget(this);
  Behaviour().refresh(instance_);
  return true;
}

bool PluginPane::ReportRectangle(PortRect* rect) const {
  if ((control_->record.flags & ControlReportsRectangle) == 0) return false;
  *rect = bounds;
  return true;
}
