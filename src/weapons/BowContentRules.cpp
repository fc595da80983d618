/*
 * Registers one content rule that picks out the bow weapons by the BowScript on their gun
 * template's root, then checks the two templates each one refers to. Model and arrow checks append
 * to the same error list, so a fault in one weapon doesn't keep the others from being checked.
 * ComponentIndex does the component lookups and looks at the root object alone: a component on a
 * child doesn't count.
 */
#include "weapons/BowContentRules.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/content/Assets.h"
#include "engine/content/Content.h"
#include "game/WeaponData.h"

using engine::Assets;
using engine::json;

namespace {

// Index of the first component of this type on a template's root object, or -1.
int ComponentIndex(const json& root, const std::string& type) {
    // A template without a components list gets an empty array here, so the loop is skipped and
    // the result is -1.
    const json& comps = root.value("components", json::array());
    for (size_t i = 0; i < comps.size(); ++i)
        if (comps[i].is_object() && comps[i].value("type", "") == type) return static_cast<int>(i);
    return -1;
}

void CheckBowModel(const engine::Template& model, std::vector<std::string>& errors) {
    const json& root = model.root;
    const int animator = ComponentIndex(root, "Animator");
    if (animator < 0) {
        errors.push_back(model.path() +
                         ": /object/components: a BowScript model needs an Animator on its root");
        return;
    }
    // The index came from ComponentIndex, so the entry exists and this lookup on a const value
    // can't miss.
    const json& fields = root["components"][static_cast<size_t>(animator)].value("fields", json::object());
    if (!fields.contains("controller") || !fields["controller"].is_string()) return;  // the loader says so
    const std::string controllerPath = fields["controller"].get<std::string>();
    std::string err;
    auto* controller = Assets::Load<engine::AnimatorController>(controllerPath, &err);
    if (!controller) return;
    for (const char* trigger : {"shoot", "end"}) {
        bool found = false;
        // Name and type must both match: a bool called "shoot" still leaves the trigger reported
        // as needed.
        for (const auto& p : controller->parameters)
            found = found || (p.name == trigger && p.type == engine::AnimatorParameterType::Trigger);
        if (!found)
            errors.push_back(controllerPath + ": /parameters: the bow's state machine needs the trigger \"" +
                             trigger + "\" (BowScript sets it from the player's " +
                             (std::string(trigger) == "shoot" ? "shot" : "reload") + " flag)");
    }
}

// Reports each absent component separately, so an arrow with just a Rigidbody yields two messages.
void CheckArrow(const engine::Template& arrow, const std::string& weapon, std::vector<std::string>& errors) {
    for (const char* type : {"ArrowLogic", "BulletDistance", "Rigidbody"})
        if (ComponentIndex(arrow.root, type) < 0)
            errors.push_back(arrow.path() + ": /object/components: the arrow of " + weapon +
                             " needs the component " + type + " on its root (" +
                             (std::string(type) == "ArrowLogic" ? "it flies, sticks and pins"
                              : std::string(type) == "BulletDistance"
                                  ? "it kills what it touches"
                                  : "it launches itself with an impulse") +
                             ")");
}

}  // namespace

void RegisterBowContentRules() {
    engine::AddContentRule("bow weapons", [](std::vector<std::string>& errors) {
        // Every weapon data file, in name order, whether or not the director lists it.
        std::vector<std::string> files;
        // With an error code passed in, a folder that can't be opened gives an empty range instead
        // of an exception, and the rule then adds no errors.
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(Assets::FullPath("data/weapons"), ec))
            if (e.path().extension() == ".json")
                files.push_back("data/weapons/" + e.path().filename().string());
        // Directory iteration has no specified order; sorting keeps the messages in the same order
        // from run to run.
        std::sort(files.begin(), files.end());
        for (const std::string& path : files) {
            std::string err;
            auto* w = Assets::Load<WeaponData>(path, &err);
            // A weapon that doesn't load, has no gun template or isn't a bow is passed over
            // without a message from this rule.
            if (!w || !w->gunPrefab || ComponentIndex(w->gunPrefab->root, "BowScript") < 0) continue;
            CheckBowModel(*w->gunPrefab, errors);
            if (!w->bulletPrefab)
                errors.push_back(path + ": /fields/bulletPrefab: a bow weapon needs its arrow template");
            else
                CheckArrow(*w->bulletPrefab, path, errors);
        }
    });
}
