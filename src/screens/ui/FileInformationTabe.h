#pragma once

#include "src/client/webservice/types/GetFileInformationResult.h"
#include "src/toolkit/SetButton.h"

#include "platform/core/Subscription.h"
#include "platform/core/SubscriptionBag.h"
#include "platform/display/MovieClip.h"

#include <memory>
#include <string>
#include <vector>

namespace app {

class AddMarker;
class LightImage;

// The media box of the details page: a photo tab (one photo at a time with arrows), a video
// tab (a panel only) and a map tab (the listing as one marker).
class FileInformationTabe : public rt::MovieClip {
public:
    enum class Tab { Photo, Video, Map };
    static constexpr double mapZoom = 16;

    FileInformationTabe();
    ~FileInformationTabe() override;

    // Fills the box from a details record; a later record replaces everything.
    void getInformation(std::shared_ptr<GetFileInformationResult> const& record);
    // Builds the photo list and the arrows.
    void image();
    // The media viewer's close callback.
    void onClosed();
    // While held, the photo area shows its busy clip and loads no photo; releasing it loads
    // the current one.
    void holdPhotos(bool held);

    std::vector<std::string> const& photos() const { return m_photos; }
    int currentIndex() const { return m_paging.current(); }
    Tab tab() const { return m_tab; }
    std::shared_ptr<AddMarker> const& mapView() const { return m_map; }

private:
    void openViewer();
    void pageArrows(int current);
    void select(Tab tab);
    void showCurrentPhoto();
    void photoShown();
    void openMap();
    void dropMap();
    void setTabButton(std::shared_ptr<rt::DisplayObject> const& button, bool active);

    std::shared_ptr<GetFileInformationResult> m_record;
    std::vector<std::string> m_photos;
    std::string m_shownPhoto;
    SetButton m_paging;
    Tab m_tab = Tab::Photo;
    bool m_mapAllowed = false;
    bool m_photosHeld = false;

    std::shared_ptr<rt::MovieClip> m_imageArea;
    std::shared_ptr<LightImage> m_picture;
    std::shared_ptr<AddMarker> m_map;

    rt::SubscriptionBag m_pictureListeners;
    rt::SubscriptionBag m_subscriptions;
};

}
