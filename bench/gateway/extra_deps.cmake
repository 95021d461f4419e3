# The order-road benchmarks push over a real loop-back link from the sandbox gateway.
target_link_libraries(bench_gateway PRIVATE sandbox_gateway)
