/*
 * Shows a picture wrapped on the inside of a sphere and lets the pointer turn it. The constructor
 * builds a mesh of vertices and cuts the picture into one tile per cell; drawView turns and
 * projects the vertices and maps the tiles of the far cells onto the ball shape. Pressing starts a
 * turn, and each frame tick then converts pointer movement into new angles and redraws.
 */
#include "src/viewer/bitmaps/BitmapSphere.h"

#include "platform/core/EventType.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace app {

namespace {

    constexpr double toRadians = std::numbers::pi / 180;

    struct Cell {
        int i;
        int j;
        double distance;
    };

}

// The initialisers build on one another, so the header must declare these members in the order of
// use. The radius makes the picture's width the circumference: 629 pixels give 100. The two
// unnamed sizes are ignored, and a null picture counts as size 0.
BitmapSphere::BitmapSphere(std::shared_ptr<rt::BitmapData> bdPic, double, double)
    : m_bdPic(std::move(bdPic))
    , m_picWidth(m_bdPic ? m_bdPic->width() : 0)
    , m_picHeight(m_bdPic ? m_bdPic->height() : 0)
    , m_rad(std::floor(m_picWidth / (2 * std::numbers::pi)))
    , m_pieceWidth(m_picWidth / nMesh)
    , m_pieceHeight(m_picHeight / nMesh)
    , m_btTransform(std::floor(m_pieceWidth), std::floor(m_pieceHeight), 1, 1)
    , m_backSize(m_rad * 3 + 50)
    , m_board(std::make_shared<rt::Sprite>())
    , m_back(std::make_shared<rt::Shape>())
    , m_ball(std::make_shared<rt::Shape>())
{
    addChild(m_board);
    m_board->addChild(m_back);
    m_board->addChild(m_ball);
    // 2. The mesh vertices, column 10 on column 0, row 0 the pole at +z.
    for (int i = 0; i <= nMesh; ++i)
        for (int j = 0; j <= nMesh; ++j) {
            double a = i * 2 * std::numbers::pi / nMesh;
            double b = j * std::numbers::pi / nMesh;
            m_tilesArray[i][j] = { m_rad * std::cos(a) * std::sin(b), m_rad * std::sin(a) * std::sin(b),
                m_rad * std::cos(b) };
        }
    // Must precede the first draw, because drawView skips cells that have no tile.
    cutTiles();
    drawView(m_curTheta, m_curPhi);
    m_boardListeners += m_board->addEventListener(rt::EventType::MouseDown, [this](rt::Event&) { press(); });
    m_boardListeners
        += m_board->addEventListener(rt::EventType::MouseUp, [this](rt::Event&) { stopTurning(); });
    m_boardListeners
        += m_board->addEventListener(rt::EventType::EnterFrame, [this](rt::Event&) { frameTick(); });
}

// 3. Tile (i, j) holds the picture's pixels from (i, j) times the tile's size.
void BitmapSphere::cutTiles()
{
    int width = static_cast<int>(m_pieceWidth);
    int height = static_cast<int>(m_pieceHeight);
    // Without a picture, or with tiles under one pixel, the slots stay empty and the ball draws
    // nothing.
    if (!m_bdPic || width < 1 || height < 1)
        return;
    for (int i = 0; i < nMesh; ++i)
        for (int j = 0; j < nMesh; ++j) {
            auto tile = rt::BitmapData::create(width, height, { .transparent = false });
            if (!tile)
                continue;
            tile.value()->copyPixels(*m_bdPic,
                { static_cast<int>(i * m_pieceWidth), static_cast<int>(j * m_pieceHeight), width, height }, 0,
                0);
            m_piecesArray[i][j] = tile.value();
        }
}

void BitmapSphere::drawView(double theta, double phi)
{
    // 1.
    double t = theta * toRadians;
    double p = phi * toRadians;
    auto& drawing = m_ball->graphics();
    drawing.clear();
    m_drawnCells = 0;
    // 2. Turn every vertex; 5. project it.
    std::array<std::array<SpacePoint, nMesh + 1>, nMesh + 1> turned {};
    std::array<std::array<rt::Point, nMesh + 1>, nMesh + 1> projected {};
    for (int i = 0; i <= nMesh; ++i)
        for (int j = 0; j <= nMesh; ++j) {
            auto const& v = m_tilesArray[i][j];
            // Turns the sphere so that the direction given by theta and phi points along x,
            // towards the eye. Theta 0 with phi 90 leaves a vertex as it is; phi 0 brings the +z
            // pole to the front.
            SpacePoint r { v.x * std::cos(t) * std::sin(p) + v.y * std::sin(t) * std::sin(p)
                    + v.z * std::cos(p),
                -v.x * std::sin(t) + v.y * std::cos(t),
                -v.x * std::cos(t) * std::cos(p) - v.y * std::sin(t) * std::cos(p) + v.z * std::sin(p) };
            turned[i][j] = r;
            // A vertex at x 0 keeps its size, one at half of fLen doubles. The radius must stay
            // below fLen, or a vertex could reach the eye and divide by zero. Screen y runs
            // downwards, hence the minus on z.
            double scale = fLen / (fLen - r.x);
            projected[i][j] = { scale * r.y, -scale * r.z };
        }
    // 3. Each cell's distance from the eye at (fLen, 0, 0); 4. far to near.
    std::vector<Cell> cells;
    cells.reserve(nMesh * nMesh);
    for (int i = 0; i < nMesh; ++i)
        for (int j = 0; j < nMesh; ++j) {
            SpacePoint mean {};
            for (auto const& corner :
                { turned[i][j], turned[i + 1][j], turned[i + 1][j + 1], turned[i][j + 1] }) {
                mean.x += corner.x / 4;
                mean.y += corner.y / 4;
                mean.z += corner.z / 4;
            }
            cells.push_back(
                { i, j, std::sqrt((fLen - mean.x) * (fLen - mean.x) + mean.y * mean.y + mean.z * mean.z) });
        }
    std::ranges::sort(cells, std::ranges::greater {}, &Cell::distance);
    // 6. and 7. The far half only.
    for (auto const& cell : cells) {
        // The sphere's centre is fLen from the eye, so a smaller distance means the near side. The
        // sort puts far cells first, which lets the loop stop here instead of skipping one by one.
        if (cell.distance < fLen)
            break;
        auto const& tile = m_piecesArray[cell.i][cell.j];
        if (!tile)
            continue;
        m_btTransform.mapBitmapData(tile, projected[cell.i][cell.j], projected[cell.i + 1][cell.j],
            projected[cell.i + 1][cell.j + 1], projected[cell.i][cell.j + 1], drawing);
        ++m_drawnCells;
    }
}

// The position is recorded even when locked, but only an unlocked ball starts to turn.
void BitmapSphere::press()
{
    auto position = m_board->pointerPosition();
    m_prevX = position.x;
    m_prevY = position.y;
    if (!m_isLock)
        m_doRotate = true;
}

void BitmapSphere::stopTurning() { m_doRotate = false; }

void BitmapSphere::frameTick()
{
    if (!m_doRotate)
        return;
    // The pointer leaving the board stops the turn.
    auto* stage = m_board->stage();
    if (!stage
        || !m_board->hitTestPoint(m_board->localToGlobal(m_board->pointerPosition()), rt::HitTest::Shape)) {
        stopTurning();
        return;
    }
    auto position = m_board->pointerPosition();
    // Two units of drag make one degree: 40 to the right add 20. Theta may grow freely because
    // sine and cosine repeat, while phi stops at the poles.
    m_curTheta += (position.x - m_prevX) / 2;
    m_curPhi = std::clamp(m_curPhi + (position.y - m_prevY) / 2, 0.0, 180.0);
    drawView(m_curTheta, m_curPhi);
    m_prevX = position.x;
    m_prevY = position.y;
}

// Leaving h as NaN means a square. The sphere is drawn around the ball's origin, so moving the
// ball centres it without a redraw.
void BitmapSphere::changeBackSize(double w, double h)
{
    if (std::isnan(h))
        h = w;
    m_backSize = w;
    m_ball->setX(w / 2);
    m_ball->setY(h / 2);
}

void BitmapSphere::destroy()
{
    // Listeners go first, so no later frame tick can redraw the cleared ball.
    m_boardListeners.clear();
    m_doRotate = false;
    m_ball->graphics().clear();
    m_back->graphics().clear();
}

}
