// One draw of the pet: a 233 x 175 cell of the 700 x 2100 pet sheet placed on
// the 173 x 388 pet window, beside a plain row-by-row copy of as many pixels,
// so one run shows what the composition costs over a bare copy.
#include "sprite/MBSprite.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

using namespace pm;

constexpr int kSheetWidth = 700, kSheetHeight = 2100;
constexpr int kCellWidth = 233, kCellHeight = 175;
constexpr int kSurfaceWidth = 173, kSurfaceHeight = 388;
constexpr Pixel kSheetYellow = rgb(248, 248, 8);

// A pet-like sheet: yellow ground with a rough oval figure in every cell.
PixelBuffer petSheet()
{
    PixelBuffer sheet(kSheetWidth, kSheetHeight, kSheetYellow);
    for (int y = 0; y < kSheetHeight; ++y) {
        const int cy = y % kCellHeight - kCellHeight / 2;
        for (int x = 0; x < kSheetWidth; ++x) {
            const int cx = x % kCellWidth - kCellWidth / 2;
            if (cx * cx * 4 + cy * cy * 9 < 80 * 80 * 4)
                sheet.setPixel(x, y, rgb(x & 0xFF, y & 0xFF, 90));
        }
    }
    return sheet;
}

void setUpPet(TMBSprite& sprite, Pixel transColor)
{
    sprite.setBounds(0, 0, kCellWidth, kCellHeight);
    sprite.loadSheet(petSheet());
    sprite.setNumberOfFrames(3);
    sprite.setNumberOfStrips(12);
    sprite.setCurrentframe(2);
    sprite.setCurrentStrip(Pose::reading);
    sprite.setTransColor(transColor);
    sprite.setBuildSprites(true);
}

void runPlaceOn(benchmark::State& state, Pixel transColor)
{
    TMBSprite sprite;
    setUpPet(sprite, transColor);
    const PixelBuffer back(kSurfaceWidth, kSurfaceHeight, colors::yellow);
    PixelBuffer window(kSurfaceWidth, kSurfaceHeight);
    for (auto _ : state) {
        const Rect changed = sprite.PlaceOn(back, window, 0, 190);
        benchmark::DoNotOptimize(changed);
        benchmark::DoNotOptimize(window.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCellWidth * kCellHeight);
}

// The pet as drawn: black never occurs in its sheet, so every cell is opaque.
void BM_PlaceOnOpaquePet(benchmark::State& state)
{
    runPlaceOn(state, colors::black);
}
BENCHMARK(BM_PlaceOnOpaquePet);

// The same cell with its yellow ground transparent: a run of figure pixels
// per row instead of one whole row.
void BM_PlaceOnMaskedPet(benchmark::State& state)
{
    runPlaceOn(state, kSheetYellow);
}
BENCHMARK(BM_PlaceOnMaskedPet);

// The yardstick: one memcpy per row of a 233 x 175 block out of the sheet.
void BM_PlainCopyOfCell(benchmark::State& state)
{
    const PixelBuffer sheet = petSheet();
    PixelBuffer cell(kCellWidth, kCellHeight);
    for (auto _ : state) {
        for (int y = 0; y < kCellHeight; ++y)
            std::memcpy(cell.row(y), sheet.row(4 * kCellHeight + y) + kCellWidth,
                        kCellWidth * sizeof(Pixel));
        benchmark::DoNotOptimize(cell.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCellWidth * kCellHeight);
}
BENCHMARK(BM_PlainCopyOfCell);

} // namespace
