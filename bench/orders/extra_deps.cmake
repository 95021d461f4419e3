# The model tests' header-title helper.
target_include_directories(bench_orders PRIVATE ${PROJECT_SOURCE_DIR}/tests/orders)
