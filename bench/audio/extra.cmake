# The music benchmarks play the game's own baked songs.
target_compile_definitions(bench_audio PRIVATE ORRIN_RUNTIME_DIR="${ORRIN_RUNTIME_DIR}")
add_dependencies(bench_audio assets)
