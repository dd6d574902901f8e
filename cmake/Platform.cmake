# Platform stand-in: the chooser and message interface with its scripted
# implementation for tests and the template-unit arithmetic (plain C++), and
# the Qt implementation used by the program (widgets builds only).
get_filename_component(TESSAFLUX_PLATFORM_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)

add_library(tessaflux_platform STATIC
  ${TESSAFLUX_PLATFORM_ROOT}/platform/Platform.cpp
  ${TESSAFLUX_PLATFORM_ROOT}/platform/ScriptedPlatform.cpp
  ${TESSAFLUX_PLATFORM_ROOT}/platform/TemplateUnits.cpp)
target_include_directories(tessaflux_platform PUBLIC ${TESSAFLUX_PLATFORM_ROOT})

if(TESSAFLUX_GUI)
  add_library(tessaflux_platform_qt STATIC
    ${TESSAFLUX_PLATFORM_ROOT}/platform/QtPlatform.cpp
    ${TESSAFLUX_PLATFORM_ROOT}/platform/QtTemplateUnits.cpp)
  target_link_libraries(tessaflux_platform_qt PUBLIC tessaflux_platform Qt6::Widgets)
endif()
