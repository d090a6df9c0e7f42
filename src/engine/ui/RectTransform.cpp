/*
 * Turns anchors, pivot, position and size delta into a local position and a rectangle. Parents go
 * first, since a child is placed in the rectangle its parent has just got. Drawing and hit tests
 * read the stored result, so a changed field shows only after the next Layout.
 */
#include "engine/ui/RectTransform.h"

#include "engine/scene/GameObject.h"

namespace engine {

void RectTransform::StretchToParent() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {0, 0};
    sizeDelta = {0, 0};
}

void RectTransform::AnchorAt(Vec2 anchor, Vec2 position, Vec2 size) {
    anchorMin = anchor;
    anchorMax = anchor;
    // With anchor (1, 1) and position zero, the element's top right corner lies on its parent's.
    pivot = anchor;
    anchoredPosition = position;
    sizeDelta = size;
}

void RectTransform::Layout(const Rect& parentLocalRect, LayoutScope scope) {
    const Vec2 parentSize = parentLocalRect.size;
    const Vec2 boxMin{parentLocalRect.min.x + anchorMin.x * parentSize.x,
                      parentLocalRect.min.y + anchorMin.y * parentSize.y};
    const Vec2 boxMax{parentLocalRect.min.x + anchorMax.x * parentSize.x,
                      parentLocalRect.min.y + anchorMax.y * parentSize.y};
    // In a parent 1000 wide, anchors 0 and 1 with sizeDelta.x = -40 give a width of 960; a centred
    // pivot makes it run from -480 to 480.
    const Vec2 size = boxMax - boxMin + sizeDelta;
    const Vec2 anchorPoint{Lerp(boxMin.x, boxMax.x, pivot.x), Lerp(boxMin.y, boxMax.y, pivot.y)};
    const Vec2 origin = anchorPoint + anchoredPosition;

    const Vec3 local = transform().LocalPosition();
    transform().SetLocalPosition({origin.x, origin.y, local.z});
    rect_ = {{-pivot.x * size.x, -pivot.y * size.y}, size};

    for (GameObject* child : gameObject().Children()) {
        if (scope == LayoutScope::Shown && !child->ActiveSelf()) continue;
        if (RectTransform* rt = child->GetComponent<RectTransform>()) rt->Layout(rect_, scope);
    }
}

Vec2 RectTransform::CanvasToLocal(Vec2 canvasPoint) const {
    return transform().InverseTransformPoint(Vec3(canvasPoint)).xy();
}

Vec2 RectTransform::LocalToCanvas(Vec2 localPoint) const {
    return transform().TransformPoint(Vec3(localPoint)).xy();
}

} // namespace engine
