#pragma once

#include "src/shell/stageManager/StageOption.h"

#include "platform/core/EventDispatcher.h"
#include "platform/core/Subscription.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Point.h"

#include <memory>
#include <optional>
#include <utility>

namespace app {

// One pinned clip: where it stood in stage coordinates and its scales when it was pinned.
// When the clip leaves the display tree the item is unregistered and reports hasLeft().
class StageItem : public rt::EventDispatcher {
public:
    StageItem(std::shared_ptr<rt::DisplayObject> const& object, StageOption options);
    ~StageItem() override;

    static bool isNew(rt::DisplayObject const& object);
    static void remove(StageItem& item);

    std::shared_ptr<rt::DisplayObject> object() const { return m_object.lock(); }
    StageOption const& options() const { return m_options; }
    rt::Point absolutePosition() const { return m_absolutePosition; }
    void resetPose(double deltaWidth, double deltaHeight, double widthRatio, double heightRatio);
    rt::Point getAbsolutePose() const;
    bool hasLeft() const { return m_registered == nullptr; }

private:
    std::weak_ptr<rt::DisplayObject> m_object;
    rt::DisplayObject const* m_registered = nullptr;
    StageOption m_options;
    rt::Point m_absolutePosition;
    double m_scaleX0 = 1;
    double m_scaleY0 = 1;
    std::optional<std::pair<double, double>> m_applied;
    rt::Subscription m_leaving;
};

}
