/* A menu-bar block that ends inside its item list: the start stops with a message. */
#include "image_services.h"

KW_STRING(menu_item_name, "MenuItem");
KW_STRING(never, "never written");
KW_CLASS_RECORD(menu_item_class, KW_EXISTING_CLASS(&menu_item_name));

/* One top-level menu promising two items, with only one written. */
#define BAR(I, S, B)                                                      \
  I(1) KW_MENU_ENTRY(I, S, B, 0, "&File", "", KW_NOT_IN_ARRAY, 0, 0) I(2) \
  KW_MENU_ENTRY(I, S, B, 0, "Open", "FileOpen", KW_NOT_IN_ARRAY, 0, 0)
KW_MENU_BAR_ITEM(menu_bar, BAR);
KW_PROJECT(KW_LIST(menu_item_class), KW_LIST(&menu_bar));

void kw_main(void) {
  RuntimeInit(kw_project);
  lineTrace(&never);
}
