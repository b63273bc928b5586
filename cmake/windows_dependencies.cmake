# msvcrt's name for a descriptor that a started program does not inherit.
add_compile_definitions(O_CLOEXEC=O_NOINHERIT)

# The libraries the Windows build takes from Debian's source and header
# packages, since Debian packages none of them built for mingw-w64.

# nlohmann-json is headers only and includes nothing but the standard
# library: its folder alone is made visible, never the rest of /usr/include.
set(json_include ${CMAKE_BINARY_DIR}/nlohmann-json-include)
file(MAKE_DIRECTORY ${json_include})
file(CREATE_LINK /usr/include/nlohmann ${json_include}/nlohmann SYMBOLIC)
add_library(nlohmann_json INTERFACE)
target_include_directories(nlohmann_json SYSTEM INTERFACE ${json_include})
add_library(nlohmann_json::nlohmann_json ALIAS nlohmann_json)

# CLI11 is headers only as well and likewise includes only the standard
# library: its folder alone, the same narrow way.
set(cli11_include ${CMAKE_BINARY_DIR}/cli11-include)
file(MAKE_DIRECTORY ${cli11_include})
file(CREATE_LINK /usr/include/CLI ${cli11_include}/CLI SYMBOLIC)
add_library(CLI11 INTERFACE)
target_include_directories(CLI11 SYSTEM INTERFACE ${cli11_include})
add_library(CLI11::CLI11 ALIAS CLI11)

# GoogleTest from its sources (libgtest-dev puts them in /usr/src), built
# with this toolchain; its own warnings are not ours.
if(BUILD_TESTING)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
  # It names its libraries GTest::gtest, GTest::gtest_main and GTest::gmock
  # itself, as the Linux build finds them.
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
endif()

# Qt 6 for Windows, when scripts/build-qt-windows has built it: its prefix
# as KESTRA_QT_WINDOWS builds the windows and kestra.exe too. Its moc, rcc
# and uic are the host's own (Debian's qt6-base-dev-tools, the same version).
set(KESTRA_QT_WINDOWS "" CACHE PATH "Qt 6 for Windows (scripts/build-qt-windows prints it)")
if(KESTRA_QT_WINDOWS)
  list(APPEND CMAKE_FIND_ROOT_PATH ${KESTRA_QT_WINDOWS})
  set(QT_HOST_PATH /usr CACHE PATH "")
  set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "")
  find_package(Qt6 REQUIRED COMPONENTS Widgets Test)
  # lrelease is a host tool: Debian's, found through QT_HOST_PATH.
  find_package(Qt6 REQUIRED COMPONENTS LinguistTools)
  list(APPEND KESTRA_SYSTEM_OFFERS qt)
endif()
