// Types of the dialog manager and of owner-drawn list boxes, for builds without the Windows
// headers; included by win32_types.h.
#pragma once

typedef LONG_PTR INT_PTR;
typedef INT_PTR(CALLBACK* DLGPROC)(HWND, UINT, WPARAM, LPARAM);

// What WM_MEASUREITEM asks an owner: the height of an owner-drawn control's items.
typedef struct tagMEASUREITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  UINT itemID;
  UINT itemWidth;
  UINT itemHeight;
  ULONG_PTR itemData;
} MEASUREITEMSTRUCT, *LPMEASUREITEMSTRUCT;
