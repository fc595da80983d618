/*
 * Replays, without running the game, where the player stands in each battle zone and tests whether
 * the enemies there can be woken and seen. CheckEnemyReach groups the level rows by scene, and
 * CheckScene builds each scene once for its rows. For a row, TrackFor finds the animation clip
 * that the row's track number selects, and Pose samples the rig's placement at each zone event of
 * that clip. The enemies of the matching wave are then tested against the fixed box colliders,
 * which are held as matrices into a unit cube so that Inside and Crosses stay simple.
 */
#include "game/EnemyReach.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "enemies/EnemyBasic.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/content/Assets.h"
#include "engine/content/SceneBuilder.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/EnemyIterationCounter.h"
#include "game/GameController.h"
#include "game/TransformChain.h"

using namespace engine;

namespace {
namespace sight {

// Barrels, ragdolls and other bodies move or fall: only what stays put hides an enemy for good.
bool Fixed(const Object& o) {
    // The climb includes the object itself, so a wall parented to an animated door or to an enemy
    // does not count as fixed either.
    for (const Transform* t = &o.transform(); t; t = t->parent())
        if (t->object().GetComponent<Rigidbody>() || t->object().GetComponent<EnemyBasic>() ||
            t->object().GetComponent<Animator>())
            return false;
    return true;
}

// A box of any size and rotation becomes the same unit cube under toLocal. With size (2, 4, 1), a
// point 1 m from the centre along the box's x axis lands at x = 0.5, right on the face.
struct Box {
    mat4 toLocal;  // world to the box's own unit space: inside is |x|, |y|, |z| <= 0.5
    const Object* owner;
};

// The comparison is strict, so a point lying exactly on a face is not inside.
bool Inside(const Box& b, vec3 p) {
    const vec3 q = vec3(b.toLocal * vec4(p, 1));
    return std::abs(q.x) < 0.5f && std::abs(q.y) < 0.5f && std::abs(q.z) < 0.5f;
}

// Whether the segment from a to b passes through the box (slab test in the box's unit space).
bool Crosses(const Box& b, vec3 a, vec3 c) {
    const vec3 p = vec3(b.toLocal * vec4(a, 1)), d = vec3(b.toLocal * vec4(c, 1)) - p;
    // t0 and t1 bound the part of the segment that lies within the slabs seen so far. Starting at
    // 0 and 1 keeps hits behind the start or beyond the end from counting.
    float t0 = 0, t1 = 1;
    for (int i = 0; i < 3; ++i) {
        // Nearly parallel to this pair of faces: dividing by d[i] would blow up, so the segment
        // either misses the slab entirely or is not limited by it.
        if (std::abs(d[i]) < 1e-7f) {
            if (std::abs(p[i]) >= 0.5f) return false;
            continue;
        }
        // For p = -2 and d = 4 the segment enters at 1.5 / 4 = 0.375 and leaves at 2.5 / 4 =
        // 0.625. A negative d yields the two in reverse order, hence the swap.
        float u = (-0.5f - p[i]) / d[i], v = (0.5f - p[i]) / d[i];
        if (u > v) std::swap(u, v);
        t0 = std::max(t0, u);
        t1 = std::min(t1, v);
        if (t0 > t1) return false;
    }
    return true;
}

// Finds the clip of the state that "level" equal to selector leads to in the first layer.
// Transitions from any state are searched first, then those of each state, and the first match
// wins. Returns null when there is no such parameter, layer or transition.
const AnimationClip* TrackFor(const AnimatorController& c, int selector) {
    int level = -1;
    for (size_t i = 0; i < c.parameters.size(); ++i)
        if (c.parameters[i].name == "level") level = static_cast<int>(i);
    if (level < 0 || c.layers.empty()) return nullptr;
    const AnimatorLayer& layer = c.layers[0];
    // One matching condition is enough; the transition's other conditions are not looked at. The
    // target index is checked here, so the callers can index layer.states directly.
    auto answers = [&](const AnimatorTransition& t) {
        for (const AnimatorCondition& k : t.conditions)
            if (k.parameter == level && k.mode == ConditionMode::Equals &&
                static_cast<int>(k.threshold) == selector)
                return t.to >= 0 && t.to < static_cast<int>(layer.states.size());
        return false;
    };
    for (const AnimatorTransition& t : layer.anyState)
        if (answers(t)) return layer.states[static_cast<size_t>(t.to)].clip;
    for (const AnimatorState& s : layer.states)
        for (const AnimatorTransition& t : s.transitions)
            if (answers(t)) return layer.states[static_cast<size_t>(t.to)].clip;
    return nullptr;
}

// The rig's local position and yaw at clip time t, from the track's own curves; what it does not
// animate keeps the rest pose.
void Pose(const AnimationClip& clip, float t, vec3& pos, float& yaw) {
    for (const ClipCurve& c : clip.curves) {
        // An empty path means the curve drives the rig itself; curves for its children do not move
        // the player's standing point.
        if (!c.path.empty()) continue;
        if (c.target == ClipTarget::LocalPosition && c.channel >= 0 && c.channel < 3)
            pos[c.channel] = c.Evaluate(t);
        if (c.target == ClipTarget::LocalRotation && c.channel == 1) yaw = c.Evaluate(t);
    }
}

struct Row {
    std::string where;  // the level row, for the message
    int set = 0, track = 0;
};

void CheckScene(World& world, const std::string& sceneFile, const std::vector<Row>& rows,
                std::vector<std::string>& errors) {
    json doc;
    if (!ReadJsonFile(Assets::FullPath(sceneFile), doc).empty()) return;  // reported elsewhere
    Scene& scene = world.CreateScene("validate reach");
    SceneBuilder b(world, &scene, sceneFile);
    GameController* gc = nullptr;
    Object* rig = nullptr;
    if (b.BuildScene(doc) && b.Resolve())
        for (Object* o : b.batch()) {
            // The first controller and the first object tagged "Player" in batch order are used;
            // later ones are ignored.
            if (!gc) gc = o->GetComponent<GameController>();
            if (!rig && o->CompareTag("Player")) rig = o;
        }
    // The view shots are aimed through: the rig's first-drawn camera (the weapon's draws after it).
    const Camera* cam = nullptr;
    if (rig)
        for (Camera* c : rig->GetComponentsInChildren<Camera>())
            if (!cam || c->depth < cam->depth) cam = c;
    const Animator* anim = rig ? rig->GetComponent<Animator>() : nullptr;
    if (gc && cam && anim && anim->controller) {
        // Where the camera sits on the rig, whatever the rig's rest placement.
        const vec3 eye = rig->transform().InverseTransformPoint(cam->transform().position());
        // The clip's curves are relative to the rig's parent, so poses are taken to world space
        // through the parent's matrix, or left as they are when the rig is a root.
        const Transform* parent = rig->transform().parent();
        const mat4 toWorld = parent ? parent->localToWorld() : mat4(1);
        for (const Row& row : rows) {
            // A row whose set index is out of range or names an empty slot is skipped without a
            // message here.
            if (row.set < 0 || row.set >= static_cast<int>(gc->enemies.size()) || !gc->enemies[row.set])
                continue;
            const EnemyIterationCounter& set = *gc->enemies[static_cast<size_t>(row.set)];
            std::vector<Box> boxes;
            for (Object* o : b.batch()) {
                bool skip = !game::IsActiveChain(*o) || !Fixed(*o);
                // As in the level being played, only the row's own set is present: boxes under the
                // other sets and under the set's uselessOptimizeObjects would be destroyed at the
                // start and cannot block the view.
                for (size_t j = 0; j < gc->enemies.size() && !skip; ++j)
                    skip = static_cast<int>(j) != row.set && gc->enemies[j] &&
                           game::IsUnder(*o, &gc->enemies[j]->object());
                for (auto& u : set.uselessOptimizeObjects)
                    skip = skip || (u && game::IsUnder(*o, u.get()));
                if (skip) continue;
                // Only enabled, solid box colliders become walls; other collider shapes are not
                // considered. The matrix is the inverse of placing a unit cube at the collider's
                // centre, scaled to its size.
                for (BoxCollider* c : o->GetComponents<BoxCollider>())
                    if (c->enabled() && !c->isTrigger)
                        boxes.push_back(
                            {glm::inverse(o->transform().localToWorld() * glm::translate(mat4(1), c->center) *
                                          glm::scale(mat4(1), c->size)),
                             o});
            }
            const AnimationClip* clip = TrackFor(*anim->controller, row.track);
            if (!clip) continue;  // the level table's own check names a track that is missing
            // The n-th "ActivateBattleZone" event belongs to wave n, counted from 0 in the order
            // of the clip's events; other events do not advance the count. Events beyond the last
            // wave end the loop.
            size_t zone = 0;
            for (const ClipEvent& ev : clip->events) {
                if (ev.action != "ActivateBattleZone") continue;
                const size_t w = zone++;
                if (w >= set.enemyIterations.size()) break;
                // Seeded with the rig's rest position, so an axis the clip has no curve for keeps
                // its authored value.
                vec3 local = rig->transform().localPosition();
                float yaw = 0;
                Pose(*clip, ev.time, local, yaw);
                const mat4 at = toWorld * glm::translate(mat4(1), local) *
                                glm::rotate(mat4(1), glm::radians(yaw), vec3(0, 1, 0));
                // The player is the rig's origin in this pose. The camera is the stored eye offset
                // carried along with it, so it turns with the yaw.
                const vec3 player = vec3(at[3]), camera = vec3(at * vec4(eye, 1));
                for (auto& e : set.enemyIterations[w].enemyOnIteration) {
                    if (!e) continue;
                    const std::string who = row.where + ", zone " + std::to_string(w) + ": " + sceneFile +
                                            " enemy '" + e->object().name() + "'";
                    const vec3 spawn = e->transform().position();
                    const vec3 stand = e->cover ? e->cover->position() : spawn;
                    // Both points are tested 0.9 m above their position, roughly at body height,
                    // so the floor they stand on does not count as burying them.
                    const Box* buried = nullptr;
                    for (const Box& box : boxes)
                        for (vec3 p : {spawn, stand})
                            if (!buried && Inside(box, p + vec3(0, 0.9f, 0))) buried = &box;
                    if (buried) {
                        errors.push_back(who +
                                         ": its spawn or cover point is inside the level's geometry ('" +
                                         buried->owner->name() + "')");
                        // A buried enemy gets this one message; wake distance and visibility are
                        // not tested for it.
                        continue;
                    }
                    char m[220];
                    const float d = glm::distance(player, spawn);
                    // Only passive enemies need waking. The distance is measured to the spawn
                    // point and must be strictly smaller: with a wake distance of 12, a player at
                    // exactly 12 m is reported.
                    if (e->myBehavior == EnemyBasic::Behavior::Passive &&
                        (!e->distanceAttack || d >= e->distance)) {
                        std::snprintf(m, sizeof m,
                                      " never wakes: the player stands %.1f m from it in its zone, its wake "
                                      "distance is %.1f m%s",
                                      static_cast<double>(d), static_cast<double>(e->distance),
                                      e->distanceAttack ? "" : " and distanceAttack is off");
                        errors.push_back(who + m);
                    }
                    // Some part of it, from the shins to the head (kneeling lower), must be in sight.
                    bool seen = false;
                    const Box* wall = nullptr;
                    for (float h : {0.5f, 0.8f, 1.1f, 1.45f}) {
                        // A kneeling enemy at a cover point is tested at 0.5, 0.8 and 1.1 m only;
                        // 1.45 would be above its head.
                        if (e->kneel && e->cover && h > 1.15f) break;
                        const vec3 target = stand + vec3(0, h, 0);
                        // Stop short of the enemy: a crate it kneels against may touch it.
                        const vec3 end = target - 0.25f * glm::normalize(target - camera);
                        const Box* blocked = nullptr;
                        for (const Box& box : boxes)
                            if (!blocked && Crosses(box, camera, end)) blocked = &box;
                        // One clear line of sight is enough. When none is clear, the first height
                        // was blocked too, so wall is set and the message below can name its
                        // owner.
                        if (!blocked) seen = true;
                        if (!wall) wall = blocked;
                    }
                    if (!seen)
                        errors.push_back(who + ": the player's camera cannot see it where it fights (" +
                                         (e->cover ? "its cover point" : "its spawn point") + "): '" +
                                         wall->owner->name() + "' is in the way");
                }
            }
        }
    }
    b.Discard();
    world.UnloadSceneNow(scene);
}

}  // namespace sight
}  // namespace

void CheckEnemyReach(World& world, const std::vector<std::string>& build, const json& worlds,
                     const std::string& mainFile, std::vector<std::string>& errors) {
    // Grouping by scene index means a scene shared by several levels is built only once, and the
    // ordered map gives the messages a stable order.
    std::map<int, std::vector<sight::Row>> byScene;
    for (size_t w = 0; worlds.is_array() && w < worlds.size(); ++w) {
        // A world without "levels" is treated as having none.
        const json& levels = worlds[w].contains("levels") ? worlds[w]["levels"] : json::array();
        for (size_t l = 0; levels.is_array() && l < levels.size(); ++l) {
            const json& r = levels[l];
            if (!r.is_object()) continue;
            // A missing sceneID reads as 0 and is dropped by the range test that follows.
            const int scene = r.value("sceneID", 0);
            if (scene < 2 || scene >= static_cast<int>(build.size())) continue;  // the table's own check
            // The label counts from 1: world index 0 and level index 3 become "level 1-4".
            byScene[scene].push_back(
                {mainFile + ": level " + std::to_string(w + 1) + "-" + std::to_string(l + 1),
                 r.value("enemyPoolID", 0), r.value("animationTriggerPoint", 0)});
        }
    }
    for (const auto& [scene, rows] : byScene)
        sight::CheckScene(world, build[static_cast<size_t>(scene)], rows, errors);
}
