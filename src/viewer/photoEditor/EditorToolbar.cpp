/*
 * Turns clicks on named parts of the toolbar's artwork into calls on the photo editor or on the
 * open tool. Undo, redo and the turns act on the editor's picture directly, while crop, pen and
 * stamps open a tool as a child. While m_currentEditor is set, save and exit go to that tool,
 * otherwise to the editor. setUp has to run before a tool opens, because openTool places the tool
 * by the image area stored there.
 */
#include "src/viewer/photoEditor/EditorToolbar.h"

#include "src/shell/support/ShellArtwork.h"
#include "src/toolkit/Obj.h"
#include "src/toolkit/ScrollKivra.h"
#include "src/viewer/photoEditor/EditorCropper.h"
#include "src/viewer/photoEditor/EditorDefault.h"
#include "src/viewer/photoEditor/PhotoEdit.h"

#include "platform/core/EventType.h"
#include "platform/core/Trace.h"
#include "platform/display/MouseEvent.h"

namespace app {

namespace {

    std::shared_ptr<EditorDefault> drawnTool(std::string_view className)
    {
        auto tool = std::dynamic_pointer_cast<EditorDefault>(ShellArtwork::create(className));
        if (!tool)
            rt::trace("EditorToolbar: no drawn tool", std::string(className));
        return tool;
    }

}

// The stamp button is looked up inside m_tools, so m_tools has to stay declared before it.
EditorToolbar::EditorToolbar()
    : m_exit(Obj::get<rt::MovieClip>("exit_mc", this))
    , m_save(Obj::get<rt::MovieClip>("save_mc", this))
    , m_tools(Obj::get<rt::MovieClip>("tools_mc", this))
    , m_stampButton(Obj::get<rt::MovieClip>("stamp_tools_mc", m_tools.get()))
    , m_H(height())
{
    wire(
        "exit_mc", [this] { exitTool(); }, this);
    wire(
        "save_mc", [this] { saveTool(); }, this);
    auto* tools = m_tools.get();
    wire(
        "undo_mc", [] { PhotoEdit::undo(); }, tools);
    wire(
        "redo_mc", [] { PhotoEdit::redo(); }, tools);
    // A turn is a commit of its own, so one undo takes back one quarter turn.
    wire(
        "rotate_mc", [] { PhotoEdit::rotate(90); }, tools);
    wire(
        "rotate_left_mc", [] { PhotoEdit::rotate(-90); }, tools);
    wire(
        "crop_mc", [this] { openTool(std::make_shared<EditorCropper>()); }, tools);
    wire(
        "pen_tools_mc", [this] { openTool(drawnTool("photoEditor.EditorPencil")); }, tools);
    wire(
        "stamp_tools_mc", [this] { openTool(drawnTool("photoEditor.StampList")); }, tools);
    if (m_stampButton)
        m_stampButton->setVisible(false);
}

void EditorToolbar::wire(
    std::string_view name, std::function<void()> action, rt::DisplayObjectContainer* inside)
{
    auto part = Obj::get<rt::MovieClip>(name, inside);
    if (!part)
        return;
    // With its children out of the way, the part itself is the target of a tap, not a clip drawn
    // within it.
    part->setMouseChildren(false);
    part->setButtonMode(true);
    part->stop();
    m_subscriptions += part->addEventListener(
        rt::EventType::Click, [action = std::move(action)](rt::Event&) { action(); });
}

// Runs again at each layout: the image area is replaced, but the strip's rectangle and scroller
// are made once. A strip at x 100 on a page 800 wide gets a view 700 wide.
void EditorToolbar::setUp(rt::Rectangle imageArea)
{
    m_imageFullAreaRect = imageArea;
    if (m_toolbarRectangle || !m_tools)
        return;
    double pageWidth = PhotoEdit::PageRectangle().width;
    m_toolbarRectangle
        = rt::Rectangle { m_tools->x(), m_tools->y(), pageWidth - m_tools->x(), m_tools->height() };
    m_stripScroller = ScrollKivra::create(m_tools, *m_toolbarRectangle);
}

rt::Rectangle EditorToolbar::toolbarRectArea()
{
    auto editor = PhotoEdit::ME();
    if (!editor || !editor->editorButtons() || !editor->editorButtons()->m_toolbarRectangle)
        return {};
    return *editor->editorButtons()->m_toolbarRectangle;
}

void EditorToolbar::select(std::string_view name)
{
    if (name.empty())
        return;
    auto found = Obj::getAllChilds(name, this).front();
    if (!found)
        return;
    rt::MouseEvent::Data data { .stage = found->localToGlobal({}), .local = {} };
    found->dispatchEvent(rt::MouseEvent(rt::EventType::MouseDown, data));
    found->dispatchEvent(rt::MouseEvent(rt::EventType::Click, data));
}

void EditorToolbar::openTool(std::shared_ptr<EditorDefault> tool)
{
    if (!tool || m_currentEditor)
        return;
    if (m_tools)
        m_tools->setVisible(false);
    m_currentEditor = std::move(tool);
    m_currentEditor->setX(0);
    // The toolbar's origin sits on the page's lower edge, so this reaches the page's top: with a
    // height of 80 and an image area of 520, y is -600.
    m_currentEditor->setY(-(m_H + m_imageFullAreaRect.height));
    addChild(m_currentEditor);
    // The tool was added above these buttons and would cover them, so they go back on top.
    for (auto const& button : { m_exit, m_save }) {
        if (button)
            setChildIndex(*button, numChildren() - 1);
    }
}

void EditorToolbar::saveTool()
{
    if (!m_currentEditor) {
        PhotoEdit::save();
        return;
    }
    // A tool that cannot save yet (a crop too small to cut) stays open.
    if (m_currentEditor->saveAndClose())
        showStrip();
}

void EditorToolbar::exitTool()
{
    if (!m_currentEditor) {
        PhotoEdit::close();
        return;
    }
    m_currentEditor->close();
    showStrip();
}

void EditorToolbar::closeTool()
{
    if (m_currentEditor)
        exitTool();
}

// Clearing m_currentEditor is also what lets openTool accept the next tool.
void EditorToolbar::showStrip()
{
    m_currentEditor.reset();
    if (m_tools)
        m_tools->setVisible(true);
}

void EditorToolbar::showStampButton()
{
    if (m_stampButton)
        m_stampButton->setVisible(true);
}

}
