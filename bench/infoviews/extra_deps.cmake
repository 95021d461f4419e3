# The quote views' bench reads the program's size configuration.
target_compile_definitions(bench_infoviews PRIVATE TERMINAL_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
# The option chain's model benchmark is a program of its own (its own main).
add_executable(bench_optionchain ${CMAKE_CURRENT_LIST_DIR}/chain/QuotOptionModelBench.cpp)
target_link_libraries(bench_optionchain PRIVATE infoviews benchmark::benchmark)
