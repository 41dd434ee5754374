#pragma once

#include "platform/core/SubscriptionBag.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Rectangle.h"

#include <memory>
#include <optional>
#include <string_view>

namespace app {

class EditorDefault;
class ScrollKivra;

// The editor's toolbar, drawn above its anchor point: exit and save, and the tool strip
// `tools_mc` (turns, pen, crop, undo, redo, stamps) that scrolls across. An open tool is its
// child; while one is open the strip hides, so only exit and save stay reachable.
class EditorToolbar : public rt::MovieClip {
public:
    EditorToolbar();

    // The drawn height, measured once when built (an open tool does not change it).
    double H() const { return m_H; }
    void setUp(rt::Rectangle imageArea);
    // Presses and clicks the part of that name, as a tap would; nothing when none bears it.
    void select(std::string_view name);
    // The strip's rectangle in the toolbar's space.
    static rt::Rectangle toolbarRectArea();

    std::shared_ptr<EditorDefault> const& currentEditor() const { return m_currentEditor; }
    rt::Rectangle imageFullAreaRect() const { return m_imageFullAreaRect; }
    void openTool(std::shared_ptr<EditorDefault> tool);
    // Save and exit of the toolbar: the open tool's, else the editor's.
    void saveTool();
    void exitTool();
    // Closes an open tool without committing (the back key).
    void closeTool();
    void showStampButton();

private:
    void wire(std::string_view name, std::function<void()> action, rt::DisplayObjectContainer* inside);
    void showStrip();

    std::shared_ptr<rt::MovieClip> m_exit;
    std::shared_ptr<rt::MovieClip> m_save;
    std::shared_ptr<rt::MovieClip> m_tools;
    std::shared_ptr<rt::MovieClip> m_stampButton;
    double m_H = 0;
    std::optional<rt::Rectangle> m_toolbarRectangle;
    rt::Rectangle m_imageFullAreaRect;
    std::shared_ptr<EditorDefault> m_currentEditor;
    std::shared_ptr<ScrollKivra> m_stripScroller;
    rt::SubscriptionBag m_subscriptions;
};

}
