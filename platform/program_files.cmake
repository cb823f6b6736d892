# The readers of program files, relative to platform/: shared by the platform's build and by the
# native build of the package's programs (tools/native).
set(KW_PROGRAM_FILE_SOURCES
  kernel/pe_image.cpp
  kernel/pe_resources.cpp
  kernel/pe_version_info.cpp
  kernel/program_file.cpp
  user/icon_images.cpp
)
