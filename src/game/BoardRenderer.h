#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "board/BoardDrawer.h"
#include "board/Effects.h"
#include "board/Piece.h"
#include "graphics/Color.h"
#include "graphics/Rect.h"
#include "graphics/StretchCache.h"

namespace Kalder {

class Board;
struct BoardParts;
struct KeyCursor;
class BoardHost;
class Font;
class GameAssets;
class GameSession;
class Graphics;
class Image;
class MemoryImage;

// Paints one whole frame of the game screen from the board's state, the game session and what the
// host says of its screens, with the game's pictures and fonts: sky, water, scenery, the ark and its
// hero, the board with its animals and trails, the heads-up display and the messages. It only
// reads; every counter it uses is advanced by the board. The fish and bubbles are public because
// the game-over screen draws them too.
class BoardRenderer : public BoardDrawer {
public:
    BoardRenderer(const GameAssets& assets, const BoardHost& host, const GameSession& session);
    ~BoardRenderer() override;

    void DrawBoard(const Board& board, Graphics& g) override;

    void DrawFishes(Graphics& g, const std::vector<Fish>& fishes) const;
    void DrawBubbles(Graphics& g, const std::vector<Bubble>& bubbles, int waterY) const;

    // Off, everything is drawn even where the front water covers it again (tests compare the two).
    static void SetHiddenSkipping(bool on);

    // Centres a text of width w in the panel left of the board frame, or on the frame.
    static int LeftCentre(int w);
    static int BoardCentre(int w);
    // The trail colour of an animal kind: its kind colour lightened by 30.
    static Color TrailColor(int kind);

private:
    void DrawSky(const BoardParts& b, Graphics& g) const;
    void DrawBackWater(const BoardParts& b, Graphics& g, bool danger) const;
    void DrawArkAndHero(const BoardParts& b, Graphics& g) const;
    void DrawFrontWater(const BoardParts& b, Graphics& g, bool danger) const;
    // The opaque fill below the front water's waves, in one colour.
    static Rect FrontWaterFill(const BoardParts& b);
    // The front water: waves a row apart, each a strip of the waves picture this tall.
    static constexpr int kFrontWaves = 10;
    static constexpr int kWaveHeight = 30;
    // The first row from which every row of the waves picture is wholly opaque (kWaveHeight when
    // none is), found again whenever the picture changes.
    int WavesSolidFrom() const;
    void DrawGrid(const Board& board, Graphics& g) const;
    void DrawGridAnimal(const BoardParts& b, Graphics& g, const Piece& p, int col, int row, int x, int y) const;
    void DrawKeyCursor(const KeyCursor& cursor, Graphics& g) const;
    void DrawMovingAnimals(const BoardParts& b, Graphics& g) const;
    void DrawScore(Graphics& g) const;
    void DrawSparkles(Graphics& g, const std::vector<Sparkle>& sparkles) const;
    void DrawFloatTexts(Graphics& g, const std::vector<FloatText>& texts) const;
    void DrawLevel(Graphics& g) const;
    void DrawTip(const BoardParts& b, Graphics& g) const;
    void DrawMessages(const BoardParts& b, Graphics& g) const;
    void DrawSpeedBonus(const Board& board, Graphics& g) const;
    // Trails: BoardRendererTrails.cpp
    void DrawTrailPass(const Board& board, Graphics& g, bool underPass) const;
    void DrawWalkingTrails(const BoardParts& b, Graphics& g) const;
    void DrawArrowhead(Graphics& g, const TrailSegment& last, const TrailSegment& before) const;
    void DrawTrailBody(Graphics& g, const std::vector<TrailSegment>& cells, size_t first, size_t end, int kind) const;
    void DrawTrailCell(Graphics& g, const TrailSegment& a, const TrailSegment& c, const TrailSegment& b) const;
    void DrawShadowed(Graphics& g, Font* font, const std::string& text, int x, int y, const Color& shadow,
                      const Color& color) const;
    Image* Img(int index) const;
    // The animal sheet as dark silhouettes: flying animals cast their shadow from their own outline.
    Image* Silhouettes() const;

    const GameAssets& assets_;
    const BoardHost& host_;
    const GameSession& session_;
    mutable std::unique_ptr<MemoryImage> silhouettes_; // made on first use
    mutable uint64_t silhouettesStamp_ = 0;            // of the sheet they were made from
    mutable int wavesSolidFrom_ = kWaveHeight;
    mutable uint64_t wavesSolidStamp_ = 0;
    // Fading flying animals, stretched: a pair and its shadows at one size take four, a few pairs
    // fly at once. Each holds at most 50 x 50 pixels, their display copy and spans (about 21 KiB).
    static constexpr size_t kFadingCells = 8;
    mutable StretchCache fadingCells_;
};

} // namespace Kalder
