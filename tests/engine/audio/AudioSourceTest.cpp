/*
 * Plays short synthesised tones through an AudioSource and checks the calls that reach the null
 * back end, which writes them down as text. Rig wires the world, source, mixer and two clips
 * together, and time passes only through Frames, so clip lengths can be counted in sixtieths of a
 * second. The last two tests use AudioMixer and NullAudioBackend on their own, with no world.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/Assets.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Assets takes ownership of the clip, so the returned pointer must not be deleted. The path is
// also the name under which the clip appears in the recorded calls.
AudioClip* Tone(const std::string& path, float seconds) {
    auto clip = std::make_unique<AudioClip>();
    json recipe = {{"layers", {{{"kind", "tone"}, {"frequency", 440}, {"duration", seconds}}}}};
    EXPECT_EQ(AudioClip::Synthesize(recipe, *clip), "");
    return static_cast<AudioClip*>(Assets::Add(path, std::move(clip)));
}

struct Rig {
    World world;
    NullAudioBackend* null = nullptr;
    AudioSource* source = nullptr;
    AudioMixer* mixer = nullptr;
    AudioClip* music = nullptr;
    AudioClip* shot = nullptr;

    Rig() {
        InitEngine(world, EngineOptions{});
        world.CreateScene("audio");
        null = world.GetSystem<AudioSystem>()->null();
        music = Tone("test/music.json", 0.5f);
        shot = Tone("test/shot.json", 0.1f);
        mixer = static_cast<AudioMixer*>(Assets::Add("test/mixer.json", std::make_unique<AudioMixer>()));
        Object& o = Object::Create("speaker");
        // Configured before it is attached, so that playOnAwake is already off when the object
        // receives it and no unasked call is recorded.
        auto src = std::make_unique<AudioSource>();
        src->playOnAwake = false;
        src->clip = music;
        src->output = mixer;
        source = static_cast<AudioSource*>(&o.AddComponent(std::move(src)));
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Step(1.0f / 60.0f);
    }
};

TEST(AudioSource, NullBackEndRecordsPlayOneShotPitchAndStop) {
    Rig r;
    ASSERT_NE(r.null, nullptr);
    r.source->pitch = 0.5f;
    r.source->Play();
    r.source->PlayOneShot(r.shot, 0.5f);
    r.Frames(1);
    ASSERT_TRUE(r.mixer->SetFloat("Pitch", 1.6f));
    r.Frames(1);
    // Three frames are 0.05 s, while the shot needs at least 0.125 s at these pitches, so it is
    // Stop that destroys voice 2. Voice 1 is stopped but kept.
    r.source->Stop();
    r.Frames(1);
    // The whole list is compared, so order counts and so does silence: a frame in which nothing
    // changed must add no call. The later pitch of 0.8 is the source's 0.5 times the mixer's 1.6.
    const std::vector<AudioCall> expected = {
        "voice 1",
        "gain voice=1 value=1",
        "pitch voice=1 value=0.5",
        "buffer 1 clip=test/music.json",
        "play voice=1 clip=test/music.json loop=0",
        "voice 2",  // the one-shot gets its own voice, so the music plays on
        "gain voice=2 value=0.5",
        "pitch voice=2 value=0.5",
        "buffer 2 clip=test/shot.json",
        "play voice=2 clip=test/shot.json loop=0",
        // "Pitch" on the mixer scales every voice of every source routed to it.
        "pitch voice=1 value=0.8",
        "pitch voice=2 value=0.8",
        "stop voice=1",
        "destroy voice=2",
    };
    EXPECT_EQ(r.null->calls(), expected);
    EXPECT_FALSE(r.source->isPlaying());
}

TEST(AudioSource, PlaysForTheClipsLengthScaledByPitchAndOneShotsDoNotCutTheMainVoice) {
    Rig r;
    r.mixer->SetFloat("Pitch", 2.0f);  // 0.5 s of music lasts 0.25 s
    r.source->Play();
    r.Frames(5);
    r.source->PlayOneShot(r.shot);
    r.Frames(1);
    EXPECT_TRUE(r.source->isPlaying());
    // The shot lasts 0.1 / 2 = 0.05 s, or three frames, and five have passed since it began.
    r.Frames(4);  // the 0.1 s shot at double speed has ended: its voice is given back
    EXPECT_EQ(r.null->CallsStartingWith("destroy voice=2").size(), 1u);
    EXPECT_TRUE(r.source->isPlaying());
    r.Frames(6);  // 16 frames > 15 frames = 0.25 s
    EXPECT_FALSE(r.source->isPlaying());
    r.source->loop = true;
    r.source->Play();
    // One second is four times the music's 0.25 s at this pitch, so only looping can keep it
    // playing.
    r.Frames(60);
    EXPECT_TRUE(r.source->isPlaying());
}

TEST(AudioSource, DisabledSourcesAreSilentAndPlayOnAwakeFollowsEnabling) {
    Rig r;
    r.source->Play();
    r.source->SetEnabled(false);  // disabling stops what plays
    EXPECT_FALSE(r.source->isPlaying());
    r.source->Play();
    r.source->PlayOneShot(r.shot);
    // Still the single call from before disabling: a disabled source sends neither Play nor
    // PlayOneShot to the back end.
    EXPECT_EQ(r.null->CallsStartingWith("play").size(), 1u);
    r.source->playOnAwake = true;
    r.source->SetEnabled(true);
    EXPECT_TRUE(r.source->isPlaying());
    r.source->object().SetActive(false);
    EXPECT_FALSE(r.source->isPlaying());
    // The second call came from enabling with playOnAwake set; deactivating the object silences
    // the source and adds no play.
    EXPECT_EQ(r.null->CallsStartingWith("play").size(), 2u);
}

TEST(AudioMixer, OnlyExposedParametersCanBeSet) {
    AudioMixer m;
    float v = 0;
    EXPECT_TRUE(m.GetFloat("Pitch", v));
    EXPECT_FLOAT_EQ(v, 1.0f);
    EXPECT_FALSE(m.SetFloat("Reverb", 3.0f));
    EXPECT_FALSE(m.GetFloat("Reverb", v));
    // Read returns the path and reason of the bad value, or an empty string on success.
    EXPECT_EQ(AudioMixer::Read(json{{"type", "AudioMixer"}, {"parameters", {{"Pitch", "high"}}}}, m),
              "parameters/Pitch: expected a number");
    EXPECT_EQ(AudioMixer::Read(json{{"type", "AudioMixer"}, {"parameters", {{"Pitch", 1.6}}}}, m), "");
    EXPECT_FLOAT_EQ(m.Get("Pitch", 0), 1.6f);
}

TEST(NullAudioBackend, KeepsTheNewestCallsWithinABound) {
    NullAudioBackend null;
    const AudioVoiceId voice = null.CreateVoice();
    for (size_t i = 0; i < 5 * NullAudioBackend::kKeptCalls; ++i)
        null.SetGain(voice, float(i));
    // The bound is a range, from the kept count to twice that, so old calls may be dropped in
    // batches and not one by one.
    EXPECT_GE(null.calls().size(), NullAudioBackend::kKeptCalls);
    EXPECT_LE(null.calls().size(), 2 * NullAudioBackend::kKeptCalls);
    // The last gain is the loop's final index, so kKeptCalls must stay small enough for that index
    // to pass through float unchanged.
    EXPECT_EQ(null.calls().back(),
              "gain voice=1 value=" + std::to_string(5 * NullAudioBackend::kKeptCalls - 1));
}

}  // namespace
}  // namespace engine
