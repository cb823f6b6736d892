// The pane of a plug-in control instance placed in a window: a "KW_Pane" child window over the
// control's rectangle whose operations become calls of the control's behaviour table. Each call
// first makes the pane the drawing target, so that the plug-in's drawing lands in it.
#pragma once

#include "loader/main_loop.h"
#include "plugins/plugin_registry.h"
#include "ui/pane.h"

class PluginPane : public Pane {
 public:
  // Makes the pane for the instance in its window (stored in the control's pane field), adds
  // the idle task when the control has idle behaviour and tells the plug-in the pane exists.
  PluginPane(PluginControlNode* control, RuntimeObject* instance);

  void Paint(DrawingPort* port) override;
  void Destroy() override;
  bool MouseDown(int32_t x, int32_t y, int32_t modifiers) override;
  void MouseDrag(int32_t x, int32_t y) override;
  void MouseUp(int32_t x, int32_t y) override;
  void LoseFocus() override;
  void GainFocus() override;
  bool AcceptsFocus() override;
  bool KeyDown(int32_t character, int32_t keyCode, int32_t modifiers) override;
  bool ForwardToParent(int32_t character, int32_t keyCode, int32_t modifiers) override;
  void Notify(int32_t code) override;
  void Close() override;
  void DrawInto(DrawingPort* port) override;
  bool Refresh() override;

  // The rectangle query: true with the pane's rectangle when the control's record asks for it
  // (flag 8). No part of the pane framework asks; it is there for code that wants a plug-in
  // control's own idea of its extent.
  bool ReportRectangle(PortRect* rect) const;

  RuntimeObject* Instance() const { return instance_; }
  bool HasIdleTask() const { return idleTask_ != nullptr; }
  // Whether another pane of the window accepted the focus when the window was last activated.
  bool OtherPaneAcceptsFocus() const { return otherPaneAcceptsFocus_; }

 private:
  struct IdleTask;
  static void RunIdle(PeriodicTask* task);
  static IdleTask* spareTasks_;  // left by panes that went, for the next panes

  const PluginBehaviourTable& Behaviour() const { return control_->behaviour; }
  // Makes the pane current and calls a Graphics-taking slot with the port wrapped in a Graphics
  // that lets the port go again afterwards.
  void CallWithGraphics(void (*slot)(RuntimeObject*, RuntimeObject*), DrawingPort* port);

  PluginControlNode* control_;
  RuntimeObject* instance_;  // counted while the pane exists
  IdleTask* idleTask_ = nullptr;
  bool otherPaneAcceptsFocus_ = false;
};
