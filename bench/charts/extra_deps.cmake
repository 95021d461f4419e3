target_link_libraries(bench_charts PRIVATE Qt6::Test)
# The tick chart's benchmarks are a program of their own (their own main).
add_executable(bench_tickchart ${CMAKE_CURRENT_LIST_DIR}/tick/TickChartBench.cpp)
target_link_libraries(bench_tickchart PRIVATE charts benchmark::benchmark)
# The theme switch over a workspace full of views: a program of its own.
add_executable(bench_theme ${CMAKE_CURRENT_LIST_DIR}/theme/ThemeSwitchBench.cpp)
target_link_libraries(bench_theme PRIVATE charts infoviews tradeviews benchmark::benchmark)
target_compile_definitions(bench_theme PRIVATE TERMINAL_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
