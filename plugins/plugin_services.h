// The services plug-ins call, found through the resolver their entry point receives: the
// registration services, and the callbacks over strings, objects, controls, graphics, pictures,
// application events and interfaces. Plug-ins pass C strings where the text says "name".
#pragma once

#include <cstdint>

#include "core/runtime_layout.h"
#include "graphics/port_rect.h"
#include "platform/win32.h"
#include "plugins/plugin_records.h"

struct PictureDescription;

extern "C" {
// Registration (meaningful only while a plug-in's entry point runs).
void RegisterPluginVersion(int32_t version);
void RegisterPluginExports(const PluginExportEntry* table);
void PluginRegisterMethod(const void* record);
void PluginRegisterClass(const PluginClassDefinition* record);
void PluginRegisterClassExtension(const PluginClassExtension* record);
void PluginRegisterControl(const void* record);
void RegisterDataSource(const char* kind, RuntimeObject* (*open)(const void* data, int32_t length));
void RegisterDataSourceInterface();
void DesignAddDataSource();
void PluginMarkSocketUsage();

// Strings and objects.
RuntimeString* TARNBuildString(const char* bytes, int32_t length);
void TARNLockObject(RuntimeObject* object);
void TARNUnlockObject(RuntimeObject* object);
void TARNLockString(RuntimeString* string);
void TARNUnlockString(RuntimeString* string);
RuntimeObject* PluginNewInstance(const char* className);
RuntimeString* PluginInterpretConstantValue(RuntimeString* value);
RuntimeString* PluginDefaultControlFont();
RuntimeString* PluginDefaultControlCaption();
int32_t PluginDefaultControlFontSize();
int32_t TARNGetWin32Charset();

// Controls.
void GetControlBounds(RuntimeObject* control, int16_t* rectangle);
bool GetControlVisible(RuntimeObject* control);
void SetControlVisible(RuntimeObject* control, bool visible);
HWND GetControlHWND(RuntimeObject* control);
RuntimeObject* getControlWindow(RuntimeObject* control);
void TARNInvalidateControl(RuntimeObject* control);
void TARNInvalidateControlRect(RuntimeObject* control, int32_t left, int32_t top, int32_t right, int32_t bottom);
RuntimeObject* TARNGetControlGraphics(RuntimeObject* control);
HDC TARNGraphicsDC(RuntimeObject* graphics);
void TARNSetSpecialBackground(RuntimeObject* control, uint32_t* colour);

// Pictures.
void lockPictureDescription(RuntimeObject* picture, PictureDescription* description);
void unlockPictureDescription(RuntimeObject* picture);
void drawPicturePrimitive(HDC dc, RuntimeObject* picture, const PortRect* destination, bool transparent);
void TARNPictureClearCache(RuntimeObject* picture);
RuntimeObject* TARNBuildPictureFromPictureDescription(const PictureDescription* description);

// Application events and interfaces.
void* GetEventInstance(RuntimeObject* control, const EventDeclarationNode* event);
void* GetEventInstancePPC();
void* GetInterfaceRoutine(RuntimeObject* object, const char* interfaceName, const char* routineName);
}
