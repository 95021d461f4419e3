# The grids' reference model lives with the tests.
target_include_directories(bench_datacenter PRIVATE ${PROJECT_SOURCE_DIR}/tests/datacenter)
