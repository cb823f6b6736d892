/* A window with two text fields: the styled multi-line one is read, selected, formatted and
 * changed through its services, saved to a file and opened into the plain one; their change
 * events write the trace. After the window closes, a field gives the text last set by code. */
#include "image_services.h"

/* Engine entry points used here beyond those in image_services.h; this file passes 0 as the
   parameter to every field service. */
void* RuntimeCreateWindow(const void* block, void** variable);
void RuntimeShowWindow(void* window);
void RuntimeCloseWindow(void* window);
void* RuntimeGetFolderItem(RuntimeString* path);
void FolderItemDelete(void* item);
RuntimeString* stringGetter(void* object, int32_t offset);
RuntimeString* editTextGetter(void* field, int32_t parameter);
void editTextSetter(void* field, int32_t parameter, RuntimeString* text);
RuntimeString* editTextStyleDataGetter(void* field, int32_t parameter);
void editSelStartSetter(void* field, int32_t parameter, int32_t start);
void editSelLengthSetter(void* field, int32_t parameter, int32_t length);
RuntimeString* editSelTextGetter(void* field, int32_t parameter);
void editSelTextSetter(void* field, int32_t parameter, RuntimeString* text);
_Bool editSelBoldGetter(void* field, int32_t parameter);
void editSelBoldSetter(void* field, int32_t parameter, _Bool value);
_Bool editSelPlainGetter(void* field, int32_t parameter);
void FolderItemSaveStyledEditField(void* file, void* field);
void FolderItemOpenStyledEditField(void* file, void* field);

KW_STRING(window_name, "Window");
KW_STRING(edit_field_name, "EditField");
KW_STRING(logged_name, "LoggedField");
KW_STRING(open_event, "Open");
KW_STRING(text_event, "TextChange");
KW_STRING(selection_event, "SelChange");
KW_STRING(text_suffix, " TextChange");
KW_STRING(selection_suffix, " SelChange");
KW_STRING(file_name, "edit_fields.txt");
KW_STRING(replacement, "BETA");
KW_STRING(later_text, "set by code");

/* FieldOpen sets these from each field's Open event, and they are null until it has run, so
   kw_main reads them only after creating and showing the window. */
static void* source;
static void* copy;

/* Takes a string the caller owns: lineTrace only borrows the text, so the reference is released
   right after. */
static void TraceOwned(RuntimeString* text) {
  lineTrace(text);
  RuntimeUnlockString(text);
}

/* The control's Name is the first field after the object header. */
static void TraceEvent(void* field, RuntimeString* suffix) {
  /* The name comes back with a reference that is dropped only after RuntimeAddString has built the
     new string, for example "Source" plus " TextChange". */
  RuntimeString* name = stringGetter(field, 24);
  TraceOwned(RuntimeAddString(name, suffix));
  RuntimeUnlockString(name);
}

static int32_t FieldOpen(void* field) {
  RuntimeString* name = stringGetter(field, 24);
  /* buffer[1] is the first character after the length byte, so "Source" sets source and "Copy"
     sets copy; a nil name or any other first letter sets neither. */
  if (name && name->buffer[1] == 'S') source = field;
  if (name && name->buffer[1] == 'C') copy = field;
  RuntimeUnlockString(name);
  return 0;
}

static int32_t FieldTextChange(void* field) {
  TraceEvent(field, &text_suffix);
  return 0;
}

static int32_t FieldSelChange(void* field) {
  TraceEvent(field, &selection_suffix);
  return 0;
}

/* 0 Window, 1 EditField, 2 a field class whose events write the trace. */
KW_CLASS_RECORD(window_class, KW_EXISTING_CLASS(&window_name));
KW_CLASS_RECORD(edit_field_class, KW_EXISTING_CLASS(&edit_field_name));
/* Binds the Open, TextChange and SelChange events to the handlers above; both fields in the block
   below are of this class. */
KW_CLASS_RECORD(logged_class, KW_DEFINED_CLASS(136, &logged_name, 1), KW_NO_CONSTRUCTOR, KW_N(0), KW_LIST(),
                KW_PAIRS(),
                KW_TRIPLES(&open_event, FieldOpen, KW_N(0), &text_event, FieldTextChange, KW_N(0), &selection_event,
                           FieldSelChange, KW_N(0)),
                KW_PAIRS(), KW_LIST());
KW_PROJECT(KW_LIST(window_class, edit_field_class, logged_class), KW_LIST());

/* The window gives three property pairs and class 0, then I(2) for its two controls; each control
   gives its class, 2, then its pair count, 9 for Source and 6 for Copy. */
#define FIELDS(I, S)                                                                                           \
  I(3) I(0) S("Title") S("Fields") S("Width") S("320") S("Height") S("200")                                    \
  I(2)                                                                                                         \
  I(2) I(9) S("Name") S("Source") S("Left") S("10") S("Top") S("10") S("Width") S("300") S("Height") S("80")   \
  S("Styled") S("True") S("MultiLine") S("True") S("Text") S("alpha beta gamma") S("BackColor") S("16777215") \
  I(2) I(6) S("Name") S("Copy") S("Left") S("10") S("Top") S("100") S("Width") S("300") S("Height") S("24")    \
  S("Border") S("True")                                                                                        \
  I(0)
KW_WINDOW_BLOCK(fields_block, FIELDS);

void kw_main(void) {
  RuntimeInit(kw_project);
  void* window = RuntimeCreateWindow(&fields_block, 0);
  RuntimeShowWindow(window);
  /* An extra reference keeps the Copy field usable after RuntimeCloseWindow, so its text can still
     be read at the end; the last unlock drops it. */
  RuntimeLockObject(copy);
  TraceOwned(editTextGetter(source, 0));

  /* Start 6 skips "alpha " (indexes 0 to 5), and length 4 covers "beta", which the next trace
     should show. */
  editSelStartSetter(source, 0, 6);
  editSelLengthSetter(source, 0, 4);
  TraceOwned(editSelTextGetter(source, 0));
  editSelBoldSetter(source, 0, 1);
  /* The _Bool results arrive as 0 or 1, so these lines trace those numbers for the selection just
     made bold. */
  TraceNumber("bold ", editSelBoldGetter(source, 0));
  TraceNumber("plain ", editSelPlainGetter(source, 0));
  /* Replacing the selected "beta" gives "alpha BETA gamma" as the text that is saved and reopened
     below. */
  editSelTextSetter(source, 0, &replacement);
  TraceNumber("style data empty ", editTextStyleDataGetter(source, 0) == 0);

  void* file = RuntimeGetFolderItem(&file_name);
  /* The styled save from Source is read back into Copy, whose block sets no Styled property, and
     Copy's text is then traced. */
  FolderItemSaveStyledEditField(file, source);
  FolderItemOpenStyledEditField(file, copy);
  TraceOwned(editTextGetter(copy, 0));
  FolderItemDelete(file);
  RuntimeUnlockObject(file);

  /* This text is set by code just before the window closes; the trace after closing reads it from
     the still-referenced Copy field. */
  editTextSetter(copy, 0, &later_text);
  RuntimeCloseWindow(window);
  RuntimeUnlockObject(window);
  TraceOwned(editTextGetter(copy, 0));
  RuntimeUnlockObject(copy);
  RuntimeRun();
}
