target_link_libraries(bench_charts PRIVATE Qt6::Test)
# The tick chart's benchmarks are a program of their own (their own main).
add_executable(bench_tickchart ${CMAKE_CURRENT_LIST_DIR}/tick/TickChartBench.cpp)
target_link_libraries(bench_tickchart PRIVATE charts benchmark::benchmark)
