/*
 * Exercises the settings menu in two surroundings. The Settings tests load the hub over an
 * optional saved record, run one frame, then press the menu's switches and compare the pictures,
 * the stored record, the vibration taps and the music. The SettingsPanel tests build a bare
 * Preferences component in code and check its on and off objects, its effect on audio sources and
 * the privacy link. The link tests replace the platform's clock, because openings are limited by
 * time.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "HubFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/PlatformSystem.h"
#include "save/Preferences.h"

namespace {

using namespace engine;
using gametest::Hub;

class Settings : public Hub {
  protected:
    // The record must be in the store before the hub loads, because the starts in the first frame
    // work from it. Null leaves the store as it is, for a first start.
    void Start(const SaveData* record) {
        if (record) store.SetString(SaveManager::kSaveKey, record->ToJson());
        LoadHub();
        Frames(1);
    }
    /// "on" when only the on pictures show, "off" when only the off ones, else "mixed".
    std::string Pictures(std::initializer_list<const char*> on, std::initializer_list<const char*> off) {
        // Both answers begin as true and each picture rules out one of them. With SoundOn showing
        // but SoundOnLabel and SoundOff hidden, the label clears allOn and SoundOn clears allOff,
        // which gives "mixed".
        bool allOn = true, allOff = true;
        for (const char* n : on) {
            allOn &= Get<Image>(n)->enabled();
            allOff &= !Get<Image>(n)->enabled();
        }
        for (const char* n : off) {
            allOn &= !Get<Image>(n)->enabled();
            allOff &= Get<Image>(n)->enabled();
        }
        return allOn ? "on" : allOff ? "off" : "mixed";
    }
    std::string Music() { return Pictures({"MusicOn"}, {"MusicOff"}); }
    std::string Sound() { return Pictures({"SoundOn", "SoundOnLabel"}, {"SoundOff"}); }
    std::string Vibro() { return Pictures({"VibroOn"}, {"VibroOff"}); }
};

TEST_F(Settings, TheSavedSwitchesShowAfterStart) {
    SaveData record;
    record.weaponInfo = {{"Pistol", true}};
    record.preferences = {true, false, true};
    Start(&record);
    EXPECT_FALSE(prefs->sound.current);
    EXPECT_TRUE(prefs->vibro.current);
    EXPECT_EQ(Music(), "on");
    EXPECT_EQ(Sound(), "off");
    EXPECT_EQ(Vibro(), "on");
    EXPECT_FALSE(Stored().preferences.sound);  // the start's saves kept the stored value
}

TEST_F(Settings, EachButtonTogglesShowsSavesAndTapsWhateverTheVibrationSwitch) {
    Start(nullptr);
    // The count is a running total, so the test takes a base and expects one more after each
    // press; GoogleTest evaluates the ++taps argument once.
    int taps = Haptics::count(HapticImpact::Light);
    // prefs->Vibro() presses the button, while the fixture's own Vibro() below only reads the
    // pictures.
    prefs->Vibro();
    EXPECT_EQ(Vibro(), "off");
    EXPECT_FALSE(Stored().preferences.vibro);
    EXPECT_EQ(Haptics::count(HapticImpact::Light), ++taps);

    prefs->Sound();
    EXPECT_EQ(Sound(), "off");
    EXPECT_FALSE(Stored().preferences.sound);
    EXPECT_EQ(Haptics::count(HapticImpact::Light), ++taps);  // vibration is off, the tap still comes

    prefs->Sound();
    EXPECT_EQ(Sound(), "on");
    EXPECT_TRUE(Stored().preferences.sound);
    EXPECT_EQ(Haptics::count(HapticImpact::Light), ++taps);

    prefs->Music();
    EXPECT_EQ(Music(), "off");
    EXPECT_TRUE(Stored().preferences.music);  // music is not part of the record's rules
    EXPECT_EQ(Haptics::count(HapticImpact::Light), ++taps);
}

TEST_F(Settings, TurningMusicOffStopsTheBackgroundMusicAndOnDoesNotRestartIt) {
    Start(nullptr);
    AudioSource* music = Get<AudioSource>("Music");
    // Without music playing at this point, the later checks that it is silent would prove nothing.
    ASSERT_TRUE(music->isPlaying());
    prefs->Music();
    EXPECT_FALSE(prefs->music.current);
    EXPECT_FALSE(music->isPlaying());
    prefs->Music();
    EXPECT_TRUE(prefs->music.current);
    EXPECT_EQ(Music(), "on");
    EXPECT_FALSE(music->isPlaying());
}

TEST_F(Settings, ARefreshWithoutToggleKeepsTheValueAndShowsIt) {
    Start(nullptr);
    prefs->sound.current = false;
    // The argument false asks for no toggle. The second call would expose a hidden flip, since it
    // has to return the same value again.
    EXPECT_FALSE(prefs->sound.SwitchElement(false));
    EXPECT_EQ(Sound(), "off");
    EXPECT_FALSE(prefs->sound.SwitchElement(false));
    EXPECT_EQ(Sound(), "off");
}

TEST_F(Settings, CloseReturnsToTheMainMenu) {
    Start(nullptr);
    prefs->ClosePrefsMenu();
    EXPECT_FALSE(prefs->object().activeSelf());
    EXPECT_TRUE(Obj("MainMenu").activeSelf());
}

// A panel without the hub: only sound and vibro get their on and off objects, and music stays
// unwired, so tests here must not switch it.
class SettingsPanel : public gametest::GameWorld {
  protected:
    SettingsPanel() {
        Object& o = Object::Create("Panel");
        // The object stays inactive while the component is added and wired, so it becomes active
        // only once its switches have their objects.
        o.SetActive(false);
        panel = &o.AddComponent<Preferences>();
        for (Preferences::Prefs* p : {&panel->sound, &panel->vibro}) {
            p->on = &Object::Create("On", &o.transform());
            p->off = &Object::Create("Off", &o.transform());
        }
        o.SetActive(true);
    }
    Preferences* panel = nullptr;
};

TEST_F(SettingsPanel, ASwitchShowsTheObjectOfItsValue) {
    // The sequence covers a change in both directions; passing a value sets the switch, unlike the
    // call without an argument, which toggles it.
    for (bool value : {false, true, false}) {
        panel->Vibro(value);
        EXPECT_EQ(panel->vibro.isOn, value);
        EXPECT_EQ(panel->vibro.on->activeSelf(), value);
        EXPECT_EQ(panel->vibro.off->activeSelf(), !value);
    }
    EXPECT_EQ(Preferences::instance.get(), panel);
}

TEST_F(SettingsPanel, SoundOffDisablesTheSourcesOnActiveObjectsAndOnRestoresNone) {
    AudioSource& active = gametest::Make<AudioSource>("Active");
    Object& sleeping = Object::Create("Sleeping");
    AudioSource& asleep = sleeping.AddComponent<AudioSource>();
    // A component keeps its own enabled flag while its object is inactive, so the check on asleep
    // shows whether Sound(false) reached it.
    sleeping.SetActive(false);
    panel->Vibro(false);  // sound still on: nothing changes
    EXPECT_TRUE(active.enabled());
    panel->Sound(false);
    EXPECT_FALSE(active.enabled());
    EXPECT_TRUE(asleep.enabled());
    panel->Sound(true);
    EXPECT_FALSE(active.enabled());
}

TEST_F(SettingsPanel, PrivacyOpensTheConfiguredAddressAndRefusesOthersInTheRecordingStubSilently) {
    // A test run starts no program: the address lands in the stub, and nothing is logged.
    std::vector<std::string> logged;
    // The sink writes to a local vector, so the previous one has to be put back before the test
    // ends. Only EXPECT checks stand in between, and these do not leave the test early.
    Log::Sink previous = Log::SetSink([&](LogLevel, std::string_view m) { logged.emplace_back(m); });
    bool spawned = false;
    PlatformSystem& platform = *world.GetSystem<PlatformSystem>();
    // Records an attempt to start a program and reports success, without starting anything.
    platform.spawn = [&](const std::vector<std::string>&) { return spawned = true; };
    EXPECT_EQ(panel->privacyPolicyUrl.rfind("https://", 0), 0u);
    panel->privacyPolicyUrl = "https://example.org/privacy?app=slowfire";
    panel->Privacy();
    panel->privacyPolicyUrl = "file:///etc/passwd";
    // Moves the clock five seconds ahead, so the second address is turned down for what it is and
    // not for following the first within a second.
    platform.clock = [] { return std::chrono::steady_clock::now() + std::chrono::seconds(5); };
    panel->Privacy();
    Log::SetSink(std::move(previous));
    EXPECT_EQ(platform.openedUrls, std::vector<std::string>{"https://example.org/privacy?app=slowfire"});
    EXPECT_FALSE(spawned);
    EXPECT_EQ(logged, std::vector<std::string>{});
}

TEST_F(SettingsPanel, ABurstOfPrivacyTapsOpensTheAddressOnceASecond) {
    PlatformSystem& platform = *world.GetSystem<PlatformSystem>();
    // Time starts at the clock's zero, where the first tap must still open; a limiter that took
    // zero for its last opening would refuse it.
    std::chrono::steady_clock::time_point now{};
    platform.clock = [&now] { return now; };
    // Tap n comes at 5n ms: tap 0 opens, the next opening falls at about 1000 ms, and the last tap
    // at 1695 ms is too early for a third.
    for (int tap = 0; tap < 340; ++tap) {
        panel->Privacy();
        now += std::chrono::milliseconds(5);
    }
    EXPECT_EQ(platform.openedUrls.size(), 2u) << "340 taps over 1.7 s";
    // The time is now 2700 ms, well over a second after the second opening, so one more tap goes
    // through.
    now += std::chrono::seconds(1);
    panel->Privacy();
    EXPECT_EQ(platform.openedUrls.size(), 3u);
}

}  // namespace
