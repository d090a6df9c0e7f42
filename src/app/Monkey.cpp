/*
 * Drives the game with seeded random input written as script commands. While its queue of steps is
 * empty and the wait is over, Play has StartEvent draw an event and queue its whole course, each
 * command tied to a frame number. Play then takes the steps that are due, stamps them with the
 * current time, adds them to the script text and hands the same lines to the script runner. Points
 * are worked out in output pixels and divided down to window pixels only when they are written.
 */
#include "app/Monkey.h"

#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>
#include <vector>

namespace app {
namespace {

// How often each kind of event comes, out of their sum.
enum class Event { TapControl, TapScreen, PointerDrag, FingerDrag, Key, Escape, FocusLost, Tilt, Text };
struct Weighted {
    Event event;
    int weight;
};
constexpr std::array<Weighted, 9> kEvents{{{Event::TapControl, 30},
                                           {Event::TapScreen, 12},
                                           {Event::PointerDrag, 15},
                                           {Event::FingerDrag, 13},
                                           {Event::Key, 15},
                                           {Event::Escape, 5},
                                           {Event::FocusLost, 5},
                                           {Event::Tilt, 5},
                                           {Event::Text, 5}}};

// One draw: each kind of event by its weight.
Event DrawEvent(engine::Random& random) {
    // The weights sum to 105, so the draw runs from 0 to 104. A draw of 45 passes TapControl (45 -
    // 30 = 15) and TapScreen (15 - 12 = 3), and 3 is below 15, so it gives PointerDrag.
    int total = 0;
    for (const Weighted& w : kEvents)
        total += w.weight;
    int draw = random.Range(0, total);
    for (const Weighted& w : kEvents) {
        if (draw < w.weight) return w.event;
        draw -= w.weight;
    }
    // Not reached while the draw stays below the total; it gives the function a value on every
    // path.
    return kEvents.front().event;
}

// Frames a press is held, a drag moves and a key is held; frames between events, and now and then a longer
// wait that lets animations end and runs go on.
constexpr int kMaxPressFrames = 3;
constexpr int kMinDragMoves = 2;
constexpr int kMaxDragMoves = 20;
constexpr float kMaxDragStep = 120; // window pixels a frame
constexpr int kMaxKeyFrames = 20;
constexpr int kMaxGapFrames = 3;
constexpr int kLongWaitPercent = 2;
constexpr int kMinLongWait = 30;
constexpr int kMaxLongWait = 120;
// No event starts this close to the latest time a script line may have.
constexpr double kLongestEventSeconds = 10;
constexpr float kMaxTiltReading = 1;
// Typed text: letters and digits only, as "#" would start a script comment.
constexpr std::string_view kTypedLetters = "abcXYZ019";
constexpr int kMaxTypedLetters = 8;
// Finger ids clear of the autoplayer's.
constexpr int kFinger = 5;
constexpr int kCancelPercent = 20;

// The digits are significant digits, not decimals, so a very small value may come out with an
// exponent. Forty characters hold the longest result of the 17 digits used here.
std::string Number(double value, int digits) {
    std::array<char, 40> text{};
    std::snprintf(text.data(), text.size(), "%.*g", digits, value);
    return text.data();
}

// Every digit, so the script's time reads back as the very frame's.
std::string ExactTime(double seconds) {
    // Seventeen significant digits tell any two doubles apart; nine, used for points and tilts, do
    // the same for floats.
    return Number(seconds, 17);
}

// The visible interface controls whose centre lies on the screen.
std::vector<const engine::GameObject*> VisibleControls(const engine::Scene& scene) {
    // The layout is brought up to date first, so that the centres read below are where the
    // controls stand now.
    for (engine::GameObject* root : scene.Roots()) {
        if (auto* canvas = root->GetComponent<engine::Canvas>()) canvas->UpdateLayout();
    }
    std::vector<const engine::GameObject*> controls;
    const engine::Vec2 screen = scene.input.screenSize;
    scene.ForEachObject([&](engine::GameObject& o) {
        // Both components are required: the handler makes it a control, and the rectangle gives it
        // a centre to aim at.
        if (!o.ActiveInHierarchy() || o.GetComponent<engine::PointerHandler>() == nullptr ||
            o.GetComponent<engine::RectTransform>() == nullptr)
            return;
        const engine::Vec2 c = ScreenCentreOf(o, scene);
        if (c.x >= 0 && c.y >= 0 && c.x <= screen.x && c.y <= screen.y) controls.push_back(&o);
    });
    return controls;
}

} // namespace

// The runner starts with an empty script; Play adds lines to it as they fall due.
Monkey::Monkey(long events, std::uint32_t seed, float windowToOutputScale)
    : events_(events), windowToOutput_(windowToOutputScale), random_(seed),
      runner_({}, "monkey", windowToOutputScale) {}

void Monkey::Play(double now, const engine::Scene& scene, engine::InputCollector& input,
                  platform::SdlPlatform& mouse) {
    // Near the end of script time the goal drops to the events already started. The steps still
    // queued play out within the reserve, and then Finished turns true.
    if (now > kMaxScriptSeconds - kLongestEventSeconds) events_ = started_;
    // A new event waits until the last one's steps are all gone, so presses and drags never
    // overlap. It starts before the loop below, so its commands at offset 0 go out in this same
    // frame.
    if (steps_.empty() && started_ < events_ && frame_ >= nextEvent_) StartEvent(scene);
    std::string lines;
    while (!steps_.empty() && steps_.front().frame <= frame_) {
        lines += "at " + ExactTime(now) + " " + steps_.front().command + "\n";
        steps_.pop_front();
    }
    // Counted before the early return, so that frames without a command also move the queue and
    // the gaps on.
    ++frame_;
    if (lines.empty()) return;
    script_ += lines;
    // Through the script runner, so that a replay of the script gives the game this very input.
    runner_.Add(ParseScript(lines, "monkey"));
    runner_.Apply(now, input, scene, mouse);
}

// Queues every step of one event at once, then sets the earliest frame for the next.
void Monkey::StartEvent(const engine::Scene& scene) {
    ++started_;
    switch (DrawEvent(random_)) {
    case Event::TapControl:
        TapControl(scene);
        break;
    case Event::TapScreen:
        TapScreen(scene);
        break;
    case Event::PointerDrag:
        Drag(scene, "pointer down", "pointer move", "pointer up");
        break;
    case Event::FingerDrag: {
        const std::string finger = std::to_string(kFinger);
        const bool cancel = random_.Range(0, 100) < kCancelPercent;
        Drag(scene, "touch down " + finger, "touch move " + finger,
             (cancel ? "touch cancel " : "touch up ") + finger);
        break;
    }
    case Event::Key:
        PressKey();
        break;
    case Event::Escape:
        At(0, "key down escape");
        break;
    case Event::FocusLost:
        At(0, "focus lost");
        break;
    case Event::Tilt:
        At(0, "tilt " + Number(random_.Range(-kMaxTiltReading, kMaxTiltReading), 9));
        break;
    case Event::Text:
        TypeText(scene);
        break;
    }
    // The wait counts from the event's last command. A drag of 5 moves begun at frame 100 is
    // released at 106, and with a gap of 2 the next event may start at 109.
    const long last = steps_.empty() ? frame_ : steps_.back().frame;
    const bool longWait = random_.Range(0, 100) < kLongWaitPercent;
    nextEvent_ =
        last + 1 +
        (longWait ? random_.Range(kMinLongWait, kMaxLongWait + 1) : random_.Range(0, kMaxGapFrames + 1));
}

// With no control in view it taps anywhere instead, so the event still gives input.
void Monkey::TapControl(const engine::Scene& scene) {
    const std::vector<const engine::GameObject*> controls = VisibleControls(scene);
    if (controls.empty()) {
        TapScreen(scene);
        return;
    }
    const engine::GameObject& control =
        *controls[static_cast<std::size_t>(random_.Range(0, static_cast<int>(controls.size())))];
    const engine::Vec2 centre = ScreenCentreOf(control, scene);
    // The control's path follows as a script comment: it tells a reader what was pressed and has
    // no effect on a replay.
    At(0, "pointer down " + Point(centre.x, centre.y) + "  # " + control.Path());
    At(random_.Range(1, kMaxPressFrames + 1), "pointer up");
}

void Monkey::TapScreen(const engine::Scene& scene) {
    At(0, "pointer down " + RandomPoint(scene));
    At(random_.Range(1, kMaxPressFrames + 1), "pointer up");
}

// A random walk: each move shifts x and y separately by up to one step and is clamped to the
// screen.
void Monkey::Drag(const engine::Scene& scene, const std::string& down, const std::string& move,
                  const std::string& up) {
    const engine::Vec2 screen = scene.input.screenSize;
    engine::Vec2 p{random_.Range(0.0f, screen.x), random_.Range(0.0f, screen.y)};
    At(0, down + " " + Point(p.x, p.y));
    const int moves = random_.Range(kMinDragMoves, kMaxDragMoves + 1);
    // Points here are in output pixels, so the limit is scaled up. At a scale of 2 the step is 240
    // output pixels, which Point writes as 120 window pixels.
    const float step = kMaxDragStep * windowToOutput_;
    for (int i = 1; i <= moves; ++i) {
        p.x = std::clamp(p.x + random_.Range(-step, step), 0.0f, screen.x);
        p.y = std::clamp(p.y + random_.Range(-step, step), 0.0f, screen.y);
        At(i, move + " " + Point(p.x, p.y));
    }
    // The release comes one frame after the last move, so that move has a frame of its own.
    At(moves + 1, up);
}

// Only into a focused text field: typing with none is a script error.
void Monkey::TypeText(const engine::Scene& scene) {
    // The tap made instead may be the one that focuses a field for a later event.
    if (!scene.input.textInputActive) {
        TapControl(scene);
        return;
    }
    std::string text;
    const int letters = random_.Range(1, kMaxTypedLetters + 1);
    for (int i = 0; i < letters; ++i)
        text +=
            kTypedLetters[static_cast<std::size_t>(random_.Range(0, static_cast<int>(kTypedLetters.size())))];
    At(0, "text " + text);
}

void Monkey::PressKey() {
    const std::string key = random_.Range(0, 2) == 0 ? "left" : "right";
    At(0, "key down " + key);
    At(random_.Range(1, kMaxKeyFrames + 1), "key up " + key);
}

std::string Monkey::RandomPoint(const engine::Scene& scene) {
    const engine::Vec2 screen = scene.input.screenSize;
    return Point(random_.Range(0.0f, screen.x), random_.Range(0.0f, screen.y));
}

std::string Monkey::Point(float outputX, float outputY) const {
    return Number(outputX / windowToOutput_, 9) + " " + Number(outputY / windowToOutput_, 9);
}

// The offset counts from the frame now being played. Steps must be added in frame order: Play
// looks only at the front of the queue, and StartEvent takes the back as the event's end.
void Monkey::At(long frameOffset, std::string command) {
    steps_.push_back({frame_ + frameOffset, std::move(command)});
}

} // namespace app
