// Printed pages as a drawing device: a printer context that draws in points, one page at a
// time, and the Graphics object that prints a document through it.
#pragma once

#include "core/runtime_layout.h"
#include "platform/win32.h"

// Starts the document "Document" on a printer context and gives a new Graphics object that
// draws its pages in points (the page is (0, 0, page height, page width)). The object owns the
// context: releasing it ends the page and the document and deletes the context, and only then is
// the job complete. Null (the context deleted) when dc is not a printer's.
RuntimeObject* OpenPrintJob(HDC dc);
