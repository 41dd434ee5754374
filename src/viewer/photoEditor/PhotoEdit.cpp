/*
 * Runs one photo edit at a time over a history of picture states, an index to the current one and
 * a preview rebuilt from it. Edit turns its source into a bitmap; start then empties the history,
 * shows the editor and commits the picture as the first state. Tools commit through updateImage,
 * while undo and redo only move the index. Save and close both end the edit and call the caller
 * back. The static operations share one state object, so create must come first, then setUp, which
 * gives the picture its area, then Edit.
 */
#include "src/viewer/photoEditor/PhotoEdit.h"

#include "src/host/AppContext.h"
#include "src/shell/stageManager/StageManager.h"
#include "src/shell/stageManager/StageManagerEvent.h"
#include "src/toolkit/AnimData.h"
#include "src/toolkit/BitmapEffects.h"
#include "src/toolkit/DeviceImage.h"
#include "src/toolkit/FileManager.h"
#include "src/toolkit/Obj.h"
#include "src/toolkit/support/Drawing.h"
#include "src/viewer/photoEditor/EditorToolbar.h"
#include "src/viewer/photoEditor/PhotoPrevew.h"
#include "src/viewer/photoEditor/StampList.h"

#include "platform/core/EventType.h"
#include "platform/core/Trace.h"
#include "platform/device/DeviceServices.h"
#include "platform/device/PhotoLibrary.h"
#include "platform/display/KeyboardEvent.h"
#include "platform/display/Stage.h"

namespace app {

namespace {

    // What the editor keeps for the run.
    struct PhotoEditState {
        // Weak, so that this state does not keep the clip alive; ME() gives null once the clip is
        // gone.
        std::weak_ptr<PhotoEdit> ME;
        std::vector<std::shared_ptr<rt::BitmapData>> imageHistory;
        // Below the history's size whenever the history holds a state, and 0 when it is empty.
        std::size_t imageIndex = 0;
        std::function<void()> onDone;
        bool AutoSaveOnDevice = true;
        std::string selectedToolOnStartUp;
        // In the editor's own space, from 0, 0 and without the toolbar's height; pageRectangle
        // keeps the position it was given.
        rt::Rectangle mainRectangle;
        rt::Rectangle pageRectangle;
        std::shared_ptr<PhotoPrevew> previewPage;
        // Previews fading out: held here until a later rebuild, so that one leaving the display
        // tree from its own frame tick is not freed while the tick still runs.
        std::vector<std::shared_ptr<PhotoPrevew>> fading;
        bool open = false;
        // The input mode the editor found when it opened, given back when it closes.
        std::optional<rt::InputMode> foundInputMode;
        // Each Edit counts, so that a decoding of an older one starts nothing.
        unsigned edits = 0;
        rt::Subscription resize;
        rt::SubscriptionBag libraryRequests;
    };

    PhotoEditState& state() { return AppContext::current().facadeState<PhotoEditState>(); }

    std::shared_ptr<rt::BitmapData> current()
    {
        auto const& current = state();
        if (current.imageHistory.empty())
            return nullptr;
        return current.imageHistory[current.imageIndex];
    }

}

// A later call points the static operations at the newer editor.
std::shared_ptr<PhotoEdit> PhotoEdit::create()
{
    auto editor = std::make_shared<PhotoEdit>(Key {});
    state().ME = editor;
    return editor;
}

PhotoEdit::PhotoEdit(Key)
    : m_back(Obj::get<rt::MovieClip>("back_mc", this))
    , m_editorButtons(Obj::get<EditorToolbar>("button_mc", this))
{
    // Hidden from the start, without a fade.
    setVisible(false);
    setAlpha(0);
    setMouseEnabled(false);
    setMouseChildren(false);
    // Listens on the stage for as long as the editor lives, with a priority high enough to hear
    // the back key before ordinary listeners; backKey ignores it while the editor is closed.
    m_subscriptions += AppContext::current().stage().addEventListener(
        rt::EventType::KeyDown, [this](rt::Event& event) { backKey(event); }, { .priority = keyPriority });
}

std::shared_ptr<PhotoEdit> PhotoEdit::ME() { return state().ME.lock(); }

void PhotoEdit::setUp(rt::Rectangle pageRectangle, PhotoEditOptions options)
{
    if (!canOpen())
        return;
    auto editor = ME();
    auto& current = state();
    current.AutoSaveOnDevice = options.autoSaveOnDevice;
    editor->layOut(pageRectangle);
    current.resize
        = StageManager::eventDispatcher().addEventListener(StageManagerEvent::STAGE_RESIZED, [](rt::Event&) {
              auto editor = ME();
              if (!editor)
                  return;
              editor->layOut(StageManager::stageRect());
              // This replaces the position layOut has just set: a stage delta 40 wide puts the
              // editor at x -20.
              auto delta = StageManager::stageDelta();
              editor->setX(-delta.width / 2);
              editor->setY(-delta.height / 2);
          });
}

void PhotoEdit::layOut(rt::Rectangle pageRectangle)
{
    setX(pageRectangle.x);
    setY(pageRectangle.y);
    if (m_back) {
        m_back->setWidth(pageRectangle.width);
        m_back->setHeight(pageRectangle.height);
    }
    m_editorButtons->setX(0);
    m_editorButtons->setY(pageRectangle.height);
    auto& current = state();
    // A page of 800 by 600 with a toolbar 80 high leaves 800 by 520 for the picture.
    current.mainRectangle = { 0, 0, pageRectangle.width, pageRectangle.height - m_editorButtons->H() };
    // Stored before the toolbar's setUp, which reads the page width back through PageRectangle().
    current.pageRectangle = pageRectangle;
    m_editorButtons->setUp(current.mainRectangle);
}

void PhotoEdit::Edit(PhotoSource image, std::function<void()> onEdited, std::string defaultTool)
{
    auto& current = state();
    current.selectedToolOnStartUp = std::move(defaultTool);
    current.onDone = std::move(onEdited);
    // Counted even for a bitmap or a failed load, so any new Edit makes a decoding still under way
    // stale.
    unsigned edit = ++current.edits;
    if (!canOpen())
        return;
    if (auto* bitmap = std::get_if<std::shared_ptr<rt::BitmapData>>(&image)) {
        if (*bitmap)
            ME()->start(*bitmap);
        return;
    }
    std::optional<rt::Bytes> bytes;
    if (auto* file = std::get_if<std::filesystem::path>(&image)) {
        auto loaded = FileManager::loadFile(*file);
        if (!loaded || !loaded.value()) {
            rt::trace("PhotoEdit: no file to edit at", file->string());
            return;
        }
        bytes = std::move(*loaded.value());
    } else {
        bytes = std::move(std::get<rt::Bytes>(image));
    }
    // The decoded picture is read from DeviceImage, not handed to the callback, so the count tells
    // whose turn it is: if edit 4 finishes after edit 5 has begun, 4 differs from 5 and nothing
    // starts. A null picture leaves the editor as it was.
    DeviceImage::resizeLoadedImage(
        [edit] {
            auto editor = ME();
            auto const& picture = DeviceImage::imageBitmapData();
            if (!editor || !picture || edit != state().edits)
                return;
            editor->start(picture);
        },
        DeviceImage::notGiven, DeviceImage::notGiven, std::move(bytes), { .forceToResize = false });
}

// layOut and start use m_editorButtons without a check, so this has to hold before either is
// called.
bool PhotoEdit::canOpen()
{
    auto editor = ME();
    if (editor && editor->m_editorButtons)
        return true;
    rt::trace("PhotoEdit: the layout holds no photo editor; it cannot open");
    return false;
}

void PhotoEdit::start(std::shared_ptr<rt::BitmapData> picture)
{
    auto& current = state();
    // Goes before the history is cleared, because closing a tool may still commit a state, as the
    // pencil does.
    m_editorButtons->closeTool();
    current.imageIndex = 0;
    current.imageHistory.clear();
    show();
    if (current.previewPage) {
        Obj::remove(current.previewPage.get());
        current.previewPage.reset();
    }
    // With the history empty this becomes state 0, the one undo cannot go below.
    updateImage(*picture);
    // Comes last, so that a tool opened at once finds the picture and its preview in place. An
    // empty name opens none.
    m_editorButtons->select(current.selectedToolOnStartUp);
}

std::shared_ptr<rt::BitmapData> PhotoEdit::image()
{
    auto picture = current();
    return picture ? picture->clone() : nullptr;
}

void PhotoEdit::addStamps(std::vector<std::filesystem::path> stamps)
{
    StampList::setStampFile(std::move(stamps));
    if (auto editor = ME(); editor && editor->m_editorButtons)
        editor->m_editorButtons->showStampButton();
}

rt::Rectangle PhotoEdit::mainRectangle() { return state().mainRectangle; }

rt::Rectangle PhotoEdit::PageRectangle() { return state().pageRectangle; }

rt::Rectangle PhotoEdit::imageAreaRectangle()
{
    auto const& preview = state().previewPage;
    return preview ? preview->imageRect() : rt::Rectangle {};
}

// With states A, B, C and two undos the index is 0: the resize keeps A, and the new state D makes
// the history A, D with index 1. The clone keeps later changes to the caller's bitmap out of the
// history.
void PhotoEdit::updateImage(rt::BitmapData const& bitmap)
{
    auto& current = state();
    // A commit after undo drops the later states: the history lets go of them, and a
    // preview still fading one out keeps its own reference.
    if (!current.imageHistory.empty())
        current.imageHistory.resize(current.imageIndex + 1);
    current.imageHistory.push_back(bitmap.clone());
    current.imageIndex = current.imageHistory.size() - 1;
    if (auto editor = ME())
        editor->rebuildPreview();
}

bool PhotoEdit::undo()
{
    auto& current = state();
    // The index is unsigned, so the test for 0 has to come before the decrement.
    if (current.imageIndex == 0 || current.imageHistory.empty())
        return false;
    --current.imageIndex;
    if (auto editor = ME())
        editor->rebuildPreview();
    return true;
}

bool PhotoEdit::redo()
{
    auto& current = state();
    // Adding to the index, not subtracting from the size, keeps an empty history from wrapping
    // around.
    if (current.imageIndex + 1 >= current.imageHistory.size())
        return false;
    ++current.imageIndex;
    if (auto editor = ME())
        editor->rebuildPreview();
    return true;
}

void PhotoEdit::rebuildPreview()
{
    auto& current = state();
    std::erase_if(current.fading, [](auto const& preview) { return !preview->parent(); });
    if (current.previewPage) {
        current.previewPage->killMe();
        current.fading.push_back(current.previewPage);
    }
    // Qualified because the local variable hides the function of the same name.
    auto picture = app::current();
    if (!picture) {
        current.previewPage.reset();
        return;
    }
    current.previewPage = std::make_shared<PhotoPrevew>(picture, current.mainRectangle);
    addChild(current.previewPage);
    AnimData::fadeIn(current.previewPage);
    // The new preview was added on top and would cover the toolbar and the tool open inside it.
    setChildIndex(*m_editorButtons, numChildren() - 1);
}

void PhotoEdit::rotate(double degrees)
{
    auto picture = current();
    if (!picture)
        return;
    // The picture is first drawn onto opaque white, so its transparent parts come out white in the
    // new state. If the canvas or the turn fails, nothing is committed.
    auto canvas = rt::BitmapData::create(
        picture->width(), picture->height(), { .transparent = false, .fillColor = 0xFFFFFFFF });
    if (!canvas)
        return;
    Drawing::renderer().draw(*canvas.value(), *picture);
    if (auto turned = BitmapEffects::rotateBitmapData(*canvas.value(), degrees))
        updateImage(*turned);
}

// The history stays in place, so the caller's callback can read the result through image(). The
// edit ends without waiting for the photo library, whose failure is only traced.
void PhotoEdit::save()
{
    auto& current = state();
    auto picture = app::current();
    auto& library = AppContext::current().device().photoLibrary();
    if (picture && current.AutoSaveOnDevice && library.isAddSupported()) {
        current.libraryRequests
            += library.addImage(BitmapEffects::createJPG(*picture), [](rt::Result<void> added) {
                   if (!added)
                       rt::trace("PhotoEdit: the photo library did not take the picture:", added.error());
               });
    }
    if (auto editor = ME())
        editor->end();
}

void PhotoEdit::close()
{
    auto& current = state();
    // Cleared before the callback runs, so that it finds image() null and can tell a cancel from a
    // save.
    current.imageHistory.clear();
    current.imageIndex = 0;
    if (auto editor = ME())
        editor->end();
}

void PhotoEdit::end()
{
    // Hidden before the caller hears of it, so a callback that opens the next edit keeps it open.
    hide();
    // Taken out before it is called, so it runs once, and a new callback set by an Edit from
    // within it is kept.
    if (auto done = std::exchange(state().onDone, nullptr))
        done();
}

std::shared_ptr<rt::BitmapData> PhotoEdit::getImage() { return current(); }

std::shared_ptr<rt::BitmapData> PhotoEdit::getImage(rt::Rectangle& area)
{
    auto const& preview = state().previewPage;
    return preview ? preview->crop(area) : nullptr;
}

// Only hides the preview: its rectangle and crop still work, and a rebuild brings up a new,
// visible one.
void PhotoEdit::removePhotoPrevew()
{
    if (auto const& preview = state().previewPage)
        preview->setVisible(false);
}

void PhotoEdit::resetPhotoPrevew()
{
    if (auto const& preview = state().previewPage)
        preview->setVisible(true);
}

std::vector<std::shared_ptr<rt::BitmapData>> const& PhotoEdit::imageHistory() { return state().imageHistory; }

std::size_t PhotoEdit::imageIndex() { return state().imageIndex; }

bool PhotoEdit::isOpen() { return state().open; }

std::shared_ptr<PhotoPrevew> PhotoEdit::previewPage() { return state().previewPage; }

void PhotoEdit::show()
{
    auto& current = state();
    auto& input = AppContext::current().stage().input();
    // Taken only when none is held: a start on an editor already open would otherwise record the
    // editor's own Gesture mode as the one to give back.
    if (!current.foundInputMode)
        current.foundInputMode = input.inputMode();
    input.setInputMode(rt::InputMode::Gesture);
    current.open = true;
    setVisible(true);
    setMouseEnabled(true);
    setMouseChildren(true);
    AnimData::fadeIn(std::static_pointer_cast<rt::DisplayObject>(shared_from_this()));
}

void PhotoEdit::hide()
{
    auto& current = state();
    current.open = false;
    setMouseEnabled(false);
    setMouseChildren(false);
    setVisible(false);
    // The mode goes back at once, so a pinch elsewhere works while the editor fades out.
    if (auto found = std::exchange(current.foundInputMode, std::nullopt))
        AppContext::current().stage().input().setInputMode(*found);
    AnimData::fadeOut(std::static_pointer_cast<rt::DisplayObject>(shared_from_this()));
}

void PhotoEdit::backKey(rt::Event& event)
{
    auto* key = dynamic_cast<rt::KeyboardEvent*>(&event);
    if (!key || key->keyCode() != rt::KeyCode::Back || !state().open)
        return;
    // Keeps other listeners and the platform's own back action from answering the same press.
    event.stopImmediatePropagation();
    event.preventDefault();
    // Same order as in start: the tool may still commit, and close() then clears the history. One
    // press leaves the whole editor, not just the tool.
    m_editorButtons->closeTool();
    close();
}

}
