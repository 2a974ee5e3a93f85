# The game benchmarks start the application on the baked assets, and the real program.
target_compile_definitions(bench_game PRIVATE ORRIN_RUNTIME_DIR="${ORRIN_RUNTIME_DIR}" ORRIN_EXE="$<TARGET_FILE:orrinsdor>")
add_dependencies(bench_game orrinsdor assets)
