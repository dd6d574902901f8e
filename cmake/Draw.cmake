# Drawing of the 2D scene into a QImage (Qt's raster painter, no widgets).
add_library(tessaflux_draw STATIC ${CMAKE_CURRENT_LIST_DIR}/../anim2d/2DScene.cpp)
target_link_libraries(tessaflux_draw PUBLIC tessaflux_model Qt6::Gui)
