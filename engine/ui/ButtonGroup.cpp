#include "engine/ui/ButtonGroup.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

namespace engine {

void ButtonGroup::Describe(Fields<ButtonGroup>& f) {
    f.Field("members", &ButtonGroup::members);
    f.Field("hides", &ButtonGroup::hides);
    f.Field("closesOnPick", &ButtonGroup::closesOnPick);
}

void ButtonGroup::OnCreate() {
    Button* opener = GetComponent<Button>();
    if (!opener) {
        Log::Warning("ButtonGroup on '" + object().name() + "' needs a Button on the same object to open it");
        return;
    }
    opener->keepsPress = true;  // opening a group neither fires nor turns the view
    Ref<ButtonGroup> self(this);
    opener->AddListener([self] {
        if (ButtonGroup* g = self.get()) g->Open(!g->open_);
    });
}

// Before the first frame, once every field is set: the group starts closed and learns its members.
void ButtonGroup::OnStart() {
    if (!members) return;
    if (!open_) members->SetActive(false);
    if (!closesOnPick) return;
    Ref<ButtonGroup> self(this);
    for (Button* b : members->GetComponentsInChildren<Button>(true))
        b->AddListener([self] {
            if (ButtonGroup* g = self.get()) g->Open(false);
        });
}

void ButtonGroup::Open(bool open) {
    if (open == open_) return;
    open_ = open;
    if (open) {
        for (auto& o : hides)
            if (o && o->activeSelf()) {
                o->SetActive(false);
                hidden_.push_back(o);
            }
    } else {
        for (auto& o : hidden_)
            if (o) o->SetActive(true);
        hidden_.clear();
    }
    if (members) members->SetActive(open);
}

void ButtonGroup::OnDisable() {
    Open(false);  // a group never stays open behind a panel that went away
}

}  // namespace engine
