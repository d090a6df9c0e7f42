/*
 * Steps a scene holding no objects and expects none afterwards.
 */
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

TEST(SceneSmoke, EmptySceneSteps) {
    engine::Scene scene;
    scene.Step(0.016f);
    EXPECT_EQ(scene.ObjectCount(), 0);
}
