#pragma once

#include "src/viewer/bitmaps/BitmapTransformer.h"

#include "platform/core/SubscriptionBag.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"

#include <array>
#include <cmath>
#include <memory>

namespace app {

struct SpacePoint {
    double x = 0;
    double y = 0;
    double z = 0;
};

// An equirectangular picture seen from inside a sphere: the picture is cut into 10 by 10 tiles
// placed on the sphere, which a drag turns by two angles; the far half is drawn in perspective
// around the object's origin, far tiles first, with the display's bitmap fills.
class BitmapSphere : public rt::Sprite {
public:
    static constexpr int nMesh = 10;
    static constexpr double fLen = 2000;

    // The two numbers change nothing. The first view is the one for 180 and 60 degrees.
    explicit BitmapSphere(std::shared_ptr<rt::BitmapData> bdPic, double = 0, double = 0);

    void lock() { m_isLock = true; }
    void unLock() { m_isLock = false; }
    void changeBackColor(std::uint32_t c) { m_backColor = c; }
    void changeBackSize(double w, double h = NAN);
    // Stops listening to the board and clears the drawings.
    void destroy();

    double rad() const { return m_rad; }
    double curTheta() const { return m_curTheta; }
    double curPhi() const { return m_curPhi; }
    bool isTurning() const { return m_doRotate; }
    std::shared_ptr<rt::Sprite> const& board() const { return m_board; }
    std::shared_ptr<rt::Shape> const& ball() const { return m_ball; }
    // Cells drawn in the last view (the far half of the sphere).
    int drawnCells() const { return m_drawnCells; }

    void drawView(double theta, double phi);

private:
    void cutTiles();
    void press();
    void stopTurning();
    void frameTick();

    std::shared_ptr<rt::BitmapData> m_bdPic;
    double m_picWidth;
    double m_picHeight;
    double m_rad;
    double m_pieceWidth;
    double m_pieceHeight;
    double m_curTheta = 180;
    double m_curPhi = 60;
    std::array<std::array<SpacePoint, nMesh + 1>, nMesh + 1> m_tilesArray {};
    std::array<std::array<std::shared_ptr<rt::BitmapData>, nMesh>, nMesh> m_piecesArray {};
    BitmapTransformer m_btTransform;
    bool m_doRotate = false;
    double m_prevX = 0;
    double m_prevY = 0;
    bool m_isLock = false;
    double m_backSize;
    std::uint32_t m_backColor = 0;
    int m_drawnCells = 0;
    std::shared_ptr<rt::Sprite> m_board;
    std::shared_ptr<rt::Shape> m_back;
    std::shared_ptr<rt::Shape> m_ball;
    rt::SubscriptionBag m_boardListeners;
};

}
