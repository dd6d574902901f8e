# Benchmark of the 2D scene drawing (Google Benchmark); included from
# bench/CMakeLists.txt.
include_guard(GLOBAL)
find_package(benchmark REQUIRED)
add_executable(tessaflux-bench-draw ${CMAKE_CURRENT_LIST_DIR}/../bench/DrawBench.cpp)
target_link_libraries(tessaflux-bench-draw PRIVATE tessaflux_draw benchmark::benchmark)
