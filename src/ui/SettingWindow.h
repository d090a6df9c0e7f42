#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Wiring.h"

#include <string>

namespace engine {
class GameObject;
class Image;
class Slider;
class Text;
} // namespace engine

namespace skyhop {

// The settings pop-up: music and sound switches, the tilt and sliding control modes, and the sliding
// sensitivity, which takes presses only in the sliding mode: in the others it shows faded under a note that
// says so, so the window keeps its shape. Every change is stored at once.
class SettingWindow : public engine::Component {
public:
    static constexpr int kTiltMode = 101;
    static constexpr int kSlidingMode = 110;
    static constexpr int kClickMode = 111;
    // A mode card's marks of the chosen mode (the developer panel's card has them too).
    static constexpr engine::ChildSlot kModeRing{4, "Ring"};
    static constexpr engine::ChildSlot kModeTick{5, "Tick"};

    std::string open;                          // sprite of a switch that is on
    std::string close;                         // sprite of a switch that is off
    engine::Image* Music = nullptr;            // the music switch's picture
    engine::Image* Audio = nullptr;            // the sound switch's picture
    engine::Image* ReduceMotion = nullptr;     // the reduced-motion switch's picture, on while motion is less
    engine::GameObject* GravityMode = nullptr; // its ring and tick mark tilt as chosen
    engine::GameObject* SlidingMode = nullptr; // its ring and tick mark sliding as chosen
    engine::Slider* SlidingForce = nullptr;
    engine::Text* slidingNumber = nullptr;
    engine::GameObject* sliderOff = nullptr; // the veil and note over the slider outside the sliding mode

    void OnEnable() override;

    void Btn_SwitchMusic();
    void Btn_SwitchAudio();
    // Shakes, pop-ups and slides stand still (the rules and timings do not change); stored at once.
    void Btn_SwitchReduceMotion();
    // Only the three known codes are taken; any other would leave a hero that cannot be steered.
    void Btn_SwitchOperationMode(int index);
    // Both mode cards hold their marks where the window looks for them; throws engine::LayoutError.
    void CheckLayout() const;
    void Btn_SliderValueMemory();
    void Btn_CloseSelf();
    void InvokeCloseWindow();

    void SwitchMusicBtnImg();
    void SwitchControlModeImage(int index);
    // Shows the stored step without raising the slider's change event, so showing writes nothing.
    void SliderUIShow();

private:
    void ShowSlider(bool takesPresses);

    float aniTime = 0.3f;
};

} // namespace skyhop
