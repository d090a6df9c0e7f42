/*
 * Feeds a parsed script or a recording into the engine's input, a frame at a time, and finds scene
 * objects by name for taps. Apply runs the commands whose time has come through Run; ApplyFrame
 * goes by frame number through RunRecorded, which calls the input directly with no lookup of
 * objects. A tap goes from a name to the one visible match, then to its centre, then to a check
 * that a press there reaches it. Both ways share next_, the first command not yet run, and
 * fingers_, which maps script finger ids to the input's. Apply must be called again after a tap,
 * since its release comes with the next call.
 */
#include "app/ScriptRunner.h"

#include "app/Options.h"
#include "engine/input/InputCollector.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "platform/SdlPlatform.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace app {
namespace {

using Kind = ScriptCommand::Kind;

// The path has to be longer than the name, or the index of the slash before the suffix would wrap
// below zero. That slash keeps the match to whole names: for the path "Menu/Play", "Play" matches
// and "lay" does not.
bool NameMatches(const engine::GameObject& object, const std::string& name) {
    if (object.Name() == name) return true;
    const std::string path = object.Path();
    return path.size() > name.size() && path.compare(path.size() - name.size(), name.size(), name) == 0 &&
           path[path.size() - name.size() - 1] == '/';
}

std::string List(const std::vector<const engine::GameObject*>& objects) {
    std::string text;
    for (const engine::GameObject* o : objects)
        text += (text.empty() ? "" : ", ") + o->Path();
    return text;
}

// The nearest canvas counts, starting with the object itself; null when neither it nor a parent
// has one, and ScreenCentreOf then goes by the camera.
const engine::Canvas* CanvasOf(const engine::GameObject& object) {
    for (const engine::GameObject* o = &object; o != nullptr; o = o->Parent()) {
        if (const auto* canvas = o->GetComponent<engine::Canvas>()) return canvas;
    }
    return nullptr;
}

// How many visible objects a tap on `name` would match.
int VisibleMatches(const engine::Scene& scene, const std::string& name) {
    int count = 0;
    scene.ForEachObject(
        [&](engine::GameObject& o) { count += o.ActiveInHierarchy() && NameMatches(o, name); });
    return count;
}

bool IsControl(const engine::GameObject& object) {
    return object.ActiveInHierarchy() && object.GetComponent<engine::PointerHandler>() != nullptr;
}

// The pointers are borrowed from the scene, so use the list before objects can be destroyed.
std::vector<const engine::GameObject*> VisibleControls(const engine::Scene& scene) {
    std::vector<const engine::GameObject*> controls;
    scene.ForEachObject([&](engine::GameObject& o) {
        if (IsControl(o)) controls.push_back(&o);
    });
    return controls;
}

// The shortest path suffix that matches this object alone among the visible ones.
std::string TapName(const engine::Scene& scene, const engine::GameObject& object) {
    // Puts parents in front until one visible object matches: with a "Play" under both "Menu" and
    // "Pause", the first becomes "Menu/Play". It stops at the root even if the name is still
    // ambiguous. Each step walks the whole scene, so this is for messages and listings, not for
    // use every frame.
    std::string name = object.Name();
    for (const engine::GameObject* parent = object.Parent();
         parent != nullptr && VisibleMatches(scene, name) > 1; parent = parent->Parent())
        name = parent->Name() + "/" + name;
    return name;
}

// Goes through unsigned char because std::tolower is undefined for negative values, which a plain
// char can hold for bytes outside ASCII.
std::string Lowered(std::string_view text) {
    std::string lowered(text);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lowered;
}

// Letters to insert, delete or change to turn one text into the other, ignoring case.
std::size_t EditDistance(std::string_view from, std::string_view to) {
    // Levenshtein distance kept in a single row: before round i, row[j] is the cost of turning the
    // first i - 1 letters of a into the first j of b. For "ab" to "b" the row starts as 0 1,
    // becomes 1 1 after "a" and 2 1 after "b", so the result is 1.
    const std::string a = Lowered(from);
    const std::string b = Lowered(to);
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            // Saved before row[j] is overwritten: the old value is the diagonal neighbour of the
            // next column.
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// The visible controls whose names come nearest to `name`, nearest first.
std::string NearestControls(const engine::Scene& scene, const std::string& name) {
    constexpr std::size_t kShown = 5;
    // Compares the last part of a path only. Without a slash, rfind gives npos, and adding 1 wraps
    // to 0, so the whole name is taken.
    const std::string wanted = name.substr(name.rfind('/') + 1);
    std::vector<std::pair<std::size_t, std::string>> ranked;
    for (const engine::GameObject* control : VisibleControls(scene))
        ranked.emplace_back(EditDistance(wanted, control->Name()), TapName(scene, *control));
    if (ranked.empty()) return "no control is visible";
    // Pairs sort by distance first and by tap name second, so equal distances come out in a fixed
    // order.
    std::sort(ranked.begin(), ranked.end());
    std::string text = "the nearest visible controls: ";
    for (std::size_t i = 0; i < std::min(kShown, ranked.size()); ++i)
        text += (i == 0 ? "" : ", ") + ranked[i].second;
    return text + (ranked.size() > kShown
                       ? " (--list-controls prints all " + std::to_string(ranked.size()) + ")"
                       : std::string());
}

// Anything but "left" counts as right, so the caller has to pass one of the two names.
engine::ArrowKey ToKey(const std::string& name) {
    return name == "left" ? engine::ArrowKey::Left : engine::ArrowKey::Right;
}

// What a menu key does: moves the focus, or presses the focused control.
void PressMenuKey(const std::string& name, engine::InputCollector& input) {
    static const std::map<std::string, engine::FocusMove, std::less<>> kMoves{
        {"up", engine::FocusMove::Up},     {"down", engine::FocusMove::Down},
        {"left", engine::FocusMove::Left}, {"right", engine::FocusMove::Right},
        {"tab", engine::FocusMove::Next},  {"backtab", engine::FocusMove::Previous}};
    // A name outside the table is taken as a press of the focused control, which is how "enter"
    // and "space" work. "left" and "right" are in the table because Run also sends arrow keys
    // here.
    if (const auto move = kMoves.find(name); move != kMoves.end())
        input.MoveFocus(move->second);
    else
        input.Submit();
}

engine::PadButton ToPadButton(const std::string& name) {
    static const std::map<std::string, engine::PadButton, std::less<>> kButtons{
        {"a", engine::PadButton::A},         {"b", engine::PadButton::B},
        {"start", engine::PadButton::Start}, {"up", engine::PadButton::Up},
        {"down", engine::PadButton::Down},   {"left", engine::PadButton::Left},
        {"right", engine::PadButton::Right}};
    // A name outside the table makes at() throw std::out_of_range.
    return kButtons.at(name);
}

// Below an inactive object nothing shows, so only active ones are looked into; done once every name is found.
// Returns how many names are still to be found.
std::size_t MarkShown(const std::vector<engine::GameObject*>& objects,
                      std::span<const std::string_view> names, std::span<bool> shown, std::size_t left) {
    // Walks depth first and hands the count down and back up, so a find deep in one branch also
    // ends the search in the others. On entry, left must equal the number of false entries in
    // shown.
    for (const engine::GameObject* o : objects) {
        if (left == 0) return 0;
        // Skips the whole subtree, which is why testing ActiveSelf is enough here: the parents
        // were found active on the way down.
        if (!o->ActiveSelf()) continue;
        for (std::size_t i = 0; i < names.size(); ++i) {
            // A name already found is passed over, so a second object of that name cannot lower
            // left again and wrap it below zero. The loop goes on after a find, because the same
            // name may stand in the list twice.
            if (shown[i] || o->Name() != names[i]) continue;
            shown[i] = true;
            --left;
        }
        left = MarkShown(o->Children(), names, shown, left);
    }
    return left;
}

// Lets a label or picture inside a button stand for the button: the search starts at the object
// and ends at the first handler above it.
const engine::PointerHandler* HandlerAtOrAbove(const engine::GameObject& object) {
    for (const engine::GameObject* o = &object; o != nullptr; o = o->Parent()) {
        if (const auto* handler = o->GetComponent<engine::PointerHandler>()) return handler;
    }
    return nullptr;
}

// An object counts as within itself.
bool IsWithin(const engine::GameObject& object, const engine::GameObject& ancestor) {
    for (const engine::GameObject* o = &object; o != nullptr; o = o->Parent()) {
        if (o == &ancestor) return true;
    }
    return false;
}

} // namespace

// Without an event system there is no interface to ask, so nothing is reported as covering. Passes
// on the exception of ScreenCentreOf when an object outside a canvas has no camera to show it.
std::optional<std::string> WhatCovers(const engine::GameObject& object, const engine::Scene& scene) {
    const engine::EventSystem* events = engine::EventSystem::Current();
    if (events == nullptr) return std::nullopt;
    const engine::Vec2 centre = ScreenCentreOf(object, scene);
    // Undoes the flip ScreenCentreOf made: on a screen 720 high, a centre 100 from the top is 620
    // from the bottom.
    const engine::Vec2 point{centre.x, scene.input.screenSize.y - centre.y}; // from the bottom left
    const engine::Graphic* hit = events->RaycastAt(point);
    const engine::PointerHandler* wanted = HandlerAtOrAbove(object);
    if (wanted == nullptr) { // not a control: reached unless the interface lies over it
        // A graphic of the object itself or of one of its children is no cover.
        if (hit == nullptr || IsWithin(hit->gameObject(), object)) return std::nullopt;
        return hit->gameObject().Path();
    }
    const engine::PointerHandler* reached = events->PressHandlerAt(point);
    // Compares handlers, not graphics, so a press that lands on the control's own label still
    // counts as reaching it.
    if (reached == wanted) return std::nullopt;
    // The control that would take the press is named before the graphic on top, since that is what
    // a tap would set off.
    if (reached != nullptr) return reached->gameObject().Path();
    if (hit != nullptr) return hit->gameObject().Path();
    return "nothing: no part of the interface takes a press at its centre";
}

const engine::GameObject& FindVisibleObject(const engine::Scene& scene, const std::string& name) {
    std::vector<const engine::GameObject*> visible;
    std::vector<const engine::GameObject*> hidden;
    // One walk sorts the matches by whether they show. The hidden ones never make a name
    // ambiguous; they only explain the error when no visible object matches.
    scene.ForEachObject([&](engine::GameObject& o) {
        if (!NameMatches(o, name)) return;
        (o.ActiveInHierarchy() ? visible : hidden).push_back(&o);
    });
    if (visible.size() == 1) return *visible.front();
    if (visible.empty()) {
        throw std::runtime_error("no visible object named '" + name + "'" +
                                 (hidden.empty() ? std::string() : " (hidden: " + List(hidden) + ")") + "; " +
                                 NearestControls(scene, name));
    }
    throw std::runtime_error("'" + name + "' matches " + std::to_string(visible.size()) +
                             " visible objects: " + List(visible));
}

std::string ListVisibleControls(const engine::Scene& scene) {
    struct Row {
        std::string tap, path;
        std::optional<std::string> cover;
    };
    // Rows are gathered before any text is written, because the column width depends on the
    // longest tap name among them.
    std::vector<Row> rows;
    std::size_t width = 0;
    for (const engine::GameObject* control : VisibleControls(scene)) {
        rows.push_back({TapName(scene, *control), control->Path(), WhatCovers(*control, scene)});
        width = std::max(width, rows.back().tap.size());
    }
    // The ones a tap reaches first; then those it cannot, each with what a press at its centre lands on.
    std::stable_partition(rows.begin(), rows.end(), [](const Row& row) { return !row.cover; });
    std::string text;
    for (const Row& row : rows) {
        // Pads to the widest name plus two spaces: with a width of 8, a name of 4 letters gets 6
        // spaces, and the path starts at column 10 counted from 0.
        text += row.tap + std::string(width - row.tap.size() + 2, ' ') + row.path;
        if (row.cover) text += "  (covered: a tap lands on " + *row.cover + ")";
        text += "\n";
    }
    return text;
}

bool IsShown(const engine::Scene& scene, std::string_view name) {
    bool shown = false;
    FindShown(scene, {&name, 1}, {&shown, 1});
    return shown;
}

void FindShown(const engine::Scene& scene, std::span<const std::string_view> names, std::span<bool> shown) {
    // Must come before the walk: MarkShown takes a true entry as already found and would leave it
    // so. shown needs at least as many entries as names.
    std::fill(shown.begin(), shown.end(), false);
    MarkShown(scene.Roots(), names, shown, names.size());
}

// Gives the top-left origin that input.PointerDown gets in Tap. Both branches first reach a point
// measured from the bottom left and then flip y by the screen height.
engine::Vec2 ScreenCentreOf(const engine::GameObject& object, const engine::Scene& scene) {
    const engine::Vec2 screen = scene.input.screenSize;
    const auto* rect = object.GetComponent<engine::RectTransform>();
    // Needs both a canvas and a rectangle; an object under a canvas but without a rectangle is
    // placed by the camera.
    if (const engine::Canvas* canvas = CanvasOf(object); canvas != nullptr && rect != nullptr) {
        const engine::Vec2 centre = rect->LocalToCanvas(rect->LocalRect().Center()) * canvas->ScaleFactor();
        return {centre.x, screen.y - centre.y};
    }
    const engine::Camera* camera = engine::Camera::Main();
    if (camera == nullptr) throw std::runtime_error("no camera shows '" + object.Path() + "'");
    const engine::Vec3 p = camera->WorldToScreenPoint(object.transform().Position());
    return {p.x, screen.y - p.y};
}

// windowToOutputScale turns script coordinates into output pixels for touches: at a scale of 2,
// the point 100, 50 becomes 200, 100.
ScriptRunner::ScriptRunner(std::vector<ScriptCommand> commands, std::string fileName,
                           float windowToOutputScale)
    : commands_(std::move(commands)), fileName_(std::move(fileName)), windowToOutput_(windowToOutputScale) {}

void ScriptRunner::Add(std::vector<ScriptCommand> more) {
    // Dropping the finished commands keeps the list from growing when more are added again and
    // again. With 3 commands and next_ at 2, adding 2 leaves 3, and next_ starts from 0. The new
    // times must not lie before the old ones, as Apply stops at the first command not yet due.
    commands_.erase(commands_.begin(), commands_.begin() + static_cast<std::ptrdiff_t>(next_)); // done with
    next_ = 0;
    commands_.insert(commands_.end(), std::make_move_iterator(more.begin()),
                     std::make_move_iterator(more.end()));
}

ScriptRunner::Actions ScriptRunner::Apply(double now, engine::InputCollector& input,
                                          const engine::Scene& scene, platform::SdlPlatform& mouse) {
    Actions actions;
    // Remembered before the flag is cleared, so the loop below knows that this frame already holds
    // a release. Two taps due at once therefore press in frames 1 and 3 and release in frames 2
    // and 4; commands behind a waiting tap wait too, which keeps the file's order.
    const bool releasedThisFrame = releaseDue_;
    if (releaseDue_) {
        input.PointerUp();
        releaseDue_ = false;
    }
    while (next_ < commands_.size() && commands_[next_].at <= now) {
        // A press in the frame of a tap's release or press would merge with it and be lost: it waits a frame.
        if (commands_[next_].kind == Kind::Tap && (releasedThisFrame || releaseDue_)) break;
        // next_ moves on before the command runs, so one that throws is not run again.
        Run(commands_[next_++], input, scene, mouse, actions);
        // What follows a quit stays unrun, even if it is due in this frame.
        if (actions.quit) break;
    }
    return actions;
}

// Goes by frame number alone and needs no delayed release, since a recording holds its presses and
// releases as separate commands. Unlike Apply, it also runs what follows a quit in the same frame.
ScriptRunner::Actions ScriptRunner::ApplyFrame(long frame, engine::InputCollector& input) {
    Actions actions;
    for (; next_ < commands_.size() && commands_[next_].frame <= frame; ++next_)
        RunRecorded(commands_[next_], input, actions);
    return actions;
}

// Points pass through without windowToOutput_, because recorded ones are already in screen pixels.
void ScriptRunner::RunRecorded(const ScriptCommand& c, engine::InputCollector& input, Actions& actions) {
    switch (c.kind) {
    case Kind::MouseDown:
        input.PointerDown(c.point);
        break;
    case Kind::MouseMove:
        input.PointerMove(c.point);
        break;
    case Kind::MouseUp:
        input.PointerUp();
        break;
    case Kind::TouchDown:
        // The input may hand out another id than the one recorded, so the pair is kept for the
        // moves and the release that follow. A later touch with the same recorded id replaces the
        // entry.
        fingers_[c.fingerId] = input.NewFinger(c.point);
        break;
    case Kind::TouchMove:
        input.FingerMove(ReplayedFinger(c), c.point);
        break;
    case Kind::TouchUp:
        input.FingerUp(ReplayedFinger(c));
        break;
    case Kind::TouchCancel:
        input.FingerCancel(ReplayedFinger(c));
        break;
    case Kind::KeyDown:
        // Only the arrow itself: a focus move that came with it stands in the recording as its own
        // FocusMove, and sending it here too would move the focus twice.
        input.KeyDown(ToKey(c.text));
        break;
    case Kind::KeyUp:
        input.KeyUp(ToKey(c.text));
        break;
    case Kind::Escape:
        input.Escape();
        break;
    case Kind::Backspace:
        input.Backspace();
        break;
    case Kind::FocusLost:
        input.LoseFocus();
        break;
    case Kind::Tilt:
        input.Tilt(c.value);
        break;
    case Kind::Text:
        input.TypeText(c.text);
        break;
    case Kind::Screen:
        input.SetScreenSize(c.point);
        break;
    case Kind::FocusMove:
        input.MoveFocus(static_cast<engine::FocusMove>(c.value));
        break;
    case Kind::Submit:
        input.Submit();
        break;
    case Kind::PadButtonDown:
        input.PadButtonDown(c.fingerId, static_cast<engine::PadButton>(c.value));
        break;
    case Kind::PadButtonUp:
        input.PadButtonUp(c.fingerId, static_cast<engine::PadButton>(c.value));
        break;
    case Kind::PadStick:
        input.PadStick(c.fingerId, c.value);
        break;
    case Kind::PadRemoved:
        input.RemovePad(c.fingerId);
        break;
    case Kind::TouchScreen:
        input.SetTouchScreen(c.value > 0);
        break;
    case Kind::Quit:
        actions.quit = true;
        break;
    case Kind::Close:
        actions.close = true;
        break;
    case Kind::Tap:
    case Kind::PointerDown:
    case Kind::PointerMove:
    case Kind::PointerUp:
    case Kind::Screenshot:
    case Kind::MenuKey:
    case Kind::PadDown:
    case Kind::PadUp:
    case Kind::PadAxis:
        break; // never in a recording
    }
}

// Falls back to the recorded id when no touch down for that finger has been replayed.
int ScriptRunner::ReplayedFinger(const ScriptCommand& c) const {
    const auto found = fingers_.find(c.fingerId);
    return found != fingers_.end() ? found->second : c.fingerId;
}

void ScriptRunner::Run(const ScriptCommand& c, engine::InputCollector& input, const engine::Scene& scene,
                       platform::SdlPlatform& mouse, Actions& actions) {
    // Scaled for the touch commands. MoveMouse does not get this value: it hands the platform the
    // unscaled window point.
    const engine::Vec2 point = c.point * windowToOutput_;
    switch (c.kind) {
    case Kind::Tap:
        Tap(c, input, scene);
        break;
    case Kind::PointerDown:
    case Kind::PointerMove:
    case Kind::PointerUp:
        MoveMouse(c, input, mouse);
        break;
    case Kind::TouchDown:
        PressFinger(c, input, point);
        break;
    case Kind::TouchMove:
    case Kind::TouchUp:
    case Kind::TouchCancel:
        MoveFinger(c, input, point);
        break;
    case Kind::KeyDown:
        // The arrow keys steer and, in a menu, move the focus: as the platform reports them.
        input.KeyDown(ToKey(c.text));
        PressMenuKey(c.text, input);
        break;
    case Kind::MenuKey:
        PressMenuKey(c.text, input);
        break;
    case Kind::PadDown:
    case Kind::PadUp:
        // Through SDL's virtual pad, the path a real one takes; it shows in the next frame's events.
        mouse.Gamepads().SetVirtualButton(ToPadButton(c.text), c.kind == Kind::PadDown);
        break;
    case Kind::PadAxis:
        mouse.Gamepads().SetVirtualStick(c.value);
        break;
    case Kind::KeyUp:
        input.KeyUp(ToKey(c.text));
        break;
    case Kind::Escape:
        input.Escape();
        break;
    case Kind::FocusLost:
        input.LoseFocus();
        break;
    case Kind::Tilt:
        input.Tilt(c.value);
        break;
    case Kind::Text:
        // The focus of the last frame: a field tapped in this frame takes it in the next.
        if (!scene.input.textInputActive) Fail(c.line, "text: no text field has the focus (tap one first)");
        input.TypeText(c.text);
        break;
    case Kind::Screenshot:
        QueueScreenshot(c, actions);
        break;
    case Kind::Quit:
        actions.quit = true;
        break;
    case Kind::MouseDown:
    case Kind::MouseMove:
    case Kind::MouseUp:
    case Kind::Backspace:
    case Kind::Screen:
    case Kind::TouchScreen:
    case Kind::Close:
    case Kind::FocusMove:
    case Kind::Submit:
    case Kind::PadButtonDown:
    case Kind::PadButtonUp:
    case Kind::PadStick:
    case Kind::PadRemoved:
        break; // only in recordings
    }
}

void ScriptRunner::Tap(const ScriptCommand& c, engine::InputCollector& input, const engine::Scene& scene) {
    // Errors from the lookup, the cover check and the camera are plain runtime errors; the handler
    // below adds the script's file and line. Fail throws from there, so a failed tap never gets as
    // far as setting releaseDue_.
    try {
        // Laid out as drawn, so the press lands where the player would see the control.
        for (engine::GameObject* root : scene.Roots()) {
            if (auto* canvas = root->GetComponent<engine::Canvas>()) canvas->UpdateLayout();
        }
        const engine::GameObject& target = FindVisibleObject(scene, c.text);
        // A finger at its centre would press what lies on top: a tap that cannot reach the control says so.
        if (const std::optional<std::string> cover = WhatCovers(target, scene))
            throw std::runtime_error(c.text + " cannot be reached: a press at its centre lands on " + *cover);
        // Comes after both checks, so a tap that fails sends no press.
        input.PointerDown(ScreenCentreOf(target, scene));
    } catch (const std::runtime_error& e) {
        Fail(c.line, std::string("tap: ") + e.what());
    }
    // Apply sends the release at the start of its next call; until then Finished stays false, so a
    // tap at the end of a script is still let go.
    releaseDue_ = true;
}

// Through the platform's mouse, as a real mouse's events go.
void ScriptRunner::MoveMouse(const ScriptCommand& c, engine::InputCollector& input,
                             platform::SdlPlatform& mouse) {
    if (c.kind == Kind::PointerDown) mouse.MouseDown(c.point, input);
    if (c.kind == Kind::PointerMove) mouse.MouseMove(c.point, input);
    if (c.kind == Kind::PointerUp) mouse.MouseUp(input);
}

// The script names its fingers; the input hands out the ids they get, so no other source shares them.
void ScriptRunner::PressFinger(const ScriptCommand& c, engine::InputCollector& input, engine::Vec2 point) {
    // An entry in fingers_ is not proof that the finger is down, as the input may have dropped it.
    // In that case the script's id gets a new finger below.
    if (const auto held = fingers_.find(c.fingerId);
        held != fingers_.end() && input.HasFinger(held->second)) {
        input.FingerMove(held->second, point); // down again while down: a move
        return;
    }
    fingers_[c.fingerId] = input.NewFinger(point);
}

void ScriptRunner::MoveFinger(const ScriptCommand& c, engine::InputCollector& input, engine::Vec2 point) {
    const auto held = fingers_.find(c.fingerId);
    // A move, release or cancel needs a finger that both the script and the input still hold;
    // otherwise the script fails at this line.
    if (held == fingers_.end() || !input.HasFinger(held->second))
        Fail(c.line, "finger " + std::to_string(c.fingerId) + " is not down");
    const int id = held->second;
    if (c.kind == Kind::TouchMove) input.FingerMove(id, point);
    if (c.kind == Kind::TouchUp) input.FingerUp(id);
    if (c.kind == Kind::TouchCancel) input.FingerCancel(id);
    // A lifted or cancelled finger gives up its entry, so the script can use the number again; a
    // move keeps it.
    if (c.kind != Kind::TouchMove) fingers_.erase(held);
}

void ScriptRunner::QueueScreenshot(const ScriptCommand& c, Actions& actions) const {
    // Checked when the command runs, so a missing folder stops the script at the line that asked
    // for the picture.
    if (!FolderExistsFor(c.text)) {
        Fail(c.line, "screenshot: no folder '" + std::filesystem::path(c.text).parent_path().string() +
                         "' to save " + c.text + " in");
    }
    // Only queued here; the caller gets the list with the frame's actions. The line number goes
    // along so that a later problem can still be reported through Fail.
    actions.screenshots.push_back({c.text, c.line});
}

// Builds messages such as "demo.txt:12: finger 3 is not down".
void ScriptRunner::Fail(int line, const std::string& problem) const {
    throw ScriptFailure(fileName_ + ":" + std::to_string(line) + ": " + problem);
}

} // namespace app
