# The history answer is fetched over real HTTP on loopback.
target_link_libraries(bench_chartdata PRIVATE Qt6::Network Qt6::WebSockets)
