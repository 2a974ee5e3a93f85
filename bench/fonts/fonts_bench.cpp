// Text costs: drawing and measuring a 40-character line in a two-layer image font (a shadow under a
// fill, as the game's fonts are made), and wrapping a 400-character paragraph.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "fonts/FontData.h"
#include "fonts/ImageFont.h"
#include "framework/Widget.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"

using namespace Kalder;

namespace {

// Each glyph occupies a 10x14 cell. The 95 glyphs are characters 32 through 126.
constexpr int kCell = 10, kCellHeight = 14, kGlyphs = 95;

// One image font over a made-up sheet of 95 printable glyphs with soft edges.
ImageFont& TwoLayerFont() {
    // The font is built on the first call and then shared by all three benchmarks.
    static std::unique_ptr<ImageFont> font = [] {
        // The loader is installed before the font is constructed and ignores the name it is given,
        // so it returns this generated sheet for any name.
        FontData::SetImageLoader([](const std::string&) -> std::unique_ptr<Image> {
            auto sheet = std::make_unique<MemoryImage>();
            sheet->Create(kCell * kGlyphs, kCellHeight);
            uint32_t* bits = sheet->GetBits();
            for (int y = 0; y < kCellHeight; ++y)
                for (int x = 0; x < kCell * kGlyphs; ++x) {
                    // cx is the column within a glyph's cell. For example, x=23 gives cx=3 in
                    // glyph 2.
                    const int cx = x % kCell;
                    // The ring at columns 1 and 8 and rows 1 and 12 gets top byte 0x80, half alpha
                    // in the game's alpha-high format, which gives soft edges.
                    const bool edge = cx == 1 || cx == 8 || y == 1 || y == 12;
                    // Interior pixels are opaque, except rows where (glyph index + y) % 3 == 0, so
                    // glyph 0 is clear at y=3, 6 and 9.
                    const bool inside = cx > 1 && cx < 8 && y > 1 && y < 12 && (x / kCell + y) % 3 != 0;
                    // Pixels outside the ring, such as column 0 and row 13, stay fully
                    // transparent.
                    bits[y * kCell * kGlyphs + x] = inside ? 0xFFFFFFFFu : edge ? 0x80FFFFFFu : 0u;
                }
            sheet->BitsChanged();
            return sheet;
        });
        std::string chars, widths;
        for (int c = 32; c < 32 + kGlyphs; ++c) {
            // Each character is quoted singly. The apostrophe is wrapped in double quotes and the
            // backslash is doubled, so 'A' becomes "'A' ".
            chars += c == '\'' ? std::string("\"'\" ") : "'" + std::string(c == '\\' ? "\\\\" : std::string(1, char(c))) + "' ";
            // Every glyph advances 9 pixels.
            widths += "9 ";
        }
        const std::string descriptor =
            "SetDefaultPointSize 14;\n"
            "Define Chars (" + chars + ");\n"
            "CreateHorzSpanRectList Cells (0 0 0 14) (" + [&] {
                std::string w;
                for (int i = 0; i < kGlyphs; ++i) w += "10 ";
                return w;
            }() + ");\n"
            "CreateLayer Main; LayerSetImage Main 'sheet'; LayerSetImageMap Main Chars Cells;\n"
            "LayerSetCharWidths Main Chars (" + widths + "); LayerSetAscent Main 11; LayerSetSpacing Main 1;\n"
            "CreateLayerFrom Shadow Main; LayerSetOffset Shadow (1 1); LayerSetBaseOrder Shadow -1;\n"
            "LayerSetColorMult Shadow (0 0 0 0.6);\n";
        // The process id in the name keeps concurrent runs apart. The file is removed right after
        // construction, so everything the font needs from it is read by then.
        const auto path = std::filesystem::temp_directory_path() / ("orrin_bench_font_" + std::to_string(getpid()));
        // The temporary stream closes at the end of this statement, before the font opens the
        // path.
        std::ofstream(path) << descriptor;
        auto f = std::make_unique<ImageFont>(path.string());
        std::filesystem::remove(path);
        return f;
    }();
    return *font;
}

const std::string kLine = "The flood rises: two by two, to the ark!";   // 40 characters

void BM_DrawString(benchmark::State& state) {
    ImageFont& font = TwoLayerFont();
    MemoryImage screen;
    screen.Create(640, 480);
    screen.FillRect(Rect(0, 0, 640, 480), Color(20, 40, 80), DRAWMODE_NORMAL);
    Graphics g(&screen);
    g.SetFont(&font);
    g.SetColor(Color(255, 230, 120));
    // Each pass draws at the same spot, blending over what earlier passes left.
    for (auto _ : state) g.DrawString(kLine, 20, 200);
    state.SetItemsProcessed(state.iterations() * int64_t(kLine.size()));
    // The inverted rate reports time per character.
    state.counters["ns_per_char"] = benchmark::Counter(double(kLine.size()) * double(state.iterations()),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DrawString);

void BM_StringWidth(benchmark::State& state) {
    ImageFont& font = TwoLayerFont();
    // Keeps the width result from being discarded.
    for (auto _ : state) benchmark::DoNotOptimize(font.StringWidth(kLine));
    state.SetItemsProcessed(state.iterations() * int64_t(kLine.size()));
    state.counters["ns_per_char"] = benchmark::Counter(double(kLine.size()) * double(state.iterations()),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StringWidth);

void BM_WrapParagraph(benchmark::State& state) {
    ImageFont& font = TwoLayerFont();
    std::string paragraph;
    while (paragraph.size() < 400) paragraph += kLine.substr(0, 39) + " ";
    paragraph.resize(400);
    MemoryImage screen;
    screen.Create(640, 480);
    Graphics g(&screen);
    g.SetFont(&font);
    Widget widget;
    widget.width = 640;
    // Arg(0) times measuring and Arg(1) times drawing.
    const bool draw = state.range(0) != 0;
    for (auto _ : state) {
        if (draw)
            benchmark::DoNotOptimize(widget.DrawWrappedText(g, Rect(40, 40, 300, 0), paragraph, -1, 0));
        else
            benchmark::DoNotOptimize(widget.MeasureWrappedHeight(g, 300, paragraph, -1));
    }
    state.SetLabel(draw ? "draw" : "measure");
}
BENCHMARK(BM_WrapParagraph)->Arg(0)->Arg(1);

} // namespace
