// The enemy's body templates and its model agree: the skin's joints are the ragdoll's bones at
// their rest places, so a body that has not moved draws exactly as modelled, and the hierarchy
// keeps the push body where the killer looks for it.
#include <gtest/gtest.h>

#include "ShippedGame.h"
#include "engine/content/Assets.h"
#include "engine/content/Content.h"
#include "engine/core/Object.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SkinnedMeshRenderer.h"

using namespace engine;

namespace {

class EnemyModel : public gametest::ShippedGameWorld, public ::testing::WithParamInterface<const char*> {};

TEST_P(EnemyModel, BonesRestWhereTheSkinWasBoundAndThePushBodyIsThreeLevelsDown) {
    world.CreateScene("enemy model");
    std::string err;
    const Template* t = Assets::LoadTemplate(GetParam(), &err);
    ASSERT_NE(t, nullptr) << err;
    Object* body = TryInstantiate(t, nullptr, err);
    ASSERT_NE(body, nullptr) << err;
    body->transform().SetPosition({3, 0, -2});

    auto* r = body->GetComponent<SkinnedMeshRenderer>();
    ASSERT_NE(r, nullptr);
    ASSERT_NE(r->mesh, nullptr);
    ASSERT_TRUE(r->mesh->skinned()) << r->mesh->path();
    std::vector<mat4> joints;
    ASSERT_TRUE(r->JointMatrices(joints));
    const mat4 expected = body->transform().localToWorld();
    for (size_t j = 0; j < joints.size(); ++j)
        for (int c = 0; c < 4; ++c)
            for (int k = 0; k < 4; ++k)
                EXPECT_NEAR(joints[j][c][k], expected[c][k], 2e-3f) << r->mesh->skin.jointNames[j];

    Transform& push = *body->transform().GetChild(0)->GetChild(0)->GetChild(0);
    EXPECT_NE(push.object().GetComponent<Rigidbody>(), nullptr) << push.object().name();
}

INSTANTIATE_TEST_SUITE_P(Looks, EnemyModel,
                         ::testing::Values("templates/enemy_body.json", "templates/enemy_body_1.json",
                                           "templates/enemy_body_2.json"));

}  // namespace
