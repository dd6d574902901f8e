# Export of pictures: the bitmap file writer.
add_library(tessaflux_export STATIC ${CMAKE_CURRENT_LIST_DIR}/../export/BitmapWriter.cpp)
target_include_directories(tessaflux_export PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(tessaflux_export PUBLIC Qt6::Gui)
