# Wrapping is measured through the widget text helpers, which live one library up.
target_link_libraries(bench_fonts PRIVATE orrin_framework)
