# The benchmarks read the sandbox feed's generated lines and, end to end,
# connect to the sandbox feed over the loop-back interface.
target_link_libraries(bench_feeds PRIVATE sandbox_quotefeed)
target_link_libraries(bench_feeds PRIVATE sandbox_pms)
