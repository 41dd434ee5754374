/*
 * Measures cairo against BoxScaler at shrinking a picture, in two uses: painting it through a
 * scale onto a canvas, and making a separate scaled surface. All four benchmarks run at the same
 * two pairs of sizes on a picture of fixed-seed noise, and report time per target pixel so that
 * the sizes can be compared.
 */
#include "platform/render/BitmapSurface.h"
#include "platform/render/BoxScaler.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

std::shared_ptr<rt::BitmapData> photo(int width, int height)
{
    auto picture = rt::BitmapData::create(width, height, { .transparent = false, .fillColor = 0 }).value();
    std::mt19937 random(7);
    // The top byte is always full, so every pixel is opaque and only the colour is random. One
    // index runs through the whole picture, which relies on rows following each other without
    // padding.
    for (int i = 0; i < width * height; ++i)
        picture->data()[i] = 0xFF000000 | (random() & 0xFFFFFF);
    picture->touch();
    return picture;
}

// Sizes: a list photo (400x300 to 224x168) and a camera picture fitted to a page (1600x1200 to 540x405).
void sizes(benchmark::internal::Benchmark* bench)
{
    // Each set is source width, source height, target width, target height, read back as range(0)
    // to range(3).
    bench->Args({ 400, 300, 224, 168 })->Args({ 1600, 1200, 540, 405 });
}

void setReport(benchmark::State& state)
{
    // The rate flag scales the pixel count by the passes and divides by time, and the invert flag
    // turns that into time per pixel. For 224x168, or 37,632 pixels, a pass of 37.632 µs gives 1
    // ns.
    state.counters["ns_per_target_pixel"]
        = benchmark::Counter(static_cast<double>(state.range(2) * state.range(3)),
            benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// A paint of the picture through a scale, transparent outside, as a sizing onto a canvas draws it.
void paint(benchmark::State& state, bool withCairo)
{
    auto picture = photo(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    int const width = static_cast<int>(state.range(2));
    int const height = static_cast<int>(state.range(3));
    auto canvas = rt::BitmapData::create(width, height, { .transparent = true, .fillColor = 0 }).value();
    for (auto _ : state) {
        rt::BitmapSurface surface(*canvas, rt::BitmapSurface::Use::Draw);
        cairo_t* cr = cairo_create(surface.surface());
        // From here on, drawing is in picture coordinates: 224/400 and 168/300 are both 0.56, so
        // the whole picture just fills the canvas.
        cairo_scale(cr, double(width) / picture->width(), double(height) / picture->height());
        // The order of the test matters: with withCairo set, BoxScaler is never called. Otherwise
        // cairo steps in only when BoxScaler returns false, and its time then counts in that
        // figure.
        if (withCairo || !rt::BoxScaler::paint(cr, *picture, 1)) {
            rt::BitmapSurface source(*picture);
            cairo_set_source_surface(cr, source.surface(), 0, 0);
            // The filter belongs to the pattern that cairo_set_source_surface has just made, so it
            // must be set after that call.
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
            cairo_paint(cr);
        }
        cairo_destroy(cr);
    }
    setReport(state);
}

void sizingWithCairo(benchmark::State& state) { paint(state, true); }
void sizingWithBoxScaler(benchmark::State& state) { paint(state, false); }

// The kept copy of a picture at the size it shows.
void copyWithCairo(benchmark::State& state)
{
    auto picture = photo(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    int const width = static_cast<int>(state.range(2));
    int const height = static_cast<int>(state.range(3));
    // The returned surface is the caller's to release. Doing so in each pass keeps memory from
    // growing and puts the release in the timing, as in the BoxScaler version below.
    for (auto _ : state)
        cairo_surface_destroy(rt::BoxScaler::cairoScaledCopy(*picture, width, height, true));
    setReport(state);
}

void copyWithBoxScaler(benchmark::State& state)
{
    auto picture = photo(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state)
        cairo_surface_destroy(rt::BoxScaler::scaledCopy(
            *picture, static_cast<int>(state.range(2)), static_cast<int>(state.range(3))));
    setReport(state);
}

}

BENCHMARK(sizingWithCairo)->Apply(sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(sizingWithBoxScaler)->Apply(sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(copyWithCairo)->Apply(sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(copyWithBoxScaler)->Apply(sizes)->Unit(benchmark::kMicrosecond);
