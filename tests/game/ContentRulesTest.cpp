// The content validator's game rules, on copies of the shipped content with one fault each.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

#include "GameTypes.h"
#include "engine/Engine.h"
#include "engine/content/Assets.h"
#include "engine/content/Content.h"
#include "engine/core/World.h"

namespace fs = std::filesystem;
using engine::json;

namespace {

// One row of the fault table at the end, which drives the single test below. The test copies the
// shipped content, lets `apply` break it, validates the copy and looks for `expected` among the
// error lines. An empty `expected` turns the check round: the content must give no error at all.
struct Fault {
    // Becomes the last part of the test's name and part of its temporary folder's name, so it must
    // be unique and made of letters and digits. The test body also compares it to allow extra
    // error lines for two rows.
    const char* name;
    // Breaks the copy under `root`. The main scene must be changed through `mainScene`: the test
    // writes that value over scenes/main.json after this call, so an edit of the file itself would
    // be lost. Other files are edited on disk.
    std::function<void(json& mainScene, const fs::path& root)> apply;
    const char* expected;     // a piece of the one error line
    bool unreadable = false;  // takes away read access, which root keeps
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of `Fault`.
// Without it a failing row would be printed as the raw bytes of the struct.
void PrintTo(const Fault& f, std::ostream* os) {
    *os << f.name;
}

// Returns a reference into `scene`, so an assignment through it changes the scene that the test
// later writes out. Looks only at the top-level objects, not at their children.
json& GameCoreFields(json& scene) {
    for (auto& o : scene["objects"])
        for (auto& c : o["components"])
            if (c["type"] == "GameCore") return c["fields"];
    // Ends the test as failed at once instead of letting a row run on with no fault applied.
    throw std::runtime_error("no GameCore in the main scene");
}

// The object with this content id anywhere in a scene's object tree.
json* FindId(json& objects, const std::string& id) {
    // Depth first, an object before its children, so the first match in document order wins. The
    // pointer leads into the caller's tree: edits through it take effect there, and adding to or
    // erasing from an array that holds the object can invalidate it.
    for (auto& o : objects) {
        if (o.value("id", "") == id) return &o;
        if (o.contains("children"))
            if (json* f = FindId(o["children"], id)) return f;
    }
    // Reached for an empty list or an unknown id. The rows that call this assert on the result
    // before they use it.
    return nullptr;
}

// Reads, changes and rewrites one file of the copy. Both streams are temporaries that close at the
// end of their own statement, so the file is closed before it is opened for writing and complete
// when the validator reads it.
void EditJson(const fs::path& file, const std::function<void(json&)>& edit) {
    json doc;
    std::ifstream(file) >> doc;
    edit(doc);
    std::ofstream(file) << doc.dump(1);
}

// Needs no state of its own: each row builds its folder and world inside the test body.
class ContentRules : public ::testing::TestWithParam<Fault> {};

// The order matters: copy, break, validate, put the shared state back, delete the folder, and only
// then judge. A failed or early-returning check therefore leaves neither a folder nor a changed
// asset root behind.
TEST_P(ContentRules, OneFaultGivesOneClearError) {
    // For root the permission change would have no effect, so the expected error could not appear.
    if (GetParam().unreadable && ::geteuid() == 0) GTEST_SKIP() << "root reads every file and folder";
    // The fault's name and the process id keep rows apart when several test processes run at the
    // same time.
    const fs::path root = fs::temp_directory_path() / ("slowfire_rules_" + std::string(GetParam().name) +
                                                       "_" + std::to_string(::getpid()));
    // A folder left by an aborted run with the same process id would make the copy throw, since
    // `fs::copy` does not overwrite existing files by default.
    fs::remove_all(root);
    fs::copy(SLOWFIRE_CONTENT_DIR, root, fs::copy_options::recursive);
    json scene;
    std::ifstream(root / "scenes/main.json") >> scene;
    GetParam().apply(scene, root);
    // Written for every row, even one that leaves the scene alone; the file then differs at most
    // in layout.
    std::ofstream(root / "scenes/main.json") << scene.dump(1);

    engine::Assets::Clear();
    engine::World world;
    engine::EngineOptions options;
    options.contentRoot = root.string();
    engine::InitEngine(world, options);
    RegisterGameTypes();
    std::vector<std::string> errors = engine::ValidateContent(world);
    // The assets' root is shared by the whole process and not owned by `world`, so it goes back to
    // the shipped content before the copy is deleted. `errors` holds plain strings and stays valid
    // after that.
    engine::Assets::Clear();
    engine::Assets::SetRoot(SLOWFIRE_CONTENT_DIR);
    // Only one row creates `locked`. For the others the call fails, and passing `ec` keeps that
    // from throwing. Where the folder exists, its rights must come back first, or `remove_all`
    // could not list it.
    std::error_code ec;
    fs::permissions(root / "locked", fs::perms::owner_all, ec);
    // Removes symbolic links themselves without following them, so the rows that link back to a
    // parent folder cannot lead it astray.
    fs::remove_all(root);

    // The clean row proves that the copy by itself gives no error, so an error in another row
    // comes from its fault. `errors.front()` is evaluated only when the check fails, which means
    // there is an element.
    if (std::string(GetParam().expected).empty()) {
        EXPECT_TRUE(errors.empty()) << errors.front();
        return;
    }
    // Must stop the test here, because the message of the next check reads `errors.front()`.
    ASSERT_FALSE(errors.empty());
    // A substring match, so a row can pin the file and field and leave the rest of the wording
    // open.
    const bool named = std::any_of(errors.begin(), errors.end(), [](const std::string& e) {
        return e.find(GetParam().expected) != std::string::npos;
    });
    EXPECT_TRUE(named) << errors.front();
    // An empty table also leaves the start position outside it, and a cover point in a wall is also
    // a placement fault of both levels that play its set; every other fault is one line.
    const std::string name = GetParam().name;
    // With a limit of 1 and a list known not to be empty, the one line must be the expected one.
    // CoverInAWall gets 3: one navmesh line plus one placement line for each of the two levels.
    EXPECT_LE(errors.size(), name == "NoWorlds"       ? 2u
                             : name == "CoverInAWall" ? 3u
                                                      : 1u)
        << [&] {
               // Called on the spot, and only on failure, to list every error instead of just the
               // first.
               std::string all;
               for (auto& e : errors)
                   all += e + "\n";
               return all;
           }();
}

// Each row becomes a test of its own, such as
// Faults/ContentRules.OneFaultGivesOneClearError/NoWorlds. The function at the end supplies the
// last part from the row's name.
INSTANTIATE_TEST_SUITE_P(
    Faults, ContentRules,
    ::testing::Values(
        Fault{"Clean", [](json&, const fs::path&) {}, ""},
        Fault{"NoWorlds", [](json& s, const fs::path&) { GameCoreFields(s)["worlds"] = json::array(); },
              "/worlds: the level table needs at least one world"},
        Fault{"EmptyWorld",
              [](json& s, const fs::path&) { GameCoreFields(s)["worlds"][1]["levels"] = json::array(); },
              "/worlds/1/levels: every world needs at least one level"},
        Fault{"MainSceneAsLevel",
              [](json& s, const fs::path&) { GameCoreFields(s)["worlds"][0]["levels"][0]["sceneID"] = 1; },
              "/worlds/0/levels/0/sceneID: 1 is not the build index of a level scene"},
        Fault{
            "PoolOutOfRange",
            [](json& s, const fs::path&) { GameCoreFields(s)["worlds"][0]["levels"][1]["enemyPoolID"] = 3; },
            "/worlds/0/levels/1/enemyPoolID: 3 is not an index of both enemies"},
        Fault{"DuplicateName",
              [](json&, const fs::path& root) {
                  EditJson(root / "data/weapons/smg.json",
                           [](json& w) { w["fields"]["weaponName"] = "Pistol"; });
              },
              "the weapon name 'Pistol' is used twice"},
        Fault{"LockedStartWeapon",
              [](json&, const fs::path& root) {
                  EditJson(root / "data/weapons/pistol.json",
                           [](json& w) { w["fields"]["isAvalable"] = false; });
              },
              "must be unlocked"},
        Fault{"StartOutsideTable",
              [](json&, const fs::path& root) {
                  // Levels count from 0 within their world, and the world stays as shipped, which
                  // is why the message speaks of world 0.
                  EditJson(root / "data/PlayerData.json",
                           [](json& p) { p["fields"]["currentLevelInWorld"] = 7; });
              },
              "world 0, level 7 is not in the level table"},
        Fault{"BurstFasterThanTheFireGate",
              [](json&, const fs::path& root) {
                  EditJson(root / "data/weapons/rifle.json",
                           [](json& w) { w["fields"]["timeBetweenShoots"] = 0.07; });
              },
              "data/weapons/rifle.json: /fields/timeBetweenShoots: the burst's 0.07 s"},
        Fault{"CoverInAWall",
              [](json&, const fs::path& root) {
                  EditJson(root / "scenes/level1.json", [](json& level) {
                      // Into the first building west of the main street.
                      json* cover = FindId(level["objects"], "a0c");
                      // Leaves only this lambda, not the test: the failure is recorded, and the
                      // file is written back unchanged.
                      ASSERT_NE(cover, nullptr);
                      (*cover)["transform"]["position"] = {-11, 0, -4};
                  });
              },
              // Ground inside a building is not walkable: the cover is off the navmesh.
              "enemy 'a0': the enemy or its cover point is off the navmesh"},
        // Set 2 of the street plays only in level 1-3; its first zone stands at (44, -46), looking west.
        Fault{"EnemyInABuilding",
              [](json&, const fs::path& root) {
                  EditJson(root / "scenes/level1.json", [](json& level) {
                      // This set plays in a single level, so the misplaced enemy gives one line,
                      // where the cover point above gives three.
                      json* e = FindId(level["objects"], "e3");
                      ASSERT_NE(e, nullptr);
                      (*e)["transform"]["position"] = {-11, 0, -4};
                  });
              },
              "level 1-3, zone 0: scenes/level1.json enemy 'e3': its spawn or cover point is inside the "
              "level's geometry"},
        Fault{"EnemyBeyondItsWakeDistance",
              [](json&, const fs::path& root) {
                  EditJson(root / "scenes/level1.json", [](json& level) {
                      json* e = FindId(level["objects"], "e3");
                      ASSERT_NE(e, nullptr);
                      (*e)["overrides"]["root"]["EnemyBasic"]["distance"] = 5;
                  });
              },
              "level 1-3, zone 0: scenes/level1.json enemy 'e3' never wakes: the player stands"},
        Fault{"EnemyBehindAWall",
              [](json&, const fs::path& root) {
                  EditJson(root / "scenes/level1.json", [](json& level) {
                      // The zone at (44, -46) sees the enemy at (34, -45.2), 10 m to the west. At
                      // x = 36.5 that line passes z = -45.2 - 0.8 * 0.25 = -45.4, inside the
                      // screen's span of -45.7 to -45.2. The enemy is moved first because
                      // `push_back` may reallocate the array `e` points into.
                      json* e = FindId(level["objects"], "e3");
                      ASSERT_NE(e, nullptr);
                      (*e)["transform"]["position"] = {34, 0, -45.2};
                      // A wall taller than the enemy just in front of it, on the line from the zone.
                      level["objects"].push_back(
                          {{"name", "Screen"},
                           {"transform", {{"position", {36.5, 1.5, -45.45}}}},
                           {"components", {{{"type", "BoxCollider"}, {"fields", {{"size", {0.3, 4, 0.5}}}}}}}});
                  });
              },
              "level 1-3, zone 0: scenes/level1.json enemy 'e3': the player's camera cannot see it where it "
              "fights (its spawn point): 'Screen' is in the way"},
        // The readers' own bounds, on every kind of file.
        Fault{"ClipCurveWithoutTarget",
              [](json&, const fs::path& root) {
                  EditJson(root / "animation/player/hands_idle.json",
                           [](json& clip) { clip["curves"][0]["path"] = "Arms/Tail"; });
              },
              "animation/player/hands_idle.json: /curves/0: no object at path 'Arms/Tail' below"},
        Fault{"RigStateMissing",
              [](json&, const fs::path& root) {
                  EditJson(root / "animation/weapons/rifle.json", [](json& c) {
                      auto& states = c["layers"][0]["states"];
                      states.erase(std::remove_if(states.begin(), states.end(),
                                                  [](const json& s) { return s["name"] == "Reload Out Of Ammo"; }),
                                   states.end());
                      // The transitions out of the removed state go too, so that none starts from
                      // a state that no longer exists.
                      auto& tr = c["layers"][0]["transitions"];
                      tr.erase(std::remove_if(tr.begin(), tr.end(),
                                              [](const json& t) { return t["from"] == "Reload Out Of Ammo"; }),
                               tr.end());
                  });
              },
              "animation/weapons/rifle.json: layer 0 has no state 'Reload Out Of Ammo', which "
              "AutomaticGunScriptMorv plays"},
        Fault{"RigBoolMissing",
              [](json&, const fs::path& root) {
                  EditJson(root / "animation/weapons/shotgun.json", [](json& c) {
                      c["parameters"][0]["name"] = "Running";
                      // The conditions follow the new name, so the controller stays consistent in
                      // itself and only the script's need for `Run` is unmet. `contains` is asked
                      // first because indexing a missing key would add it as null.
                      for (auto& t : c["layers"][0]["transitions"])
                          if (t.contains("conditions"))
                              for (auto& k : t["conditions"])
                                  if (k["parameter"] == "Run") k["parameter"] = "Running";
                  });
              },
              "animation/weapons/shotgun.json: no bool parameter 'Run', which PumpShotgunScriptMorv sets"},
        Fault{"TemplatesContainingEachOther",
              [](json&, const fs::path& root) {
                  EditJson(root / "templates/barrel.json", [](json& t) {
                      t["object"]["children"].push_back({{"template", "templates/explosion.json"}});
                  });
                  EditJson(root / "templates/explosion.json", [](json& t) {
                      t["object"]["children"].push_back({{"template", "templates/barrel.json"}});
                  });
              },
              "templates contain each other: templates/barrel.json -> templates/explosion.json -> "
              "templates/barrel.json"},
        Fault{"ChildrenNestedTenThousandDeep",
              [](json&, const fs::path& root) {
                  // Written as text: building and printing it as a json value would recurse as deep.
                  std::ofstream out(root / "templates/deep.json");
                  // Each step opens an object and an array, so 100000 steps nest 200000 levels.
                  // The stream closes when the lambda ends, before validation starts.
                  out << "{\"type\": \"Template\", \"object\": ";
                  for (int i = 0; i < 100000; ++i)
                      out << "{\"name\": \"n\", \"children\": [";
                  out << "{}";
                  for (int i = 0; i < 100000; ++i)
                      out << "]}";
                  out << "}";
              },
              "templates/deep.json: /object/children/0/"},
        Fault{"NumberBeyondAFloat",
              [](json&, const fs::path& root) {
                  // Fits a double, so the JSON value holds it, but exceeds the largest float,
                  // about 3.4e38.
                  EditJson(root / "data/weapons/smg.json",
                           [](json& w) { w["fields"]["timeBetweenShoots"] = 1e39; });
              },
              "data/weapons/smg.json: /fields/timeBetweenShoots: the number is outside the range of a float"},
        Fault{"UnknownKeyOfAMaterial",
              [](json&, const fs::path& root) {
                  EditJson(root / "materials/crate.json", [](json& m) { m["colour"] = "#ff0000"; });
              },
              "materials/crate.json: /colour: unknown key 'colour' of a material"},
        Fault{"UnknownKeyOfASoundLayer",
              [](json&, const fs::path& root) {
                  EditJson(root / "sounds/explosion.json", [](json& s) { s["layers"][0]["volume"] = 0.5; });
              },
              "sounds/explosion.json: layers/0/volume: unknown key 'volume' of a noise layer"},
        Fault{"SoundOfAHundredThousandLayers",
              [](json&, const fs::path& root) {
                  EditJson(root / "sounds/explosion.json", [](json& s) {
                      // Every layer is a plain short noise, so that the count is what breaks the
                      // rule.
                      const json layer = {{"kind", "noise"}, {"duration", 0.01}};
                      s["layers"] = json::array();
                      for (int i = 0; i < 100000; ++i)
                          s["layers"].push_back(layer);
                  });
              },
              "sounds/explosion.json: layers: at most 256 layers"},
        Fault{"ArrowWithoutArrowLogic",
              [](json&, const fs::path& root) {
                  EditJson(root / "templates/weapons/arrow.json", [](json& t) {
                      auto& comps = t["object"]["components"];
                      // Goes by index because `erase` invalidates the iterators of a range loop;
                      // the size is read again on each pass.
                      for (size_t i = 0; i < comps.size(); ++i)
                          if (comps[i]["type"] == "ArrowLogic") comps.erase(i);
                  });
              },
              "templates/weapons/arrow.json: /object/components: the arrow of data/weapons/bow.json needs the "
              "component ArrowLogic"},
        Fault{"BowWithoutEndTrigger",
              [](json&, const fs::path& root) {
                  // A let-down nothing can start: the trigger and its transition are gone.
                  EditJson(root / "animation/weapons/bow/bow.json", [](json& c) {
                      json& params = c["parameters"];
                      for (size_t i = 0; i < params.size(); ++i)
                          if (params[i]["name"] == "end") params.erase(i);
                      // `value` with a default accepts a transition that has no `to`.
                      json& ts = c["layers"][0]["transitions"];
                      for (size_t i = 0; i < ts.size(); ++i)
                          if (ts[i].value("to", "") == "Relax") ts.erase(i);
                  });
              },
              "animation/weapons/bow/bow.json: /parameters: the bow's state machine needs the trigger \"end\""},
        Fault{"RunTrackEventNoComponentAnswers",
              [](json&, const fs::path& root) {
                  EditJson(root / "animation/player/track0.json",
                           [](json& clip) { clip["events"][0]["function"] = "HeadShakeNever"; });
              },
              "animation/player/track0.json: /events/0/function: no component on 'Player' has an action "
              "'HeadShakeNever'"},
        Fault{"LookAtBoneMissing",
              [](json&, const fs::path& root) {
                  EditJson(root / "animation/enemy/enemy.json",
                           [](json& c) { c["layers"][0]["lookAtBone"] = "Armature/Hips/Spine/Neck"; });
              },
              "animation/enemy/enemy.json: /layers/0/lookAtBone: no bone 'Armature/Hips/Spine/Neck' below"},
        Fault{"ButtonCallsAnActionNobodyHas",
              [](json& scene, const fs::path&) {
                  // A `std::function` so that the lambda can call itself by name, through the
                  // reference it captures. It walks the whole tree, since the button sits below
                  // the canvas.
                  std::function<void(json&)> rename = [&](json& objects) {
                      for (auto& o : objects) {
                          if (o.value("name", "") == "Start")
                              for (auto& c : o["components"])
                                  if (c["type"] == "Button") c["fields"]["action"] = "StartGameNow";
                          if (o.contains("children")) rename(o["children"]);
                      }
                  };
                  rename(scene["objects"]);
              },
              "button 'Canvas/MainMenu/Start': no component on 'Canvas/MainMenu' has the action 'StartGameNow' "
              "it calls"},
        // Every entry of the folder is walked; one the walk cannot take is an error naming it.
        Fault{"SymbolicLinkLoop", [](json&, const fs::path& root) { fs::create_symlink("self", root / "self"); },
              "self: a symbolic-link loop"},
        Fault{"FolderLinkedBackToItsParent",
              [](json&, const fs::path& root) { fs::create_directory_symlink("..", root / "sounds/up"); },
              "sounds/up: a symbolic-link loop (it leads back to a folder that holds it)"},
        Fault{"LinkToNothing",
              [](json&, const fs::path& root) { fs::create_symlink("gone.json", root / "data/moved.json"); },
              "data/moved.json: a symbolic link to nothing"},
        Fault{"Fifo", [](json&, const fs::path& root) { ASSERT_EQ(::mkfifo((root / "data/pipe.json").c_str(), 0600), 0); },
              "data/pipe.json: is a FIFO, not a regular file"},
        Fault{"PictureThatIsNotOne",
              [](json&, const fs::path& root) { std::ofstream(root / "sprites/stray.png") << "not a picture"; },
              "sprites/stray.png: "},
        Fault{"UnreadableFile",
              [](json&, const fs::path& root) {
                  std::ofstream(root / "data/notes.txt") << "kept by hand";
                  // Rights are removed last, after the content is written. Deleting the file later
                  // needs rights on its folder, not on the file, so the test restores nothing
                  // here.
                  fs::permissions(root / "data/notes.txt", fs::perms::none);
              },
              "data/notes.txt: cannot open the file", true},
        Fault{"UnreadableFolder",
              [](json&, const fs::path& root) {
                  fs::create_directory(root / "locked");
                  // Must exist before the folder is locked. The walk cannot get to it, so the
                  // folder's own line is the only error.
                  std::ofstream(root / "locked/a.json") << "{}";
                  fs::permissions(root / "locked", fs::perms::none);
              },
              "locked/: cannot read the folder", true}),
    [](const ::testing::TestParamInfo<Fault>& i) { return std::string(i.param.name); });

}  // namespace
