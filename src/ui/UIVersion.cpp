/*
 * Writes the label once at start from the configured number; later changes to versionNumber do not
 * show.
 */
#include "ui/UIVersion.h"

#include "ui/NumberText.h"

using namespace engine;

void UIVersion::Describe(Fields<UIVersion>& f) {
    f.Field("versionNumber", &UIVersion::versionNumber);
    f.Field("versionText", &UIVersion::versionText);
}

void UIVersion::OnStart() {
    versionText->text = "#" + GeneralNumberText(versionNumber) + " version";
}
