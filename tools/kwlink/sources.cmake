# kwlink's sources, relative to tools/kwlink: shared by its own build and by the native build of
# the package's programs (tools/native).
set(KWLINK_LIBRARY_SOURCES
  command_line.cpp
  elf_object.cpp
  files.cpp
  image_link.cpp
  image_streams.cpp
  output_forms.cpp
)
