// The inspector's panels: the scene tree, the selected object's fields, the game's state.
#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/content/Assets.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/inspector/Inspector.h"
#include "engine/render/Camera.h"

namespace engine {
namespace {

const ImVec4 kDim{0.55f, 0.58f, 0.62f, 1};
const ImVec4 kRefused{1.0f, 0.45f, 0.4f, 1};
const ImVec4 kAccent{0.45f, 0.75f, 1.0f, 1};

// Makes the key under which refusals_ and buffers_ remember a field: the owner's address, a slash
// and the field name. The address keeps equal fields of two components apart. With an empty field
// it gives just the prefix, to which FieldRows adds each name.
std::string KeyOf(const void* owner, const std::string& field) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%p/", owner);
    return buf + field;
}

// A missing or non-numeric entry reads as 0, so four calls can fill a float[4] from an array of
// any length: [1, 2] becomes 1, 2, 0, 0.
float Number(const json& v, size_t i) {
    return v.is_array() && i < v.size() && v[i].is_number() ? v[i].get<float>() : 0.0f;
}

// A text typed into a JSON field: JSON when it parses, else the text itself (a name, a path).
json Typed(const std::string& text) {
    // The false turns exceptions off, so text that is not JSON comes back as a discarded value. 12
    // becomes a number and [1,2] an array, while boss fails to parse and becomes the string
    // "boss".
    json v = json::parse(text, nullptr, false);
    return v.is_discarded() ? json(text) : v;
}

}  // namespace

void Inspector::SelectionMarker() {
    Object* o = selected_.get();
    Camera* cam = Camera::main();
    if (!o || !cam || !o->activeInHierarchy()) return;
    const vec3 s = cam->WorldToScreenPoint(o->transform().position());
    // Without a positive depth the point is not in front of the camera, and its x and y would put
    // the marker in a misleading place.
    if (s.z <= 0) return;
    const float h = ImGui::GetIO().DisplaySize.y;
    // The background list is drawn behind all ImGui windows, so the marker never covers a panel.
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    // Screen points count y upwards from the bottom, ImGui downwards from the top: on a 720 high
    // display a y of 100 lands at 620.
    const ImVec2 at{s.x, h - s.y};
    dl->AddCircle(at, 9, IM_COL32(90, 190, 255, 230), 20, 2);
    dl->AddLine({at.x - 14, at.y}, {at.x - 5, at.y}, IM_COL32(90, 190, 255, 230), 2);
    dl->AddLine({at.x + 5, at.y}, {at.x + 14, at.y}, IM_COL32(90, 190, 255, 230), 2);
    dl->AddText({at.x + 12, at.y - 20}, IM_COL32(230, 240, 255, 240), o->name().c_str());
}

// ---- the scene tree

void Inspector::SceneWindow() {
    const ImVec2 d = ImGui::GetIO().DisplaySize;
    // FirstUseEver applies only while ImGui has no stored settings for this window, so a panel the
    // user has moved or resized stays as it was left.
    ImGui::SetNextWindowPos({6, 6}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize({std::min(290.0f, d.x * 0.48f), d.y * 0.46f}, ImGuiCond_FirstUseEver);
    // Begin returns false when the window is collapsed or fully clipped, and End must be called
    // even then.
    if (!ImGui::Begin("Scene  (F1 hides)")) {
        ImGui::End();
        return;
    }
    ImGui::SetNextItemWidth(-1);
    ImGui::InputTextWithHint("##search", "search: name, tag, id, component", &search_);
    // The tree scrolls inside its own child region, which keeps the search box in view above it.
    ImGui::BeginChild("tree", {0, 0}, false);
    for (Scene* scene : model_.Scenes()) {
        const std::vector<Object*> roots = model_.Roots(*scene);
        if (roots.empty()) continue;
        std::string label = (scene->name().empty() ? std::string("(unnamed)") : scene->name());
        if (scene == &world_.survivorScene()) label = "survive scene changes";
        if (scene == world_.activeScene()) label += "  (active)";
        ImGui::SetNextItemOpen(true, ImGuiCond_Once);
        // Once opens the header the first time and then leaves folding to the user. During a
        // search this second call replaces it and holds the header open in every frame, so that
        // hits are not hidden.
        if (!search_.empty()) ImGui::SetNextItemOpen(true);
        // ImGui does not show what follows "##" but makes it part of the widget's identity, so two
        // scenes with the same name fold separately.
        if (ImGui::CollapsingHeader(
                (label + "##" + std::to_string(reinterpret_cast<uintptr_t>(scene))).c_str()))
            for (Object* o : roots)
                if (model_.SubtreeMatches(*o, search_)) ObjectTree(*o);
    }
    if (ImGui::CollapsingHeader("data assets")) {
        for (Asset* a : InspectorModel::DataAssets()) {
            if (!search_.empty() && a->path().find(search_) == std::string::npos &&
                InspectorModel::TypeName(*a).find(search_) == std::string::npos)
                continue;
            const bool chosen = selectedAsset_ == a->path();
            if (ImGui::Selectable(a->path().c_str(), chosen)) {
                selectedAsset_ = a->path();
                // DetailsWindow looks at selected_ first, so an object left selected would hide
                // the asset. ObjectTree clears selectedAsset_ in the same way.
                selected_ = nullptr;
            }
        }
    }
    ImGui::EndChild();
    ImGui::End();
}

// Draws one row and then calls itself for the children. The caller has already checked that the
// object is alive and that it, or something below it, matches the search.
void Inspector::ObjectTree(Object& o) {
    // Counts only children that would be drawn under the current search, so a node whose children
    // are all filtered out shows as a leaf.
    bool hasKids = false;
    for (Transform* t : o.transform().children())
        if (t->object().IsAlive() && model_.SubtreeMatches(t->object(), search_)) hasKids = true;
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    // A leaf drawn with NoTreePushOnOpen pushes nothing even when TreeNodeEx reports it open. That
    // is why TreePop below depends on hasKids as well as opened; the two must stay in step.
    if (!hasKids) flags |= ImGuiTreeNodeFlags_Leaf | ImGuiTreeNodeFlags_NoTreePushOnOpen;
    if (selected_.get() == &o) flags |= ImGuiTreeNodeFlags_Selected;
    Object* sel = selected_.get();
    // Two reasons to force a node open: it is shown only because of a match further down, or it is
    // an ancestor of the selection being revealed. A node that matches the search itself keeps the
    // fold the user gave it.
    if (hasKids && ((!search_.empty() && !model_.Matches(o, search_)) ||
                    (revealSelection_ && sel && sel != &o && sel->transform().IsChildOf(o.transform()))))
        ImGui::SetNextItemOpen(true);
    // The push and the pop test the same condition, so nothing between them may change whether the
    // object is active, or the colour stack goes out of balance.
    if (!o.activeInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, kDim);
    // The object's address is the node's identity, so siblings with the same name do not share a
    // fold state. The name goes through "%s" because it may contain percent signs.
    const bool opened = ImGui::TreeNodeEx(&o, flags, "%s", o.name().c_str());
    if (!o.activeInHierarchy()) ImGui::PopStyleColor();
    // A click on the arrow only folds or unfolds; a click elsewhere on the row selects.
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) {
        selected_ = &o;
        selectedAsset_.clear();
    }
    // The request stays set until the selected object's row is really drawn, so it survives frames
    // in which a search hides that row. The 0.4 puts the row a little above the middle of the
    // view.
    if (revealSelection_ && sel == &o) {
        ImGui::SetScrollHereY(0.4f);
        revealSelection_ = false;
    }
    if (o.tag() != "Untagged" || o.layer() != 0) {
        ImGui::SameLine();
        // Tag "Enemy" on layer 3 reads "Enemy  L3". On layer 0 the shorter format is used and the
        // extra argument is ignored.
        ImGui::TextColored(kDim, o.layer() ? "%s  L%d" : "%s", o.tag() == "Untagged" ? "" : o.tag().c_str(),
                           o.layer());
    }
    if (opened && hasKids) {
        for (Transform* t : o.transform().children())
            if (t->object().IsAlive() && model_.SubtreeMatches(t->object(), search_)) ObjectTree(t->object());
        ImGui::TreePop();
    }
}

// ---- the selected object

void Inspector::DetailsWindow() {
    const ImVec2 d = ImGui::GetIO().DisplaySize;
    const float w = std::min(330.0f, d.x * 0.5f);
    ImGui::SetNextWindowPos({d.x - w - 6, 6}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize({w, d.y * 0.56f}, ImGuiCond_FirstUseEver);
    if (!ImGui::Begin("Inspector")) {
        ImGui::End();
        return;
    }
    if (Object* o = selected_.get()) {
        ObjectDetails(*o);
    } else if (!selectedAsset_.empty()) {
        // Only the path is kept, so the asset is looked up again each time the panel is built. A
        // null result leaves the panel empty.
        if (Asset* a = Assets::Load(selectedAsset_)) AssetDetails(*a);
    } else {
        ImGui::TextWrapped("Select an object in the tree, or Ctrl- or Alt-click one in the game view.");
    }
    ImGui::End();
}

void Inspector::ObjectDetails(Object& o) {
    // The checkbox works on a copy, and the setter runs only in the frame the user changes it. The
    // component checkboxes below do the same.
    bool active = o.activeSelf();
    if (ImGui::Checkbox("##active", &active)) o.SetActive(active);
    ImGui::SameLine();
    ImGui::TextColored(kAccent, "%s", o.name().c_str());
    ImGui::TextColored(kDim, "tag %s   layer %d%s%s", o.tag().c_str(), o.layer(),
                       o.contentId().empty() ? "" : "   id ", o.contentId().c_str());
    if (Transform* p = o.transform().parent()) {
        ImGui::TextColored(kDim, "parent");
        ImGui::SameLine();
        if (ImGui::SmallButton(p->object().name().c_str())) {
            // The rest of this call still draws o; the parent's details appear the next time
            // DetailsWindow runs. The reveal flag makes the tree open and scroll to the parent.
            selected_ = &p->object();
            revealSelection_ = true;
        }
    }
    if (ImGui::CollapsingHeader("Transform", ImGuiTreeNodeFlags_DefaultOpen)) {
        Transform& t = o.transform();
        // Read afresh on each build, so a refused drag falls back to the real value and movement
        // made by the game shows at once.
        vec3 p = t.localPosition(), r = t.localEulerAngles(), s = t.localScale();
        auto row = [&](const char* label, vec3& v, float speed, const char* part) {
            ImGui::TextUnformatted(label);
            ImGui::SameLine(78);
            ImGui::SetNextItemWidth(-1);
            // The drag edits the three floats that start at v.x. Equal limits of 0 and 0 mean no
            // limits to ImGui.
            if (ImGui::DragFloat3((std::string("##") + part).c_str(), &v.x, speed, 0, 0, "%.2f")) {
                const std::string err = model_.EditTransform(o, part, json::array({v.x, v.y, v.z}));
                refusals_[KeyOf(&o, part)] = err;
            }
        };
        row("position", p, 0.02f, "position");
        row("rotation", r, 0.5f, "rotation");
        row("scale", s, 0.01f, "scale");
    }
    for (auto& c : o.components()) {
        // The transform is in the component list too, but already has its own section above.
        if (dynamic_cast<Transform*>(c.get())) continue;
        Component& comp = *c;
        const std::string type = InspectorModel::TypeName(comp);
        // Each component repeats the "##enabled" label, and two may share a type name; the address
        // in the ID stack keeps their widgets apart.
        ImGui::PushID(&comp);
        bool enabled = comp.enabled();
        if (ImGui::Checkbox("##enabled", &enabled)) comp.SetEnabled(enabled);
        ImGui::SameLine();
        if (ImGui::CollapsingHeader(type.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
            // Fields returns a snapshot taken before any row is drawn, so rows after an edited one
            // still show the values from before the edit until the next build.
            FieldRows(InspectorModel::Fields(comp), KeyOf(&comp, ""),
                      [this, &comp](const std::string& f, const json& v) { return model_.Edit(comp, f, v); });
        }
        ImGui::PopID();
    }
}

void Inspector::AssetDetails(Asset& a) {
    ImGui::TextColored(kAccent, "%s", InspectorModel::TypeName(a).c_str());
    ImGui::TextColored(kDim, "%s", a.path().c_str());
    ImGui::Separator();
    FieldRows(InspectorModel::Fields(a), KeyOf(&a, ""),
              [this, &a](const std::string& f, const json& v) { return model_.Edit(a, f, v); });
}

// Draws one row per field with a widget chosen by kind. Each widget works on a copy of the value,
// and a change goes out through apply, whose returned message is kept under key plus field name.
// Nothing is written to the component or asset here directly.
void Inspector::FieldRows(const std::vector<FieldView>& fields, const std::string& key,
                          const std::function<std::string(const std::string&, const json&)>& apply) {
    if (fields.empty()) {
        ImGui::TextColored(kDim, "no described fields");
        return;
    }
    // Unlike End for windows, EndTable may be called only when BeginTable returned true.
    if (!ImGui::BeginTable("fields", 2, ImGuiTableFlags_SizingStretchProp)) return;
    ImGui::TableSetupColumn("name", ImGuiTableColumnFlags_WidthFixed, 124);
    ImGui::TableSetupColumn("value", ImGuiTableColumnFlags_WidthStretch);
    for (const FieldView& f : fields) {
        const std::string k = key + f.name;
        // The result is stored on success too: the empty text replaces an earlier refusal and so
        // removes the red line.
        auto set = [&](const json& v) { refusals_[k] = apply(f.name, v); };
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        ImGui::AlignTextToFramePadding();
        ImGui::TextUnformatted(f.name.c_str());
        if (ImGui::IsItemHovered() && f.name.size() > 13) ImGui::SetTooltip("%s", f.name.c_str());
        ImGui::TableNextColumn();
        ImGui::SetNextItemWidth(-1);
        const std::string id = "##" + f.name;
        switch (f.kind) {
            case FieldKind::Bool: {
                bool b = f.value.is_boolean() && f.value.get<bool>();
                if (ImGui::Checkbox(id.c_str(), &b)) set(b);
                break;
            }
            case FieldKind::Int: {
                int v = f.value.is_number_integer() ? f.value.get<int>() : 0;
                if (ImGui::DragInt(id.c_str(), &v, 0.2f)) set(v);
                break;
            }
            case FieldKind::Float: {
                float v = f.value.is_number() ? f.value.get<float>() : 0.0f;
                // One pixel of drag moves the value by a hundredth of its size, and by at least
                // 0.001, so 50 moves in steps of 0.5 and a value of 0 can still be dragged away
                // from zero.
                const float speed = std::max(0.001f, std::fabs(v) * 0.01f);
                if (ImGui::DragFloat(id.c_str(), &v, speed, 0, 0, "%.3f")) set(v);
                break;
            }
            case FieldKind::Vec2:
            case FieldKind::Vec3:
            case FieldKind::Vec4:
            case FieldKind::Quat: {
                // A Quat is edited as three numbers, like a Vec3. Only the first n slots are shown
                // and sent back, so the zeros that Number puts in the unused ones never reach the
                // reader.
                const int n = f.kind == FieldKind::Vec2 ? 2 : f.kind == FieldKind::Vec4 ? 4 : 3;
                float v[4] = {Number(f.value, 0), Number(f.value, 1), Number(f.value, 2), Number(f.value, 3)};
                if (ImGui::DragScalarN(id.c_str(), ImGuiDataType_Float, v, n, 0.02f, nullptr, nullptr,
                                       "%.2f")) {
                    json a = json::array();
                    for (int i = 0; i < n; ++i)
                        a.push_back(v[i]);
                    set(a);
                }
                break;
            }
            case FieldKind::Enum: {
                if (!f.enumValues) break;
                std::string current = f.value.dump();
                // An integer found in the list shows its name; anything else stays as raw JSON.
                // With Idle = 0 and Run = 1, a value of 1 shows Run and 7 shows 7.
                for (auto& [n, e] : *f.enumValues)
                    if (f.value.is_number_integer() && f.value.get<int64_t>() == e) current = n;
                if (ImGui::BeginCombo(id.c_str(), current.c_str())) {
                    // What is sent back is the chosen name, not its number.
                    for (auto& [n, e] : *f.enumValues)
                        if (ImGui::Selectable(n.c_str(), n == current)) set(n);
                    ImGui::EndCombo();
                }
                break;
            }
            case FieldKind::Color: {
                float v[4] = {Number(f.value, 0), Number(f.value, 1), Number(f.value, 2), Number(f.value, 3)};
                // NoInputs leaves just the colour swatch, with the picker behind a click. All four
                // channels are sent whichever one changed.
                if (ImGui::ColorEdit4(id.c_str(), v,
                                      ImGuiColorEditFlags_Float | ImGuiColorEditFlags_NoInputs))
                    set(json::array({v[0], v[1], v[2], v[3]}));
                break;
            }
            default: {
                // Strings, enums, references and lists: typed as the loader reads them.
                const bool isRef = f.kind == FieldKind::ObjectRef || f.kind == FieldKind::ComponentRef;
                const bool isText = f.kind == FieldKind::String;
                const bool isPath = isRef || f.kind == FieldKind::Template || f.kind == FieldKind::Asset;
                // Text, paths and references appear without JSON quotes. Null becomes empty, which
                // lets the hint show in single-line fields, and the rest appears as JSON.
                std::string shown = (isText || isPath) && f.value.is_string() ? f.value.get<std::string>()
                                    : f.value.is_null()                       ? std::string()
                                                                              : f.value.dump();
                // An entry left from the previous build means this field is being typed in, so its
                // text is kept while the live value may change underneath. Otherwise the buffer
                // starts from the current value. buf refers into the map, whose elements stay in
                // place when others are added.
                auto it = buffers_.find(k);
                const bool editing = it != buffers_.end();
                std::string& buf = editing ? it->second : buffers_[k];
                if (!editing) buf = shown;
                const char* hint = isRef    ? "none: type an id or a name"
                                   : isPath ? "none: type a path"
                                            : "null";
                const bool multi = f.kind == FieldKind::Array || f.kind == FieldKind::Record;
                bool done = false;
                if (multi) {
                    // Estimates the height at 34 characters a line, held between one and four
                    // lines: 68 characters give 3 lines, 200 give 4.
                    const float lines = std::clamp(static_cast<float>(buf.size()) / 34.0f + 1.0f, 1.0f, 4.0f);
                    done = ImGui::InputTextMultiline(
                        id.c_str(), &buf, {-1, ImGui::GetTextLineHeight() * lines + 6},
                        ImGuiInputTextFlags_EnterReturnsTrue | ImGuiInputTextFlags_CtrlEnterForNewLine);
                } else {
                    done = ImGui::InputTextWithHint(id.c_str(), hint, &buf,
                                                    ImGuiInputTextFlags_EnterReturnsTrue);
                }
                // Leaving the field after a change commits like Enter does. This asks about the
                // last item drawn, so no other widget may come between it and the input.
                done |= ImGui::IsItemDeactivatedAfterEdit();
                if (done) {
                    // For a String field the text is taken literally, so an empty text or "none"
                    // is a value like any other. For the other kinds both mean null. Paths and
                    // references skip Typed, so an object named 12 is sent as "12" and not as a
                    // number.
                    if (isText)
                        set(buf);
                    else if (buf.empty() || buf == "none")
                        set(nullptr);
                    else
                        set(isPath ? json(buf) : Typed(buf));
                }
                // Dropping the buffer once the field is idle makes the next build show the live
                // value again. buf dangles from here on and must not be used below.
                if (!ImGui::IsItemActive()) buffers_.erase(k);
                if (isRef && f.target) {
                    ImGui::TextColored(kDim, "-> %s", InspectorModel::Describe(f.target).c_str());
                    if (const Object* to = dynamic_cast<const Object*>(f.target)) {
                        ImGui::SameLine();
                        if (ImGui::SmallButton(("go##" + f.name).c_str())) {
                            selected_ = const_cast<Object*>(to);
                            revealSelection_ = true;
                        }
                    } else if (const auto* c = dynamic_cast<const Component*>(f.target)) {
                        ImGui::SameLine();
                        if (ImGui::SmallButton(("go##" + f.name).c_str())) {
                            // A component cannot be selected by itself, so the jump goes to the
                            // object that owns it.
                            selected_ = &c->object();
                            revealSelection_ = true;
                        }
                    }
                }
                break;
            }
        }
        // Looked up after the widget has run, so a refusal shows in the same build as the edit
        // that caused it, under the widget in the value column.
        if (auto r = refusals_.find(k); r != refusals_.end() && !r->second.empty()) {
            ImGui::PushStyleColor(ImGuiCol_Text, kRefused);
            ImGui::TextWrapped("%s", r->second.c_str());
            ImGui::PopStyleColor();
        }
    }
    ImGui::EndTable();
}

// ---- the game's state

void Inspector::StateWindow() {
    const ImVec2 d = ImGui::GetIO().DisplaySize;
    // A 720 high display gives 216 pixels; from 1000 upwards the cap of 300 holds.
    const float h = std::min(300.0f, d.y * 0.3f);
    ImGui::SetNextWindowPos({6, d.y - h - 6}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize({d.x - 12, h}, ImGuiCond_FirstUseEver);
    if (!ImGui::Begin("Game")) {
        ImGui::End();
        return;
    }
    if (ImGui::Button(paused_ ? "Resume" : "Pause", {70, 0})) paused_ = !paused_;
    ImGui::SameLine();
    // BeginDisabled and EndDisabled are paired by testing paused_ twice, so nothing between them
    // may change it. The Pause button sits before the first test for that reason to hold.
    if (!paused_) ImGui::BeginDisabled();
    if (ImGui::Button("Step", {54, 0})) stepOnce_ = true;
    if (!paused_) ImGui::EndDisabled();
    ImGui::SameLine();
    ImGui::SetNextItemWidth(-1);
    // ImGui lets a Ctrl-click type a number beyond the slider's ends, so the result goes through
    // SetSpeed as well. The logarithmic scale gives the slow speeds more of the slider's width.
    if (ImGui::SliderFloat("##speed", &speed_, 0.05f, 4.0f, "speed x%.2f", ImGuiSliderFlags_Logarithmic))
        SetSpeed(speed_);
    // The state at a glance on the left, where the last frame's time went on the right.
    if (ImGui::BeginTable("columns", 2, ImGuiTableFlags_SizingStretchSame | ImGuiTableFlags_BordersInnerV)) {
        ImGui::TableNextColumn();
        auto line = [](const std::string& a, const std::string& b) {
            ImGui::TextColored(kDim, "%s", a.c_str());
            ImGui::SameLine(96);
            ImGui::TextUnformatted(b.c_str());
        };
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.2f%s", Time::scale(), paused_ ? "  (held)" : "");
        line("time scale", buf);
        // Calling an empty std::function throws, so a game that set no source just gets no lines.
        if (state_)
            for (const StateLine& s : state_())
                line(s.label, s.value);
        // Reload notices under the state, newest first: the panel's height shows the latest without
        // scrolling, where a refused change must be seen.
        ImGui::Spacing();
        for (auto n = notices_.rbegin(); n != notices_.rend(); ++n) {
            ImGui::PushStyleColor(ImGuiCol_Text, n->error ? kRefused : kDim);
            ImGui::TextWrapped("%s", n->line.c_str());
            ImGui::PopStyleColor();
        }
        ImGui::TableNextColumn();
        const auto& phases = world_.phaseSeconds();
        // The inspector's own time counts towards the total, so the bars together fall short of
        // full by its share. Phases of 6 and 2 ms with 2 ms of its own give a total of 10 and bars
        // of 0.6 and 0.2.
        double total = ownSeconds_;
        for (double s : phases)
            total += s;
        ImGui::TextColored(kDim, "frame %.1f ms, inspector %.1f", total * 1000, ownSeconds_ * 1000);
        for (size_t i = 0; i < phases.size(); ++i) {
            char ms[48];
            std::snprintf(ms, sizeof ms, "%s %.2f", World::PhaseName(static_cast<World::Phase>(i)),
                          phases[i] * 1000);
            // The index doubles as the Phase value for the name, so phaseSeconds must keep the
            // order of that enum. Before any time is measured the total is 0, and the test avoids
            // dividing by it.
            ImGui::ProgressBar(total > 0 ? static_cast<float>(phases[i] / total) : 0.0f, {-1, 0}, ms);
        }
        ImGui::EndTable();
    }
    ImGui::End();
}

}  // namespace engine
