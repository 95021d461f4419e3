target_link_libraries(bench_trading PRIVATE Qt6::Test)
