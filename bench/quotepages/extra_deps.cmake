# The quote column bench shows the trading stand-in of the symbol header,
# registered through its creator hook as the process entry does.
target_link_libraries(bench_quotepages PRIVATE trading)
