# The quote views' bench reads the program's size configuration.
target_compile_definitions(bench_infoviews PRIVATE TERMINAL_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
