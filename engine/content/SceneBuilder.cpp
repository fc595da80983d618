/*
 * Builds live objects in a World from the JSON of a scene, a template or a single entry.
 * BuildEntry is the recursive centre: it passes an entry to BuildObject or BuildInstance, which
 * come back to it for children and for a template's root. Meanwhile new objects collect in batch_,
 * ids in one scope per file or placed template, and references to resolve later in deferred_. The
 * first error stops the build and stays in error_. Finish comes last: it resolves the references,
 * then reports the build and hands the batch to World::FinishLoad, or discards the batch after an
 * error.
 */
#include "engine/content/SceneBuilder.h"

#include <algorithm>

#include "engine/content/Types.h"
#include "engine/core/World.h"

namespace engine {
namespace {
// One pointer shared by all builders. While it is null, no placements or entries are recorded.
BuildObserver* gObserver = nullptr;
}  // namespace

void SceneBuilder::SetObserver(BuildObserver* observer) {
    gObserver = observer;
}

BuildObserver* SceneBuilder::observer() {
    return gObserver;
}

// root_ points at the first scope and at deferred_, both members of this builder. scopes_ grows
// with each placed template, so it has to be a container that leaves its elements where they are
// when it grows.
SceneBuilder::SceneBuilder(World& world, Scene* scene, std::string file) : world_(world), scene_(scene) {
    scopes_.emplace_back();
    root_ = LoadContext{std::move(file), &scopes_.back(), &deferred_};
}

// The first error wins: a later call leaves error_ alone. The result is false in either case, so
// callers can return it directly.
bool SceneBuilder::Fail(const LoadContext& ctx, const std::string& path, const std::string& msg) {
    // A message that starts with its own (longer) JSON path keeps it; others get `path` in front. An
    // absolute file name at the start (an unreadable file) is not a JSON path.
    if (error_.empty()) error_ = ctx.file + ": " + (msg.rfind(path, 0) == 0 ? msg : path + ": " + msg);
    return false;
}

bool SceneBuilder::BuildScene(const json& doc) {
    sceneFile_ = true;
    // The contains test has to come before doc["objects"]: operator[] on a const json must not be
    // given a missing key.
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
        return Fail(root_, "/objects", "a scene holds its objects in an array under \"objects\"");
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "objects")
            return Fail(root_, "/" + it.key(), "unknown key '" + it.key() + "' of a scene (objects)");
    const json& objs = doc["objects"];
    // Stops at the first entry that fails. The objects built so far stay in batch_ until Finish
    // discards them.
    for (size_t i = 0; i < objs.size(); ++i)
        if (!BuildEntry(objs[i], "/objects/" + std::to_string(i), nullptr, root_)) return false;
    return true;
}

Object* SceneBuilder::BuildTemplate(const Template& t, Transform* parent) {
    // Errors and ids of this build belong to the template's file, so its path replaces the one
    // given to the constructor.
    root_.file = t.path();
    // Content can ask for this (a copy made from a teardown callback): an error, not an assert.
    if (parent)
        if (std::string refused = parent->object().RefusesAddition("copy of this template");
            !refused.empty()) {
            Fail(root_, "/object", refused + " (copied from an OnDestroy or OnDisable?)");
            return nullptr;
        }
    // No file places this outermost template, so its origin stays empty. ReportCycle reads origins
    // only from the entry after the repeated one, so it does not meet this one.
    expanding_.push_back({t.path(), {}, {}});
    const size_t first = placed_.size();
    Object* o = BuildEntry(t.root, "/object", parent, root_);
    expanding_.pop_back();
    if (gObserver && o) {
        // A copy made at run time: the templates placed inside it belong to it.
        BuildObserver::Instance copy{o, &t, nullptr, {}, {t.path()}};
        // Nested placements have already folded their own lists: if A places B and B places C, the
        // one record here lists B and C, and the copy ends up with A, B, C. A template placed
        // twice is listed twice.
        for (size_t i = first; i < placed_.size(); ++i)
            copy.templatesUsed.insert(copy.templatesUsed.end(), placed_[i].templatesUsed.begin(),
                                      placed_[i].templatesUsed.end());
        placed_.resize(first);
        placed_.push_back(std::move(copy));
    }
    return o;
}

Object* SceneBuilder::BuildEntryAgain(const json& entry, const std::string& jsonPath, Transform* parent,
                                      const std::unordered_map<std::string, Object*>& fileIds) {
    // Seeds the file's scope so that references in the entry can find the objects around it. Dead
    // objects are left out, which frees their ids for the entry to use again; an id still held by
    // a live object would make the entry fail as a duplicate.
    for (auto& [id, o] : fileIds)
        if (o && o->IsAlive()) scopes_.front().emplace(id, o);
    return BuildEntry(entry, jsonPath, parent, root_);
}

Object* SceneBuilder::BuildEntry(const json& e, const std::string& path, Transform* parent,
                                 LoadContext& ctx) {
    if (!e.is_object()) {
        Fail(ctx, path, "expected an object entry");
        return nullptr;
    }
    // Children and template roots both come through here, so depth_ counts nesting across files. A
    // placed template takes two levels, one for the placing entry and one for the template's root.
    if (depth_ >= kMaxObjectDepth) {
        Fail(ctx, path, "objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
        return nullptr;
    }
    ++depth_;
    Object* o =
        e.contains("template") ? BuildInstance(e, path, parent, ctx) : BuildObject(e, path, parent, ctx);
    --depth_;
    return o;
}

bool SceneBuilder::ApplyTransform(Object& o, const json& t, const std::string& path, LoadContext& ctx) {
    if (!t.is_object()) return Fail(ctx, path, "expected {\"position\", \"rotation\", \"scale\"}");
    // Each key starts from the current local value and only the keys present are set, so a placed
    // template given just a "position" keeps the template's rotation and scale.
    Transform& tr = o.transform();
    for (auto it = t.begin(); it != t.end(); ++it) {
        const std::string p = path + "/" + it.key();
        std::string err;
        if (it.key() == "position") {
            vec3 v = tr.localPosition();
            err = FieldCodec<vec3>::Read(v, it.value(), ctx, p);
            tr.SetLocalPosition(v);
        } else if (it.key() == "rotation") {
            quat q = tr.localRotation();
            err = FieldCodec<quat>::Read(q, it.value(), ctx, p);
            tr.SetLocalRotation(q);
        } else if (it.key() == "scale") {
            vec3 v = tr.localScale();
            err = FieldCodec<vec3>::Read(v, it.value(), ctx, p);
            tr.SetLocalScale(v);
        } else {
            err = "unknown transform field '" + it.key() + "' (position, rotation, scale)";
        }
        if (!err.empty()) return Fail(ctx, p, err);
    }
    return true;
}

// Serves object entries, template placements and single-key overrides. With instance set,
// "template" and "overrides" pass and "components" is an unknown key; without it, the reverse. An
// "id" is only checked for its type here, as the callers register it in their scope.
bool SceneBuilder::ApplyHeader(Object& o, const json& e, const std::string& path, LoadContext& ctx,
                               bool instance) {
    for (auto it = e.begin(); it != e.end(); ++it) {
        const std::string& k = it.key();
        const std::string p = path + "/" + k;
        const json& v = it.value();
        if (k == "name" || k == "tag") {
            if (!v.is_string()) return Fail(ctx, p, "expected a string");
            if (k == "name")
                o.SetName(v.get<std::string>());
            else
                o.SetTag(v.get<std::string>());
        } else if (k == "active") {
            if (!v.is_boolean()) return Fail(ctx, p, "expected true or false");
            o.activeSelf_ = v.get<bool>();
        } else if (k == "layer") {
            // The type test comes first, so 3.0 is refused without being converted. An unsigned
            // value too big for int64_t turns negative in the conversion and fails the lower
            // bound.
            if (!v.is_number_integer() || v.get<int64_t>() < 0 || v.get<int64_t>() > 31)
                return Fail(ctx, p, "expected a render layer from 0 to 31");
            o.SetLayer(static_cast<int>(v.get<int64_t>()));
        } else if (k == "transform") {
            if (!ApplyTransform(o, v, p, ctx)) return false;
        } else if (k == "id") {
            if (!v.is_string()) return Fail(ctx, p, "expected a string");
        } else if (k == "children" ||
                   (instance ? (k == "template" || k == "overrides") : k == "components")) {
            // handled by the caller
        } else {
            return Fail(ctx, p, "unknown key '" + k + "' of an object entry");
        }
    }
    return true;
}

Object* SceneBuilder::BuildObject(const json& e, const std::string& path, Transform* parent,
                                  LoadContext& ctx) {
    // value() would throw on a name that is not a string; ApplyHeader reports that one.
    const bool named = e.contains("name") && e["name"].is_string();
    Object& o = world_.NewObject(named ? e["name"].get<std::string>() : std::string("Object"), scene_, true);
    // Recorded before any step that can fail, so that Discard also finds a half-built object.
    batch_.push_back(&o);
    // Only entries written in the root file are noted. Inside a placed template the context is
    // another one, and the path would refer to the template's file.
    if (gObserver && &ctx == &root_) entries_.emplace_back(path, &o);
    if (parent) o.transform().SetParent(parent, false);
    if (!ApplyHeader(o, e, path, ctx, false)) return nullptr;
    if (e.contains("id") && e["id"].is_string()) {
        const std::string id = e["id"].get<std::string>();
        o.contentId_ = id;
        // emplace refuses an id already in the scope. Scopes are separate per placed template, so
        // two files, or two placements of one template, may use the same id.
        if (!ctx.ids->emplace(id, &o).second) {
            Fail(ctx, path + "/id", "the id '" + id + "' is used twice in this file");
            return nullptr;
        }
    }
    if (e.contains("components")) {
        const json& comps = e["components"];
        if (!comps.is_array()) {
            Fail(ctx, path + "/components", "expected an array");
            return nullptr;
        }
        for (size_t i = 0; i < comps.size(); ++i) {
            const std::string p = path + "/components/" + std::to_string(i);
            const json& c = comps[i];
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                Fail(ctx, p + "/type", "a component names its type under \"type\"");
                return nullptr;
            }
            const std::string type = c["type"].get<std::string>();
            const TypeInfo* t = Types::Find(type);
            // A registered type without a factory cannot be added as a component and gets the same
            // error as an unknown name.
            if (!t || !t->createComponent) {
                Fail(ctx, p + "/type", "unknown component type '" + type + "'");
                return nullptr;
            }
            Component& comp = o.AddComponent(t->createComponent());
            for (auto it = c.begin(); it != c.end(); ++it) {
                const std::string& k = it.key();
                if (k == "type") continue;
                if (k == "enabled") {
                    if (!it.value().is_boolean()) {
                        Fail(ctx, p + "/enabled", "expected true or false");
                        return nullptr;
                    }
                    comp.SetEnabled(it.value().get<bool>());
                } else if (k == "fields") {
                    // ReadFields is given the longer path, so a message that begins with it also
                    // begins with p, and Fail keeps it without adding p again.
                    std::string err = ReadFields(t->fields, &comp, it.value(), ctx, p + "/fields", type);
                    if (!err.empty()) {
                        Fail(ctx, p, err);
                        return nullptr;
                    }
                } else {
                    Fail(ctx, p + "/" + k, "unknown key '" + k + "' of a component (type, enabled, fields)");
                    return nullptr;
                }
            }
        }
    }
    if (!BuildChildren(e, path, o, ctx)) return nullptr;
    return &o;
}

// The children share the ctx of the entry that lists them, so their ids join that file's scope
// even when the parent came out of a template.
bool SceneBuilder::BuildChildren(const json& e, const std::string& path, Object& parent, LoadContext& ctx) {
    if (!e.contains("children")) return true;
    const json& kids = e["children"];
    if (!kids.is_array()) return Fail(ctx, path + "/children", "expected an array");
    for (size_t i = 0; i < kids.size(); ++i)
        if (!BuildEntry(kids[i], path + "/children/" + std::to_string(i), &parent.transform(), ctx))
            return false;
    return true;
}

Object* SceneBuilder::BuildInstance(const json& e, const std::string& path, Transform* parent,
                                    LoadContext& ctx) {
    if (!e["template"].is_string()) {
        Fail(ctx, path + "/template", "expected the path of a template file");
        return nullptr;
    }
    std::string err;
    const Template* t = Assets::LoadTemplate(e["template"].get<std::string>(), &err);
    if (!t) {
        Fail(ctx, path + "/template", err);
        return nullptr;
    }
    // expanding_ holds the templates being built around this point, so meeting one of them again
    // means it contains itself. Placing a template twice side by side is fine, since the first has
    // been popped by then.
    for (size_t i = 0; i < expanding_.size(); ++i)
        if (expanding_[i].path == t->path()) {
            ReportCycle(i, ctx.file, path + "/template");
            return nullptr;
        }
    scopes_.emplace_back();
    Ids& inner = scopes_.back();
    // innerCtx ends with this call, but the steps in deferred_ run later, in Resolve. They must
    // copy what they need from the context; the scope it points to stays in scopes_.
    LoadContext innerCtx{t->path(), &inner, &deferred_};
    // Instances placed inside this one are rebuilt with it: the observer hears of this one alone.
    const size_t first = placed_.size();
    expanding_.push_back({t->path(), ctx.file, path + "/template"});
    Object* root = BuildEntry(t->root, "/object", parent, innerCtx);
    // Popped before the entry's own children are built: those belong to the placing file, so one
    // of them may place the same template again without making a cycle.
    expanding_.pop_back();
    if (!root) return nullptr;
    if (gObserver && &ctx == &root_) entries_.emplace_back(path, root);
    if (gObserver) {
        BuildObserver::Instance placed{root, t, &e, path, {t->path()}};
        for (size_t i = first; i < placed_.size(); ++i)
            placed.templatesUsed.insert(placed.templatesUsed.end(), placed_[i].templatesUsed.begin(),
                                        placed_[i].templatesUsed.end());
        // Replaces the nested records with the one for this placement. The entry's own children
        // are built further down and add records of their own.
        placed_.resize(first);
        placed_.push_back(std::move(placed));
    }
    // Later steps win over earlier ones: the template's values come first, then the keys of the
    // placing entry, then its overrides. A name under "overrides/root" therefore beats the entry's
    // "name".
    if (!ApplyHeader(*root, e, path, ctx, true)) return nullptr;
    if (e.contains("overrides") && !ApplyOverrides(*root, inner, e["overrides"], path + "/overrides", ctx))
        return nullptr;
    if (!BuildChildren(e, path, *root, ctx)) return nullptr;
    if (e.contains("id") && e["id"].is_string()) {
        const std::string id = e["id"].get<std::string>();
        // Replaces the id that the template may have given its root; the inner scope still knows
        // the root by that one.
        root->contentId_ = id;
        if (!ctx.ids->emplace(id, root).second) {
            Fail(ctx, path + "/id", "the id '" + id + "' is used twice in this file");
            return nullptr;
        }
        // Makes the template's objects reachable from the placing file. If a template places a
        // "turret" that contains "barrel", its scope gains "turret/barrel"; placed in a scene as
        // "tank", it adds "tank/turret/barrel" there. Without an id on the placement, no inner
        // name is passed on.
        for (auto& [innerId, obj] : inner)
            ctx.ids->emplace(id + "/" + innerId, obj);
    }
    return root;
}

bool SceneBuilder::ReportCycle(size_t first, const std::string& fromFile, const std::string& fromPath) {
    // The cycle's placements, each the entry in one member that places the next. Told from its
    // first member by name, at that member's placement, so every way into the cycle (each scene,
    // each template checked on its own) gives the same line.
    struct Edge {
        const std::string* file;
        const std::string* path;
    };
    std::vector<Edge> edges;
    // Say A places B and B places A. Entered through A, the edges are A, B and start is 0; entered
    // through B, they are B, A and start is 1. Both give "A -> B -> A". A template that places
    // itself has one edge and gives "A -> A".
    for (size_t i = first + 1; i < expanding_.size(); ++i)
        edges.push_back({&expanding_[i].fromFile, &expanding_[i].fromPath});
    edges.push_back({&fromFile, &fromPath});
    size_t start = 0;
    for (size_t i = 1; i < edges.size(); ++i)
        if (*edges[i].file < *edges[start].file) start = i;
    std::string cycle;
    for (size_t k = 0; k < edges.size(); ++k)
        cycle += *edges[(start + k) % edges.size()].file + " -> ";
    cycle += *edges[start].file;
    // Written without Fail, because the file to name is the cycle's first member and not the one
    // being read.
    if (error_.empty())
        error_ = *edges[start].file + ": " + *edges[start].path + ": templates contain each other: " + cycle;
    return false;
}

// Targets are looked up in the template's scope, but values are read with the placing file's ctx,
// so a reference in an override names an object of the placing file. Keys such as "turret/barrel"
// reach into templates nested in this one.
bool SceneBuilder::ApplyOverrides(Object& root, Ids& inner, const json& ov, const std::string& path,
                                  LoadContext& ctx) {
    if (!ov.is_object()) return Fail(ctx, path, "expected {\"<object id>\": {...}}");
    for (auto it = ov.begin(); it != ov.end(); ++it) {
        const std::string p = path + "/" + it.key();
        // "root" is tested before the ids and stands for the top object, which therefore needs no
        // id of its own.
        Object* target = it.key() == "root" ? &root : nullptr;
        if (!target) {
            auto f = inner.find(it.key());
            if (f == inner.end())
                return Fail(ctx, p, "the template has no object with id '" + it.key() + "'");
            target = f->second;
        }
        if (!it.value().is_object()) return Fail(ctx, p, "expected an object");
        for (auto kv = it.value().begin(); kv != it.value().end(); ++kv) {
            const std::string& k = kv.key();
            const std::string kp = p + "/" + k;
            if (k == "active" || k == "name" || k == "tag" || k == "layer" || k == "transform") {
                // Wraps the one key in an object to reuse ApplyHeader's checks. It gets p, not kp,
                // because it appends the key to the path itself.
                if (!ApplyHeader(*target, json{{k, kv.value()}}, p, ctx, false)) return false;
                continue;
            }
            const TypeInfo* t = Types::Find(k);
            Component* comp = nullptr;
            if (t)
                for (auto& c : target->components())
                    if (std::type_index(typeid(*c)) == t->type) {
                        comp = c.get();
                        break;
                    }
            if (!comp) return Fail(ctx, kp, "object '" + target->name() + "' has no component '" + k + "'");
            // The value under the type name is the set of fields itself, without the "fields"
            // level that a component entry has.
            std::string err = ReadFields(t->fields, comp, kv.value(), ctx, kp, k);
            if (!err.empty()) return Fail(ctx, kp, err);
        }
    }
    return true;
}

// The steps run only after a build without errors, when every object and id is in place. Their
// messages are stored as they come, so each must name its own file and path. A step must not add
// to deferred_, as that could invalidate this loop.
bool SceneBuilder::Resolve() {
    if (error_.empty()) {
        for (auto& d : deferred_) {
            std::string err = d();
            if (!err.empty()) {
                error_ = err;
                break;
            }
        }
    }
    deferred_.clear();
    return error_.empty();
}

// Works after a failed build too: error_ is already set, so Resolve runs no step and the batch is
// discarded. The observer hears only of builds that succeeded, and before World::FinishLoad
// receives the objects.
bool SceneBuilder::Finish() {
    if (!Resolve()) {
        Discard();
        return false;
    }
    Report();
    world_.FinishLoad(batch_);
    return true;
}

void SceneBuilder::Report() {
    if (gObserver) {
        // b is a local and points to the root scope inside this builder, so an observer that needs
        // the ids later has to copy them.
        BuildObserver::Build b{root_.file,          scene_,          sceneFile_, std::move(placed_),
                               std::move(entries_), &scopes_.front()};
        gObserver->Built(b);
    }
    // Moving from the vectors leaves their contents unspecified, and without an observer they were
    // not moved at all; clearing covers both.
    placed_.clear();
    entries_.clear();
}

void SceneBuilder::Discard() {
    // Out of the parent it was placed under at once: until the teardown, its children would
    // count the dead copy.
    for (Object* o : batch_)
        if (Transform* p = o->transform().parent(); p && !p->object().loading_)
            o->transform().SetParent(nullptr, false);
    // A separate loop, so that every detachment is done before the first object is destroyed. An
    // object may already be dead when its turn comes, hence the IsAlive test, and its memory must
    // still be readable then.
    for (Object* o : batch_)
        if (o->IsAlive()) world_.DestroyObject(*o, 0);
    batch_.clear();
}

}  // namespace engine
