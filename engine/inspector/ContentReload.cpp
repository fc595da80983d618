/*
 * Swaps changed content into a running game while live assets keep their addresses. Built records
 * what each build made: a Placed for a template copy, a SceneFile with a scene's JSON, ids and
 * entries. Apply takes the changed paths and does data assets first, then templates and in-place
 * assets in list order, then scene files, and last the scene restarts those steps asked for.
 * Changed templates and changed scene entries meet in Rebuild, which works from the Placed records
 * and has its new objects reported back through Built. The steps return error strings, where an
 * empty one means success.
 */
#include "engine/inspector/ContentReload.h"

#include <algorithm>
#include <memory>
#include <typeinfo>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/content/Assets.h"
#include "engine/content/LoadContext.h"
#include "engine/content/Types.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/render/Material.h"

namespace engine {
namespace {

// Picks the route in Apply: an asset whose registered type has a createAsset goes through
// ReloadData, others through the template or in-place branch. An unregistered type gives null here
// and so counts as no data asset.
bool IsDataAsset(const Asset& a) {
    const TypeInfo* t = Types::Of(typeid(a));
    return t && t->createAsset;
}

void Subtree(const Object& o, std::set<const Object*>& out) {
    out.insert(&o);
    for (Transform* t : o.transform().children())
        Subtree(t->object(), out);
}

// Walks up the parents starting with `o` itself, so an object counts as inside itself.
// ReloadTemplate has to rule that case out on its own.
bool Inside(const Object& o, const Object& root) {
    for (const Transform* t = &o.transform(); t; t = t->parent())
        if (&t->object() == &root) return true;
    return false;
}

// The new copy takes the place of the old one, object by object and component by component: a
// child by its id in the file (else its name) and its place among namesakes, a component by its
// type and its place among those of that type.
void TakePlaces(Object& old, Object& fresh) {
    // The object goes first, then its components, then its children by recursion. Only matched
    // pairs hand over: a new component or child without a partner stays as built, and an old one
    // without a partner gets no successor.
    fresh.TakePlaceOf(old);
    std::map<std::pair<std::string, size_t>, Component*> comps;
    std::map<std::string, size_t> seen;
    for (auto& c : old.components()) {
        const std::string type = typeid(*c).name();
        // seen[type]++ numbers the components of one type from 0, so two of type T become {T, 0}
        // and {T, 1}. The new copy is counted the same way, which is why `seen` must be cleared
        // between the passes.
        comps[{type, seen[type]++}] = c.get();
    }
    seen.clear();
    for (auto& c : fresh.components()) {
        const std::string type = typeid(*c).name();
        if (auto it = comps.find({type, seen[type]++}); it != comps.end()) c->TakePlaceOf(*it->second);
    }
    // The prefixes keep the two kinds of key apart: a child named "door" without an id gives
    // "name:door" and cannot match one whose id is "door", which gives "id:door".
    auto key = [](const Object& o) {
        return o.contentId().empty() ? "name:" + o.name() : "id:" + o.contentId();
    };
    std::map<std::pair<std::string, size_t>, Object*> kids;
    seen.clear();
    for (Transform* t : old.transform().children()) {
        const std::string k = key(t->object());
        kids[{k, seen[k]++}] = &t->object();
    }
    seen.clear();
    for (Transform* t : fresh.transform().children()) {
        const std::string k = key(t->object());
        if (auto it = kids.find({k, seen[k]++}); it != kids.end()) TakePlaces(*it->second, t->object());
    }
}

// The same objects, in the same places: only values differ.
bool SameShape(const json& a, const json& b) {
    // Compares position by position and recurses into children. A key missing on both sides is
    // equal, but an argument that is not an array fails. Two swapped entries with different ids
    // fail as well; changed names or field values do not. PatchScene relies on this when it uses
    // one index for both documents.
    if (!a.is_array() || !b.is_array() || a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const json& x = a[i];
        const json& y = b[i];
        if (!x.is_object() || !y.is_object()) return false;
        if (x.value("template", json()) != y.value("template", json()) ||
            x.value("id", json()) != y.value("id", json()))
            return false;
        const json cx = x.value("components", json::array()), cy = y.value("components", json::array());
        if (cx.size() != cy.size()) return false;
        for (size_t k = 0; k < cx.size(); ++k)
            if (cx[k].value("type", json()) != cy[k].value("type", json())) return false;
        if (!SameShape(x.value("children", json::array()), y.value("children", json::array()))) return false;
    }
    return true;
}

}  // namespace

ContentReload::ContentReload(World& world) : world_(world) {
    // Replaces the current observer without passing builds on to it; the destructor puts it back.
    // Reloaders whose lifetimes overlap therefore have to be destroyed in the reverse order of
    // their construction.
    previous_ = SceneBuilder::observer();
    SceneBuilder::SetObserver(this);
}

ContentReload::~ContentReload() {
    SceneBuilder::SetObserver(previous_);
}

size_t ContentReload::InstanceCount(const std::string& templatePath) const {
    size_t n = 0;
    // Adds 1 for each live root whose build used the template, so a copy placed from another
    // template counts as well when its build drew on this one.
    for (const Placed& p : placed_)
        n += p.root && p.used.count(templatePath);
    return n;
}

void ContentReload::Prune() {
    // Dead records are swept only once 512 records have piled up. Erasing shifts the elements of
    // placed_, so this must not run while Placed pointers are held, as they are during a rebuild;
    // Built returns before reaching it then.
    if (placed_.size() < 512) return;
    std::erase_if(placed_, [](const Placed& p) { return !p.root; });
}

void ContentReload::Built(const Build& b) {
    if (rebuilding_) {
        // A copy built again: its record and its file's ids follow the new objects.
        for (const Instance& i : b.instances) {
            rebuilding_->root = i.root;
            rebuilding_->used = std::set<std::string>(i.templatesUsed.begin(), i.templatesUsed.end());
        }
        if (rebuilding_->fromScene) {
            // Only the ids of the new objects: the rest of the file's ids were given to the build for
            // its references and may name copies already rebuilt (and freed) since.
            std::set<const Object*> built;
            if (Object* root = rebuilding_->root.get()) Subtree(*root, built);
            SceneFile& sf = scenes_[b.file];
            // Overwrites what the old copy left under the same id, so the next IdsWithout or
            // PatchScene finds the new object.
            for (auto& [id, o] : *b.ids)
                if (built.count(o)) sf.ids[id] = o;
            for (auto& [path, o] : b.entries)
                sf.entries[path] = o;
        }
        return;
    }
    // A full build of a scene file replaces the record of an earlier load. The JSON is read here
    // as the base that PatchScene later compares the changed file with.
    if (b.sceneFile) {
        SceneFile sf;
        ReadJsonFile(Assets::FullPath(b.file), sf.doc);
        for (auto& [id, o] : *b.ids)
            sf.ids.emplace(id, o);
        for (auto& [path, o] : b.entries)
            sf.entries.emplace(path, o);
        scenes_[b.file] = std::move(sf);
    }
    for (const Instance& i : b.instances) {
        Placed p;
        p.root = i.root;
        p.templatePath = i.placed ? i.placed->path() : std::string();
        p.file = b.file;
        // Chooses the route in Rebuild: a copy with an entry is built from that entry, of which
        // the record keeps its own copy, and one without is built from templatePath.
        p.fromScene = i.entry != nullptr;
        if (i.entry) p.entry = *i.entry;
        p.entryPath = i.entryPath;
        p.used = std::set<std::string>(i.templatesUsed.begin(), i.templatesUsed.end());
        placed_.push_back(std::move(p));
    }
    Prune();
}

// Gives a new build the file's live ids for its references, minus those inside the copy about to
// go. Were they kept, a reference in the new copy could resolve to an object that is destroyed
// moments later. Ids whose object has died are dropped too, and a file without a record gives an
// empty map.
std::unordered_map<std::string, Object*> ContentReload::IdsWithout(const std::string& file,
                                                                   const Object& leaving) const {
    std::unordered_map<std::string, Object*> out;
    auto it = scenes_.find(file);
    if (it == scenes_.end()) return out;
    std::set<const Object*> gone;
    Subtree(leaving, gone);
    for (auto& [id, ref] : it->second.ids)
        if (Object* o = ref.get(); o && !gone.count(o)) out.emplace(id, o);
    return out;
}

// ---- data assets and assets changed in place

std::string ContentReload::ReloadData(const std::string& path, Asset& live) {
    std::string err;
    std::unique_ptr<Asset> fresh = Assets::ReadFresh(path, &err);
    if (!fresh) return err;
    if (typeid(*fresh) != typeid(live))
        return path + ": is no longer a " + TypeNameOf(typeid(live)) + "; restart the game to see it";
    // Apply calls this only for assets that passed IsDataAsset, so the type is registered and the
    // lookup is not null.
    const TypeInfo& t = *Types::Of(typeid(live));
    // Every field as a fresh load has it: the file's values, the defaults for what it leaves out.
    LoadContext ctx{path, nullptr, nullptr};
    // Each field travels as JSON: write takes it from the fresh asset and read stores it in the
    // live one. The context has neither ids nor a deferred list, unlike the one in PatchScene.
    for (const FieldInfo& f : t.fields)
        if (std::string e = f.read(&live, f.write(fresh.get()), ctx, "/fields/" + f.name); !e.empty())
            return path + ": /fields/" + f.name + ": " + e;
    return {};
}

// Puts the content of a fresh load into the live asset, then looks for animators that depend on
// it. `rebound` counts those restarted here, while scenes that must start again go into `restart`,
// which Apply handles at its end. A kind with no branch here is refused with the live asset
// untouched.
std::string ContentReload::ReloadInPlace(const std::string& path, Asset& live, std::set<Scene*>& restart,
                                         int& rebound) {
    std::string err;
    std::unique_ptr<Asset> fresh = Assets::ReadFresh(path, &err);
    if (!fresh) return err;
    if (typeid(*fresh) != typeid(live)) return path + ": changed its kind; restart the game to see it";
    auto* clip = dynamic_cast<AnimationClip*>(&live);
    auto* controller = dynamic_cast<AnimatorController*>(&live);
    if (auto* m = dynamic_cast<Material*>(&live)) {
        *m = *static_cast<Material*>(fresh.get());
        return {};
    }
    if (clip) {
        // Content is moved member by member so that the clip keeps its address: controller states
        // point at it, as the comparison with s.clip further down relies on.
        AnimationClip& f = *static_cast<AnimationClip*>(fresh.get());
        clip->length = f.length;
        clip->loop = f.loop;
        clip->curves = std::move(f.curves);
        clip->events = std::move(f.events);
    } else if (controller) {
        AnimatorController& f = *static_cast<AnimatorController*>(fresh.get());
        controller->parameters = std::move(f.parameters);
        controller->layers = std::move(f.layers);
    } else {
        return path + ": loaded once at start; restart the game to see it";
    }
    // Animators bound to what changed start again from their default states.
    for (Object* o : world_.objects()) {
        if (!o->IsAlive()) continue;
        for (Animator* a : o->GetComponents<Animator>()) {
            const AnimatorController* c = a->controller;
            // When a clip changed, `controller` is null, and an animator without a controller has
            // a null `c`; the first test keeps those two nulls from matching. For a clip, one
            // state in one layer that plays it is enough.
            bool uses = c && c == controller;
            if (c && clip)
                for (const AnimatorLayer& l : c->layers)
                    for (const AnimatorState& s : l.states)
                        uses |= s.clip == clip;
            if (!uses) continue;
            // An object the hook claims is left to its scene's restart and is not counted. If it
            // has no scene there is nothing to restart, so its animator is rebound like the
            // others.
            if (hooks_.restartFor && hooks_.restartFor(*o) && o->scene())
                restart.insert(o->scene());
            else {
                a->Rebind();
                ++rebound;
            }
        }
    }
    return {};
}

// ---- templates

std::string ContentReload::ReloadTemplate(const std::string& path, Template& live, std::set<Scene*>& restart,
                                          int& rebuilt) {
    std::string err;
    std::unique_ptr<Asset> fresh = Assets::ReadFresh(path, &err);
    if (!fresh) return err;
    auto* t = dynamic_cast<Template*>(fresh.get());
    if (!t) return path + ": is no longer a template; restart the game to see it";
    std::vector<Placed*> records;
    // `used` decides rather than templatePath, so copies of other templates that were built with
    // this one are found too.
    for (Placed& p : placed_)
        if (p.root && p.used.count(path)) records.push_back(&p);
    // A copy inside another copy that is built again goes with it; the player's rig restarts its
    // scene instead.
    std::vector<Placed*> own;
    for (Placed* p : records) {
        bool inner = false;
        // Marks p when its root sits below another record's root: with copy E and copy W under it,
        // both using the template, only E is built again. Records sharing one root are left out of
        // the test, since Inside holds for an object and itself and each would drop the other.
        for (Placed* q : records)
            inner |= q != p && q->root.get() != p->root.get() && Inside(*p->root, *q->root);
        // An inner copy is passed over even when the outer one is kept as is or left to a scene
        // restart. keepAsIs is asked before restartFor, so a copy that both claim causes no
        // restart.
        if (inner || (hooks_.keepAsIs && hooks_.keepAsIs(*p->root))) continue;
        if (hooks_.restartFor && hooks_.restartFor(*p->root)) {
            if (p->root->scene()) restart.insert(p->root->scene());
            continue;
        }
        own.push_back(p);
    }
    records = std::move(own);
    // Rebuild receives only records, so the new JSON has to be in the live template before the
    // call. The old JSON is held back to be restored if a build fails. With no copies to build the
    // call succeeds at once and the new JSON stays.
    json kept = std::move(live.root);
    live.root = std::move(t->root);
    err = Rebuild(records, rebuilt);
    if (!err.empty()) live.root = std::move(kept);
    return err;
}

// Works in two passes: the first builds and resolves, the second swaps the copies one at a time.
// The records point into placed_ and need live roots, which are dereferenced without a check.
// `rebuilt` counts finished swaps.
std::string ContentReload::Rebuild(std::vector<Placed*> records, int& rebuilt) {
    struct Made {
        Placed* record;
        std::unique_ptr<SceneBuilder> builder;
        Object* root;
    };
    std::vector<Made> made;
    // Every copy is built and its references resolved before any live object changes: one that
    // fails leaves them all as they were.
    for (Placed* p : records) {
        Object& old = *p->root;
        auto b = std::make_unique<SceneBuilder>(world_, old.scene(), p->file);
        Object* root = nullptr;
        // A scene's copy gets the ids of the rest of its file for its references; a run-time copy
        // is built from its template alone. Both are given the old copy's parent, so old and new
        // exist side by side until the second pass.
        if (p->fromScene) {
            root = b->BuildEntryAgain(p->entry, p->entryPath, old.transform().parent(),
                                      IdsWithout(p->file, old));
        } else {
            std::string err;
            if (const Template* t = Assets::LoadTemplate(p->templatePath, &err))
                root = b->BuildTemplate(*t, old.transform().parent());
        }
        if (!root || !b->Resolve()) {
            // The message is copied before the builder is discarded. If the third of three records
            // fails, its builder is discarded first, then the two before it.
            const std::string err = b->error();
            b->Discard();
            for (Made& m : made)
                m.builder->Discard();
            world_.FlushDestroysNow();
            return err;
        }
        made.push_back({p, std::move(b), root});
    }
    // A set, so a scene with ten swapped copies has its mesh built once, after the last swap.
    std::set<Scene*> navScenes;
    for (Made& m : made) {
        Object& old = *m.record->root;
        Transform& from = old.transform();
        Transform& to = m.root->transform();
        // In its place: where the old copy stands now, among its siblings where it was.
        to.SetLocalPosition(from.localPosition());
        to.SetLocalRotation(from.localRotation());
        to.SetLocalScale(from.localScale());
        if (Transform* parent = from.parent()) {
            // The old copy is still in the list, so its position is the wanted index: third among
            // its siblings gives 2.
            const auto& sib = parent->children();
            to.SetSiblingIndex(static_cast<int>(std::find(sib.begin(), sib.end(), &from) - sib.begin()));
        }
        // Has to be read before the old copy is switched off below, which would lose the flag.
        m.root->SetActive(old.activeSelf());
        if (!m.record->fromScene) {
            // A copy made at run time keeps what the code that made it gave it.
            m.root->SetName(old.name());
            m.root->SetTag(old.tag());
            m.root->SetLayer(old.layer());
        }
        if (hooks_.carryOver) hooks_.carryOver(old, *m.root);
        if (old.scene()) navScenes.insert(old.scene());
        // The old copy stops with its own objects still its own, then hands its place over.
        old.SetActive(false);
        // Must come before the destroy, so that Refs already lead to the new objects when the old
        // ones go.
        TakePlaces(old, *m.root);
        world_.DestroyObject(old, 0);
        // The destroy is carried out here, so `old` and `from` must not be used past this point.
        world_.FlushDestroysNow();
        // Set only around Finish, so that the build's report updates this record in Built instead
        // of adding a second one.
        rebuilding_ = m.record;
        m.builder->Finish();
        rebuilding_ = nullptr;
        ++rebuilt;
    }
    // Colliders that moved or changed shape change what agents walk on.
    if (auto* nav = world_.GetSystem<NavigationSystem>())
        for (Scene* s : navScenes)
            if (nav->MeshOf(*s)) nav->Build(*s);
    return {};
}

// ---- scenes

std::string ContentReload::PatchScene(const std::string& path, Scene& scene, std::vector<Line>& out) {
    // Both the old document and the live objects by path come from Built, so a scene built before
    // this observer was in place cannot be patched.
    auto it = scenes_.find(path);
    if (it == scenes_.end()) return path + ": not built while watching; restart the game to see it";
    SceneFile& sf = it->second;
    json fresh;
    if (std::string err = ReadJsonFile(Assets::FullPath(path), fresh); !err.empty()) return err;
    if (!sf.doc.is_object() || !fresh.is_object() ||
        !SameShape(sf.doc.value("objects", json()), fresh.value("objects", json())))
        return path + ": objects were added, removed or moved; restart the game to see it";
    int changed = 0;
    std::vector<Placed*> instances;
    std::string error;
    std::function<void(const json&, const json&, const std::string&)> walk = [&](const json& a, const json& b,
                                                                                 const std::string& at) {
        // `at` is the entry's JSON path, such as /objects/2/children/0, which is the key of
        // sf.entries. Equal subtrees are cut off here, and after the first error the walk does
        // nothing more.
        if (a == b || !error.empty()) return;
        Object* live = nullptr;
        if (auto e = sf.entries.find(at); e != sf.entries.end()) live = e->second.get();
        if (b.contains("template")) {
            // An instance whose placing entry changed is built again from the new one.
            for (Placed& p : placed_)
                if (live && p.root.get() == live && p.fromScene) {
                    // The record takes the new entry first because Rebuild reads it from there.
                    // Objects inside the copy are not walked, as the rebuild makes them anew.
                    p.entry = b;
                    instances.push_back(&p);
                }
            return;
        }
        // Children come before the check for a live object, so they are visited even when their
        // parent is gone. SameShape has made sure that both lists have the same length.
        const json kids = b.value("children", json::array()), oldKids = a.value("children", json::array());
        for (size_t i = 0; i < kids.size(); ++i)
            walk(oldKids[i], kids[i], at + "/children/" + std::to_string(i));
        if (!live) return;
        bool any = false;
        for (const char* k : {"name", "tag"})
            if (a.value(k, json()) != b.value(k, json()) && b.contains(k) && b[k].is_string()) {
                // As a string_view, == compares the text; on the bare pointer it would compare
                // addresses.
                std::string_view key = k;
                key == "name" ? live->SetName(b[k].get<std::string>())
                              : live->SetTag(b[k].get<std::string>());
                any = true;
            }
        // A missing "active" counts as true: going from absent to false switches the object off,
        // and from true to absent changes nothing.
        if (a.value("active", true) != b.value("active", true)) {
            live->SetActive(b.value("active", true));
            any = true;
        }
        const json comps = b.value("components", json::array()),
                   oldComps = a.value("components", json::array());
        std::unordered_map<std::string, Object*> ids;
        for (auto& [id, ref] : sf.ids)
            if (Object* o = ref.get()) ids.emplace(id, o);
        for (size_t i = 0; i < comps.size(); ++i) {
            if (comps[i] == oldComps[i]) continue;
            const TypeInfo* t = Types::Find(comps[i].value("type", std::string()));
            if (!t || !t->createComponent) continue;
            // The i-th authored component of this type on the object.
            Component* c = nullptr;
            // Counts the earlier components of the same type. For types A, B, A and i = 2 it is 1:
            // the first live A lowers it to 0, the second A matches. The type is tested first, so
            // B does not use up a count.
            size_t nth = 0;
            for (size_t k = 0; k < i; ++k)
                nth += comps[k].value("type", std::string()) == t->name;
            for (auto& cc : live->components())
                if (std::type_index(typeid(*cc)) == t->type && nth-- == 0) {
                    c = cc.get();
                    break;
                }
            if (!c) continue;
            if (comps[i].value("enabled", true) != oldComps[i].value("enabled", true))
                c->SetEnabled(comps[i].value("enabled", true));
            const json nf = comps[i].value("fields", json::object()),
                       of = oldComps[i].value("fields", json::object());
            // Stands in for fields the file leaves out. If the old file had 5, the new one omits
            // the field and the default is 3, then nv is 3 and ov is 5, so the live field goes
            // back to 3.
            std::unique_ptr<Component> defaults = t->createComponent();
            for (const FieldInfo& f : t->fields) {
                const json nv = nf.contains(f.name) ? nf[f.name] : f.write(defaults.get());
                const json ov = of.contains(f.name) ? of[f.name] : f.write(defaults.get());
                if (nv == ov) continue;  // a field the file did not change keeps its live value
                // Work that a read leaves for later is run right after it, because the objects in
                // `ids` already exist; the first failure stops the rest.
                std::vector<std::function<std::string()>> deferred;
                LoadContext ctx{path, &ids, &deferred};
                const std::string fp = at + "/components/" + std::to_string(i) + "/fields/" + f.name;
                std::string err = f.read(c, nv, ctx, fp);
                for (auto& d : deferred)
                    if (err.empty()) err = d();
                if (!err.empty()) {
                    error = err.rfind(path, 0) == 0 ? err : path + ": " + fp + ": " + err;
                    return;
                }
                any = true;
            }
        }
        // Adds 0 or 1, so the message counts objects, however many fields each one took.
        changed += any;
    };
    const json& objs = fresh["objects"];
    for (size_t i = 0; i < objs.size(); ++i)
        walk(sf.doc["objects"][i], objs[i], "/objects/" + std::to_string(i));
    if (!error.empty()) return error;
    int rebuilt = 0;
    if (std::string err = Rebuild(instances, rebuilt); !err.empty()) return err;
    // Becomes the base for the next comparison only after both the walk and the rebuild worked;
    // the earlier returns keep the old document.
    sf.doc = std::move(fresh);
    out.push_back({path + ": " + std::to_string(changed) + " objects took new values" +
                   (rebuilt ? ", " + std::to_string(rebuilt) + " copies were built again" : std::string())});
    (void)scene;
    return {};
}

std::vector<ContentReload::Line> ContentReload::Apply(const std::vector<std::string>& changed) {
    std::vector<Line> out;
    std::set<Scene*> restart;
    std::vector<std::string> scenes, templates;
    auto say = [&out](const std::string& path, const std::string& err, const std::string& done) {
        out.push_back(err.empty() ? Line{path + ": " + done, false} : Line{err, true});
    };
    bool data = false;
    // Data assets get a pass of their own, so beforeData runs once ahead of the first and
    // afterData once behind the last, however many changed. Without a data asset neither runs.
    for (const std::string& p : changed)
        if (Asset* a = Assets::Find(p); a && IsDataAsset(*a)) {
            if (!data && hooks_.beforeData) hooks_.beforeData();
            data = true;
            say(p, ReloadData(p, *a), "took its new authored values");
        }
    if (data && hooks_.afterData) hooks_.afterData();
    for (const std::string& p : changed) {
        Asset* a = Assets::Find(p);
        // The path prefix is tested first, so a scene file is gathered whether or not an asset is
        // found under its path. Another path with no asset found adds no line.
        if (p.rfind("scenes/", 0) == 0) {
            scenes.push_back(p);
        } else if (auto* t = dynamic_cast<Template*>(a)) {
            int rebuilt = 0;
            const std::string err = ReloadTemplate(p, *t, restart, rebuilt);
            say(p, err, std::to_string(rebuilt) + " live copies built again");
        } else if (a && !IsDataAsset(*a)) {
            int rebound = 0;
            std::string err = ReloadInPlace(p, *a, restart, rebound);
            say(p, err,
                rebound ? "changed in place; " + std::to_string(rebound) + " animators start again"
                        : "changed in place");
        }
    }
    for (const std::string& p : scenes) {
        Scene* loaded = nullptr;
        for (Scene* s : world_.loadedScenes())
            if (s->path() == p) loaded = s;
        if (!loaded) continue;  // read from its file the next time it loads
        Line line;
        // The game's own restart is tried before patching. A scene it restarts is taken out of
        // `restart`, since a template or clip in the same batch may have asked for it too and it
        // would start twice.
        if (hooks_.restartScene && hooks_.restartScene(*loaded, line)) {
            restart.erase(loaded);
            out.push_back(line);
            continue;
        }
        if (std::string err = PatchScene(p, *loaded, out); !err.empty()) out.push_back({err, true});
    }
    // What is left was asked for by a template or animation change. If the hook declines, its own
    // text is reported when it left one.
    for (Scene* s : restart) {
        Line line;
        if (hooks_.restartScene && hooks_.restartScene(*s, line))
            out.push_back(line);
        else
            out.push_back({line.text.empty()
                               ? s->path() + ": cannot start again; restart the game to see the change"
                               : line.text,
                           true});
    }
    return out;
}

}  // namespace engine
