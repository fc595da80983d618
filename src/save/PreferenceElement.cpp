/*
 * Flips a switch's value before its pictures are updated and the save is requested, so both follow
 * the new value.
 */
#include "save/PreferenceElement.h"

#include "save/SaveManager.h"

using namespace engine;

void PreferenceElement::Describe(Fields<PreferenceElement>& f) {
    f.Field("on", &PreferenceElement::on);
    f.Field("off", &PreferenceElement::off);
    f.Field("current", &PreferenceElement::current);
}

bool PreferenceElement::SwitchElement(bool swth) {
    if (swth) current = !current;
    for (auto& image : on)
        if (image) image->SetEnabled(current);
    for (auto& image : off)
        if (image) image->SetEnabled(!current);
    // Reached also when swth is false and nothing was toggled.
    if (SaveManager::instance) SaveManager::instance->UpdateSavedData();
    return current;
}
