# The Windows build's tests, run under wine (scripts/test). A test file runs
# there when everything it includes exists there: the rooms this build has
# (the README's room graph leaves out the virtual printer and the windows)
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
       OR (line MATCHES "^#include \"([a-z_]+)/" AND NOT CMAKE_MATCH_1 MATCHES "^(${built_rooms}|support)$"))
      set(usable OFF)
    endif()
    # A backend header whose code is POSIX-only (platform/libusb_api.h is
    # implemented by linux_libusb_api.cpp).
    if(line MATCHES "^#include \"platform/([a-z_]+)\\.h\"")
      if(EXISTS ${PROJECT_SOURCE_DIR}/src/platform/linux_${CMAKE_MATCH_1}.cpp
         OR EXISTS ${PROJECT_SOURCE_DIR}/src/platform/posix_${CMAKE_MATCH_1}.cpp)
        set(usable OFF)
      endif()
    endif()
    # A helper of the tests counts by what it includes in turn.
    if(line MATCHES "^#include \"(support/[a-z_]+)\\.h\"")
      usable_on_windows(${CMAKE_CURRENT_SOURCE_DIR}/${CMAKE_MATCH_1}.h helper)
      if(NOT helper)
        set(usable OFF)
      endif()
    endif()
  endforeach()
  set(${result} ${usable} PARENT_SCOPE)
endfunction()

file(GLOB support_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/support/*.cpp)
set(windows_support_sources "")
foreach(file IN LISTS support_sources)
  usable_on_windows(${file} usable)
  if(usable)
    list(APPEND windows_support_sources ${file})
  endif()
endforeach()
add_library(kestra_test_support STATIC ${windows_support_sources})
target_include_directories(kestra_test_support PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(kestra_test_support PUBLIC kestra_core GTest::gtest GTest::gmock)
target_compile_options(kestra_test_support PUBLIC
                       -include ${CMAKE_CURRENT_SOURCE_DIR}/support/win32_environment.h)

file(GLOB_RECURSE test_files CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
     ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
set(test_folders "")
foreach(file IN LISTS test_files)
  get_filename_component(folder ${file} DIRECTORY)
  usable_on_windows(${CMAKE_CURRENT_SOURCE_DIR}/${file} usable)
  # tests/<room> tests that room (tests/ui/terminal the window room
  # ui/terminal): none when the build has not got it. Everything under
  # tests/ui drives windows, which this build has none of.
  string(REPLACE "/" "_" folder_room "${folder}")
  string(REGEX MATCH "^[a-z_]+" top_folder "${folder}")
  if((folder_room IN_LIST KESTRA_GRAPH_ROOMS AND NOT folder_room IN_LIST KESTRA_ROOMS)
     OR (top_folder IN_LIST KESTRA_GRAPH_ROOMS AND NOT top_folder IN_LIST KESTRA_ROOMS)
     OR top_folder STREQUAL "ui")
    set(usable OFF)
  endif()
  if(usable AND NOT folder MATCHES "^(layout|packaging)$")
    list(APPEND test_folders ${folder})
    list(APPEND ${folder}_files ${CMAKE_CURRENT_SOURCE_DIR}/${file})
  endif()
endforeach()
list(REMOVE_DUPLICATES test_folders)

foreach(folder IN LISTS test_folders)
  string(REPLACE "/" "_" target "${folder}_tests")
  add_executable(${target} ${${folder}_files} $<TARGET_OBJECTS:kestra_real_backends_at_start>)
  target_link_libraries(${target} PRIVATE kestra_test_support GTest::gtest_main)
  target_compile_definitions(${target} PRIVATE KESTRA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  # One ctest entry per program, not per case: every run starts a wine
  # process (a quarter of a second here), which for 555 cases took two
  # minutes against seconds. A failure still names its cases in the output,
  # and the time limit keeps a hung wine process from holding ctest.
  add_test(NAME ${target} COMMAND ${target})
  set_tests_properties(${target} PROPERTIES LABELS ${folder} TIMEOUT 300)
endforeach()
