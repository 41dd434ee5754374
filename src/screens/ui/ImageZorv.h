#pragma once

#include "platform/core/SubscriptionBag.h"
#include "platform/display/BitmapData.h"
#include "platform/display/MovieClip.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <vector>

namespace app {

class AddImage;
class DynamicLinks;

// The submission's photo step: photos taken with the camera or picked from the library go
// through the photo editor into a list kept for the run (ImageList), shown as rows that open a
// photo in the editor again or delete it after a question. At more than totalImageCont photos
// the add buttons dim and take no taps. addImages() hands the photos to the form's `Pic`.
class ImageZorv : public rt::MovieClip {
public:
    static constexpr std::size_t totalImageCont = 8;
    static constexpr double dimmedAlpha = 0.3;
    static constexpr char const* deleteTitle = "حذف تصویر";
    static constexpr char const* deleteQuestion = "آیا از حذف این تصویر اطمینان دارید؟";
    // What the add buttons read on a desktop without a camera, in the user's desktop folder.
    static constexpr char const* desktopPictureName = "images.jpg";

    ImageZorv();
    ~ImageZorv() override;

    static std::vector<std::shared_ptr<rt::BitmapData>> const& ImageList();
    static void resat();
    // Encodes every photo into the form's `Pic` and sends "BASE64_COMPELETED" before it returns.
    void addImages();

    std::shared_ptr<DynamicLinks> const& list() const { return m_list; }
    // $XDG_DESKTOP_DIR, else $HOME/Desktop.
    static std::filesystem::path desktopFolder();

private:
    enum class Source { Camera, Library };
    void addPhoto(Source source);
    void editImage(rt::Event& event);
    void deleteImage(rt::Event& event);
    void showList();
    void applyLimit();
    void refreshFromList();

    std::shared_ptr<DynamicLinks> m_list;
    std::shared_ptr<AddImage> m_addImage;
    int m_imageIndex = 0;
    rt::SubscriptionBag m_subscriptions;
};

}
