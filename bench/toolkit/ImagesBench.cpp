#include "bench/support/BenchAppContext.h"
#include "src/toolkit/DeviceImage.h"
#include "src/toolkit/drawPad/Paper.h"

#include "platform/io/Files.h"
#include "platform/io/ImageCodec.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>

namespace {

// An app context on a desktop-sized stage.
struct Run : app::bench::BenchAppContext {
    Run()
        : BenchAppContext("images", "desktop", { 1024, 768 })
    {
    }
};

// A camera-sized photo (4000 by 3000, with detail for the encoder) stored turned, with EXIF
// orientation 6.
std::vector<std::uint8_t> turnedCameraPhoto()
{
    rt::RasterImage image { .width = 4000, .height = 3000, .rgba = {} };
    image.rgba.resize(std::size_t { 4000 } * 3000 * 4);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            auto* pixel = &image.rgba[(std::size_t(y) * image.width + x) * 4];
            pixel[0] = static_cast<std::uint8_t>(x / 16);
            pixel[1] = static_cast<std::uint8_t>(y / 12);
            pixel[2] = static_cast<std::uint8_t>((x ^ y) & 0xff);
            pixel[3] = 255;
        }
    }
    auto jpeg = rt::ImageCodec::encodeJpeg(image, 85).value();
    std::vector<std::uint8_t> exif = { 0xff, 0xe1, 0, 34, 'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0,
        0, 1, 0, 0x12, 0x01, 3, 0, 1, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0 };
    jpeg.insert(jpeg.begin() + 2, exif.begin(), exif.end());
    return jpeg;
}

// From the file to the upright 576 by 768 bitmap and its JPEG.
void importTurnedPhotoIntoTheBox(benchmark::State& state)
{
    Run run;
    auto file = run.folder / "storage" / "camera.jpg";
    if (!rt::Files::write(file, turnedCameraPhoto())) {
        state.SkipWithError("cannot write the photo");
        return;
    }
    for (auto _ : state) {
        app::DeviceImage::loadFile([] {}, file, 1024, 768);
        run.loop.runUntilIdle();
        auto const& picture = app::DeviceImage::imageBitmapData();
        if (!picture || picture->width() != 576 || picture->height() != 768) {
            state.SkipWithError("the photo did not come out 576 by 768");
            return;
        }
    }
}
BENCHMARK(importTurnedPhotoIntoTheBox)->Unit(benchmark::kMillisecond);

// One finger move and the frame tick in which the pen follows it, over a 1024 by 768 photo.
void pencilMoveOnAPhoto(benchmark::State& state)
{
    Run run;
    auto photo = rt::BitmapData::create(1024, 768, { .transparent = false, .fillColor = 0xFF808080 }).value();
    auto paper = std::make_shared<app::Paper>(0, photo, nullptr, rt::Rectangle { 0, 0, 1024, 768 });
    run.stage->addChild(paper);
    double angle = 0;
    int moves = 0;
    paper->startDraw(0x000000, 10, 512, 384);
    for (auto _ : state) {
        angle += 0.05;
        paper->lineTo(512 + 300 * std::cos(angle), 384 + 300 * std::sin(angle));
        run.loop.advanceTicks(1);
        if (++moves % 1000 == 0) {
            // A fresh stroke now and then, so that one stroke does not grow without end.
            state.PauseTiming();
            paper->clear();
            paper->startDraw(0x000000, 10, 512, 384);
            state.ResumeTiming();
        }
    }
}
BENCHMARK(pencilMoveOnAPhoto)->Unit(benchmark::kMicrosecond);

}
