# The frame benchmark compares our renderer with pixman and SDL's software blitter.
target_link_libraries(bench_graphics PRIVATE PkgConfig::PIXMAN PkgConfig::SDL2)
