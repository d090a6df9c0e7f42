#pragma once

#include "engine/Math.h"

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class GameObject;

// What a track drives on its target object.
enum class AnimProperty {
    Position, // local position; an interface element's anchored position
    Scale,    // local scale
    Rotation, // local rotation, degrees
    Color,    // the colour of a SpriteRenderer, Image or Text
    Sprite,   // the sprite of a SpriteRenderer or Image; held until the next key
};

template <class T> struct Keyframe {
    float time = 0;
    T value{};
};

// One property of one object, animated by keys: linear between keys, held before the first and after the
// last.
class AnimationTrack {
public:
    // path names the target from the player's object, a child a step: "" is the object itself, "Hand" its
    // first child named Hand, "0/1" child 1 of child 0 (a step of digits is an index). Keys are sorted by
    // time. Throws std::invalid_argument for a bad path or no keys.
    static AnimationTrack LocalPosition(std::string_view path, std::vector<Keyframe<Vec3>> keys);
    static AnimationTrack LocalScale(std::string_view path, std::vector<Keyframe<Vec3>> keys);
    static AnimationTrack LocalRotation(std::string_view path, std::vector<Keyframe<float>> keys);
    static AnimationTrack Colour(std::string_view path, std::vector<Keyframe<Color>> keys);
    static AnimationTrack Sprite(std::string_view path, std::vector<Keyframe<std::string>> keys);

    AnimProperty Property() const { return property_; }
    const std::string& Path() const { return path_; }

    // Sets the property of the target below root to its value at time; a missing target is skipped.
    void Apply(GameObject& root, float time) const;
    // The object the path leads to from root; null when there is none.
    GameObject* FindTarget(GameObject& root) const;

private:
    using Keys = std::variant<std::vector<Keyframe<Vec3>>, std::vector<Keyframe<float>>,
                              std::vector<Keyframe<Color>>, std::vector<Keyframe<std::string>>>;

    // One step down the tree: a child's index, or its name when the index is -1.
    struct ChildStep {
        int index = -1;
        std::string name;
    };

    AnimationTrack(std::string_view path, AnimProperty property, Keys keys);
    static std::vector<ChildStep> ParseChildPath(std::string_view path);

    std::string path_;
    std::vector<ChildStep> childPath_;
    AnimProperty property_;
    Keys keys_;
};

struct AnimationClip {
    std::string name;
    float length = 0; // seconds
    bool loop = false;
    std::vector<AnimationTrack> tracks;

    void Apply(GameObject& root, float time) const;
};

} // namespace engine
