# The Windows build's tests, run under wine (scripts/test). A test file runs
# there when everything it includes exists there: the rooms this build has
# (the README's room graph leaves out the virtual printer's pseudo-terminal,
# and the windows unless Qt for Windows was given)
# and no header of a POSIX system (pseudo-terminals, descriptors, users and
# groups). Whether a test is Linux-only is thus said by what it uses, never
# by an #ifdef in its body. tests/windows holds what only Windows has: its
# serial backend against a wine COM port and the private-profile oracle.
set(posix_headers "unistd|fcntl|termios|poll|pty|grp|pwd|spawn|signal|sys/[a-z_]+")
string(REPLACE ";" "|" built_rooms "${KESTRA_ROOMS}")
function(usable_on_windows file result)
  file(STRINGS ${file} includes REGEX "^#include")
  set(usable ON)
  # Named for a POSIX system, like the files of src/ (src/CMakeLists.txt).
  if(file MATCHES "/(posix|linux)_[^/]*$")
    set(usable OFF)
  endif()
  foreach(line IN LISTS includes)
    if(line MATCHES "^#include <(${posix_headers})\\.h>"
       OR line MATCHES "^#include \"platform/(posix|linux)_"
       OR (line MATCHES "^#include \"([a-z_]+)/" AND NOT CMAKE_MATCH_1 MATCHES "^(${built_rooms}|support|ui)$"))
      set(usable OFF)
    endif()
    # A window room (ui/terminal is the room ui_terminal), when this build
    # has the windows; ui/support holds the window tests' own helpers.
    if(line MATCHES "^#include \"ui/([a-z]+)/")
      set(window_room ui_${CMAKE_MATCH_1})
      if(NOT window_room STREQUAL "ui_support" AND NOT window_room IN_LIST KESTRA_ROOMS)
        set(usable OFF)
      endif()
    endif()
    # A backend header whose code is POSIX-only (platform/libusb_api.h is
    # implemented by linux_libusb_api.cpp, and by no win32_ file).
    if(line MATCHES "^#include \"platform/([a-z_]+)\\.h\"")
      set(backend ${CMAKE_MATCH_1})
      if((EXISTS ${PROJECT_SOURCE_DIR}/src/platform/linux_${backend}.cpp
          OR EXISTS ${PROJECT_SOURCE_DIR}/src/platform/posix_${backend}.cpp)
         AND NOT EXISTS ${PROJECT_SOURCE_DIR}/src/platform/win32_${backend}.cpp)
        set(usable OFF)
      endif()
    endif()
    # A helper of the tests (support/, ui/support/, or one beside a window
    # room's tests, named without a folder) counts by what it includes in
    # turn. The name is kept from the match before anything else looks at it:
    # a variable in an if() is expanded before any of its tests runs, and
    # the next MATCHES replaces the match.
    if(line MATCHES "^#include \"([a-z_/]+\\.h)\"")
      set(included ${CMAKE_MATCH_1})
      set(header ${CMAKE_CURRENT_SOURCE_DIR}/${included})
      if(NOT included MATCHES "/")
        get_filename_component(beside ${file} DIRECTORY)
        set(header ${beside}/${included})
      endif()
      if(EXISTS ${header})
        usable_on_windows(${header} helper)
        if(NOT helper)
          set(usable OFF)
        endif()
      endif()
    endif()
  endforeach()
  set(${result} ${usable} PARENT_SCOPE)
endfunction()

# The files among the following arguments that Windows can build.
function(usable_files result)
  set(usable_ones "")
  foreach(file IN LISTS ARGN)
    usable_on_windows(${file} usable)
    if(usable)
      list(APPEND usable_ones ${file})
    endif()
  endforeach()
  set(${result} ${usable_ones} PARENT_SCOPE)
endfunction()

file(GLOB support_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/support/*.cpp)
usable_files(windows_support_sources ${support_sources})
add_library(kestra_test_support STATIC ${windows_support_sources})
target_include_directories(kestra_test_support PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(kestra_test_support PUBLIC kestra_core GTest::gtest GTest::gmock)
target_compile_options(kestra_test_support PUBLIC
                       -include ${CMAKE_CURRENT_SOURCE_DIR}/support/win32_environment.h)

# The window tests' own helpers, those that Windows can build.
if("app" IN_LIST KESTRA_ROOMS)
  # Headers too: AUTOMOC finds their Q_OBJECT classes only among the sources.
  file(GLOB ui_support_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/ui/support/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/ui/support/*.h)
  usable_files(windows_ui_support_sources ${ui_support_sources})
  add_library(kestra_ui_test_support STATIC ${windows_ui_support_sources})
  set_target_properties(kestra_ui_test_support PROPERTIES AUTOMOC ON)
  target_link_libraries(kestra_ui_test_support PUBLIC kestra_test_support kestra_app Qt6::Test)
  # The window tests draw with WenQuanYi alone, from a folder of its own
  # that Qt's font database reads (tests/ui/gui_test_main.cpp): the machine's
  # fonts, wine's or Windows', never decide a layout.
  set(windows_test_fonts ${CMAKE_BINARY_DIR}/test-fonts)
  file(MAKE_DIRECTORY ${windows_test_fonts})
  file(COPY /usr/share/fonts/truetype/wqy/wqy-microhei.ttc DESTINATION ${windows_test_fonts})
endif()

file(GLOB_RECURSE test_files CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
     ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
list(FILTER test_files EXCLUDE REGEX "^(support|ui/support)/|^ui/gui_test_main\\.cpp$")
# The tests first, then the helpers beside them: a helper's .cpp is built
# when a test built here includes its header.
set(test_folders "")
set(wanted_headers "")
set(helper_files "")
foreach(file IN LISTS test_files)
  get_filename_component(folder ${file} DIRECTORY)
  usable_on_windows(${CMAKE_CURRENT_SOURCE_DIR}/${file} usable)
  # tests/<room> tests that room (tests/ui/terminal the window room
  # ui/terminal): none when the build has not got it.
  string(REPLACE "/" "_" folder_room "${folder}")
  string(REGEX MATCH "^[a-z_]+" top_folder "${folder}")
  if((folder_room IN_LIST KESTRA_GRAPH_ROOMS AND NOT folder_room IN_LIST KESTRA_ROOMS)
     OR (top_folder IN_LIST KESTRA_GRAPH_ROOMS AND NOT top_folder IN_LIST KESTRA_ROOMS)
     OR (top_folder STREQUAL "ui" AND NOT "app" IN_LIST KESTRA_ROOMS))
    set(usable OFF)
  endif()
  if(NOT usable OR folder MATCHES "^(layout|packaging)$")
    continue()
  endif()
  if(NOT file MATCHES "_test\\.cpp$")
    list(APPEND helper_files ${file})
    continue()
  endif()
  list(APPEND test_folders ${folder})
  list(APPEND ${folder}_files ${CMAKE_CURRENT_SOURCE_DIR}/${file})
  file(STRINGS ${CMAKE_CURRENT_SOURCE_DIR}/${file} includes REGEX "^#include \"")
  foreach(line IN LISTS includes)
    if(line MATCHES "^#include \"([a-z_/]+)\\.h\"")
      set(included ${CMAKE_MATCH_1})
      if(NOT included MATCHES "/")
        set(included ${folder}/${included})
      endif()
      list(APPEND wanted_headers ${included})
    endif()
  endforeach()
endforeach()
foreach(file IN LISTS helper_files)
  string(REGEX REPLACE "\\.cpp$" "" name ${file})
  get_filename_component(folder ${file} DIRECTORY)
  if(name IN_LIST wanted_headers)
    list(APPEND ${folder}_files ${CMAKE_CURRENT_SOURCE_DIR}/${file})
  endif()
endforeach()
list(REMOVE_DUPLICATES test_folders)

foreach(folder IN LISTS test_folders)
  string(REPLACE "/" "_" target "${folder}_tests")
  add_executable(${target} ${${folder}_files} $<TARGET_OBJECTS:kestra_real_backends_at_start>)
  if(folder MATCHES "^ui/")
    # A window test's program: Qt's offscreen platform and the fonts above.
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
    target_sources(${target} PRIVATE ui/gui_test_main.cpp)
    target_link_libraries(${target} PRIVATE kestra_ui_test_support)
    target_compile_definitions(${target} PRIVATE KESTRA_TEST_FONTS_DIR="Z:${windows_test_fonts}")
    # Qt linked statically brings only the Windows platform by itself.
    qt_import_plugins(${target} INCLUDE Qt6::QOffscreenIntegrationPlugin)
  else()
    target_link_libraries(${target} PRIVATE kestra_test_support GTest::gtest_main)
  endif()
  target_compile_definitions(${target} PRIVATE KESTRA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  # One ctest entry per program, not per case: every run starts a wine
  # process (a quarter of a second here), which for 555 cases took two
  # minutes against seconds. A failure still names its cases in the output,
  # and the time limit keeps a hung wine process from holding ctest.
  add_test(NAME ${target} COMMAND ${target})
  set_tests_properties(${target} PROPERTIES LABELS ${folder} TIMEOUT 300)
endforeach()
