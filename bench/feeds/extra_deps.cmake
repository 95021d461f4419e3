# The benchmarks read the sandbox feed's generated lines and, end to end,
# connect to the sandbox feed over the loop-back interface.
target_link_libraries(bench_feeds PRIVATE sandbox_quotefeed)
target_link_libraries(bench_feeds PRIVATE sandbox_pms)
# The parser thread's CPU time and sleeps are read as the tests read them.
target_include_directories(bench_feeds PRIVATE ${PROJECT_SOURCE_DIR}/tests/common)
