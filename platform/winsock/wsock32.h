// The exports of the layer's "wsock32.dll".
#pragma once

#include <span>

#include "platform/kernel/system_modules.h"

namespace kwplatform {

std::span<const SystemExport> Wsock32Exports();

}  // namespace kwplatform
