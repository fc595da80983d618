/*
 * Writes the version label once, at start: a versionNumber of 1.5 shows as "#1.5 version", with no
 * trailing zeros.
 */
#include "ui/UIVersion.h"

#include "engine/content/Types.h"
#include "ui/NumberText.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(UIVersion);

void UIVersion::Describe(Fields<UIVersion>& f) {
    f.Field("versionNumber", &UIVersion::versionNumber);
    f.Field("versionText", &UIVersion::versionText);
}

void UIVersion::OnStart() {
    versionText->text = "#" + GeneralNumberText(versionNumber) + " version";
}
