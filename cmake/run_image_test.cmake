# Runs one application image and checks what it did. Called by kw_image_test as
#   cmake -DEMULATOR=... -DPROGRAM=... -DIMAGE_DIR=... -DWORK_DIR=... -DEXPECTED_TRACE=...
#         -DEXPECTED_STDERR=... -DEXPECTED_EXIT=... -P run_image_test.cmake
# PROGRAM is the engine to run (the production form), or kwrun run in a copy of the development
# files (IMAGE_DIR), or kwrun given a copy of WINDOWS_PROGRAM as app/app.exe; with SCRIPT, KWRUN
# runs a copy of PROGRAM (as "app") under that script. The trace log must equal EXPECTED_TRACE (a file whose line ends stand for
# the log's carriage returns); standard error must match the regular expression EXPECTED_STDERR,
# standard output EXPECTED_STDOUT; with FORBID_TRACE, no trace.log may be written.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
if(IMAGE_DIR)
  file(GLOB image_files ${IMAGE_DIR}/*.dat)
  file(COPY ${image_files} DESTINATION ${WORK_DIR})
endif()
string(REPLACE "|" ";" ARGUMENTS "${ARGUMENTS}")
set(files_folder ${WORK_DIR})
if(WINDOWS_PROGRAM)
  set(files_folder ${WORK_DIR}/app)
  file(MAKE_DIRECTORY ${files_folder})
  file(COPY_FILE ${WINDOWS_PROGRAM} ${files_folder}/app.exe)
  set(ARGUMENTS app/app.exe ${ARGUMENTS})
endif()
if(FILES)
  string(REPLACE "|" ";" files "${FILES}")
  file(COPY ${files} DESTINATION ${files_folder})
endif()
# Drive C inside the run folder: plug-ins are written to its system directory, and nothing goes
# into the user's home.
set(ENV{KW_DRIVE_C} ${WORK_DIR}/drive_c)
# Headless, whatever display the machine running the tests has.
set(ENV{KW_DISPLAY} headless)
# Printed documents go to the run folder too.
set(ENV{KW_PRINT_FOLDER} ${WORK_DIR}/printed)
set(command ${PROGRAM})
if(SCRIPT)
  file(COPY_FILE ${PROGRAM} ${WORK_DIR}/app)
  set(command ${KWRUN} --script ${SCRIPT} ${WORK_DIR}/app)
endif()
if(EMULATOR)
  set(command ${EMULATOR} ${command})
endif()
execute_process(COMMAND ${command} ${ARGUMENTS}
  WORKING_DIRECTORY ${WORK_DIR}
  RESULT_VARIABLE exit_code
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors
  TIMEOUT 60)
message(STATUS "exit code: ${exit_code}")
message(STATUS "standard error:\n${errors}")
if(NOT "${exit_code}" STREQUAL "${EXPECTED_EXIT}")
  message(FATAL_ERROR "exit code ${exit_code}, expected ${EXPECTED_EXIT}")
endif()
if(DEFINED EXPECTED_STDERR)
  if(NOT errors MATCHES "${EXPECTED_STDERR}")
    message(FATAL_ERROR "standard error does not match: ${EXPECTED_STDERR}")
  endif()
endif()
if(DEFINED EXPECTED_STDOUT)
  if(NOT output MATCHES "${EXPECTED_STDOUT}")
    message(FATAL_ERROR "standard output does not match: ${EXPECTED_STDOUT}\nit holds:\n${output}")
  endif()
endif()
if(FORBID_TRACE AND EXISTS ${WORK_DIR}/trace.log)
  message(FATAL_ERROR "the application ran: it wrote trace.log")
endif()
if(EXPECTED_TRACE)
  if(NOT EXISTS ${WORK_DIR}/trace.log)
    message(FATAL_ERROR "no trace.log was written")
  endif()
  # Compared as bytes: CMake's text handling would drop a trailing carriage return. Expected
  # traces are kept with \n line ends for reading; the log ends lines with \r alone.
  file(READ ${WORK_DIR}/trace.log trace HEX)
  file(READ ${EXPECTED_TRACE} expected HEX)
  string(REGEX MATCHALL ".." expected_bytes "${expected}")
  list(TRANSFORM expected_bytes REPLACE "^0a$" "0d")
  list(JOIN expected_bytes "" expected)
  if(NOT trace STREQUAL expected)
    file(READ ${WORK_DIR}/trace.log shown)
    string(REPLACE "\r" "\n" shown "${shown}")
    message(FATAL_ERROR "trace.log differs from ${EXPECTED_TRACE}; it holds:\n${shown}")
  endif()
endif()
