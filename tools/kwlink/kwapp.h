/* kwapp.h: what C application code needs to be linked into an image by kwlink.
 *
 * Compile with: gcc -m32 -c -fno-pic -ffreestanding -fno-asynchronous-unwind-tables
 *               -fno-stack-protector -fno-optimize-sibling-calls -malign-data=abi
 * (calls to the engine stay near calls, not jumps; no section is aligned above 16 bytes).
 *
 * Conventions kwlink relies on:
 * - The entry routine is `void kw_main(void)`; it calls RuntimeInit(kw_project), then
 *   RuntimeRun() (an image that carries plug-ins calls Win32InstallPlugins(kw_plugins) first).
 *   The project table is the global `kw_project` (KW_PROJECT); without one,
 *   data word 1 is 0.
 * - A call of an undefined function is linked by name at load time: a plain name is an engine
 *   service; the symbol KW<letter>$rest is bound as "!<letter>rest" with every "$" turned into
 *   "!": KWX$library$routine is a library routine (KW_LIBRARY_ROUTINE), KWM$Class$Method,
 *   KWW$..., KWG$Class$Property and KWS$Class$Property are plug-in bindings (declare them with
 *   an __asm__ label as KW_LIBRARY_ROUTINE does). Undefined functions may only be called, never
 *   have their address taken.
 * - Code and data are loaded apart: code may hold data addresses, but not code addresses (use
 *   calls, or keep routine addresses in data, as the records below do).
 *
 * The tables are arrays of 32-bit words (pointers on i386); integer words are written KW_N(n).
 */
#ifndef KWAPP_H
#define KWAPP_H

#include <stddef.h>
#include <stdint.h>

/* A string of the engine. Constants have count 1, which never drops to 0, so the engine never
 * frees them; the empty string is the null pointer. */
typedef struct RuntimeString {
  int32_t count;
  const char* buffer; /* min(length, 255), the text, 0 */
  int32_t bufferSize;
  int32_t length;
} RuntimeString;

/* Defines `static RuntimeString name` holding literal (a string literal, not empty): pass &name. */
#define KW_STRING(name, literal)                                                                          \
  _Static_assert(sizeof(literal) > 1, "the empty string is NULL");                                        \
  static const struct {                                                                                   \
    unsigned char prefix;                                                                                 \
    char bytes[sizeof(literal)];                                                                          \
  } kw_buffer_##name = {(unsigned char)(sizeof(literal) - 1 > 255 ? 255 : sizeof(literal) - 1), literal}; \
  static RuntimeString name = {1, (const char*)&kw_buffer_##name, sizeof(literal) - 1, sizeof(literal) - 1}

/* Table words. */
#define KW_N(n) ((const void*)(uintptr_t)(n))
#define KW_COUNT(...) (sizeof((const void*[]){__VA_ARGS__}) / sizeof(const void*))
/* A count, then the words: KW_LIST() is just 0. KW_PAIRS and KW_TRIPLES count groups. */
#define KW_LIST(...) KW_N(KW_COUNT(__VA_ARGS__)) __VA_OPT__(, __VA_ARGS__)
#define KW_PAIRS(...) KW_N(KW_COUNT(__VA_ARGS__) / 2) __VA_OPT__(, __VA_ARGS__)
#define KW_TRIPLES(...) KW_N(KW_COUNT(__VA_ARGS__) / 3) __VA_OPT__(, __VA_ARGS__)

/* The project table: KW_PROJECT(KW_LIST(class records...), KW_LIST(project items...)). */
#define KW_PROJECT(classes, items) const void* const kw_project[] = {classes, items}

/* A class definition record, a list of words:
 *   KW_CLASS_RECORD(window1,
 *       KW_DEFINED_CLASS(instance size, &name or NULL, superclass index or -1),
 *       KW_NO_CONSTRUCTOR,                 (or KW_CONSTRUCTOR(constructor, destructor))
 *       KW_N(0),                           is an interface
 *       KW_LIST(interface indices as KW_N(i)...),
 *       KW_PAIRS(&method name, entry...),  (one word per method, KW_LIST, for an interface)
 *       KW_TRIPLES(&event name, entry, KW_N(hook)...),
 *       KW_PAIRS(&menu item name, entry...),
 *       KW_LIST(dispatch entries...));
 * or, for a class of the engine: KW_CLASS_RECORD(button, KW_EXISTING_CLASS(&name)). */
#define KW_CLASS_RECORD(name, ...) static const void* const name[] = {__VA_ARGS__}
#define KW_EXISTING_CLASS(name) KW_N(1), (name)
#define KW_DEFINED_CLASS(size, name, superclass) KW_N(0), KW_N(size), (name), KW_N(superclass)
#define KW_NO_CONSTRUCTOR KW_N(0)
#define KW_CONSTRUCTOR(constructor, destructor) KW_N(1), (constructor), (destructor)

/* Declares a routine of a dynamic-link library, called with the stdcall convention:
 *   KW_LIBRARY_ROUTINE(int, MessageBoxA, "user32", "MessageBoxA",
 *                      (void* window, const char* text, const char* caption, unsigned type)); */
#define KW_LIBRARY_ROUTINE(result, name, library, routine, parameters) \
  result __attribute__((stdcall)) name parameters __asm__("KWX$" library "$" routine)

/* A member of a plug-in, bound once the plug-ins have registered: kind "M" a method, "W" the
 * entry of a method assigned to, "G" a property getter, "S" a property setter. A global method
 * has the class "" and is named by its whole declaration:
 *   KW_PLUGIN_MEMBER(int32_t, Twice, "M", "", "Twice(x As Integer) As Integer", (int32_t x));
 *   KW_PLUGIN_MEMBER(int32_t, CountGetter, "G", "Counter", "Count", (void* counter, int32_t parameter)); */
#define KW_PLUGIN_MEMBER(result, name, kind, className, member, parameters) \
  result name parameters __asm__("\"KW" kind "$" className "$" member "\"")

/* The plug-in libraries the image carries (kwlink --plugin): the entry routine hands the list
 * to the engine before RuntimeInit with Win32InstallPlugins(kw_plugins). */
extern const unsigned char kw_plugins[];
void Win32InstallPlugins(const void* list);

/* Core services (cdecl). Results are owned by the caller. */
void RuntimeInit(const void* const* project);
void RuntimeRun(void);
void RuntimeLockString(RuntimeString* string);
void RuntimeUnlockString(RuntimeString* string);
RuntimeString* RuntimeAddString(RuntimeString* a, RuntimeString* b);
int32_t RuntimeStringCompare(RuntimeString* a, RuntimeString* b);

/* Window description blocks: a 32-bit byte count, then packed integers and packed strings.
 * List the entries in a macro of two parameters, I(n) for a packed integer (any 32-bit
 * value, written in five bytes) and S("text") for a packed string (a literal of 1 to 8191
 * bytes; the empty string is I(0)), then define the block from it:
 *   #define MAIN_WINDOW(I, S) I(2) I(1) S("Title") S("Hello") S("Frame") S("1") I(0) I(0)
 *   KW_WINDOW_BLOCK(main_window, MAIN_WINDOW);
 * and create the window with RuntimeCreateWindow(&main_window, &variable). The entries, in
 * order: property count P, window class index, P (name, value) pairs; control count C, then
 * per control its class index, property count Q and Q pairs; binding count B, then per binding
 * source control number, a string, target control number, a string, binder class index,
 * source part name and target part name. */
#define KW_CONCAT_(a, b) a##b
#define KW_CONCAT(a, b) KW_CONCAT_(a, b)
#define KW_BLOCK_MAGNITUDE(n) ((uint32_t)(n) >> 31 ? 0u - (uint32_t)(n) : (uint32_t)(n))
#define KW_BLOCK_INT_FIELD(n) unsigned char KW_CONCAT(kw_field_, __COUNTER__)[5];
#define KW_BLOCK_INT_VALUE(n)                                                                       \
  {(unsigned char)(0x80 | ((uint32_t)(n) >> 31 ? 0x40 : 0) | (KW_BLOCK_MAGNITUDE(n) & 0x3F)),      \
   (unsigned char)(0x80 | ((KW_BLOCK_MAGNITUDE(n) >> 6) & 0x7F)),                                  \
   (unsigned char)(0x80 | ((KW_BLOCK_MAGNITUDE(n) >> 13) & 0x7F)),                                 \
   (unsigned char)(0x80 | ((KW_BLOCK_MAGNITUDE(n) >> 20) & 0x7F)), (unsigned char)(KW_BLOCK_MAGNITUDE(n) >> 27)},
#define KW_BLOCK_STRING_FIELD(text)                \
  unsigned char KW_CONCAT(kw_field_, __COUNTER__)[2]; \
  char KW_CONCAT(kw_field_, __COUNTER__)[sizeof(text) - 1];
#define KW_BLOCK_STRING_VALUE(text)                                                               \
  {(unsigned char)(0x80 | ((sizeof(text) - 1) & 0x3F)), (unsigned char)(((sizeof(text) - 1) >> 6) & 0x7F)}, text,
#define KW_WINDOW_BLOCK(name, LIST)                                     \
  struct kw_block_##name {                                              \
    uint32_t length;                                                    \
    struct {                                                            \
      LIST(KW_BLOCK_INT_FIELD, KW_BLOCK_STRING_FIELD)                   \
    } bytes;                                                            \
  };                                                                    \
  static const struct kw_block_##name name = {sizeof(((struct kw_block_##name*)0)->bytes), \
                                              {LIST(KW_BLOCK_INT_VALUE, KW_BLOCK_STRING_VALUE)}}

/* The menu bar: a project item of kind 2 (listed among the project items as &name), whose
 * block is written like a window block with one more kind of entry, B(n) for a single byte.
 * List the entries in a macro of three parameters and define the item from it:
 *   #define BAR(I, S, B) I(1) KW_MENU_ENTRY(I, S, B, 0, "&File", "", KW_NOT_IN_ARRAY, 0, 0) \
 *     I(1) KW_MENU_ENTRY(I, S, B, 0, "Quit", "FileQuit", KW_NOT_IN_ARRAY, 0, 2)
 *   KW_MENU_BAR_ITEM(menu_bar, BAR);
 * The entries, in order: the number of top-level menus, then per menu its entry record and its
 * item list; an item list is a count and that many entry records, each entry whose has-submenu
 * byte is set followed by its submenu's item list. An entry record is: kind (0; a top-level
 * menu of kind 1 or 2 and an item of kind 2 are skipped), text ("-" for a separator), name,
 * index in a menu array (KW_NOT_IN_ARRAY outside one), command key, balloon help, disabled
 * balloon help, a flag byte, the has-submenu byte, and the project class index of the item
 * (MenuItem or a class derived from it; not used for top-level menus). KW_MENU_ENTRY writes
 * one with an empty command key and balloon help; text and name are literals, "" for none. */
#define KW_NOT_IN_ARRAY ((int32_t)0x80000000u)
#define KW_MENU_ENTRY(I, S, B, kind, text, name, index, hasSubmenu, classIndex) \
  I(kind) S(text) S(name) I(index) I(0) I(0) I(0) B(0) B(hasSubmenu) I(classIndex)
#define KW_BLOCK_BYTE_FIELD(n) unsigned char KW_CONCAT(kw_field_, __COUNTER__);
#define KW_BLOCK_BYTE_VALUE(n) (unsigned char)(n),
#define KW_MENU_BAR_ITEM(name, LIST)                                       \
  struct kw_menu_bar_##name {                                              \
    uint32_t kind;                                                         \
    uint32_t length;                                                       \
    struct {                                                               \
      LIST(KW_BLOCK_INT_FIELD, KW_BLOCK_STRING_FIELD, KW_BLOCK_BYTE_FIELD) \
    } bytes;                                                               \
  };                                                                       \
  static const struct kw_menu_bar_##name name = {                          \
      2,                                                                   \
      sizeof(((struct kw_menu_bar_##name*)0)->bytes),                      \
      {LIST(KW_BLOCK_INT_VALUE, KW_BLOCK_STRING_VALUE, KW_BLOCK_BYTE_VALUE)}}

/* Windows (cdecl). The instance variable receives the window and is cleared when it closes. */
void* RuntimeCreateWindow(const void* block, void** instanceVariable);

#endif
