target_link_libraries(bench_charts PRIVATE Qt6::Test)
