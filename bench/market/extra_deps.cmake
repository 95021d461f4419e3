# The end-to-end quote benchmark reads the sandbox feed over the loop-back
# interface with the feed benchmarks' clock and wait; thread CPU is read as
# the tests read it, and the former quote road is the one the differential
# test keeps.
target_link_libraries(bench_market PRIVATE sandbox_quotefeed)
target_include_directories(bench_market PRIVATE ${PROJECT_SOURCE_DIR}/tests/common ${PROJECT_SOURCE_DIR}/tests/market
                           ${PROJECT_SOURCE_DIR}/bench/feeds)
