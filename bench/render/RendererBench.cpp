/*
 * Times whole-frame drawing of three scenes built from display objects: a crowded stage, a page of
 * rows, and a dialog fading over that page. The stage and renderer are built before the timed
 * loop, so the loop holds only renderFrame and whatever gives it a frame to draw. That trigger
 * tells the cases apart: the busy and page scenes call invalidate, the dialog scene changes an
 * alpha, and skipUnchangedFrame does neither. One-line wrappers fix the page's alpha or the kept
 * prefix, so that each pair of results differs in one setting.
 */
#include "platform/display/Bitmap.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/render/Renderer.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr double s_designWidth = 768;
constexpr double s_designHeight = 1024;
constexpr int s_pixelWidth = 1080;
constexpr int s_pixelHeight = 1920;

// A stage like a busy listing screen: 200 text fields and 50 pictures over a background.
std::shared_ptr<rt::Sprite> busyStage()
{
    auto stage = std::make_shared<rt::Sprite>();
    auto background = std::make_shared<rt::Shape>();
    background->graphics().beginFill(0xF4F4F4);
    background->graphics().drawRect(0, 0, s_designWidth, s_designHeight);
    stage->addChild(background);
    auto picture = rt::BitmapData::create(96, 72, { .transparent = false, .fillColor = 0xFF336699 }).value();
    for (int y = 0; y < 72; ++y)
        picture->setPixel32(y, y, 0xFFFFFFFF);
    for (int i = 0; i < 50; ++i) {
        auto bitmap = std::make_shared<rt::Bitmap>(picture, true);
        // Five columns by ten rows: the last picture, i = 49, sits at (610, 910) and, at 1.2 times
        // 96 by 72, ends at (725.2, 996.4), inside the design.
        bitmap->setX((i % 5) * 150 + 10);
        bitmap->setY((i / 5) * 100 + 10);
        bitmap->setScaleX(1.2);
        bitmap->setScaleY(1.2);
        stage->addChild(bitmap);
    }
    for (int i = 0; i < 200; ++i) {
        auto field = std::make_shared<rt::TextField>();
        field->setFieldWidth(180);
        field->setFieldHeight(24);
        field->setDefaultTextFormat({ .size = 14, .color = 0x202020 });
        field->setText(i % 2 ? "\uFEE1\uFEFC\uFEB3 \uFB90\uFEE4\uFEEA \u06F1\u06F2\u06F3 \uFEAD\uFEEE\uFEDF"
                             : "Listing 12345 price 2,500,000");
        field->setX((i % 4) * 190 + 4);
        // Rows are 20 units apart but the fields are 24 high, so neighbours overlap by 4; the
        // fiftieth row ends at 984 + 24 = 1008.
        field->setY((i / 4) * 20 + 4);
        stage->addChild(field);
    }
    return stage;
}

rt::Matrix view()
{
    // The smaller ratio keeps the entire design on the screen: min(1080 / 768, 1920 / 1024) =
    // 1.40625. The design is then 1440 pixels high, and half of the 480 left over gives the
    // vertical offset of 240.
    double scale = std::min(s_pixelWidth / s_designWidth, s_pixelHeight / s_designHeight);
    return rt::Matrix(scale, 0, 0, scale, 0, (s_pixelHeight - s_designHeight * scale) / 2);
}

void drawBusyStage(benchmark::State& state)
{
    auto stage = busyStage();
    rt::Renderer renderer;
    for (auto _ : state) {
        // Nothing on the stage changes between iterations, so without this call the loop would
        // repeat the case that skipUnchangedFrame measures.
        renderer.invalidate();
        benchmark::DoNotOptimize(renderer.renderFrame(*stage, s_pixelWidth, s_pixelHeight, view()));
    }
}

void skipUnchangedFrame(benchmark::State& state)
{
    auto stage = busyStage();
    rt::Renderer renderer;
    // The first frame is drawn untimed; the loop then repeats it with the same stage, size and
    // matrix.
    renderer.renderFrame(*stage, s_pixelWidth, s_pixelHeight, view());
    for (auto _ : state)
        benchmark::DoNotOptimize(renderer.renderFrame(*stage, s_pixelWidth, s_pixelHeight, view()));
}

// The app's background reaching past the screen, a page's opaque background over most of it,
// and the page's rows and titles, as a display draws them.
std::shared_ptr<rt::Sprite> pageStage(double pageAlpha)
{
    auto stage = std::make_shared<rt::Sprite>();
    auto rectangle = [](std::uint32_t color, double x, double y, double width, double height) {
        auto shape = std::make_shared<rt::Shape>();
        shape->graphics().beginFill(color);
        shape->graphics().drawRect(x, y, width, height);
        return shape;
    };
    stage->addChild(rectangle(0xF6F3EE, -500, -700, 1768, 2424));
    auto page = std::make_shared<rt::Sprite>();
    // The alpha is set on the parent, so it applies to the white rectangle, rows and titles
    // together. Below 1 the app's background shows through the page.
    page->setAlpha(pageAlpha);
    page->addChild(rectangle(0xFFFFFF, 0, 112, s_designWidth, 1250));
    for (int i = 0; i < 6; ++i) {
        auto row = std::make_shared<rt::Shape>();
        row->graphics().beginFill(0xFFFFFF);
        row->graphics().lineStyle(2, { .color = 0xE3DED6 });
        // A step of 200.5 units is about 281.95 pixels at this scale, so the rows' edges fall on
        // different fractions of a pixel.
        row->graphics().drawRoundRect(30, 130 + i * 200.5, 706, 180, 24);
        page->addChild(row);
        auto field = std::make_shared<rt::TextField>();
        field->setFieldWidth(400);
        field->setFieldHeight(30);
        field->setDefaultTextFormat({ .size = 20, .color = 0x202020 });
        field->setText("Listing 12345 price 2,500,000");
        field->setX(300);
        field->setY(150 + i * 200.5);
        page->addChild(field);
    }
    stage->addChild(page);
    return stage;
}

void drawDisplayFrame(benchmark::State& state, double pageAlpha)
{
    auto stage = pageStage(pageAlpha);
    rt::Renderer renderer;
    renderer.setCachesShapes(true);
    // Scaled by width alone with no offset, the screen shows 1920 / 1.40625 = 1365.33 units of
    // height, which the page's rectangle, ending at 1362, nearly fills.
    rt::Matrix const pixels(s_pixelWidth / s_designWidth, 0, 0, s_pixelWidth / s_designWidth, 0, 0);
    for (auto _ : state) {
        renderer.invalidate();
        benchmark::DoNotOptimize(renderer.renderFrame(*stage, s_pixelWidth, s_pixelHeight, pixels));
    }
}

void drawStandingPage(benchmark::State& state) { drawDisplayFrame(state, 1); }
void drawFadingPage(benchmark::State& state) { drawDisplayFrame(state, 0.6); }

// A dialog (a shade over the screen and a list panel with its rows) fading in over the standing
// page, a frame for each step of its alpha; with the page laid from kept pixels, or drawn again.
void drawDialogOverPage(benchmark::State& state, bool keepsPrefix)
{
    auto stage = pageStage(1);
    auto dialog = std::make_shared<rt::Sprite>();
    auto shade = std::make_shared<rt::Shape>();
    shade->graphics().beginFill(0x000000, 0.5);
    shade->graphics().drawRect(0, 0, s_designWidth, 1400);
    dialog->addChild(shade);
    auto panel = std::make_shared<rt::Shape>();
    panel->graphics().beginFill(0xFFFFFF);
    panel->graphics().drawRoundRect(80, 300, 608, 700, 30);
    dialog->addChild(panel);
    for (int i = 0; i < 8; ++i) {
        auto choice = std::make_shared<rt::TextField>();
        choice->setFieldWidth(500);
        choice->setFieldHeight(40);
        choice->setDefaultTextFormat({ .size = 24, .color = 0x202020 });
        choice->setText("Apartment, villa, office " + std::to_string(i));
        choice->setX(130);
        choice->setY(330 + i * 80);
        dialog->addChild(choice);
    }
    // Added last, the dialog is drawn over the page, and the unchanging page stays ahead of it in
    // the drawing order.
    stage->addChild(dialog);
    rt::Renderer renderer;
    renderer.setCachesShapes(true);
    renderer.setKeepsPrefix(keepsPrefix);
    rt::Matrix const pixels(s_pixelWidth / s_designWidth, 0, 0, s_pixelWidth / s_designWidth, 0, 0);
    int step = 0;
    for (auto _ : state) {
        // The alpha runs 0.2, 0.3 up to 0.9 and then returns to 0.2, so it differs from the
        // previous frame's at each step and no invalidate is needed.
        dialog->setAlpha(0.2 + 0.1 * (step++ % 8));
        benchmark::DoNotOptimize(renderer.renderFrame(*stage, s_pixelWidth, s_pixelHeight, pixels));
    }
}

void fadeDialogOverKeptPage(benchmark::State& state) { drawDialogOverPage(state, true); }
void fadeDialogOverDrawnPage(benchmark::State& state) { drawDialogOverPage(state, false); }

}

BENCHMARK(drawBusyStage)->Unit(benchmark::kMillisecond);
BENCHMARK(drawStandingPage)->Unit(benchmark::kMillisecond);
BENCHMARK(drawFadingPage)->Unit(benchmark::kMillisecond);
BENCHMARK(fadeDialogOverDrawnPage)->Unit(benchmark::kMillisecond);
BENCHMARK(fadeDialogOverKeptPage)->Unit(benchmark::kMillisecond);
BENCHMARK(skipUnchangedFrame)->Unit(benchmark::kMicrosecond);
