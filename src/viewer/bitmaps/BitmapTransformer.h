#pragma once

#include "platform/display/BitmapData.h"
#include "platform/display/Graphics.h"
#include "platform/display/Point.h"

#include <memory>
#include <vector>

namespace app {

// Draws a bitmap into any four-cornered shape as a grid of triangles, each filled with the
// bitmap under the affine transform that carries its source triangle onto its place.
class BitmapTransformer {
public:
    BitmapTransformer(double w, double h, int hdiv = 5, int vdiv = 5);

    // Adds to what the drawing already holds; clearing is the caller's affair.
    void mapBitmapData(std::shared_ptr<rt::BitmapData> const& bd, rt::Point topl, rt::Point topr,
        rt::Point botr, rt::Point botl, rt::Graphics& cont);

    double dataWidth() const { return m_dataWidth; }
    double dataHeight() const { return m_dataHeight; }
    int hDiv() const { return m_hDiv; }
    int vDiv() const { return m_vDiv; }

    bool smoothOn = false;

private:
    void drawTriangle(std::shared_ptr<rt::BitmapData> const& bd, rt::Point const (&source)[3],
        rt::Point const (&target)[3], rt::Graphics& cont) const;
    rt::Point& newVert(int i, int j)
    {
        return m_newVertsArray[static_cast<std::size_t>(j * (m_hDiv + 1) + i)];
    }
    rt::Point const& vert(int i, int j) const
    {
        return m_vertsArray[static_cast<std::size_t>(j * (m_hDiv + 1) + i)];
    }

    double m_dataWidth;
    double m_dataHeight;
    int m_hDiv;
    int m_vDiv;
    std::vector<rt::Point> m_vertsArray;
    std::vector<rt::Point> m_newVertsArray;
};

}
