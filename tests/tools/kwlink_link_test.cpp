/*
 * Tests the kwlink linker, which joins in-memory ELF objects into a LinkedImage holding a code
 * block, a data block, call chains, data references and data relocations. Each object is built
 * with ElfBuilder or StandardObject, linked with Link, and then checked byte by byte, along with
 * the encoded streams. Calls to undefined names are not resolved: they are threaded into one chain
 * per name. The data block opens with an 8-byte header naming the entry routine and the project
 * table. A parameterised suite links one faulty object per case and compares kwlink's whole error
 * message.
 */
#include <gtest/gtest.h>

#include <functional>

#include "tests/tools/kwlink_test_support.h"
#include "tools/kwlink/image_streams.h"

namespace kwtest {
namespace {

using kwlink::Base;
using kwlink::DataRelocation;
namespace elf = kwlink::elf;

// Call sites of an undefined name are not resolved. Each site's operand holds the image offset of
// the next site of the same name, and 0 ends the chain. An operand at offset 0 is rejected
// (CallSiteAtTheStartOfItsSection), so 0 never names a real site.
TEST(KwlinkLinkTest, ChainsEveryCallSiteOfANameAcrossObjectsAndWritesOneRecordPerName) {
  ElfBuilder a;
  // Three 5-byte calls make 15 bytes, with operands at 1, 6 and 11.
  const uint32_t text = a.Section(".text", CodeFlags, Concat({CallBytes, CallBytes, CallBytes}), 16);
  a.Symbol("kw_main", static_cast<uint16_t>(text));
  const uint32_t init = a.Symbol("RuntimeInit", elf::UndefinedSection);
  const uint32_t messageBox = a.Symbol("KWX$user32$MessageBoxA", elf::UndefinedSection);
  a.Relocate(text, 1, elf::RelocationPcRelative32, init);
  a.Relocate(text, 6, elf::RelocationPlt32, messageBox);
  a.Relocate(text, 11, elf::RelocationPcRelative32, init);
  ElfBuilder b;
  // b's 7-byte .text is aligned to 16, so a 0xCC pad fills offset 15 and b's call operand lands at
  // image offset 16 + 2 = 18.
  const uint32_t textB = b.Section(".text", CodeFlags, Concat({{0x90}, CallBytes, {0xC3}}), 16);
  b.Relocate(textB, 2, elf::RelocationPcRelative32, b.Symbol("KWX$user32$MessageBoxA", elf::UndefinedSection));

  const kwlink::LinkedImage image = Link({a.Build(), b.Build()});

  // a's 15 bytes, one byte of padding to b's alignment of 16, then b.
  EXPECT_EQ(image.code, Concat({{0xE8},
                                Word(11),
                                {0xE8},
                                Word(0x12),
                                {0xE8},
                                Word(0),
                                {0xCC},  //
                                {0x90, 0xE8},
                                Word(0),
                                {0xC3}}));
  // Each chain keeps a name and the offset of its first site. RuntimeInit starts at 1, whose
  // operand holds 11, and 11 holds 0. MessageBoxA starts at 6, whose operand holds 0x12 = 18 in b.
  // PLT32 and PC-relative calls join the same chain, and the name is mapped by ExternalName.
  EXPECT_EQ(image.chains, (std::vector<kwlink::CallChain>{{"RuntimeInit", 1}, {"!Xuser32!MessageBoxA", 6}}));
  // Each record is a byte 1, the first-site offset as four little-endian bytes, then a length byte
  // (0x0B = 11, 0x14 = 20) and the name itself.
  const std::string expectedStream = std::string("\x01\x01\0\0\0\x0B", 6) + "RuntimeInit" +
                                     std::string("\x01\x06\0\0\0\x14", 6) + "!Xuser32!MessageBoxA";
  const Bytes stream = kwlink::EncodeCodeFixups(image.chains, image.dataReferences);
  EXPECT_EQ(std::string(stream.begin(), stream.end()), expectedStream);
}

TEST(KwlinkLinkTest, ResolvesCodeToCodeReferencesInsideTheCodeBlock) {
  ElfBuilder a;
  // call helper (in b.o); jmp to .text.unlikely + 2 through the section symbol (addend 2 - 4).
  const uint32_t text = a.Section(".text", CodeFlags, Concat({CallBytes, {0xE9}, Word(static_cast<uint32_t>(-2))}), 16);
  const uint32_t cold = a.Section(".text.unlikely", CodeFlags, {0x90, 0x90, 0xC3}, 1);
  a.Symbol("kw_main", static_cast<uint16_t>(text));
  a.Relocate(text, 1, elf::RelocationPcRelative32, a.Symbol("helper", elf::UndefinedSection));
  a.Relocate(text, 6, elf::RelocationPcRelative32, a.SectionSymbol(cold));
  ElfBuilder b;
  b.Symbol("helper", static_cast<uint16_t>(b.Section(".text", CodeFlags, {0xC3}, 16)));

  const kwlink::LinkedImage image = Link({a.Build(), b.Build()});

  // .text.unlikely follows at 10, b's .text at 16: call 16 from 5, jump to 12 from 10.
  ASSERT_EQ(image.code.size(), 17u);
  // helper's .text is aligned to 16, and the call ends at 5, so the operand is 16 - 5 = 11.
  EXPECT_EQ(kwlink::ReadU32(image.code, 1), 11u);
  EXPECT_EQ(kwlink::ReadU32(image.code, 6), 2u);
  // Names defined by some object are resolved in place and leave no chain.
  EXPECT_TRUE(image.chains.empty());
  EXPECT_TRUE(image.dataReferences.empty());
}

TEST(KwlinkLinkTest, DataAddressesInCodeAndAddressesInDataAreRelocatedAgainstTheirBlocks) {
  // The mov operand 4 and the data words 2 and 0 are implicit addends that the linker adds to the
  // symbol addresses.
  StandardObject a({0xB8, 4, 0, 0, 0, 0xC3}, Concat({Word(2), Word(0), Word(7), Word(0)}));
  const uint32_t rodata = a.elf.Section(".rodata", ReadOnlyFlags, Concat({Word(1), Word(2)}), 16);
  const uint32_t list = a.elf.Symbol("list", static_cast<uint16_t>(rodata));
  a.elf.Symbol("kw_project", static_cast<uint16_t>(a.data));
  a.elf.Relocate(a.text, 1, elf::RelocationAbsolute32, list);      // mov eax, list + 4
  a.elf.Relocate(a.data, 0, elf::RelocationAbsolute32, a.kwMain);  // kw_main + 2
  a.elf.Relocate(a.data, 4, elf::RelocationAbsolute32, a.elf.SectionSymbol(rodata));

  const kwlink::LinkedImage image = Link({a.elf.Build()});

  // Header, .data at 8, .rodata at its alignment of 16.
  EXPECT_EQ(image.code, Concat({{0xB8}, Word(36), {0xC3}}));
  // list is the start of .rodata at data offset 32, plus addend 4, giving 36. Code offset 1 is
  // listed as holding a data address.
  EXPECT_EQ(image.dataReferences, std::vector<uint32_t>{1});
  // The header is 8 bytes: entry kw_main at code 0, and kw_project at 8, where .data starts. .data
  // takes 16 bytes, up to 24, and .rodata is aligned up to 32.
  EXPECT_EQ(image.data, Concat({Word(0), Word(8), Word(2), Word(32), Word(7), Word(0), Bytes(8, 0), Word(1), Word(2)}));
  // One relocation per stored address. The header entry and project words are at 0 and 4. kw_main
  // + 2 is at 8 against code, and the .rodata address at 12 is against data.
  EXPECT_EQ(image.dataRelocations,
            (std::vector<DataRelocation>{{0, Base::Code}, {4, Base::Data}, {8, Base::Code}, {12, Base::Data}}));
  // The relocations are encoded for a data block of 40 bytes, the total size of image.data.
  EXPECT_EQ(kwlink::EncodeDataRelocations(image.dataRelocations, 40),
            Concat({{0x00, 0x40}, {0x00, 0x42}, {0x00, 0x40}, {0x00, 0x42}, {0x17, 0x80}}));
}

TEST(KwlinkLinkTest, HeaderNamesTheChosenEntryAndZeroWithoutProjectTable) {
  StandardObject a({0x90, 0xC3});
  // The value 1 places start at code offset 1.
  a.elf.Symbol("start", static_cast<uint16_t>(a.text), 1);
  const kwlink::LinkedImage image = Link({a.elf.Build()}, {.entrySymbol = "start", .projectSymbol = "kw_project"});
  // Without a kw_project symbol the project word is 0, and that zero is not relocated.
  EXPECT_EQ(Bytes(image.data.begin(), image.data.begin() + 8), Concat({Word(1), Word(0)}));
  EXPECT_EQ(image.dataRelocations, (std::vector<DataRelocation>{{0, Base::Code}}));
}

TEST(KwlinkLinkTest, ZeroFilledSectionsAndMergedCommonSymbolsTakeTheirPlaceAndDroppedSectionsDoNot) {
  StandardObject a({0xC3}, Word(0));
  a.elf.Bss(".bss", 12, 8);
  const uint32_t ehFrame = a.elf.Section(".eh_frame", ReadOnlyFlags, Bytes(8, 0xEE));
  const uint32_t debug = a.elf.Section(".debug_info", 0, Bytes(8, 0xDD));
  a.elf.Section(".comment", 0, {'g', 'c', 'c', 0});
  a.elf.Section(".note.GNU-stack", 0, {});
  // For a common symbol the value is its alignment (8) and the last argument its size (6). b gives
  // 4 and 10.
  const uint32_t buffer = a.elf.Symbol("buffer", elf::CommonSection, 8, elf::BindingGlobal, 1, 6);
  a.elf.Relocate(a.data, 0, elf::RelocationAbsolute32, buffer);
  a.elf.Relocate(ehFrame, 0, elf::RelocationPcRelative32, a.kwMain);  // rejected if it were linked
  a.elf.Relocate(debug, 0, elf::RelocationAbsolute32, a.service);     // likewise
  a.elf.Relocate(a.data, 0, elf::RelocationNone, a.service);          // ignored
  ElfBuilder b;
  b.Symbol("buffer", elf::CommonSection, 4, elf::BindingGlobal, 1, 10);

  // .data (4 bytes) sits at 8 and .bss at 16 to 28. buffer is aligned to 32 and takes 10 bytes,
  // ending at 42. Here the merge keeps a's alignment of 8 and b's size of 10.
  const kwlink::LinkedImage image = Link({a.elf.Build(), b.Build()});

  // .data at 8, .bss at 16 (12 bytes), buffer at 32 (alignment 8 of a, size 10 of b).
  EXPECT_EQ(image.data, Concat({Word(0), Word(0), Word(32), Bytes(20, 0), Bytes(10, 0)}));
  // buffer's address at data offset 8 is relocated against data. The RelocationNone entry adds
  // nothing.
  EXPECT_EQ(image.dataRelocations, (std::vector<DataRelocation>{{0, Base::Code}, {8, Base::Data}}));
  // .eh_frame, .debug_info, .comment and .note sections add no bytes, and their relocations are
  // not checked.
  EXPECT_EQ(image.code, Bytes{0xC3});
}

TEST(KwlinkLinkTest, EmbeddedPluginsFormAListAfterTheDataThatKwPluginsNames) {
  // mov eax, kw_plugins; ret
  StandardObject a({0xB8, 0, 0, 0, 0, 0xC3}, Word(0));
  // kw_plugins is left undefined in the object; the linker supplies it only when plug-ins are
  // given.
  a.elf.Relocate(a.text, 1, elf::RelocationAbsolute32, a.elf.Symbol("kw_plugins", elf::UndefinedSection));
  kwlink::LinkOptions options;
  options.plugins = {{"one.dll", {'M', 'Z', 1}}, {"two.dll", {'M', 'Z'}}};

  const kwlink::LinkedImage image = Link({a.elf.Build()}, options);

  // Header, .data (4 bytes) at 8, the first node at 12, the second at its alignment after it.
  const Bytes first = Concat({Word(36), Word(4 + 1 + 7 + 3), Word(0), {7}, {'o', 'n', 'e', '.', 'd', 'l', 'l'}, {'M', 'Z', 1}});
  // A node is the next node's offset, a size word, a zero word, a length byte, the name and the
  // contents. The size counts from the third word on: 4 + 1 + 7 + 2 = 14. The first node spans 12
  // to 35, so the second is rounded up to 36 after a zero pad. The last node's next word is 0.
  const Bytes second = Concat({Word(0), Word(4 + 1 + 7 + 2), Word(0), {7}, {'t', 'w', 'o', '.', 'd', 'l', 'l'}, {'M', 'Z'}});
  EXPECT_EQ(image.data, Concat({Word(0), Word(0), Word(0), first, {0}, second}));
  EXPECT_EQ(image.code, Concat({{0xB8}, Word(12), {0xC3}}));
  EXPECT_EQ(image.dataReferences, std::vector<uint32_t>{1});
  // The first node's next pointer at data offset 12 is relocated. The zero next word of the last
  // node is not.
  EXPECT_EQ(image.dataRelocations, (std::vector<DataRelocation>{{0, Base::Code}, {12, Base::Data}}));

  // Without plug-ins kw_plugins is undefined; an object may not define it beside them.
  EXPECT_NE(LinkFailure({a.elf.Build()}).find("address of an undefined symbol"), std::string::npos);
  // This object defines kw_plugins itself, which is refused when plug-ins are present.
  StandardObject b({0xC3}, Word(0));
  b.elf.Symbol("kw_plugins", static_cast<uint16_t>(b.data));
  EXPECT_NE(LinkFailure({b.elf.Build()}, options).find("kw_plugins is defined by an object"), std::string::npos);
  // The name length must fit the node's single length byte, so 256 bytes fails.
  options.plugins = {{std::string(256, 'n'), {}}};
  EXPECT_NE(LinkFailure({a.elf.Build()}, options).find("1 to 255 bytes"), std::string::npos);
}

TEST(KwlinkLinkTest, ExternalNamesMapBindingSymbolsAndLeaveServiceNames) {
  struct Case {
    std::string symbol;
    std::string name;  // empty when rejected
  };
  // KWX, KWM and KWG names map to !X, !M and !G with $ turned into !, and an empty middle part is
  // allowed. Other names pass unchanged. A name with no second $ is rejected, as is one already in
  // the ! form. The 255-byte limit applies to the mapped name: "KWX$a$" plus 252 becomes 4 + 252 =
  // 256 bytes.
  const Case cases[] = {
      {"RuntimeInit", "RuntimeInit"},
      {"KWX$user32$MessageBoxA", "!Xuser32!MessageBoxA"},
      {"KWM$MyClass$Method", "!MMyClass!Method"},
      {"KWM$$GlobalMethod", "!M!GlobalMethod"},
      {"KWG$Class$Width", "!GClass!Width"},
      {"KWX$$routine", "!X!routine"},
      {"KW1$x", "KW1$x"},
      {"KWX$user32", ""},
      {"!Xuser32!MessageBoxA", ""},
      {std::string(255, 'a'), std::string(255, 'a')},
      {std::string(256, 'a'), ""},
      {"KWX$a$" + std::string(252, 'r'), ""},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_EQ(kwlink::ExternalName(c.symbol, why), c.name) << c.symbol;
    // why is filled exactly when the mapping fails.
    EXPECT_EQ(why.empty(), !c.name.empty()) << c.symbol;
  }
}

// Each case links one object that kwlink must reject, with the whole message.
struct Rejection {
  // Names the instantiated test through the generator at the end of the suite.
  const char* fault;
  // Builds the objects afresh on each run, so every case starts from its own StandardObject.
  std::function<std::vector<Bytes>()> objects;
  std::string message;
};

class KwlinkRejectionTest : public testing::TestWithParam<Rejection> {};

TEST_P(KwlinkRejectionTest, FailsWithAMessageNamingTheObjectSectionSymbolAndOffset) {
  // LinkFailure yields the error text, which must match in full, object and offset included.
  EXPECT_EQ(LinkFailure(GetParam().objects()), GetParam().message);
}

// Links one StandardObject whose .text is the given code and carries a single relocation. The
// target symbol is chosen by pointer to member.
std::vector<Bytes> CodeRelocation(Bytes code, uint32_t offset, uint8_t type, uint32_t StandardObject::*symbol) {
  StandardObject a(std::move(code));
  a.elf.Relocate(a.text, offset, type, a.*symbol);
  return {a.elf.Build()};
}

// Puts one relocation into the default .data at offset 4, unless another offset is given.
std::vector<Bytes> DataRelocationTo(uint8_t type, uint32_t StandardObject::*symbol, uint32_t offset = 4) {
  StandardObject a;
  a.elf.Relocate(a.data, offset, type, a.*symbol);
  return {a.elf.Build()};
}

// A 5-byte mov with its operand at 1. A 4-byte field at 2 would run past the section end.
const Bytes MovImmediate = {0xB8, 0, 0, 0, 0};
// The first object is reported as a.o. Most cases relocate .text offset 1 and share this prefix.
const std::string At = "a.o: section .text, offset 0x1, symbol ";

INSTANTIATE_TEST_SUITE_P(
    Faults, KwlinkRejectionTest,
    testing::Values(
        Rejection{
            "CallSiteWithoutE8",
            [] {
              // E9 is a jmp, and only a near call (E8) can join a name's chain.
              return CodeRelocation({0xE9, 0xFC, 0xFF, 0xFF, 0xFF}, 1, elf::RelocationPlt32, &StandardObject::service);
            },
            At + "RuntimeInit: an undefined symbol can only be called by a near call (E8)"},
        Rejection{
            "CallSiteAtTheStartOfItsSection",
            [] { return CodeRelocation(Word(0xFFFFFFFC), 0, elf::RelocationPcRelative32, &StandardObject::service); },
            "a.o: section .text, offset 0x0, symbol RuntimeInit: an undefined symbol can only be called by a "
            "near call (E8)"},
        Rejection{"CallSiteWithAnotherAddend",
                  [] {
                    // The operand 0 reads as addend 0, but a chained call needs -4.
                    return CodeRelocation({0xE8, 0, 0, 0, 0}, 1, elf::RelocationPcRelative32, &StandardObject::service);
                  },
                  At + "RuntimeInit: call operand has addend 0x0 instead of -4"},
        Rejection{"PcRelativeReferenceFromCodeToData",
                  [] { return CodeRelocation(CallBytes, 1, elf::RelocationPcRelative32, &StandardObject::table); },
                  At + "table: PC-relative reference to data (code and data are loaded apart)"},
        Rejection{"AbsoluteCodeAddressInCode",
                  [] { return CodeRelocation(MovImmediate, 1, elf::RelocationAbsolute32, &StandardObject::kwMain); },
                  At + "kw_main: absolute code address inside code (only data addresses are relocated)"},
        Rejection{"AddressOfAnUndefinedSymbolInCode",
                  [] { return CodeRelocation(MovImmediate, 1, elf::RelocationAbsolute32, &StandardObject::service); },
                  At + "RuntimeInit: address of an undefined symbol (only calls are linked by name)"},
        Rejection{"UnsupportedRelocationType",
                  [] { return CodeRelocation(MovImmediate, 1, 3 /* R_386_GOT32 */, &StandardObject::table); },
                  At + "table: unsupported relocation type 3"},
        Rejection{"FieldOutsideItsSection",
                  [] { return CodeRelocation(MovImmediate, 2, elf::RelocationAbsolute32, &StandardObject::table); },
                  "a.o: section .text, offset 0x2, symbol table: relocation field lies outside its section"},
        Rejection{"PcRelativeRelocationInData",
                  [] { return DataRelocationTo(elf::RelocationPcRelative32, &StandardObject::kwMain); },
                  "a.o: section .data, offset 0x4, symbol kw_main: PC-relative relocation in data"},
        Rejection{"UndefinedSymbolInData",
                  [] { return DataRelocationTo(elf::RelocationAbsolute32, &StandardObject::service); },
                  "a.o: section .data, offset 0x4, symbol RuntimeInit: data refers to an undefined symbol"},
        Rejection{"OverlappingRelocations",
                  [] {
                    // table's 4-byte field covers 0 to 3, so kw_main's field at 2 overlaps it.
                    StandardObject a;
                    a.elf.Relocate(a.data, 0, elf::RelocationAbsolute32, a.table);
                    a.elf.Relocate(a.data, 2, elf::RelocationAbsolute32, a.kwMain);
                    return std::vector<Bytes>{a.elf.Build()};
                  },
                  "a.o: section .data, offset 0x2, symbol kw_main: relocation overlaps the one of a.o: section "
                  ".data, offset 0x0, symbol table"},
        Rejection{"NameLongerThan255Bytes",
                  [] {
                    // Names longer than 255 bytes cannot be written behind one length byte.
                    StandardObject a(CallBytes);
                    a.elf.Relocate(a.text, 1, elf::RelocationPcRelative32,
                                   a.elf.Symbol(std::string(256, 'n'), elf::UndefinedSection));
                    return std::vector<Bytes>{a.elf.Build()};
                  },
                  At + std::string(256, 'n') + ": the name is longer than 255 bytes"},
        Rejection{"LibraryRoutineWithoutLibrary",
                  [] {
                    // A KWX name needs both a library and a routine part.
                    StandardObject a(CallBytes);
                    a.elf.Relocate(a.text, 1, elf::RelocationPcRelative32,
                                   a.elf.Symbol("KWX$MessageBoxA", elf::UndefinedSection));
                    return std::vector<Bytes>{a.elf.Build()};
                  },
                  At + "KWX$MessageBoxA: a library routine is named KWX$library$routine"},
        Rejection{"ReferenceIntoADroppedSection",
                  [] {
                    // The section symbol leads into .eh_frame, which the image leaves out.
                    StandardObject a(MovImmediate);
                    const uint32_t frame = a.elf.Section(".eh_frame", ReadOnlyFlags, Bytes(8, 0));
                    a.elf.Relocate(a.text, 1, elf::RelocationAbsolute32, a.elf.SectionSymbol(frame));
                    return std::vector<Bytes>{a.elf.Build()};
                  },
                  At + ".eh_frame: refers to a section that is not part of the image"},
        Rejection{"PcRelativeReferenceToAnAbsoluteSymbol",
                  [] {
                    // The absolute symbol has value 64 and no place in either block.
                    StandardObject a(CallBytes);
                    a.elf.Relocate(a.text, 1, elf::RelocationPcRelative32,
                                   a.elf.Symbol("fixed", elf::AbsoluteSection, 64));
                    return std::vector<Bytes>{a.elf.Build()};
                  },
                  At + "fixed: PC-relative reference to an absolute symbol"},
        Rejection{"SymbolDefinedTwice",
                  [] {
                    // Both objects define kw_main, and the second is reported as b.o.
                    return std::vector<Bytes>{StandardObject().elf.Build(), StandardObject().elf.Build()};
                  },
                  "b.o: symbol kw_main is also defined in a.o"},
        Rejection{"NoEntryRoutine", [] { return std::vector<Bytes>{ElfBuilder().Build()}; },
                  "entry routine kw_main is not defined by any object"},
        Rejection{"EntryRoutineInData",
                  [] {
                    // The entry symbol must lie in a code section.
                    ElfBuilder a;
                    a.Symbol("kw_main", static_cast<uint16_t>(a.Section(".data", DataFlags, Word(0))));
                    return std::vector<Bytes>{a.Build()};
                  },
                  "entry routine kw_main is not code"},
        Rejection{"ProjectTableInCode",
                  [] {
                    // kw_project must lie in a data section.
                    StandardObject a;
                    a.elf.Symbol("kw_project", static_cast<uint16_t>(a.text));
                    return std::vector<Bytes>{a.elf.Build()};
                  },
                  "project table kw_project is not data"},
        Rejection{"AlignmentAbove16",
                  [] {
                    // Section alignments above 16 are refused.
                    StandardObject a;
                    a.elf.Section(".rodata.cst32", ReadOnlyFlags, Bytes(32, 0), 32);
                    return std::vector<Bytes>{a.elf.Build()};
                  },
                  "a.o: section .rodata.cst32: alignment 32 is not a power of two up to 16"},
        Rejection{"ThreadLocalData",
                  [] {
                    // Sections flagged thread-local are refused even when otherwise plain data.
                    StandardObject a;
                    a.elf.Section(".tdata", DataFlags | elf::FlagThreadLocal, Word(0));
                    return std::vector<Bytes>{a.elf.Build()};
                  },
                  "a.o: section .tdata: thread-local data is not supported"},
        Rejection{"ConstructorTable",
                  [] {
                    // The section type argument 14 is one the linker does not accept for allocated
                    // sections.
                    StandardObject a;
                    a.elf.Section(".init_array", DataFlags, Word(0), 4, 14 /* SHT_INIT_ARRAY */);
                    return std::vector<Bytes>{a.elf.Build()};
                  },
                  "a.o: section .init_array: allocated section of unsupported type 14"}),
    [](const testing::TestParamInfo<Rejection>& info) { return info.param.fault; });

}  // namespace
}  // namespace kwtest
