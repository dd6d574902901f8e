# The widgets: render views, child frames, control panels and the shell,
# and the program itself.
if(TESSAFLUX_GUI)
  get_filename_component(TESSAFLUX_UI_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
  add_library(tessaflux_ui STATIC
    ${TESSAFLUX_UI_ROOT}/anim2d/2DRenderView.cpp
    ${TESSAFLUX_UI_ROOT}/frames/2DCommandView.cpp
    ${TESSAFLUX_UI_ROOT}/frames/2DFrame.cpp
    ${TESSAFLUX_UI_ROOT}/app/AboutDlg.cpp
    ${TESSAFLUX_UI_ROOT}/app/HelpDlg.cpp
    ${TESSAFLUX_UI_ROOT}/app/Kesto.cpp
    ${TESSAFLUX_UI_ROOT}/app/MainFrm.cpp
    ${TESSAFLUX_UI_ROOT}/app/Splash.cpp)
  set_target_properties(tessaflux_ui PROPERTIES AUTOMOC ON)
  target_include_directories(tessaflux_ui PUBLIC ${TESSAFLUX_UI_ROOT})
  target_link_libraries(tessaflux_ui PUBLIC
    tessaflux_draw tessaflux_export tessaflux_platform_qt tessaflux_resources tessaflux_model
    Qt6::Widgets)

  add_executable(tessaflux ${TESSAFLUX_UI_ROOT}/app/main.cpp)
  target_link_libraries(tessaflux PRIVATE tessaflux_ui)
endif()
