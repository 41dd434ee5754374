#include "src/viewer/bitmaps/BitmapSphere.h"

#include "platform/render/Renderer.h"

#include <benchmark/benchmark.h>

namespace {

// A 1080 by 1920 phone shows the 768-unit-wide design at 1.40625 pixels a unit: the viewer's
// area is 768 by 1365 units, so the sphere pane's texture is 4 times 1365 wide and half that high.
constexpr int pixelWidth = 1080;
constexpr int pixelHeight = 1920;
constexpr double scale = pixelWidth / 768.0;
constexpr int textureWidth = 4 * 1365;

std::shared_ptr<rt::BitmapData> texture()
{
    auto bitmap = rt::BitmapData::create(textureWidth, textureWidth / 2, { .transparent = false }).value();
    for (int y = 0; y < bitmap->height(); ++y)
        for (int x = 0; x < bitmap->width(); ++x)
            bitmap->data()[static_cast<std::size_t>(y) * bitmap->width() + x] = 0xFF000000u
                | static_cast<std::uint32_t>((x / 40) % 256) << 16
                | static_cast<std::uint32_t>((y / 20) % 256) << 8;
    bitmap->touch();
    return bitmap;
}

// One frame of a turning sphere: the view recomputed for new angles and drawn at 1080 by 1920.
void sphereFrame1080x1920(benchmark::State& state)
{
    auto root = std::make_shared<rt::Sprite>();
    auto sphere = std::make_shared<app::BitmapSphere>(texture());
    sphere->setX(384);
    sphere->setY(682);
    root->addChild(sphere);
    rt::Renderer renderer;
    rt::Matrix view(scale, 0, 0, scale, 0, 0);
    double theta = 180;
    for (auto _ : state) {
        theta += 3;
        sphere->drawView(theta, 75);
        benchmark::DoNotOptimize(renderer.renderFrame(*root, pixelWidth, pixelHeight, view));
    }
    state.counters["cells"] = sphere->drawnCells();
}
BENCHMARK(sphereFrame1080x1920)->Unit(benchmark::kMillisecond);

}
